#include "print/JobOptions.h"

#include <algorithm>

namespace {
// A ruler on the paper must agree with the fields, so CUPS must not shrink the page to fit.
const char *const dropped[] = {"fit-to-page", "print-scaling"};
const std::pair<const char *, const char *> enforced[] = {{"fit-to-page", "false"},
                                                          {"print-scaling", "none"}};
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
