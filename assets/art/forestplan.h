// Where things stand in the forest panel: tree places, animal places, cabin, log pile, smoke.
#pragma once

#include "forest/placetable.h"
#include "wildlife/animaltable.h"

#include <QColor>
#include <QPoint>
#include <QRect>

#include <array>

namespace art::plan {

// The game's own table of tree places (lowest first) and their base positions.
using TreePlace = forest::PlaceBase;
inline constexpr const auto &kTreePlaces = forest::kPlaces;

// On the first day every tree's lower edge lies 25 pixels below its place's base top; the
// trunk stands at the middle of the 50-wide picture.
inline QPoint treeFoot(const TreePlace &p) { return QPoint(p.left + 24, p.top + 25); }

// The animal sprites' top-left corners; every frame is 31 wide and as high as the tallest kind at most.
inline constexpr std::array<QPoint, 5> kAnimalPlaces{{{576, 16}, {224, 304}, {208, 8}, {112, 432}, {408, 432}}};
inline constexpr int kAnimalW = 31, kAnimalH = wildlife::tallestAnimal();

inline constexpr QPoint kCabin{190, 197};
inline constexpr QPoint kLogPile{160, 264};
inline constexpr QPoint kSmoke{199, 170};
inline constexpr int kCabinW = 74, kCabinH = 61, kPileW = 70, kPileH = 55, kSmokeW = 80, kSmokeH = 30;

// Panel point (x, y) is pixel (x - 1, y) of the background picture.
inline QPoint toBack(QPoint panel) { return QPoint(panel.x() - 1, panel.y()); }

// The flat bare ground under the animal places, and the animal frames' background.
inline const QColor kAnimalFloor(150, 120, 80);

inline constexpr int kBackW = 631, kBackH = 480, kBackSeenH = 473;

} // namespace art::plan
