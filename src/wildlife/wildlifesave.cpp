// The animals of a kept game: what the five places show, and putting it back.
#include "wildlife/wildlife.h"

#include "sprites/animimag.h"

namespace wildlife {

std::array<Wildlife::Shown, kAnimalPlaces> Wildlife::shown() const
{
    std::array<Shown, kAnimalPlaces> out{};
    for (std::size_t i = 0; i < kAnimalPlaces; ++i) {
        const TAnimImage *a = m_items.animalAnim[i];
        // A hidden place holds the blank picture: nothing of it is worth keeping.
        if (a && !a->isHidden())
            out[i] = {kindOf(*a), a->CurrentFrame()};
    }
    return out;
}

void Wildlife::restoreShown(const std::array<Shown, kAnimalPlaces> &places)
{
    emptyPlaces();
    for (std::size_t i = 0; i < kAnimalPlaces; ++i) {
        TAnimImage *a = m_items.animalAnim[i];
        if (!a || places[i].kind == AnimalKind::None)
            continue;
        a->SetPicture(m_pictures.strips[rowOf(places[i].kind)]);
        a->SetCurrentFrame(places[i].frame);
        a->show();
    }
}

} // namespace wildlife
