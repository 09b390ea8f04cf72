#include "about/MakerInfo.h"

#include <QUrl>

QString MakerInfo::homePageHost()
{
    return QUrl(homePage).host();
}
