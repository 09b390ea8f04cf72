#include "app/SlotControls.h"

#include "widgets/LabelFit.h"
#include "widgets/PickOnlyList.h"
#include "widgets/PictureBox.h"
#include "widgets/WindowHabits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int fieldMaxLength = 5;

QString name(const char *designed)
{
    return QString::fromUtf8(designed);
}

// The placeholder is drawn at print resolution, so that an empty slot prints sharply.
const QString placeholderFile = QStringLiteral(":/placeholder.jpg");

// The placeholder as the slots show it, one for both: a quarter of its size still fills a 12 cm
// slot at 100 % on a common screen, and an empty window does not hold a print-sized picture. A
// page gets the whole one (inputs()).
const QImage &shownPlaceholder()
{
    static const QImage shown = [] {
        QImageReader reader(placeholderFile);
        reader.setScaledSize(reader.size() / 4);
        return reader.read();
    }();
    return shown;
}
} // namespace

SlotControls SlotControls::build(const Form1Layout::SlotLayout &s, QWidget *client,
                                 std::map<int, QWidget *> &tabOrder)
{
    const QString slotName = name(s.slotName);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    SlotControls c;
    c.slot = s.slot;
    c.openTitle = name(s.openTitle);

    c.image = place(new PictureBox(client), name(s.names.image), s.image);
    c.image->setPicture(shownPlaceholder());
    c.image->setTakesFileDrops(true);
    c.image->setOffersMenu(true);
    c.image->setAccessibleName(
        QStringLiteral("Picture of %1, click to choose a picture").arg(slotName));

    c.combo = place(new QComboBox(client), name(s.names.combo), s.combo);
    c.combo->setEditable(true);
    c.combo->setInsertPolicy(QComboBox::NoInsert);
    makePickOnly(c.combo);
    // The list and its text field, so a screen reader names the list, not just its text.
    c.combo->setAccessibleName(QStringLiteral("Cover type of %1").arg(slotName));
    c.combo->lineEdit()->setAccessibleName(c.combo->accessibleName());

    auto label = [&](int n, const char *caption, const QRect &twips,
                     Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
        return addLabel(client, name(s.labelNames[n]), name(caption), twips, alignment);
    };
    fitLabelRow(
        {label(0, "Size (cm)", s.sizeLabel), label(1, "Print position(cm)", s.positionLabel)},
        client->width());
    label(2, "Height:", s.heightLabel, right);
    label(3, "Width:", s.widthLabel, right);
    label(4, "X:", s.xLabel, right);
    label(5, "Y:", s.yLabel, right);
    label(6, "Frame", s.ramLabel);
    label(7, "Circle", s.cirkelLabel);

    auto field = [&](const char *designed, const QRect &twips, const char *text,
                     const QString &accessible) {
        auto *edit = place(new QLineEdit(name(text), client), name(designed), twips);
        edit->setMaxLength(fieldMaxLength);
        edit->setAccessibleName(accessible.arg(slotName));
        return edit;
    };
    c.height = field(s.names.height, s.height, "12", QStringLiteral("Height of %1 (cm)"));
    c.width = field(s.names.width, s.width, "12", QStringLiteral("Width of %1 (cm)"));
    c.x = field(s.names.x, s.x, "4", QStringLiteral("X position of %1 (cm)"));
    c.y = field(s.names.y, s.y, s.yText, QStringLiteral("Y position of %1 (cm)"));

    c.ram = place(new QCheckBox(client), name(s.names.ram), s.ramBox);
    c.ram->setChecked(true);
    c.ram->setAccessibleName(QStringLiteral("Frame around %1").arg(slotName));
    c.cirkel = place(new QCheckBox(client), name(s.names.cirkel), s.cirkelBox);
    c.cirkel->setAccessibleName(QStringLiteral("Circle on %1").arg(slotName));

    c.print = place(new QPushButton(name(s.printCaption), client), name(s.names.print), s.print);

    QWidget *const ordered[8] = {c.combo, c.height, c.width, c.x, c.y, c.print, c.ram, c.cirkel};
    for (int i = 0; i < 8; ++i)
        tabOrder[s.tab[i]] = ordered[i];
    return c;
}

SlotInputs SlotControls::inputs() const
{
    SlotInputs printed = shownInputs();
    printed.fit = image->fit();
    // An empty slot prints the whole placeholder, decoded for the page and let go with it.
    printed.picture = image->picture().cacheKey() == shownPlaceholder().cacheKey()
                          ? QImage(placeholderFile)
                          : image->picture();
    return printed;
}

SlotInputs SlotControls::shownInputs() const
{
    return {width->text(),         height->text(),   x->text(),           y->text(),
            image->shownPicture(), ram->isChecked(), cirkel->isChecked(), image->shownFit(),
            image->pictureName(),  image->finish(),  image->storedJpeg()};
}

void SlotControls::setInUse(bool inUse)
{
    combo->setEnabled(inUse);
    print->setEnabled(inUse);
    image->setVisible(inUse);
    for (QLineEdit *field : entries())
        field->setEnabled(inUse);
    ram->setEnabled(inUse);
    cirkel->setEnabled(inUse);
}
