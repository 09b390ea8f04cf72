#include "core/MakerInfo.h"

#include <QUrl>

QString MakerInfo::homePageHost()
{
    return QUrl(homePage).host();
}
