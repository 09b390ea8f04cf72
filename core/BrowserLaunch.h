#pragma once
// Help > Help and the web-link pictures hand an address to a new browser window; the program has
// no help viewer of its own.
#include <QString>

class Browser;
class MessageBox;
class ProgramFolder;

// "file://" + program folder + separator + "help-en.htm", taken as it is: nothing escaped or
// normalised, so blanks and non-ASCII letters stay, and a folder ending in a separator gives two.
QString helpPageAddress(const ProgramFolder &folder);

// Creates a new browser window, makes it visible, then sends it to the address. If any step
// fails the rest are skipped and one message says so; a window already shown stays open.
void openAddress(const QString &address, Browser &browser, MessageBox &messages);
