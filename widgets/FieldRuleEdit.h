#pragma once
#include "core/FieldRule.h"

class QLineEdit;

// Runs the rule on a line edit's text; each text it sets is a change the edit reports as usual.
void applyFieldRule(const FieldRule &rule, QLineEdit *field);

// True while the user is part-way through typing a number: the field has the keyboard focus and
// holds the start of one (see isUnfinishedNumber). The rule then waits for the end of the entry:
// the field being left, Enter, or whatever reads it next.
bool isNumberBeingTyped(const QLineEdit *field);
