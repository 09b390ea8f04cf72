#pragma once
// The maker's web site, e-mail address and notice line, shown in the main and About windows.
#include <QString>

namespace MakerInfo {
// Also the product's own web site, until it gets one of its own.
inline const QString homePage = QStringLiteral("https://www.sleevit.example/");
inline const QString email = QStringLiteral("info@sleevit.example");
inline const QString notice = QStringLiteral("\u00a9 2026 W O R B s \u00b7 www.sleevit.example");

// The host shown in the web-link pictures' tool tips.
QString homePageHost();
} // namespace MakerInfo
