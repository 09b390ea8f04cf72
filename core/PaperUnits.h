#pragma once
// Paper is measured with a ruler in millimetres; the page is drawn in twips, 1440 to the inch.
inline constexpr double twipsPerMillimetre = 1440.0 / 25.4;
