#pragma once
#include "core/FieldRule.h"

class QLineEdit;

// Runs the rule on a line edit's text; each text it sets is a change the edit reports as usual.
void applyFieldRule(const FieldRule &rule, QLineEdit *field);
