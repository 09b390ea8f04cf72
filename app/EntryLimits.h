#pragma once
// The change rules of the main window's eight size and position fields. They run on every change
// of a field's text, typed or set by the program: the field rule (see FieldRule), then a width or
// height field resizes the slot's preview picture. A correction is itself a change, so the rules
// run again, to the end, on the corrected text before the interrupted run goes on.
//
// While the user types, a text on its way to a number ("", "-", ",", "-,") stays as typed and the
// preview keeps its size: correcting it at once would turn "-2" into "12". The whole rule runs on
// it when the field is left, on Enter and before a print reads the field; a field whose text the
// user has not changed is left alone then (see hasOpenEntry).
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

    // On a change of the field's text.
    void apply(QLineEdit *field) const;
    // When the entry is done: the whole rule, whatever the text.
    void finish(QLineEdit *field) const;
    // The whole rule on a field the user has changed since the rule last ran to the end on it.
    void finishOpenEntry(QLineEdit *field) const;
};
