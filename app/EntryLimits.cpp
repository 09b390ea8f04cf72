#include "app/EntryLimits.h"

#include "app/NumberReading.h"
#include "platform/Twips.h"

#include <QLineEdit>
#include <QWidget>

#include <algorithm>

void EntryLimits::apply(QLineEdit *field) const
{
    if (field->hasFocus() && isUnfinishedNumber(field->text()))
        return;
    finish(field);
}

void EntryLimits::finish(QLineEdit *field) const
{
    if (!isNumber(field->text()))
        field->setText(defaultText);
    if (readNumber(field->text()).value_or(0) > upperLimit)
        field->setText(QStringLiteral("30"));
    if (previewSide == Preview::None || !preview)
        return;

    const auto twips =
        static_cast<float>(readNumber(field->text()).value_or(0) * previewTwipsPerCm);
    // The rules let zero and negative sizes through; the preview then shows nothing that way.
    const int pixels = std::max(0, Twips::toPixels(twips));
    if (previewSide == Preview::Width)
        preview->resize(pixels, preview->height());
    else
        preview->resize(preview->width(), pixels);
}
