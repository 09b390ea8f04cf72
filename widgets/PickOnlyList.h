#pragma once
class QComboBox;

// Makes an editable combo box act on picks alone: an entry chosen from its list, with the mouse or
// the keyboard, still emits activated(), but its text is only text. Typing gets no completion, and
// neither Enter nor leaving the box turns a typed text that equals an entry into a pick. The mouse
// wheel picks only in a list that holds the keyboard focus.
void makePickOnly(QComboBox *list);
