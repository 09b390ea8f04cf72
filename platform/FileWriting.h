#pragma once
// Writing a settings file whole, and saying which file failed and why.
#include "services/IniProfile.h"

#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

// QSaveFile::commit() passes over a flush that failed, and a short write on a full disk sets no
// error, so the bytes are pushed out until the system refuses them with its own reason.
bool writeAll(QFileDevice &file, QByteArrayView bytes);

// "<what> <path>: <reason>", with the path as the system shows it.
IniWriteResult fileFailure(const QString &what, const QString &filePath, const QString &reason);
