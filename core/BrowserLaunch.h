#pragma once
// Help > Help and the web-link pictures hand an address to a new browser window; the program has
// no help viewer of its own.
#include <QString>

class Browser;
class MessageBox;
class ProgramFolder;

// "file://" + program folder + separator + "help-en.htm". Only "%", "#" and "?" in the folder are
// escaped, so that the address leads to the file; blanks and non-ASCII letters stay, nothing is
// normalised, and a folder ending in a separator gives two.
QString helpPageAddress(const ProgramFolder &folder);

// Creates a new browser window, makes it visible, then sends it to the address. If any step
// fails the rest are skipped and one message says so; a window already shown stays open. A
// navigation that fails after it was started gives the same message.
void openAddress(const QString &address, Browser &browser, MessageBox &messages);
