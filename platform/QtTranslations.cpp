#include "platform/QtTranslations.h"

#include <QLibraryInfo>
#include <QLocale>

bool QtTranslations::load(const QLocale &locale)
{
    return QTranslator::load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QString QtTranslations::translate(const char *context, const char *sourceText,
                                  const char *disambiguation, int n) const
{
    QString text = QTranslator::translate(context, sourceText, disambiguation, n);
    if (text.isEmpty() && qstrcmp(context, "QPlatformTheme") == 0)
        text = QTranslator::translate("QDialogButtonBox", sourceText, disambiguation, n);
    return text;
}
