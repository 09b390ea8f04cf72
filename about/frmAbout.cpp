#include "about/frmAbout.h"

#include "core/BrowserLaunch.h"
#include "core/MakerInfo.h"
#include "widgets/PictureBox.h"
#include "widgets/Twips.h"
#include "widgets/WindowBackground.h"
#include "widgets/WindowHabits.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {
const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;

// A wrapped label too narrow for its longest word widens to it, as far as the control to its
// right allows, so a web address is not broken in the middle.
void fitLongestWord(QLabel *label, int rightLimit)
{
    int needed = 0;
    for (const QString &word : label->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        needed = std::max(needed, label->fontMetrics().horizontalAdvance(word) + 2);
    QRect box = label->geometry();
    box.setWidth(std::clamp(needed, box.width(), rightLimit - box.left()));
    label->setGeometry(box);
}

void setBlackText(QLabel *label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
}
} // namespace

frmAbout::frmAbout(const Services &services)
    : m_services(services)
    , m_sysInfo(services.registry, services.processes, services.messages)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    // A fixed dialog border without Minimize and Maximize, kept out of the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(Twips::size(5730, 3390));

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setFrameShape(QFrame::Panel);
    picIcon->setFrameShadow(QFrame::Sunken);
    picIcon->setLineWidth(1);
    picIcon->setPixmap(QPixmap(QStringLiteral(":/logo.jpg")));
    picIcon->setGeometry(Twips::rect(240, 240, 1830, 915));
    picIcon->setFocusPolicy(Qt::TabFocus);
    picIcon->setAccessibleName(QStringLiteral("Sleevit logo"));

    lblTitle = addLabel(this, QStringLiteral("lblTitle"),
                        QStringLiteral("W O R B s  Sleevit " SLEEVIT_VERSION " English"),
                        {2280, 600, 3405, 480});
    setBlackText(lblTitle);
    lblDescription = addLabel(
        this, QStringLiteral("lblDescription"),
        QStringLiteral("W O R B s  Sleevit was created to easily print CD covers and labels from "
                       "W O R B s  Inlayer.  If you have comments, questions or suggestions, "
                       "please send an e-mail to ") +
            MakerInfo::email,
        {240, 1245, 5445, 1050}, left, true);
    setBlackText(lblDescription);
    lblSite = addLabel(this, QStringLiteral("lblSite"),
                       QStringLiteral("Official Sleevit website: ") + MakerInfo::homePage,
                       {240, 2280, 2175, 495}, left, true);

    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setGeometry(Twips::rect(3000, 2280, 1245, 390));
    fitLongestWord(lblSite, cmdSysInfo->x() - 4);
    cmdSysInfo->setAutoDefault(true);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(Twips::rect(4320, 2280, 1260, 390));
    cmdOK->setAutoDefault(true);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);

    Line2 = addLine(this, QStringLiteral("Line2"), 240, 2880, 5520);

    lblCopyright =
        addLabel(this, QStringLiteral("lblCopyright"), MakerInfo::notice, {240, 3000, 3495, 255});

    imgWebLink = addWebLink(this, {5160, 3000, 300, 300});
    connect(imgWebLink, &PictureBox::clicked, this, &frmAbout::imgWebLink_Click);

    // Labels take no focus; the web-link picture follows the designed order so the keyboard
    // alone can reach it.
    setTabOrder(cmdOK, picIcon);
    setTabOrder(picIcon, cmdSysInfo);
    setTabOrder(cmdSysInfo, imgWebLink);
    cmdOK->setFocus();

    centreOnScreen(this);
}

void frmAbout::cmdOK_Click()
{
    unload();
}

void frmAbout::cmdSysInfo_Click()
{
    m_sysInfo.StartSysInfo();
}

void frmAbout::imgWebLink_Click()
{
    openAddress(MakerInfo::homePage, m_services.browser, m_services.messages);
}

void frmAbout::paintEvent(QPaintEvent *)
{
    paintWindowBackground(this);
}

void frmAbout::keyPressEvent(QKeyEvent *event)
{
    // OK is both the cancel and the default button; a focused button takes Enter itself.
    if (pressOnEscape(event, cmdOK))
        return;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        cmdOK->click();
    else
        LoadableWindow::keyPressEvent(event);
}
