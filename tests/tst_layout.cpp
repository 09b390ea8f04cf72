#include "about/frmAbout.h"
#include "support/MainWindow.h"
#include "support/SettingsFolder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

// Every caption of the three windows is shown whole: its text fits its label, the label lies inside
// the window, and no caption runs into another caption or a control. Run once as the desktop
// starts it and once at a scale factor of 2 (QT_SCALE_FACTOR in the test's environment).
class TestLayout : public QObject
{
    Q_OBJECT
private slots:
    void captionsFullyVisible_data();
    void captionsFullyVisible();
    void cleanup() { QLocale::setDefault(QLocale::c()); }
};

namespace {
// The part of a label that its caption covers, in the window's coordinates.
QRect captionArea(const QLabel *label, const QWidget *window)
{
    const QRect box = label->contentsRect();
    const int width =
        label->wordWrap() ? box.width() : label->fontMetrics().horizontalAdvance(label->text());
    const int height =
        label->wordWrap() ? label->heightForWidth(box.width()) : label->fontMetrics().height();
    const Qt::Alignment align = label->alignment();
    int left = box.left();
    if (align & Qt::AlignRight)
        left = box.right() + 1 - width;
    else if (align & Qt::AlignHCenter)
        left = box.center().x() - width / 2;
    int top = box.top() + (box.height() - height) / 2;
    if (align & Qt::AlignTop)
        top = box.top();
    else if (align & Qt::AlignBottom)
        top = box.bottom() + 1 - height;
    return QRect(left, top, width, height).translated(label->mapTo(window, QPoint()));
}

QString describe(const QWidget *widget, const QRect &area)
{
    return QStringLiteral("%1 at %2,%3 %4x%5")
        .arg(widget->objectName())
        .arg(area.x())
        .arg(area.y())
        .arg(area.width())
        .arg(area.height());
}
} // namespace

void TestLayout::captionsFullyVisible_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("window");
    for (const char *locale : {"en_US", "sv_SE"}) {
        for (const char *window : {"Form1", "frmInstallning", "frmAbout"})
            QTest::addRow("%s: %s", locale, window)
                << QString::fromLatin1(locale) << QString::fromLatin1(window);
    }
}

void TestLayout::captionsFullyVisible()
{
    QFETCH(QString, locale);
    QFETCH(QString, window);

    QLocale::setDefault(QLocale(locale));
    SettingsFolder settings;
    MainWindow form(settings);
    frmAbout about(settings.services());
    QWidget *shown = &form;
    if (window == QLatin1String("frmInstallning"))
        shown = &settings.preferences().loaded();
    else if (window == QLatin1String("frmAbout"))
        shown = &about;
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    // The run is at 96 dpi, at the scale factor its environment asks for.
    QCOMPARE(shown->logicalDpiX(), 96);
    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
    QCOMPARE(shown->devicePixelRatio(), scale.isEmpty() ? 1.0 : scale.toDouble());

    // Where captions may be: the window's client area, below the menu bar of the main window.
    QRect client = shown->rect();
    if (auto *main = qobject_cast<QMainWindow *>(shown))
        client = main->centralWidget()->geometry();

    QList<QPair<const QWidget *, QRect>> taken; // captions and controls met so far
    for (const QWidget *control : shown->findChildren<QWidget *>()) {
        if (!control->isVisibleTo(shown))
            continue;
        if (qobject_cast<const QLineEdit *>(control) || qobject_cast<const QComboBox *>(control) ||
            qobject_cast<const QAbstractButton *>(control)) {
            if (control->parentWidget() && qobject_cast<QComboBox *>(control->parentWidget()))
                continue; // a list's own text box
            taken.append({control, QRect(control->mapTo(shown, QPoint()), control->size())});
        }
    }
    int captions = 0;
    for (const QLabel *label : shown->findChildren<QLabel *>()) {
        if (label->text().isEmpty() || !label->isVisibleTo(shown))
            continue;
        ++captions;
        const QRect box = label->contentsRect();
        if (label->wordWrap()) {
            QVERIFY2(label->heightForWidth(box.width()) <= box.height(),
                     qPrintable(label->objectName() + QStringLiteral(": wrapped text too high")));
        } else {
            const int width = label->fontMetrics().horizontalAdvance(label->text());
            QVERIFY2(width <= box.width(),
                     qPrintable(QStringLiteral("%1 \"%2\": %3 pixels of text in a box of %4")
                                    .arg(label->objectName(), label->text())
                                    .arg(width)
                                    .arg(box.width())));
        }
        const QRect area = captionArea(label, shown);
        QVERIFY2(client.contains(area),
                 qPrintable(describe(label, area) + QStringLiteral(" leaves the window")));
        for (const auto &[other, otherArea] : taken) {
            QVERIFY2(!area.intersects(otherArea),
                     qPrintable(describe(label, area) + QStringLiteral(" runs into ") +
                                describe(other, otherArea)));
        }
        taken.append({label, area});
    }
    QVERIFY(captions > 0);
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
