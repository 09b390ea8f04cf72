#include "app/Form1.h"

#include "app/Form1Layout.h"
#include "app/PictureSelection.h"
#include "core/BrowserLaunch.h"
#include "core/MakerInfo.h"
#include "core/PrintJob.h"
#include "core/Twips.h"
#include "settings/frmInstallning.h"
#include "widgets/BusyCursor.h"
#include "widgets/LabelFit.h"
#include "widgets/PickOnlyList.h"
#include "widgets/PictureBox.h"
#include "widgets/WindowBackground.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

#include <map>

namespace {
using namespace Form1Layout;

constexpr int fieldMaxLength = 5;
const QString sizeDefault = QStringLiteral("12");
const QString positionDefault = QStringLiteral("1");

class ClientArea : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override { paintWindowBackground(this); }
};

QRect pixels(const QRect &twips)
{
    return Twips::rect(twips.x(), twips.y(), twips.width(), twips.height());
}

template<typename Widget> Widget *place(Widget *widget, const QString &name, const QRect &twips)
{
    widget->setObjectName(name);
    widget->setGeometry(pixels(twips));
    return widget;
}

QLabel *addLabel(QWidget *parent, const char *name, const char *caption, const QRect &twips,
                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *label =
        place(new QLabel(QString::fromUtf8(caption), parent), QString::fromUtf8(name), twips);
    label->setAlignment(alignment);
    fitLabelToText(label);
    return label;
}

QFrame *addLine(QWidget *parent, const char *name, int x1, int y, int x2)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QString::fromUtf8(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setGeometry(Twips::toPixels(x1), Twips::toPixels(y), Twips::toPixels(x2 - x1), 1);
    return line;
}
} // namespace

