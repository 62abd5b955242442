// Trees of four kinds in six sizes, and the stump.
#include "artset.h"
#include "toolkit.h"

namespace art {

void addTrees(ArtSet &set)
{
    const char *kinds[] = {"Kuusi", "Koivu", "Kataja", "Manty"};
    const int widths[] = {50, 49, 48, 47};
    for (int k = 0; k < 4; ++k)
        for (int s = 1; s <= 6; ++s)
            set.push_back({QStringLiteral("%1Source%2").arg(QLatin1String(kinds[k])).arg(s), canvas(widths[k], 55 - 5 * s, kYellow), kYellow});
    set.push_back({QStringLiteral("KantoKuva"), canvas(10, 11, kYellow), kYellow});
}

} // namespace art
