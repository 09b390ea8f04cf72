#pragma once
// The About window: the product's title, logo and description, its web site and the maker's
// notice, with buttons to close it and to start the system information tool. Every text is
// fixed; the window keeps no state.
#include "core/SysInfoLauncher.h"
#include "services/Services.h"
#include "widgets/WindowLife.h"

class PictureBox;
class QFrame;
class QLabel;
class QPushButton;

class frmAbout : public LoadableWindow
{
    Q_OBJECT
public:
    explicit frmAbout(const Services &services);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void cmdOK_Click();
    void cmdSysInfo_Click();
    void imgWebLink_Click();

    Services m_services;
    SysInfoLauncher m_sysInfo;

    QLabel *picIcon = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblDescription = nullptr;
    QLabel *lblSite = nullptr;
    QPushButton *cmdSysInfo = nullptr;
    QPushButton *cmdOK = nullptr;
    QFrame *Line2 = nullptr;
    QLabel *lblCopyright = nullptr;
    PictureBox *imgWebLink = nullptr;
};
