#pragma once
#include <QTranslator>

class QLocale;

// Qt's own translations of its dialogs and buttons for a locale, from Qt's translations folder.
// The "qt" catalogue is loaded, not "qtbase": it pulls in qtbase_*.qm where a language has one,
// and is the whole translation for languages (Swedish among them) that Qt 6.4 ships only in the
// older single file. Those older files name the standard buttons ("Cancel", "OK") under the
// button box, where Qt 6 asks the platform theme; such questions are answered from there.
class QtTranslations final : public QTranslator
{
    Q_OBJECT
public:
    bool load(const QLocale &locale);

    QString translate(const char *context, const char *sourceText,
                      const char *disambiguation = nullptr, int n = -1) const override;
};
