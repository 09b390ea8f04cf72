#pragma once
// The options a print job takes to CUPS: the print dialog's choices and the printer's own
// properties, as one list of names and values, with the choices that would let CUPS shrink the
// page to fit replaced.
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

using JobOptions = QList<std::pair<QString, QString>>;

// dialogOptions: name, value, name, value... as the print dialog keeps them.
JobOptions pageKeepingOptions(const QStringList &dialogOptions);
