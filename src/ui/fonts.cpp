// Fonts of the game's windows: family, character height in pixels, bold.
#include "fonts.h"

#include <QStringList>

namespace ui {

void installFontSubstitutes()
{
    const QString times = QString::fromLatin1(kTimesNewRoman);
    if (!QFont::substitutes(times).contains(QString::fromLatin1(kLiberationSerif)))
        QFont::insertSubstitution(times, QString::fromLatin1(kLiberationSerif));
}

QFont makeFont(const QString &family, int pixelHeight, bool bold)
{
    installFontSubstitutes();
    QFont f(family);
    f.setPixelSize(pixelHeight > 0 ? pixelHeight : 1);
    f.setBold(bold);
    return f;
}

} // namespace ui
