#include "core/PrinterCalibration.h"

#include "core/Length.h"
#include "core/TestSheet.h"

#include <QStringList>

#include <cmath>

namespace {
const QLatin1Char separator(',');

QString millimetres(double value)
{
    return QString::number(value, 'f', 2) + QStringLiteral(" mm");
}

QString percent(double value)
{
    return QString::number(value, 'f', 2) + QStringLiteral(" %");
}
} // namespace

PrinterCalibration PrinterCalibration::fromTestSheet(const TestSheetMeasurements &measured)
{
    PrinterCalibration calibration;
    calibration.scaleX = 100 * measured.squareWidth / TestSheet::squareSide;
    calibration.scaleY = 100 * measured.squareHeight / TestSheet::squareSide;
    calibration.offsetX = measured.lineA - calibration.scaleX / 100 * TestSheet::lineA;
    calibration.offsetY = measured.lineB - calibration.scaleY / 100 * TestSheet::lineB;
    return calibration;
}

QString PrinterCalibration::outOfRange() const
{
    const QString fix = QStringLiteral(
        " Check the measurements: a printer that is further off needs its paper guides or a "
        "repair, not a calibration.");
    // Written so that a value that is not a number fails too.
    for (const auto &[name, value] : {std::pair{"X offset", offsetX}, {"Y offset", offsetY}}) {
        if (!(std::abs(value) <= maxOffset))
            return QStringLiteral("The %1 of %2 is outside the range from %3 to %4.")
                       .arg(QLatin1String(name), millimetres(value), millimetres(-maxOffset),
                            millimetres(maxOffset)) +
                   fix;
    }
    for (const auto &[name, value] : {std::pair{"X scale", scaleX}, {"Y scale", scaleY}}) {
        if (!(value >= minScale && value <= maxScale))
            return QStringLiteral("The %1 of %2 is outside the range from %3 to %4.")
                       .arg(QLatin1String(name), percent(value), percent(minScale),
                            percent(maxScale)) +
                   fix;
    }
    return {};
}

QTransform PrinterCalibration::correction() const
{
    const double sx = scaleX / 100;
    const double sy = scaleY / 100;
    return {1 / sx,
            0,
            0,
            1 / sy,
            -Length::fromMillimetres(offsetX).twips() / sx,
            -Length::fromMillimetres(offsetY).twips() / sy};
}

QString PrinterCalibration::toIniValue() const
{
    QStringList values;
    for (double value : {offsetX, offsetY, scaleX, scaleY})
        values << QString::number(value, 'g', 10);
    return values.join(separator);
}

std::optional<PrinterCalibration> PrinterCalibration::fromIniValue(const QString &value)
{
    const QStringList parts = value.split(separator);
    if (parts.size() != 4)
        return std::nullopt;
    double numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts.at(i).trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    const PrinterCalibration calibration{numbers[0], numbers[1], numbers[2], numbers[3]};
    // A hand-edited value beyond the bounds is never applied to a print.
    if (!calibration.outOfRange().isEmpty())
        return std::nullopt;
    return calibration;
}
