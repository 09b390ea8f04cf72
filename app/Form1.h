#pragma once
// The main window: two print slots (A above, B below), each with a preview picture, a cover type
// list, height, width and position fields in centimetres and frame and circle boxes, and the print
// buttons. The slots' values live in these controls and nowhere else.
#include "about/frmAbout.h"
#include "app/CoverSelection.h"
#include "app/EntryLimits.h"
#include "app/PrintPreviewWindow.h"
#include "core/CoverCatalogue.h"
#include "core/SlotInputs.h"
#include "services/Services.h"
#include "settings/PrinterCalibrationWindow.h"
#include "widgets/WindowLife.h"

#include <QMainWindow>

#include <map>

class frmInstallning;
class PictureBox;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class Form1 : public QMainWindow
{
    Q_OBJECT
public:
    Form1(const Services &services, LoadOnDemand<frmInstallning> &preferences);
    ~Form1() override;

    const CoverCatalogue &catalogue() const { return m_catalogue; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildSlots(QWidget *client);
    void buildFooter(QWidget *client);
    void buildMenus();
    void Form_Load();
    void mnuInstallning_Click();
    void mnuPreview_Click();
    void mnuCalibration_Click();
    void mnuExit_Click();
    void connectHandlers();
    void cboLeft_Click();
    void cboRight_Click();
    void setSlotBInUse(bool inUse);
    void buildEntryLimits();
    // The whole rule on a slot's fields, so that a print reads finished numbers.
    void finishEntries(CoverSlot slot);
    void txtLeftWidth_Change();
    void txtLeftHeight_Change();
    void txtLeftX_Change();
    void txtLeftY_Change();
    void txtRightWidth_Change();
    void txtRightHeight_Change();
    void txtRightX_Change();
    void txtRightY_Change();
    void Image1_Click();
    void Image2_Click();
    void Image1_Drop(const QString &path);
    void Image2_Drop(const QString &path);
    void mnuHelpIE_Click();
    void mnuAbout_Click();
    void imgWebLink_Click();
    void cmdLeftPrint_Click();
    void cmdRightPrint_Click();
    void cmdBothPrint_Click();
    SlotInputs printSlot(CoverSlot slot) const;
    void printSlots(const QList<SlotInputs> &printed);
    // What Print (A+B) would print; with slot B out of use, slot A alone.
    QList<SlotInputs> previewedSlots() const;
    // The open preview is shown the slots again once the change under way has run to the end.
    void previewFollows();
    void finishPreviewedEntries();

    Services m_services;
    LoadOnDemand<frmInstallning> &m_preferences;
    LoadOnDemand<frmAbout> m_about{[this] {
        return new frmAbout(m_services);
    }};
    LoadOnDemand<PrintPreviewWindow> m_preview{[this] {
        auto *preview =
            new PrintPreviewWindow(m_services.dlgPrinter, m_services.printer, m_services.messages);
        connect(preview, &PrintPreviewWindow::aboutToPrint, this, [this] {
            finishPreviewedEntries();
            m_preview.loaded().followSlots(previewedSlots());
        });
        return preview;
    }};
    bool m_previewFollowing = false;
    LoadOnDemand<PrinterCalibrationWindow> m_calibration{[this] {
        return new PrinterCalibrationWindow(m_services.dlgPrinter, m_services.printer,
                                            m_services.calibrations, m_services.messages);
    }};
    CoverCatalogue m_catalogue{QStringList()};
    CoverSelection m_coverSelection;
    std::map<QLineEdit *, EntryLimits> m_entryLimits;

    QComboBox *cboLeft = nullptr;
    QComboBox *cboRight = nullptr;
    QLineEdit *txtLeftHeight = nullptr;
    QLineEdit *txtLeftWidth = nullptr;
    QLineEdit *txtLeftX = nullptr;
    QLineEdit *txtLeftY = nullptr;
    QLineEdit *txtRightHeight = nullptr;
    QLineEdit *txtRightWidth = nullptr;
    QLineEdit *txtRightX = nullptr;
    QLineEdit *txtRightY = nullptr;
    QCheckBox *chkRamLeft = nullptr;
    QCheckBox *chkCirkelLeft = nullptr;
    QCheckBox *chkRamRight = nullptr;
    QCheckBox *chkCirkelRight = nullptr;
    QPushButton *cmdLeftPrint = nullptr;
    QPushButton *cmdRightPrint = nullptr;
    QPushButton *cmdBothPrint = nullptr;
    PictureBox *Image1 = nullptr;
    PictureBox *Image2 = nullptr;
    PictureBox *imgWebLink = nullptr;
    QFrame *Line1 = nullptr;
    QFrame *Line2 = nullptr;
    QFrame *Line3 = nullptr;
    QLabel *lblCopyright = nullptr;
};
