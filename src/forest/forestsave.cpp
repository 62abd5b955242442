// The forest of a kept game: the places as they stand, which of them the rules can produce, and putting them back.
#include "forest/forest.h"

#include "sprites/tranimag.h"

namespace forest {

namespace {

// The start of a game lifts every place of height 30 or more, the empty ones too; the nights lift
// only trees.
constexpr int kFirstDayEmptyLift = kEmptySize - kSeedlingHeight;
constexpr int kRaidStumpHeight = 11; // the stump picture's own height, taken where the tree stood

bool treeHeight(int h) { return h >= kSeedlingHeight && h <= kBigHeight && h % kGrowthStep == 0; }

bool treeWidth(int w) { return w >= kMantyWidth && w <= kKuusiWidth; }

} // namespace

std::vector<Forest::PlaceGeometry> Forest::placeGeometries() const
{
    std::vector<PlaceGeometry> out;
    out.reserve(m_places.size());
    for (const auto &[number, p] : m_places)
        out.emplace_back(number, p->geometry());
    return out;
}

bool Forest::mayStand(const PlaceGeometry &place, bool firstDay)
{
    const PlaceBase *base = placeBase(place.first);
    if (!base)
        return false;
    const QRect &g = place.second;
    const int w = g.width(), h = g.height(), x = g.x(), y = g.y();
    if (w == kEmptySize && h == kEmptySize)
        return x == base->left && y == base->top - (firstDay ? kFirstDayEmptyLift : 0);
    // A tree's foot stays on the common line 25 pixels below its base top.
    if (treeWidth(w) && treeHeight(h))
        return x == base->left && y == base->top - (h - kSeedlingHeight);
    if (w != kStumpWidth)
        return false;
    // A felled tree's stump stands at its foot, a third of the tree's width in.
    if (h == kFelledStumpHeight)
        return (x == base->left + kMantyWidth / 3 || x == base->left + kKuusiWidth / 3)
            && y == base->top + kSeedlingHeight - kFelledStumpHeight;
    // A night raid leaves the stump at the tree's top-left.
    if (h == kRaidStumpHeight && !firstDay && x == base->left)
        for (int th = kSeedlingHeight; th <= kBigHeight; th += kGrowthStep)
            if (y == base->top - (th - kSeedlingHeight))
                return true;
    return false;
}

void Forest::restorePlaces(const std::vector<PlaceGeometry> &places)
{
    for (const auto &[number, g] : places) {
        TTranImage *p = place(number);
        if (!p)
            continue;
        // The size first: it tells the kind. A picture takes its own size, so the size again after it.
        p->setGeometry(g);
        if (g.width() == kEmptySize)
            makeEmpty(*p, m_pictures.tyhja);
        else if (isStump(*p))
            p->SetBitMap(m_pictures.kanto);
        else
            p->SetBitMap(treePicture(kindOf(*p), sourceForHeight(g.height())));
        p->setGeometry(g);
        p->show();
    }
}

} // namespace forest
