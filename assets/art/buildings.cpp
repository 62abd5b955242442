// The cabin, the log piles and the chimney smoke.
#include "artset.h"
#include "toolkit.h"

namespace art {

void addBuildings(ArtSet &set, const QImage &background)
{
    set.push_back({QStringLiteral("TaloImage"), canvas(74, 61, kYellow), kYellow});
    for (int n = 1; n <= 10; ++n)
        set.push_back({QStringLiteral("TukkiKuva%1").arg(n), canvas(70, 55, kYellow), kYellow});
    QImage smoke(320, 30, QImage::Format_RGB32);
    for (int f = 0; f < 4; ++f)
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 80; ++x)
                smoke.setPixel(f * 80 + x, y, background.pixel(198 + x, 170 + y));
    set.push_back({QStringLiteral("SavuAnim"), smoke, QColor()});
}

} // namespace art
