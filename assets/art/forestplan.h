// Where things stand in the forest panel: tree places, animal places, cabin, log pile, smoke.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>

#include <array>

namespace art::plan {

// A tree place: its number and base position (left, top) in the forest panel.
struct TreePlace {
    int number;
    int left;
    int top;
};

inline constexpr std::array<TreePlace, 93> kTreePlaces{{
    {2, 40, 32},    {4, 120, 24},   {5, 160, 24},   {7, 16, 72},    {8, 80, 64},    {9, 128, 72},
    {10, 176, 64},  {11, 40, 112},  {12, 88, 104},  {13, 136, 120}, {15, 8, 152},   {16, 56, 152},
    {17, 104, 160}, {18, 24, 192},  {19, 72, 200},  {20, 120, 208}, {21, 8, 232},   {22, 48, 240},
    {23, 96, 248},  {24, 24, 280},  {25, 72, 296},  {26, 8, 344},   {27, 48, 336},  {28, 8, 384},
    {29, 56, 376},  {30, 32, 424},  {32, 328, 16},  {33, 376, 24},  {35, 456, 24},  {37, 536, 40},
    {39, 272, 48},  {40, 312, 56},  {41, 352, 64},  {42, 416, 64},  {43, 472, 64},  {44, 520, 80},
    {45, 576, 72},  {46, 256, 96},  {47, 296, 96},  {48, 336, 120}, {49, 400, 104}, {50, 448, 112},
    {51, 488, 120}, {52, 536, 120}, {53, 576, 128}, {55, 288, 152}, {56, 336, 168}, {57, 384, 152},
    {58, 432, 168}, {59, 472, 160}, {60, 528, 168}, {61, 576, 168}, {62, 304, 216}, {63, 352, 208},
    {64, 392, 192}, {65, 440, 216}, {66, 488, 208}, {67, 536, 208}, {68, 576, 216}, {69, 296, 264},
    {70, 352, 256}, {71, 400, 256}, {72, 448, 256}, {73, 488, 264}, {74, 528, 248}, {75, 568, 272},
    {76, 272, 312}, {77, 336, 304}, {78, 376, 312}, {79, 416, 296}, {80, 464, 320}, {81, 512, 304},
    {82, 560, 312}, {83, 152, 336}, {84, 192, 352}, {85, 240, 352}, {86, 288, 352}, {87, 336, 344},
    {88, 384, 360}, {89, 424, 344}, {90, 472, 360}, {91, 520, 352}, {92, 576, 352}, {93, 136, 384},
    {94, 184, 400}, {95, 232, 392}, {96, 280, 408}, {97, 328, 392}, {98, 368, 400}, {99, 432, 392},
    {100, 488, 400}, {101, 536, 392}, {102, 576, 400},
}};

// On the first day every tree's lower edge lies 25 pixels below its place's base top; the
// trunk stands at the middle of the 50-wide picture.
inline QPoint treeFoot(const TreePlace &p) { return QPoint(p.left + 24, p.top + 25); }

// The animal sprites' top-left corners; every frame is 31 wide and at most 32 high.
inline constexpr std::array<QPoint, 5> kAnimalPlaces{{{576, 16}, {224, 304}, {208, 8}, {112, 432}, {408, 432}}};
inline constexpr int kAnimalW = 31, kAnimalH = 32;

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
