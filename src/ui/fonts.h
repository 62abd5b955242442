// Fonts of the game's windows: family, character height in pixels, bold.
#pragma once

#include <QFont>
#include <QString>

namespace ui {

// The windows were laid out for Times New Roman; Liberation Serif has its metrics.
inline constexpr const char *kTimesNewRoman = "Times New Roman";
inline constexpr const char *kLiberationSerif = "Liberation Serif";

// Maps "Times New Roman" onto Liberation Serif in Qt's own font lookup, so the name works even where
// fontconfig has no alias for it. Safe to call more than once; the application calls it at start.
void installFontSubstitutes();

// A font by family and character height in pixels (the height of the letters, not of the line),
// optionally bold. Installs the substitutes first.
QFont makeFont(const QString &family, int pixelHeight, bool bold = false);

// The game's usual text font: Times New Roman, 15 pixels unless given.
inline QFont timesFont(int pixelHeight = 15, bool bold = false)
{
    return makeFont(QString::fromLatin1(kTimesNewRoman), pixelHeight, bold);
}

} // namespace ui
