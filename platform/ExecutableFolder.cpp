#include "platform/ExecutableFolder.h"

#include <QCoreApplication>

QString ExecutableFolder::path() const
{
    return QCoreApplication::applicationDirPath();
}
