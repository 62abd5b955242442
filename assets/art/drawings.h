// Drawings shared between families: the info-box close-ups reuse the trees, stump, cabin and animals.
#pragma once

#include "wildlife/animaltable.h"

#include <QImage>

namespace art {

enum class TreeKind { Kuusi, Koivu, Kataja, Manty };

// A tree of the given kind on a yellow see-through ground, w x h, standing on the bottom edge;
// treeHeight is how tall the drawn tree is: a seedling fills little of its picture.
QImage drawTree(TreeKind kind, int w, int h, int treeHeight);
// A stump on yellow, w x h.
QImage drawStump(int w, int h);
// The cabin on yellow, 74 x 61.
QImage drawCabin();
// A pile of n logs on yellow, 70 x 55.
QImage drawLogPile(int n);

// The game's kinds, each drawn at the height of its row.
using AnimalKind = wildlife::AnimalKind;
// One frame (0..3) of an animal's loop, 31 wide, on yellow, with no ground or shadow.
QImage drawAnimalSprite(AnimalKind kind, int frame);
// The same frame on the flat floor colour of the animal places, with its shadow.
QImage drawAnimal(AnimalKind kind, int frame);

} // namespace art
