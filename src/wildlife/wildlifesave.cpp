// The animals of a kept game: the day's log price, the counts, what the five places show, and putting it back.
#include "wildlife/wildlife.h"

#include "core/keptgame.h"
#include "sprites/animimag.h"

#include <climits>

namespace wildlife {

namespace {

const core::kept::Field<Wildlife::Kept> kKeptFields[] = {
    {"logPrice", &Wildlife::Kept::logPrice, kHighestLogPrice - (kLogPriceDraw - 1), kHighestLogPrice}};
const char *const kAnimalKey = "animal.";
const char *const kHidden = "-";
constexpr int kAnimalFrames = 4; // each strip's walking frames

std::optional<Wildlife::Shown> shownFrom(const QString &text)
{
    if (text == QLatin1String(kHidden))
        return Wildlife::Shown{};
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    const std::optional<int> frame = core::kept::wholeNumber(text.mid(space + 1));
    if (space < 0 || !frame || *frame < 0 || *frame >= kAnimalFrames)
        return std::nullopt;
    for (const AnimalRow &row : kAnimals)
        if (text.left(space) == QString::fromUtf8(row.singular))
            return Wildlife::Shown{row.kind, *frame};
    return std::nullopt;
}

} // namespace

Wildlife::Kept Wildlife::kept()
{
    Kept k;
    k.logPrice = m_state.LogPrice;
    for (std::size_t i = 0; i < kAnimalKinds; ++i)
        k.counts[i] = count(i);
    k.shown = shown();
    return k;
}

void Wildlife::restore(const Kept &k)
{
    m_state.LogPrice = static_cast<qint16>(k.logPrice);
    for (std::size_t i = 0; i < kAnimalKinds; ++i)
        count(i) = static_cast<qint16>(k.counts[i]);
    restoreShown(k.shown);
    PaivitaElainLabelit();
}

void Wildlife::write(core::kept::Out &out, const Kept &k)
{
    core::kept::writeFields(out, k, kKeptFields);
    for (std::size_t i = 0; i < kAnimalKinds; ++i)
        out.line(kAnimals[i].keptCount, k.counts[i]);
    for (std::size_t i = 0; i < k.shown.size(); ++i) {
        const Shown &a = k.shown[i];
        out.line(QLatin1String(kAnimalKey) + QString::number(i + 1),
                 a.kind == AnimalKind::None
                     ? QString::fromLatin1(kHidden)
                     : QString::fromUtf8(animal(a.kind).singular) + QLatin1Char(' ') + QString::number(a.frame));
    }
}

std::optional<Wildlife::Kept> Wildlife::read(core::kept::In &in)
{
    Kept k;
    if (!core::kept::readFields(in, k, kKeptFields))
        return std::nullopt;
    for (std::size_t i = 0; i < kAnimalKinds; ++i) {
        // Two places may show the last animal of a kind, so a count may go below zero.
        const AnimalRow &row = kAnimals[i];
        const std::optional<int> n = in.number(row.keptCount, SHRT_MIN, SHRT_MAX, row.keptSince, row.startCount);
        if (!n)
            return std::nullopt;
        k.counts[i] = *n;
    }
    for (std::size_t i = 0; i < k.shown.size(); ++i) {
        const std::optional<QString> v = in.take(QLatin1String(kAnimalKey) + QString::number(i + 1));
        const auto shown = v ? shownFrom(*v) : std::nullopt;
        if (!shown)
            return std::nullopt;
        k.shown[i] = *shown;
    }
    return k;
}

bool Wildlife::holds(const Kept &k, const core::GameState::Kept &values, const forest::Forest::Kept &forest)
{
    // The truck pays for the logs of felled birches at the day's price, the highest at most.
    if (qint64(values.totalEarned) > qint64(kHighestLogPrice) * (values.birchesFelled - forest.logs))
        return false;
    // A count grows by less than its draw at the start and each night, and falls only by a shot.
    const qint64 nights = core::GameState::nights(values);
    for (std::size_t i = 0; i < kAnimalKinds; ++i) {
        const AnimalRow &row = kAnimals[i];
        const qint64 count = k.counts[i];
        if (count > row.startCount + (row.growthDraw - 1) * (nights + 1)
            || count < qint64(row.startCount) - values.animalsShot)
            return false;
    }
    return true;
}

int Wildlife::keptVersion()
{
    int v = core::kept::versionOf(kKeptFields);
    for (const AnimalRow &row : kAnimals)
        v = row.keptSince > v ? row.keptSince : v;
    return v;
}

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
