// The wildlife's rules: counts and their labels, placement in the five glades, night raids, hunting.
#include "wildlife/wildlife.h"

#include "core/gamestate.h"
#include "core/random.h"
#include "core/sound.h"
#include "forest/forest.h"
#include "forest/places.h"
#include "sprites/animimag.h"
#include "sprites/tranimag.h"
#include "ui/cursors.h"
#include "ui/dialog.h"
#include "ui/keycursor.h"
#include "ui/label.h"

namespace wildlife {

namespace {

constexpr int kPlacementDraw = 200;
constexpr int kShotsPerVisit = 5; // one shot in five brings the protector
constexpr int kFullFood = 100;

// One label of the "Eläimet" box: the plural form, and the singular for exactly one.
void writeCountLabel(ui::Label *label, int count, const AnimalRow &kind)
{
    if (!label || count < 0)
        return;
    const char *word = count == 1 ? kind.singular : kind.plural;
    label->setCaption(QString::number(count) + QLatin1Char(' ') + QString::fromUtf8(word));
}

} // namespace

AnimalKind kindOf(const QWidget &sprite)
{
    for (const AnimalRow &a : kAnimals)
        if (a.height == sprite.height())
            return a.kind;
    return AnimalKind::None;
}

Wildlife::Wildlife(const Items &items, const Pictures &pictures, core::GameState &state, core::Sound &sound,
                   core::Clocks clocks, core::Talk talk, forest::Forest &forest, ui::Dialog *protector)
    : m_items(items)
    , m_pictures(pictures)
    , m_state(state)
    , m_sound(sound)
    , m_clocks(std::move(clocks))
    , m_talk(std::move(talk))
    , m_forest(forest)
    , m_protector(protector)
{}

qint16 &Wildlife::count(std::size_t kind) { return m_counts[kind]; }

void Wildlife::bindHandlers()
{
    for (TAnimImage *a : m_items.animalAnim) {
        if (!a)
            continue;
        // Each handler has its own sprite; the sender is not looked at.
        a->OnMouseMove = [this, a](QWidget *, Qt::KeyboardModifiers, int, int) { HiiriElaimenPaalla(a); };
        a->OnMouseDown = [this, a](QWidget *, Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
            if (button == Qt::LeftButton)
                AmmuElainta(a);
        };
    }
}

std::vector<ui::KeyTarget> Wildlife::keyTargets()
{
    std::vector<ui::KeyTarget> out;
    for (TAnimImage *a : m_items.animalAnim) {
        if (!a)
            continue;
        ui::KeyTarget t;
        t.item = a;
        t.point = [this, a] { HiiriElaimenPaalla(a); };
        t.strike = [this, a] { AmmuElainta(a); };
        t.leavesWhenGone = true;
        out.push_back(std::move(t));
    }
    return out;
}

// --- Counts ---

void Wildlife::newGame()
{
    emptyPlaces();
    for (std::size_t k = 0; k < kAnimalKinds; ++k)
        count(k) = static_cast<qint16>(kAnimals[k].startCount);
}

void Wildlife::PaivitaElainLabelit()
{
    for (std::size_t k = 0; k < kAnimalKinds; ++k)
        writeCountLabel(m_items.labels[k], count(k), kAnimals[k]);
}

void Wildlife::RandomUudetArvot()
{
    core::Random &rnd = core::Random::instance();
    rnd.randomize();
    m_state.LogPrice = static_cast<qint16>(kHighestLogPrice - rnd.random(kLogPriceDraw));
    for (std::size_t k = 0; k < kAnimalKinds; ++k)
        count(k) = static_cast<qint16>(count(k) + rnd.random(kAnimals[k].growthDraw));
}

// --- Placement ---

void Wildlife::emptyPlaces()
{
    for (TAnimImage *a : m_items.animalAnim) {
        if (!a)
            continue;
        a->hide();
        a->SetPicture(m_pictures.tyhjaAnim);
    }
}

void Wildlife::RandomTaytaElainPaikat()
{
    emptyPlaces();
    core::Random &rnd = core::Random::instance();
    rnd.randomize();
    if (!m_items.itemList)
        return;
    std::array<int, kAnimalKinds> counts{};
    for (std::size_t k = 0; k < kAnimalKinds; ++k)
        counts[k] = count(k);
    for (QObject *o : *m_items.itemList) {
        auto *a = qobject_cast<TAnimImage *>(o);
        if (!a || !a->isHidden() || !a->objectName().startsWith(QLatin1String(kSpritePrefix)))
            continue;
        const int r = rnd.random(kPlacementDraw);
        // A band starts above the count of the kind before it alone (for the bear, the moose count): see the table.
        int before = 0, total = 0;
        for (std::size_t k = 0; k < kAnimalKinds; ++k) {
            total += counts[k];
            if (r > before && r <= total && counts[k] != 0) {
                a->SetPicture(m_pictures.strips[k]);
                a->show();
                break;
            }
            before = counts[k];
        }
    }
}

// --- Night raids ---

void Wildlife::RiehuAnimaaleillaMetsassa()
{
    core::Random &rnd = core::Random::instance();
    rnd.randomize();
    const int draw = rnd.random(kRaidDraws);
    if (draw == 0) // a quiet night; a row's unused raid has this draw too
        return;
    for (std::size_t k = 0; k < kAnimalKinds; ++k) {
        for (const Raid &raid : kAnimals[k].raids) {
            if (raid.draw != draw)
                continue;
            if (count(k) <= raid.moreThan)
                return;
            if (raid.food > 0) {
                if (m_state.food() <= raid.food)
                    return;
                m_state.setFood(m_state.food() - raid.food);
            }
            // The player reads the news before the forest shows it.
            if (m_talk.Sano)
                m_talk.Sano(QString::fromUtf8(raid.message));
            if (raid.damage > 0)
                ruinTrees(raid.damage);
            return;
        }
    }
}

void Wildlife::ruinTrees(int damage)
{
    if (!m_items.itemList)
        return;
    const QList<QObject *> &list = *m_items.itemList;
    const int start = core::Random::instance().random(int(list.size()) - 1);
    int ruined = 0;
    for (int i = start; i < int(list.size()) && ruined < damage; ++i) {
        auto *p = qobject_cast<TTranImage *>(list[i]);
        if (!p || !forest::isPlaceName(p->objectName()) || p->width() <= forest::kEmptySize)
            continue;
        // The stump takes its picture's size where the tree stood: left and top stay.
        p->SetBitMap(m_pictures.kanto);
        ++ruined;
    }
}

// --- Hunting ---

void Wildlife::HiiriElaimenPaalla(TAnimImage *sprite)
{
    if (!sprite || sprite->isHidden())
        return;
    ui::setCursor(sprite, ui::Cursor::Cross);
    const AnimalKind kind = kindOf(*sprite);
    if (kind == AnimalKind::None)
        return;
    const std::size_t k = rowOf(kind);
    m_forest.UpdateItemInfoBox(m_pictures.infoPictures[k], QString::fromUtf8(kAnimals[k].infoName));
    // Cleared after the box is filled, so coming straight from a tree the box still shows its gauge once.
    m_state.OverTree = 0;
}

void Wildlife::AmmuElainta(TAnimImage *sprite)
{
    if (!sprite || m_state.shellsText() == QLatin1String("0"))
        return;
    m_sound.shotgun();

    // No check: two places may have shown the last animal of a kind, and the count then goes below zero.
    if (const AnimalKind kind = kindOf(*sprite); kind != AnimalKind::None) {
        const std::size_t k = rowOf(kind);
        --count(k);
        const Meat &meat = kAnimals[k].meat;
        const int food = m_state.food();
        m_state.setFood(food > meat.fillAbove ? kFullFood : food + meat.gain);
    }
    m_state.setShells(m_state.shells() - 1);
    ++m_state.AnimalsShot;
    PaivitaElainLabelit();
    // The place stays empty until the next placement.
    sprite->SetPicture(m_pictures.tyhjaAnim);
    sprite->hide();

    if (core::Random::instance().random(kShotsPerVisit) == 1 && m_protector) {
        // The protector's window restarts the clocks when it closes.
        m_clocks.stop();
        m_protector->showModal();
    }
}

} // namespace wildlife
