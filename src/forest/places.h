// The tree places: their base positions in stacking order, the neighbour table, and how a place's size tells its state.
#pragma once

#include "forest/placetable.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <array>
#include <span>

class TTranImage;

namespace forest {

inline constexpr std::size_t kAnimalsBeforePlace = 92; // kPlaces[92] is place 55

inline constexpr const char *kPlacePrefix = "PuuKuva";
inline constexpr int kSeeThrough = 0x0000FFFF; // yellow, as ui::clYellow

// Base position of a place by number; nullptr for a number without a place.
const PlaceBase *placeBase(int number);

// The places a tree must not share the night with, exactly as listed (not symmetric). Empty for a
// number without a place.
std::span<const int> neighbours(int number);

// "PuuKuva17" -> 17; 0 for any other name.
int placeNumber(const QString &objectName);
inline QString placeName(int number) { return QString::fromLatin1(kPlacePrefix) + QString::number(number); }
inline bool isPlaceName(const QString &objectName) { return objectName.startsWith(QLatin1String(kPlacePrefix)); }

// What a place holds is its size: the width tells the kind, the height the size.
enum class Kind { None, Kuusi, Koivu, Kataja, Manty };

inline constexpr int kKuusiWidth = 50, kKoivuWidth = 49, kKatajaWidth = 48, kMantyWidth = 47;
inline constexpr int kEmptySize = 30, kStumpWidth = 10, kFelledStumpHeight = 10;
inline constexpr int kSeedlingHeight = 25, kBigHeight = 50, kGrowthStep = 5;

inline bool holdsTree(const QWidget &place) { return place.width() >= 40; }
inline bool mayRefill(const QWidget &place) { return place.width() < 40; }
inline bool isStump(const QWidget &place) { return place.width() == kStumpWidth; }
inline bool isFelledStump(const QWidget &place)
{
    return place.width() == kStumpWidth && place.height() == kFelledStumpHeight;
}
inline bool isBigBirch(const QWidget &place) { return place.width() == kKoivuWidth && place.height() == kBigHeight; }
inline int treeHeight(const QWidget &place) { return place.height(); }
Kind kindOf(const QWidget &place);

// Makes the place empty: the empty picture at the empty size, where it stands.
void makeEmpty(TTranImage &place, const QImage &empty);

// Source k of every kind holds the picture of height 55 - 5k.
inline constexpr int sourceForHeight(int height) { return (55 - height) / 5; }
inline constexpr int heightOfSource(int source) { return 55 - 5 * source; }

} // namespace forest
