#pragma once
// The change rules of the main window's eight size and position fields. They run on every change
// of a field's text, typed or set by the program: the field rule (see FieldRule), then a width or
// height field resizes the slot's preview picture. A correction is itself a change, so the rules
// run again, to the end, on the corrected text before the interrupted run goes on.
#include <QString>

class QLineEdit;
class QWidget;

struct EntryLimits
{
    enum class Preview { None, Width, Height };

    // Preview twips per centimetre of printed size (about 0.4 of the printed size).
    static constexpr double previewTwipsPerCm = 225.0;

    QString defaultText;
    Preview previewSide = Preview::None;
    QWidget *preview = nullptr;

    void apply(QLineEdit *field) const;
};
