#pragma once
#include "core/PrinterCalibration.h"
#include "widgets/WindowLife.h"

#include <array>

class CalibrationStore;
class MessageBox;
class PrinterDialog;
class PrinterService;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Measures how one printer misplaces the page and keeps the correction for it: the user prints the
// test sheet, types what a ruler shows on it (or the offsets and scales themselves) and saves them
// for the printer last confirmed in the printer dialog or picked in the window's own list of
// installed printers, which prints nothing. A PDF file is exact and is never calibrated.
class PrinterCalibrationWindow : public LoadableWindow
{
    Q_OBJECT
public:
    PrinterCalibrationWindow(PrinterDialog &dialog, PrinterService &printer,
                             CalibrationStore &store, MessageBox &messages);

    void Form_Load() override;

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum Measurement { LineA, LineB, SquareWidth, SquareHeight, MeasurementCount };
    enum Value { OffsetX, OffsetY, ScaleX, ScaleY, ValueCount };

    // Shows the printer now chosen and its stored calibration.
    void showPrinter();
    void showCalibration(const PrinterCalibration &calibration);
    void choosePrinter(int index);
    void printTestSheet();
    void measurementsChanged();
    void save();
    void reset();
    std::optional<PrinterCalibration> typedCalibration();
    void tell(const QString &text);

    PrinterDialog &m_dialog;
    PrinterService &m_printer;
    CalibrationStore &m_store;
    MessageBox &m_messages;
    QString m_printerName;

    QComboBox *m_printerList = nullptr;
    QLabel *m_note = nullptr;
    QPushButton *m_testSheetButton = nullptr;
    std::array<QLineEdit *, MeasurementCount> m_measured{};
    std::array<QLineEdit *, ValueCount> m_values{};
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_resetButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QLabel *m_status = nullptr;
};
