#pragma once
#include "core/FieldRule.h"

class QLineEdit;

// Runs the rule on a line edit's text; each text it sets is a change the edit reports as usual.
void applyFieldRule(const FieldRule &rule, QLineEdit *field);

// True while the user is part-way through typing a number: the field has the keyboard focus and
// holds the start of one (see isUnfinishedNumber). The rule then waits for the end of the entry:
// the field being left, Enter, or whatever reads it next.
bool isNumberBeingTyped(const QLineEdit *field);

// An entry is open from the user's first change of a field's text until the rule has run to the
// end on it. Leaving the field, Enter, and a print, preview or Save that reads it close an open
// entry; a field the user has not changed is left exactly as it is, so moving the focus through
// it or pressing Enter in it changes nothing.
bool hasOpenEntry(const QLineEdit *field);
void closeEntry(QLineEdit *field);
