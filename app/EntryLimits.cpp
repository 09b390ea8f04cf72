#include "app/EntryLimits.h"

#include "core/Length.h"
#include "core/NumberReading.h"
#include "widgets/FieldRuleEdit.h"

#include <QLineEdit>
#include <QWidget>

#include <algorithm>

void EntryLimits::apply(QLineEdit *field) const
{
    if (isNumberBeingTyped(field))
        return;
    finish(field);
}

void EntryLimits::finish(QLineEdit *field) const
{
    applyFieldRule(FieldRule{defaultText}, field);
    if (previewSide == Preview::None || !preview)
        return;

    // The preview box takes its size as a single-precision number of twips, as it was designed.
    const auto twips =
        static_cast<float>(readNumber(field->text()).value_or(0) * previewTwipsPerCm);
    // The rules let zero and negative sizes through; the preview then shows nothing that way.
    const int pixels = std::max(0, Length::fromTwips(double(twips)).pixels());
    if (previewSide == Preview::Width)
        preview->resize(pixels, preview->height());
    else
        preview->resize(preview->width(), pixels);
}
