#pragma once
#include "core/PrinterCalibration.h"
#include "services/IniProfile.h"
#include "services/SettingsPlace.h"

#include <optional>

// The printer calibrations, one key per printer in the settings file's section [Printers], beside
// the user cover types and never inside their section. Saving replaces that one section through
// the INI service, so every other byte of the file stays as it was. The file is read afresh on
// every call, so a calibration saved in the window applies to the very next print.
class CalibrationStore
{
public:
    static const QString section;

    CalibrationStore(IniProfile &ini, const SettingsPlace &place);

    // The calibration of the printer of that name; empty when it has none (or its stored value is
    // not a sane calibration).
    std::optional<PrinterCalibration> find(const QString &printerName) const;
    IniWriteResult save(const QString &printerName, const PrinterCalibration &calibration);
    // Takes the printer's key out of the file, every other byte staying; the printer then prints
    // uncorrected. A printer without a calibration needs no write.
    IniWriteResult remove(const QString &printerName);

    // Printer names may hold characters that mean something in an INI line; those are written as
    // %XX (UTF-8), so any INI reader reads the section as plain keys and values.
    static QString keyFor(const QString &printerName);
    static QString printerNameOf(const QString &key);

private:
    IniProfile &m_ini;
    const SettingsPlace &m_place;
};
