#include "settings/frmInstallning.h"

#include "core/UserTypesFile.h"
#include "services/MessageBox.h"
#include "services/SettingsPlace.h"
#include "settings/CodePointLimit.h"
#include "widgets/FieldRuleEdit.h"
#include "widgets/LabelFit.h"
#include "widgets/Twips.h"
#include "widgets/WindowBackground.h"
#include "widgets/WindowHabits.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

struct Column
{
    const char *labelName; // header label
    const char *caption;
    int labelLeft;
    int labelWidth;
    int left;
    int width;
    const char *accessibleName;
};

// The nine columns, left to right, in the order of a type's keys in the settings file.
const Column columns[] = {
    {"Label1", "Cover type:", 240, 855, 240, 2175, "name"},
    {"Label2", "Height:", 2640, 495, 2640, 495, "height (cm)"},
    {"Label3", "Width:", 3360, 495, 3360, 495, "width (cm)"},
    {"Label4", "X(A):", 4200, 495, 4080, 495, "X in slot A (cm)"},
    {"Label5", "Y(A):", 4920, 375, 4800, 495, "Y in slot A (cm)"},
    {"Label8", "X(B):", 5640, 495, 5520, 495, "X in slot B (cm)"},
    {"Label9", "Y(B):", 6360, 375, 6240, 495, "Y in slot B (cm)"},
    {"Label6", "Frame:", 6840, 495, 6960, 200, "frame"},
    {"Label7", "Circle:", 7440, 495, 7440, 200, "circle"},
};
constexpr int textColumns = UserTypesFile::textKeyCount;

int rowTop(int n)
{
    return 480 + 360 * (n - 1);
}
} // namespace

