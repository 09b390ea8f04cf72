#include "core/JobOptions.h"

#include <algorithm>

namespace {
// Choices that change the page's size or place, or select pages: a ruler on the paper must
// agree with the fields, and the one page must print.
const char *const dropped[] = {"number-up", "number-up-layout", "page-ranges",
                               "page-set",  "fit-to-page",      "print-scaling",
                               "scaling",   "natural-scaling",  "ppi"};
const std::pair<const char *, const char *> enforced[] = {
    {"number-up", "1"}, {"page-set", "all"}, {"fit-to-page", "false"}, {"print-scaling", "none"}};
} // namespace

JobOptions pageKeepingOptions(const QStringList &dialogOptions)
{
    JobOptions options;
    for (qsizetype at = 0; at + 1 < dialogOptions.size(); at += 2) {
        const QString &name = dialogOptions.at(at);
        const bool drop = std::any_of(std::begin(dropped), std::end(dropped), [&](const char *d) {
            return name.compare(QLatin1String(d), Qt::CaseInsensitive) == 0;
        });
        if (!drop)
            options.append({name, dialogOptions.at(at + 1)});
    }
    for (const auto &[name, value] : enforced)
        options.append({QLatin1String(name), QLatin1String(value)});
    return options;
}