Form1::Form1(const Services &services, LoadOnDemand<frmInstallning> &preferences)
    : m_services(services)
    , m_preferences(preferences)
    , m_coverSelection(m_catalogue, [this](int n) { return m_preferences.loaded().coverType(n); })
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("W O R B s  Sleevit"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    auto *client = new ClientArea(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(Twips::size(clientWidth, clientHeight));
    setCentralWidget(client);
    buildMenus();
    buildSlots(client);
    buildFooter(client);
    buildEntryLimits();
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    Form_Load();
    connectHandlers();

    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Form1::buildSlots(QWidget *client)
{
    std::map<int, QWidget *> tabOrder;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

    auto buildSlot = [&](const SlotLayout &s, QComboBox *&combo, QLineEdit *&height,
                         QLineEdit *&width, QLineEdit *&x, QLineEdit *&y, QCheckBox *&ram,
                         QCheckBox *&cirkel, QPushButton *&print, PictureBox *&image,
                         const char *imageName) {
        const QString suffix = QString::fromUtf8(s.suffix);
        const QString slotName = QString::fromUtf8(s.slotName);

        image = place(new PictureBox(client), QString::fromUtf8(imageName), s.image);
        image->setPicture(QImage(QStringLiteral(":/placeholder.jpg")));
        image->setTakesFileDrops(true);
        image->setAccessibleName(
            QStringLiteral("Picture of %1, click to choose a picture").arg(slotName));

        combo = place(new QComboBox(client), QStringLiteral("cbo") + suffix, s.combo);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        makePickOnly(combo);
        // The list and its text field, so a screen reader names the list, not just its text.
        combo->setAccessibleName(QStringLiteral("Cover type of %1").arg(slotName));
        combo->lineEdit()->setAccessibleName(combo->accessibleName());

        fitLabelRow({addLabel(client, s.labelNames[0], "Size (cm)", s.sizeLabel),
                     addLabel(client, s.labelNames[1], "Print position(cm)", s.positionLabel)},
                    client->width());
        addLabel(client, s.labelNames[2], "Height:", s.heightLabel, right);
        addLabel(client, s.labelNames[3], "Width:", s.widthLabel, right);
        addLabel(client, s.labelNames[4], "X:", s.xLabel, right);
        addLabel(client, s.labelNames[5], "Y:", s.yLabel, right);
        addLabel(client, s.labelNames[6], "Frame", s.ramLabel);
        addLabel(client, s.labelNames[7], "Circle", s.cirkelLabel);

        auto field = [&](const QString &role, const QRect &twips, const char *text,
                         const QString &accessible) {
            auto *edit = place(new QLineEdit(QString::fromUtf8(text), client),
                               QStringLiteral("txt") + suffix + role, twips);
            edit->setMaxLength(fieldMaxLength);
            edit->setAccessibleName(accessible.arg(slotName));
            return edit;
        };
        height =
            field(QStringLiteral("Height"), s.height, "12", QStringLiteral("Height of %1 (cm)"));
        width = field(QStringLiteral("Width"), s.width, "12", QStringLiteral("Width of %1 (cm)"));
        x = field(QStringLiteral("X"), s.x, "4", QStringLiteral("X position of %1 (cm)"));
        y = field(QStringLiteral("Y"), s.y, s.yText, QStringLiteral("Y position of %1 (cm)"));

        ram = place(new QCheckBox(client), QStringLiteral("chkRam") + suffix, s.ramBox);
        ram->setChecked(true);
        ram->setAccessibleName(QStringLiteral("Frame around %1").arg(slotName));
        cirkel = place(new QCheckBox(client), QStringLiteral("chkCirkel") + suffix, s.cirkelBox);
        cirkel->setAccessibleName(QStringLiteral("Circle on %1").arg(slotName));

        print = place(new QPushButton(QString::fromUtf8(s.printCaption), client),
                      QStringLiteral("cmd") + suffix + QStringLiteral("Print"), s.print);

        QWidget *const ordered[8] = {combo, height, width, x, y, print, ram, cirkel};
        for (int i = 0; i < 8; ++i)
            tabOrder[s.tab[i]] = ordered[i];
    };

    buildSlot(slotA, cboLeft, txtLeftHeight, txtLeftWidth, txtLeftX, txtLeftY, chkRamLeft,
              chkCirkelLeft, cmdLeftPrint, Image1, "Image1");
    buildSlot(slotB, cboRight, txtRightHeight, txtRightWidth, txtRightX, txtRightY, chkRamRight,
              chkCirkelRight, cmdRightPrint, Image2, "Image2");

    cmdBothPrint = place(new QPushButton(QStringLiteral("Print (A+B)"), client),
                         QStringLiteral("cmdBothPrint"), {5160, 6840, 1455, 375});
    tabOrder[12] = cmdBothPrint;
    connect(cmdLeftPrint, &QPushButton::clicked, this, &Form1::cmdLeftPrint_Click);
    connect(cmdRightPrint, &QPushButton::clicked, this, &Form1::cmdRightPrint_Click);
    connect(cmdBothPrint, &QPushButton::clicked, this, &Form1::cmdBothPrint_Click);

    Line3 = addLine(client, "Line3", 240, 3240, 3120);
    Line1 = addLine(client, "Line1", 3000, 3240, 6600);
    Line2 = addLine(client, "Line2", 240, 7320, 6600);

    // The pictures cannot be reached in the designed tab order; they follow it, so that the
    // keyboard alone can load a picture.
    QWidget *previous = nullptr;
    for (const auto &[index, widget] : tabOrder) {
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }
    setTabOrder(previous, Image1);
    setTabOrder(Image1, Image2);
}

void Form1::buildFooter(QWidget *client)
{
    lblCopyright = addLabel(client, "lblCopyright", MakerInfo::notice.toUtf8().constData(),
                            {360, 7440, 3495, 255});
    imgWebLink =
        place(new PictureBox(client), QStringLiteral("imgWebLink"), {6360, 7440, 300, 300});
    imgWebLink->setPicture(QImage(QStringLiteral(":/weblink.gif")));
    const QString homePageHost = MakerInfo::homePageHost();
    imgWebLink->setToolTip(homePageHost);
    imgWebLink->setAccessibleName(QStringLiteral("Open %1").arg(homePageHost));
    connect(imgWebLink, &PictureBox::clicked, this, &Form1::imgWebLink_Click);
    setTabOrder(Image2, imgWebLink);
}

void Form1::buildMenus()
{
    QMenu *mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    QAction *mnuInstallning = mnuFile->addAction(QStringLiteral("&Preferences"));
    mnuInstallning->setObjectName(QStringLiteral("mnuInstallning"));
    connect(mnuInstallning, &QAction::triggered, this, &Form1::mnuInstallning_Click);
    QAction *mnuPreview = mnuFile->addAction(QStringLiteral("Print Pre&view..."));
    mnuPreview->setObjectName(QStringLiteral("mnuPreview"));
    mnuPreview->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(mnuPreview, &QAction::triggered, this, &Form1::mnuPreview_Click);
    QAction *mnuCalibration = mnuFile->addAction(QStringLiteral("Printer &Calibration..."));
    mnuCalibration->setObjectName(QStringLiteral("mnuCalibration"));
    connect(mnuCalibration, &QAction::triggered, this, &Form1::mnuCalibration_Click);
    mnuFile->addSeparator()->setObjectName(QStringLiteral("mnuLinje1"));
    QAction *mnuExit = mnuFile->addAction(QStringLiteral("E&xit"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    mnuExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(mnuExit, &QAction::triggered, this, &Form1::mnuExit_Click);

    QMenu *mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    QAction *mnuHelpIE = mnuHelp->addAction(QStringLiteral("H&elp"));
    mnuHelpIE->setObjectName(QStringLiteral("mnuHelpIE"));
    mnuHelpIE->setShortcut(QKeySequence(Qt::Key_F1));
    connect(mnuHelpIE, &QAction::triggered, this, &Form1::mnuHelpIE_Click);
    QAction *mnuAbout = mnuHelp->addAction(QStringLiteral("&About"));
    mnuAbout->setObjectName(QStringLiteral("mnuAbout"));
    connect(mnuAbout, &QAction::triggered, this, &Form1::mnuAbout_Click);
}

void Form1::Form_Load()
{
    // The first read of a name field loads the Preferences window hidden, which reads the
    // settings file; it stays loaded as the store of the user cover types.
    QStringList userNames;
    for (int n = 1; n <= CoverCatalogue::userTypeCount; ++n)
        userNames << m_preferences.loaded().txtCoverTyp(n)->text();
    m_catalogue = CoverCatalogue(userNames);

    cboLeft->addItems(m_catalogue.names(CoverSlot::A));
    cboRight->addItems(m_catalogue.names(CoverSlot::B));
    for (QComboBox *combo : {cboLeft, cboRight}) {
        combo->setCurrentIndex(-1);
        combo->setEditText(CoverCatalogue::builtIn(1).CoverTyp);
    }
}

void Form1::mnuInstallning_Click()
{
    m_preferences.show();
}

void Form1::mnuPreview_Click()
{
    finishPreviewedEntries();
    m_preview.loaded().showSlots(previewedSlots());
    m_preview.show();
}

void Form1::finishPreviewedEntries()
{
    finishEntries(CoverSlot::A);
    if (cmdBothPrint->isEnabled())
        finishEntries(CoverSlot::B);
}

QList<SlotInputs> Form1::previewedSlots() const
{
    QList<SlotInputs> shown{printSlot(CoverSlot::A)};
    if (cmdBothPrint->isEnabled())
        shown.append(printSlot(CoverSlot::B));
    return shown;
}

void Form1::previewFollows()
{
    // A cover type sets six controls and a rule may correct a field it set: the preview is shown
    // the slots once, when they have settled.
    if (!m_preview.isLoaded() || m_previewFollowing)
        return;
    m_previewFollowing = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_previewFollowing = false;
            if (m_preview.isLoaded())
                m_preview.loaded().followSlots(previewedSlots());
        },
        Qt::QueuedConnection);
}

void Form1::mnuCalibration_Click()
{
    m_calibration.show();
}

void Form1::mnuExit_Click()
{
    QApplication::exit(0);
}

void Form1::buildEntryLimits()
{
    m_entryLimits = {
        {txtLeftWidth, {sizeDefault, EntryLimits::Preview::Width, Image1}},
        {txtLeftHeight, {sizeDefault, EntryLimits::Preview::Height, Image1}},
        {txtLeftX, {positionDefault}},
        {txtLeftY, {positionDefault}},
        {txtRightWidth, {sizeDefault, EntryLimits::Preview::Width, Image2}},
        {txtRightHeight, {sizeDefault, EntryLimits::Preview::Height, Image2}},
        {txtRightX, {positionDefault}},
        {txtRightY, {positionDefault}},
    };
}

void Form1::finishEntries(CoverSlot slot)
{
    const bool a = slot == CoverSlot::A;
    for (QLineEdit *field : {a ? txtLeftWidth : txtRightWidth, a ? txtLeftHeight : txtRightHeight,
                             a ? txtLeftX : txtRightX, a ? txtLeftY : txtRightY})
        m_entryLimits.at(field).finish(field);
}

void Form1::connectHandlers()
{
    // The field rules run from the first change on, not for the texts the window opens with.
    connect(txtLeftWidth, &QLineEdit::textChanged, this, &Form1::txtLeftWidth_Change);
    connect(txtLeftHeight, &QLineEdit::textChanged, this, &Form1::txtLeftHeight_Change);
    connect(txtLeftX, &QLineEdit::textChanged, this, &Form1::txtLeftX_Change);
    connect(txtLeftY, &QLineEdit::textChanged, this, &Form1::txtLeftY_Change);
    connect(txtRightWidth, &QLineEdit::textChanged, this, &Form1::txtRightWidth_Change);
    connect(txtRightHeight, &QLineEdit::textChanged, this, &Form1::txtRightHeight_Change);
    connect(txtRightX, &QLineEdit::textChanged, this, &Form1::txtRightX_Change);
    connect(txtRightY, &QLineEdit::textChanged, this, &Form1::txtRightY_Change);
    // Leaving a field or pressing Enter in it finishes a number left part-way.
    for (const auto &entry : m_entryLimits) {
        QLineEdit *const edit = entry.first;
        connect(edit, &QLineEdit::editingFinished, this,
                [this, edit] { m_entryLimits.at(edit).finish(edit); });
    }
    connect(cboLeft, &QComboBox::activated, this, &Form1::cboLeft_Click);
    connect(cboRight, &QComboBox::activated, this, &Form1::cboRight_Click);
    connect(Image1, &PictureBox::clicked, this, &Form1::Image1_Click);
    connect(Image2, &PictureBox::clicked, this, &Form1::Image2_Click);
    connect(Image1, &PictureBox::fileDropped, this, &Form1::Image1_Drop);
    connect(Image2, &PictureBox::fileDropped, this, &Form1::Image2_Drop);

    // An open print preview follows every change of the slots.
    for (const auto &entry : m_entryLimits)
        connect(entry.first, &QLineEdit::textChanged, this, &Form1::previewFollows);
    for (QCheckBox *box : {chkRamLeft, chkCirkelLeft, chkRamRight, chkCirkelRight})
        connect(box, &QCheckBox::toggled, this, &Form1::previewFollows);
    for (PictureBox *box : {Image1, Image2})
        connect(box, &PictureBox::pictureChanged, this, &Form1::previewFollows);
}

Form1::~Form1()
{
    // Deleting the fields takes the focus from one of them, and its editingFinished must not
    // reach the entry limits, which are gone by then.
    for (QLineEdit *field : findChildren<QLineEdit *>())
        field->disconnect(this);
}

void Form1::cboLeft_Click()
{
    const QString T = cboLeft->currentText();
    m_coverSelection.pick(
        CoverSlot::A, T,
        {txtLeftWidth, txtLeftHeight, txtLeftX, txtLeftY, chkRamLeft, chkCirkelLeft});
    setSlotBInUse(!m_coverSelection.takesSlotBOutOfUse(T));
    repaint();
}

void Form1::cboRight_Click()
{
    m_coverSelection.pick(
        CoverSlot::B, cboRight->currentText(),
        {txtRightWidth, txtRightHeight, txtRightX, txtRightY, chkRamRight, chkCirkelRight});
    repaint();
}

void Form1::setSlotBInUse(bool inUse)
{
    // Slot B's values stay as they are; only its controls go out of reach.
    cboRight->setEnabled(inUse);
    cmdBothPrint->setEnabled(inUse);
    cmdRightPrint->setEnabled(inUse);
    Image2->setVisible(inUse);
    txtRightHeight->setEnabled(inUse);
    txtRightWidth->setEnabled(inUse);
    txtRightX->setEnabled(inUse);
    txtRightY->setEnabled(inUse);
    Line3->setVisible(inUse);
    chkRamRight->setEnabled(inUse);
    chkCirkelRight->setEnabled(inUse);
    previewFollows();
}

void Form1::txtLeftWidth_Change()
{
    m_entryLimits.at(txtLeftWidth).apply(txtLeftWidth);
}

void Form1::txtLeftHeight_Change()
{
    m_entryLimits.at(txtLeftHeight).apply(txtLeftHeight);
}

void Form1::txtLeftX_Change()
{
    m_entryLimits.at(txtLeftX).apply(txtLeftX);
}

void Form1::txtLeftY_Change()
{
    m_entryLimits.at(txtLeftY).apply(txtLeftY);
}

void Form1::txtRightWidth_Change()
{
    m_entryLimits.at(txtRightWidth).apply(txtRightWidth);
}

void Form1::txtRightHeight_Change()
{
    m_entryLimits.at(txtRightHeight).apply(txtRightHeight);
}

void Form1::txtRightX_Change()
{
    m_entryLimits.at(txtRightX).apply(txtRightX);
}

void Form1::txtRightY_Change()
{
    m_entryLimits.at(txtRightY).apply(txtRightY);
}

void Form1::Image1_Click()
{
    choosePicture(m_services.dlgCommonDialog, m_services.pictures, m_services.messages, Image1,
                  QStringLiteral("Open"));
}

void Form1::Image2_Click()
{
    choosePicture(m_services.dlgCommonDialog, m_services.pictures, m_services.messages, Image2,
                  QStringLiteral("\u00d6ppna"));
}

void Form1::Image1_Drop(const QString &path)
{
    dropPicture(m_services.dlgCommonDialog, m_services.pictures, m_services.messages, Image1, path);
}

// While slot B is out of use its picture is hidden, so no drop reaches it.
void Form1::Image2_Drop(const QString &path)
{
    dropPicture(m_services.dlgCommonDialog, m_services.pictures, m_services.messages, Image2, path);
}

void Form1::mnuHelpIE_Click()
{
    openAddress(helpPageAddress(m_services.folder), m_services.browser, m_services.messages);
}

void Form1::mnuAbout_Click()
{
    m_about.show();
}

void Form1::imgWebLink_Click()
{
    openAddress(MakerInfo::homePage, m_services.browser, m_services.messages);
}

SlotInputs Form1::printSlot(CoverSlot slot) const
{
    if (slot == CoverSlot::A)
        return {txtLeftWidth->text(),       txtLeftHeight->text(), txtLeftX->text(),
                txtLeftY->text(),           Image1->picture(),     chkRamLeft->isChecked(),
                chkCirkelLeft->isChecked(), Image1->pictureName()};
    return {txtRightWidth->text(),       txtRightHeight->text(), txtRightX->text(),
            txtRightY->text(),           Image2->picture(),      chkRamRight->isChecked(),
            chkCirkelRight->isChecked(), Image2->pictureName()};
}

void Form1::cmdLeftPrint_Click()
{
    finishEntries(CoverSlot::A);
    printSlots({printSlot(CoverSlot::A)});
}

void Form1::cmdRightPrint_Click()
{
    finishEntries(CoverSlot::B);
    printSlots({printSlot(CoverSlot::B)});
}

void Form1::cmdBothPrint_Click()
{
    finishEntries(CoverSlot::A);
    finishEntries(CoverSlot::B);
    printSlots({printSlot(CoverSlot::A), printSlot(CoverSlot::B)});
}

void Form1::printSlots(const QList<SlotInputs> &printed)
{
    // Drawing and sending a large photo takes a second or more; the printer dialog and the
    // messages lift the busy cursor while they wait for the user.
    const BusyCursor busy;
    PrintJob(m_services.dlgPrinter, m_services.printer, m_services.messages).run(printed);
}

void Form1::closeEvent(QCloseEvent *event)
{
    // Nothing needs the Preferences or About window once the main window is gone.
    event->accept();
    QApplication::exit(0);
}
