// Hare, moose and bear: walking strips and still pictures.
#include "artset.h"
#include "toolkit.h"

namespace art {

void addAnimals(ArtSet &set, const QImage &background)
{
    const QColor floor = background.pixelColor(575, 16);
    set.push_back({QStringLiteral("JanisSource"), canvas(124, 32, floor), QColor()});
    set.push_back({QStringLiteral("HirviSource"), canvas(124, 30, floor), QColor()});
    set.push_back({QStringLiteral("KarhuSource"), canvas(124, 31, floor), QColor()});
    set.push_back({QStringLiteral("JanisKuva"), canvas(31, 32, floor), QColor()});
    set.push_back({QStringLiteral("HirviKuva"), canvas(31, 30, floor), QColor()});
    set.push_back({QStringLiteral("KarhuKuva"), canvas(31, 31, floor), QColor()});
}

} // namespace art
