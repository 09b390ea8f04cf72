#pragma once
#include "services/IniProfile.h"

#include <QPageSize>
#include <QString>

#include <optional>

class SettingsPlace;

// The printer and paper confirmed last, by name.
struct PrinterChoice
{
    // Empty when the page went to a PDF file.
    QString printer;
    std::optional<QPageSize> paper;
};

// The printer and paper confirmed last, kept in the settings file's section [Printer choice]
// ("Printer=Office_Laser", "Paper=A4") beside the user cover types and never inside their section,
// so that the next run offers them again. Saving replaces that one section through the INI
// service, so every other byte of the file stays as it was.
class PrinterChoiceStore
{
public:
    static const QString section;

    PrinterChoiceStore(IniProfile &ini, const SettingsPlace &place);

    // Nothing when none was kept; a paper that is not known is none.
    PrinterChoice find() const;
    IniWriteResult save(const PrinterChoice &choice);

    // A standard paper by its key ("A4", "Letter"), any other by its size ("100x150mm").
    static QString paperText(const QPageSize &paper);
    static std::optional<QPageSize> paperOf(const QString &text);

private:
    IniProfile &m_ini;
    const SettingsPlace &m_place;
};