frmInstallning::frmInstallning(IniProfile &ini, const SettingsPlace &place, MessageBox &messages)
    : m_ini(ini)
    , m_place(place)
    , m_messages(messages)
{
    setObjectName(QStringLiteral("frmInstallning"));
    setWindowTitle(QStringLiteral("Preferences"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(Twips::size(8010, 2805));
    buildGrid();
    centreOnScreen(this);
}

void frmInstallning::buildGrid()
{
    QWidget *previous = nullptr;
    auto chain = [&previous](QWidget *next) {
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    };

    QList<QLabel *> headers;
    for (const Column &column : columns) {
        auto *label = new QLabel(QString::fromUtf8(column.caption), this);
        label->setObjectName(QString::fromUtf8(column.labelName));
        label->setGeometry(Twips::rect(column.labelLeft, 120, column.labelWidth, 255));
        fitLabelToText(label);
        headers << label;
    }
    fitLabelRow(headers, width());
    for (int n = 1; n <= rowCount; ++n) {
        for (int c = 0; c < int(std::size(columns)); ++c) {
            const Column &column = columns[c];
            const QString name = UserTypesFile::key(c, n);
            const QString accessibleName = QStringLiteral("User cover type %1 %2")
                                               .arg(n)
                                               .arg(QString::fromUtf8(column.accessibleName));
            QWidget *control = nullptr;
            if (c < textColumns) {
                auto *field = new QLineEdit(this);
                field->setObjectName(QStringLiteral("txt") + name);
                field->setGeometry(Twips::rect(column.left, rowTop(n), column.width, 285));
                field->setValidator(new CodePointLimit(UserTypesFile::textMaxLength, field));
                m_text[c][n - 1] = field;
                if (c == Height || c == Width) {
                    connect(field, &QLineEdit::textChanged, this,
                            [this, field] { sizeRule(field); });
                    connect(field, &QLineEdit::editingFinished, this,
                            [this, field] { finishSizeRule(field); });
                }
                control = field;
            } else {
                auto *box = new QCheckBox(this);
                box->setObjectName(QStringLiteral("chk") + name);
                box->setGeometry(Twips::rect(column.left, rowTop(n), column.width, 200));
                m_check[c - textColumns][n - 1] = box;
                control = box;
            }
            control->setAccessibleName(accessibleName);
            chain(control);
        }
    }

    m_cmdOK = new QPushButton(QStringLiteral("&Save"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setGeometry(Twips::rect(5640, 2400, 975, 255));
    chain(m_cmdOK);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmInstallning::cmdOK_Click);
    m_cmdAvbryt = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cmdAvbryt->setObjectName(QStringLiteral("cmdAvbryt"));
    m_cmdAvbryt->setGeometry(Twips::rect(6720, 2400, 975, 255));
    chain(m_cmdAvbryt);
    connect(m_cmdAvbryt, &QPushButton::clicked, this, &frmInstallning::cmdAvbryt_Click);
}

frmInstallning::~frmInstallning()
{
    // Deleting the fields takes the focus from one of them, and its editingFinished must not
    // reach this window once its own members are gone.
    for (QLineEdit *field : findChildren<QLineEdit *>())
        field->disconnect(this);
}

void frmInstallning::Form_Load()
{
    ini_in();
}

QString frmInstallning::settingsFilePath() const
{
    return m_place.readPath(UserTypesFile::fileName);
}

void frmInstallning::ini_in()
{
    const QString path = settingsFilePath();
    for (int n = 1; n <= rowCount; ++n) {
        for (int c = 0; c < int(std::size(columns)); ++c) {
            const QString stored = UserTypesFile::read(m_ini, path, c, n);
            if (c < textColumns)
                m_text[c][n - 1]->setText(stored); // runs the size rule at once
            else if (const std::optional<bool> on = UserTypesFile::flag(stored))
                m_check[c - textColumns][n - 1]->setChecked(*on);
        }
    }
}

IniWriteResult frmInstallning::ini_out()
{
    const QString block = UserTypesFile::sectionBlock([this](int c, int n) {
        if (c < textColumns)
            return m_text[c][n - 1]->text();
        return UserTypesFile::flagText(m_check[c - textColumns][n - 1]->isChecked());
    });
    return m_place.save(UserTypesFile::fileName, [&](const QString &path) {
        return m_ini.replaceSection(path, UserTypesFile::section, block);
    });
}

void frmInstallning::cmdOK_Click()
{
    // Alt+S saves without leaving the field being typed in: finish its number first. The other
    // fields hold what the rule or the file left in them.
    for (int n = 1; n <= rowCount; ++n) {
        for (QLineEdit *field : {txtCoverHeight(n), txtCoverWidth(n)}) {
            if (field->hasFocus())
                finishSizeRule(field);
        }
    }
    const IniWriteResult saved = ini_out();
    if (!saved.ok) {
        // Nothing was written: the window stays open with every edit, so the user can try again.
        m_messages.show(QStringLiteral("The changes were not saved. %1").arg(saved.error),
                        QString(), MessageBox::Icon::Warning);
        return;
    }
    MessageBox &messages = m_messages; // this window is on its way out
    unload();
    messages.show(QStringLiteral("The changes will be visible the next time you start Sleevit!"),
                  QStringLiteral("Information"), MessageBox::Icon::Information);
}

void frmInstallning::cmdAvbryt_Click()
{
    unload();
}

void frmInstallning::keyPressEvent(QKeyEvent *event)
{
    // Cancel is the window's cancel button.
    if (!pressOnEscape(event, m_cmdAvbryt))
        LoadableWindow::keyPressEvent(event);
}

// While the user types, a text on its way to a number stays; it is finished when the field is
// left, on Enter and on Save.
void frmInstallning::sizeRule(QLineEdit *field)
{
    if (isNumberBeingTyped(field))
        return;
    finishSizeRule(field);
}

void frmInstallning::finishSizeRule(QLineEdit *field)
{
    applyFieldRule(FieldRule{QStringLiteral("0")}, field);
}

CoverType frmInstallning::coverType(int n) const
{
    return {txtCoverTyp(n)->text(),
            txtCoverHeight(n)->text(),
            txtCoverWidth(n)->text(),
            txtCoverXA(n)->text(),
            txtCoverYA(n)->text(),
            txtCoverXB(n)->text(),
            txtCoverYB(n)->text(),
            chkCoverRam(n)->isChecked() ? 1 : 0,
            chkCoverCirkel(n)->isChecked() ? 1 : 0};
}

void frmInstallning::paintEvent(QPaintEvent *)
{
    paintWindowBackground(this);
}
