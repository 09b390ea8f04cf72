#pragma once
// Where the five user cover types live in Sleevit.ini: section "Sleevit", nine keys per type
// (name, height, width, X and Y in slot A, X and Y in slot B, frame, circle) numbered 1 to 5, 45
// keys in all. Texts are read with a 20-character buffer, so 19 characters come back; the two flags
// with a 10-character one, so 9 come back. A missing key reads as the empty text, which a size
// field keeps, since its rule runs on a change only; a flag that is neither "0" nor "1" leaves its
// box as it was.
#include <QString>

#include <array>
#include <functional>
#include <optional>

class IniProfile;

namespace UserTypesFile {
inline const QString fileName = QStringLiteral("Sleevit.ini");
inline const QString section = QStringLiteral("Sleevit");
constexpr int typeCount = 5;
// The keys of one type, in the order the file holds them; the first textKeyCount are texts.
inline constexpr std::array<const char *, 9> keyStems{"CoverTyp", "CoverHeight", "CoverWidth",
                                                      "CoverXA",  "CoverYA",     "CoverXB",
                                                      "CoverYB",  "CoverRam",    "CoverCirkel"};
constexpr int textKeyCount = 7;
// What a text reads back with, in characters (code points), so no more may be typed: what is saved
// is kept.
constexpr int textMaxLength = 19;

// The key of column (0 to 8) for type n (1 to 5), e.g. "CoverXA3".
QString key(int column, int n);
// The stored value of that key, cut at a character of code 0.
QString read(const IniProfile &ini, const QString &filePath, int column, int n);
// A flag's stored text: on, off, or nothing for any other text.
std::optional<bool> flag(const QString &stored);
QString flagText(bool on);
// The whole section for IniProfile::replaceSection, every key of every type with value(column, n).
QString sectionBlock(const std::function<QString(int column, int n)> &value);
} // namespace UserTypesFile
