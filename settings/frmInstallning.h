#pragma once
// The user cover type store and its window. While the program runs, the 45 fields of this window
// are the only copy of the five user cover types: the main window reads them here, loading the
// window hidden when needed. Loading reads Sleevit.ini (ini_in) from the program's folder, or from
// the user's own folder when the program folder is read-only; Save writes the whole section back
// (ini_out) and unloads, Cancel unloads without writing.
#include "core/CoverType.h"
#include "core/UserTypesFile.h"
#include "services/IniProfile.h"
#include "widgets/WindowLife.h"

#include <array>

class MessageBox;
class SettingsPlace;
class QCheckBox;
class QLineEdit;
class QPushButton;

class frmInstallning : public LoadableWindow
{
    Q_OBJECT
public:
    static constexpr int rowCount = UserTypesFile::typeCount;

    frmInstallning(IniProfile &ini, const SettingsPlace &place, MessageBox &messages);
    ~frmInstallning() override;

    void Form_Load() override;
    void ini_in();
    IniWriteResult ini_out();

    // Row n (1 to 5) of the grid.
    QLineEdit *txtCoverTyp(int n) const { return m_text[Typ][n - 1]; }
    QLineEdit *txtCoverHeight(int n) const { return m_text[Height][n - 1]; }
    QLineEdit *txtCoverWidth(int n) const { return m_text[Width][n - 1]; }
    QLineEdit *txtCoverXA(int n) const { return m_text[XA][n - 1]; }
    QLineEdit *txtCoverYA(int n) const { return m_text[YA][n - 1]; }
    QLineEdit *txtCoverXB(int n) const { return m_text[XB][n - 1]; }
    QLineEdit *txtCoverYB(int n) const { return m_text[YB][n - 1]; }
    QCheckBox *chkCoverRam(int n) const { return m_check[Ram][n - 1]; }
    QCheckBox *chkCoverCirkel(int n) const { return m_check[Cirkel][n - 1]; }

    // User cover type n as its row holds it now, saved or not.
    CoverType coverType(int n) const;

    // The file that loading reads.
    QString settingsFilePath() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    enum TextColumn { Typ, Height, Width, XA, YA, XB, YB, TextColumnCount };
    enum CheckColumn { Ram, Cirkel, CheckColumnCount };

    void buildGrid();
    void sizeRule(QLineEdit *field);
    void finishSizeRule(QLineEdit *field);
    void cmdOK_Click();
    void cmdAvbryt_Click();

    IniProfile &m_ini;
    const SettingsPlace &m_place;
    MessageBox &m_messages;
    std::array<std::array<QLineEdit *, rowCount>, TextColumnCount> m_text{};
    std::array<std::array<QCheckBox *, rowCount>, CheckColumnCount> m_check{};
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdAvbryt = nullptr;
};
