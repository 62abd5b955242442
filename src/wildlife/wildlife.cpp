// The wildlife's rules: counts and their labels, placement in the five glades, night raids, hunting.
#include "wildlife/wildlife.h"

#include "core/gamestate.h"
#include "core/sound.h"
#include "forest/forest.h"
#include "forest/places.h"
#include "sprites/animimag.h"
#include "sprites/tranimag.h"
#include "ui/cursors.h"
#include "ui/dialog.h"
#include "ui/label.h"
#include "core/random.h"

namespace wildlife {

namespace {

constexpr int kPlacementDraw = 200;
constexpr int kShotsPerVisit = 5; // one shot in five brings the protector

// One label of the "Eläimet" box: the plural form, and the singular for exactly one.
void writeCountLabel(ui::Label *label, int count, const char *one, const char *many)
{
    if (!label || count < 0)
        return;
    if (count == 1)
        label->setCaption(QString::fromUtf8(one));
    else
        label->setCaption(QString::number(count) + QString::fromUtf8(many));
}

struct RaidRow {
    int damage;
    const char *message;
};

// Food fills to the top when less than the meat's worth is missing; otherwise the meat is added.
struct Meat {
    int fillAbove;
    int gain;
};
constexpr Meat kHareMeat{70, 15};
constexpr Meat kBearMeat{65, 25};
constexpr Meat kMooseMeat{60, 35};
constexpr int kFullFood = 100;

} // namespace

AnimalKind kindOf(const QWidget &sprite)
{
    switch (sprite.height()) {
    case kHareHeight: return AnimalKind::Hare;
    case kMooseHeight: return AnimalKind::Moose;
    case kBearHeight: return AnimalKind::Bear;
    default: return AnimalKind::None;
    }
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
{
}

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

// --- Counts ---

void Wildlife::PaivitaElainLabelit()
{
    writeCountLabel(m_items.janisLabel, m_state.HareCount, "1 jänis", " jänistä");
    writeCountLabel(m_items.hirviLabel, m_state.MooseCount, "1 hirvi", " hirveä");
    writeCountLabel(m_items.karhuLabel, m_state.BearCount, "1 karhu", " karhua");
}

void Wildlife::RandomUudetArvot()
{
    core::Random &rnd = core::Random::instance();
    rnd.randomize();
    m_state.LogPrice = static_cast<qint16>(160 - rnd.random(20));
    m_state.HareCount = static_cast<qint16>(m_state.HareCount + rnd.random(5));
    m_state.MooseCount = static_cast<qint16>(m_state.MooseCount + rnd.random(3));
    m_state.BearCount = static_cast<qint16>(m_state.BearCount + rnd.random(2));
}

// --- Placement ---

void Wildlife::RandomTaytaElainPaikat()
{
    for (TAnimImage *a : m_items.animalAnim) {
        if (!a)
            continue;
        a->hide();
        a->SetPicture(m_pictures.tyhjaAnim);
    }
    core::Random &rnd = core::Random::instance();
    rnd.randomize();
    if (!m_items.itemList)
        return;
    const int h = m_state.HareCount, m = m_state.MooseCount, b = m_state.BearCount;
    for (QObject *o : *m_items.itemList) {
        auto *a = qobject_cast<TAnimImage *>(o);
        if (!a || !a->isHidden() || !a->objectName().startsWith(QLatin1String(kSpritePrefix)))
            continue;
        const int r = rnd.random(kPlacementDraw);
        // The bear test compares with the moose count alone, as the bands have always been cut.
        const QImage *strip = nullptr;
        if (r > 0 && r <= h && h != 0)
            strip = &m_pictures.janisSource;
        else if (r > h && r <= h + m && m != 0)
            strip = &m_pictures.hirviSource;
        else if (r > m && r <= h + m + b && b != 0)
            strip = &m_pictures.karhuSource;
        if (strip) {
            a->SetPicture(*strip);
            a->show();
        }
    }
}

// --- Night raids ---

void Wildlife::RiehuAnimaaleillaMetsassa()
{
    core::Random &rnd = core::Random::instance();
    rnd.randomize();
    RaidRow row{0, nullptr};
    switch (rnd.random(5)) {
    case 1:
        if (m_state.BearCount > 3 && m_state.food() > 20) {
            m_state.setFood(m_state.food() - 20);
            row.message = "Karhut söivät osan ruuastasi!";
        }
        break;
    case 2:
        if (m_state.BearCount > 3)
            row = {5, "Karhut riehuivat metsässäsi!"};
        break;
    case 3:
        if (m_state.MooseCount > 3)
            row = {6, "Hirvet teroittivat sarviaan puihisi!"};
        break;
    case 4:
        if (m_state.HareCount > 5)
            row = {2, "Jänikset nakersivat puitasi!"};
        break;
    default: break;
    }
    // The player reads the news before the forest shows it.
    if (row.message && m_talk.Sano)
        m_talk.Sano(QString::fromUtf8(row.message));
    if (row.damage > 0)
        ruinTrees(row.damage);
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
    switch (kindOf(*sprite)) {
    case AnimalKind::Moose: m_forest.UpdateItemInfoBox(m_pictures.barHirvi, QStringLiteral("Hirvi")); break;
    case AnimalKind::Bear: m_forest.UpdateItemInfoBox(m_pictures.barKarhu, QStringLiteral("Karhu")); break;
    case AnimalKind::Hare: m_forest.UpdateItemInfoBox(m_pictures.barJanis, QStringLiteral("Jänis")); break;
    case AnimalKind::None: return;
    }
    // Cleared after the box is filled, so coming straight from a tree the box still shows its gauge once.
    m_state.OverTree = 0;
}

void Wildlife::AmmuElainta(TAnimImage *sprite)
{
    if (!sprite || m_state.shellsText() == QLatin1String("0"))
        return;
    m_sound.shotgun();

    auto eat = [this](const Meat &meat) {
        const int food = m_state.food();
        m_state.setFood(food > meat.fillAbove ? kFullFood : food + meat.gain);
    };
    // No check: two places may have shown the last animal of a kind, and the count then goes below zero.
    switch (kindOf(*sprite)) {
    case AnimalKind::Hare:
        --m_state.HareCount;
        eat(kHareMeat);
        break;
    case AnimalKind::Bear:
        --m_state.BearCount;
        eat(kBearMeat);
        break;
    case AnimalKind::Moose:
        --m_state.MooseCount;
        eat(kMooseMeat);
        break;
    case AnimalKind::None: break;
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
