#pragma once
// The options a print job takes to CUPS. The print dialog hands over its choices and the
// printer's own properties (tray, paper type, quality) as one list of names and values; the
// choices that would shrink the page, lay several on a sheet or leave the one page out are
// replaced, so the page always goes out whole, one to a sheet, at its own size.
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

using JobOptions = QList<std::pair<QString, QString>>;

// dialogOptions: name, value, name, value... as the print dialog keeps them.
JobOptions pageKeepingOptions(const QStringList &dialogOptions);
