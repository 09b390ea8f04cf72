#pragma once
#include "core/SlotInputs.h"
#include "widgets/WindowLife.h"

class MessageBox;
class PageView;
class PrinterDialog;
class PrinterService;
class QLabel;
class QPushButton;
class QScrollArea;

// The page that Print (A+B) would print now, as it will come out of the printer last confirmed:
// on its paper, with what it cannot reach shaded and, when it is calibrated, as its calibration
// says it lands. Zoom, and a Print button that prints exactly what is shown. The
// pictures are shown from screen-sized copies; Print uses the full pictures.
class PrintPreviewWindow : public LoadableWindow
{
    Q_OBJECT
public:
    PrintPreviewWindow(PrinterDialog &dialog, PrinterService &printer, MessageBox &messages);

    // Shows these slots, as the print command would draw them, and fits the page to the window.
    void showSlots(const QList<SlotInputs> &printSlots);

    PageView *pageView() const { return m_view; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Keeps the page fitted to the room it has until the user zooms.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void fitPage();
    double realSizeZoom() const;
    void realSize();
    void zoomBy(double factor);
    void setZoom(double pixelsPerTwip);
    void print();

    PrinterDialog &m_dialog;
    PrinterService &m_printer;
    MessageBox &m_messages;
    QList<SlotInputs> m_slots;
    QList<SlotInputs> m_screenSlots;
    bool m_fitting = true;

    QLabel *m_paperLabel = nullptr;
    QLabel *m_message = nullptr;
    QScrollArea *m_scroll = nullptr;
    PageView *m_view = nullptr;
    QLabel *m_zoomLabel = nullptr;
    QPushButton *m_printButton = nullptr;
    QPushButton *m_closeButton = nullptr;
};
