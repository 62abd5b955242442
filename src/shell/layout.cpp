// The main window's items: built from the layout tables in creation order, which is also MainItemList's order.
#include "shell/peliformi.h"

#include "audio/mediaplayer.h"
#include "core/picturestore.h"
#include "forest/places.h"
#include "sprites/animimag.h"
#include "sprites/tranimag.h"
#include "ui/buttons.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/gauge.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/menu.h"
#include "ui/panel.h"
#include "ui/timer.h"
#include "wildlife/animaltable.h"
#include "wildlife/wildlife.h"

#include <QHash>

#include <array>
#include <type_traits>

namespace {

using Bevel = ui::Panel::Bevel;

// Picks the branch of the switch in buildLayout that creates a row's widget. Gauge and PieGauge
// share one branch, where the pie then changes some of the common settings.
enum class Kind { Panel, Label, Gauge, PieGauge, Button, TranImage, AnimImage, Image };

// Bits joined with | and tested with &, so Centred | Bold is 3. The enum is unscoped so that the
// result goes into ItemRow::flags without a cast.
enum Flags : unsigned {
    Bold = 1,
    Centred = 2,
    Hidden = 4,
    // Such a label is only moved, never given the row's w and h, which is why the three animal
    // labels can carry a width of 0.
    TextSized = 8, // a label that takes the size of its text
};

// Fills the colour column of rows whose kind never reads it. Panels, transparent images and the
// pie gauge do read it and need a real colour.
constexpr ui::TColor kNone = -1;

using shell::MainItems;

// Sets the member of the main window's items that holds a row's item.
using Bind = void (*)(MainItems &, QObject *);
// One function is generated for each member, and all of them share the Bind signature. That lets a
// single table column assign members of different pointer types.
template <auto Member>
void bindItem(MainItems &items, QObject *item)
{
    using Item = std::remove_pointer_t<std::remove_reference_t<decltype(items.*Member)>>;
    // The cast is unchecked: a row's Kind must create the very type its member points to, or later
    // use of the member is undefined.
    items.*Member = static_cast<Item *>(item);
}
// A row's name and the member its item is bound to, written once.
// clang-format off
#define ITEM(member) #member, &bindItem<&MainItems::member>
// clang-format on

struct ItemRow {
    const char *name;
    Bind bind; // nullptr: bound by the caller
    Kind kind;
    // Must name an earlier row, because the lookup sees only widgets already built. An unknown
    // name gives a null parent, and the widget would not land inside the window.
    const char *parent; // nullptr: the window's client area
    // Relative to the parent: RahaPanel at 8, 232 inside Panel1 at 664, 8 lands at 672, 240 in the
    // client area.
    int x, y, w, h;
    ui::TColor color; // panels: fill; transparent images: see-through colour
    // Read for panels only; the other kinds carry None as a filler.
    Bevel bevel;
    const char *caption; // panels, labels, buttons; images: the built-in picture
    // Bold matters to panels and labels, and Centred to labels alone. Hidden and TextSized are
    // handled after the switch, whatever the kind.
    unsigned flags;
    // Should lie between 0 and the gauge's maximum, which is 100 for the bars and kDayTicks for
    // the pie.
    int progress; // gauges
};

// The height of the "Eläimet" box, where the animals' counts stand.
constexpr int kCountRoom = 81;

// Positions 53 to 82 of the item list: the side panel, the left status strip and the forest up to the log pile.
const ItemRow kUpperItems[] = {
    {ITEM(Panel1), Kind::Panel, nullptr, 664, 8, 121, 265, ui::clSilver, Bevel::Raised, "", 0, 0},
    {ITEM(RahaPanel), Kind::Panel, "Panel1", 8, 232, 105, 25, ui::clGray, Bevel::Lowered, "100 mk", Bold, 0},
    {ITEM(InfoPanel), Kind::Panel, "Panel1", 8, 88, 105, 129, ui::clGray, Bevel::Lowered, "", Hidden, 0},
    {ITEM(HippoGauge), Kind::Gauge, "InfoPanel", 8, 112, 89, 9, kNone, Bevel::None, "", 0, 100},
    {ITEM(InfoLabel), Kind::Label, "InfoPanel", 8, 9, 89, 17, kNone, Bevel::None, "-", Centred, 0},
    {ITEM(InfoImage), Kind::TranImage, "InfoPanel", 8, 32, 89, 73, ui::clYellow, Bevel::None, "", 0, 0},
    {ITEM(Panel7), Kind::Panel, "Panel1", 8, 8, 105, 65, ui::clGray, Bevel::Lowered, "", 0, 0},
    {ITEM(LogoImage), Kind::TranImage, "Panel7", 0, 0, 105, 65, ui::clMaroon, Bevel::None, "LogoImage", 0, 0},
    {ITEM(Panel2), Kind::Panel, nullptr, 664, 280, 121, 89, ui::clSilver, Bevel::Raised, "", 0, 0},
    {ITEM(Button1), Kind::Button, "Panel2", 8, 8, 105, 33, kNone, Bevel::None, "Kutsu &rekka", 0, 0},
    {ITEM(Button2), Kind::Button, "Panel2", 8, 48, 105, 33, kNone, Bevel::None, "&Kauppa", 0, 0},
    {ITEM(Panel3), Kind::Panel, nullptr, 664, 376, 121, 121, ui::clSilver, Bevel::Raised, "", 0, 0},
    {ITEM(Label1), Kind::Label, "Panel3", 8, 8, 105, 17, kNone, Bevel::None, "Eläimet", Centred | Bold, 0},
    {ITEM(Panel8), Kind::Panel, "Panel3", 8, 32, 105, kCountRoom, ui::clGray, Bevel::Lowered, "", 0, 0},
};

// Then a count label for each kind of the animal table, down the "Eläimet" box (Panel8), then the rest
// of the upper items.
constexpr int kCountLeft = 8, kCountTop = 8, kCountStep = 24, kCountHeight = 17;
static_assert(kCountTop + kCountStep * int(wildlife::kAnimalKinds - 1) + kCountHeight <= kCountRoom,
              "the animal box holds a count label for each kind of the table");

const ItemRow kStripItems[] = {
    {ITEM(Panel4), Kind::Panel, nullptr, 8, 504, 473, 43, ui::clSilver, Bevel::Raised, "", 0, 0},
    {ITEM(PolttopuuGauge), Kind::Gauge, "Panel4", 8, 18, 177, 20, kNone, Bevel::None, "", 0, 0},
    {ITEM(RuokaGauge), Kind::Gauge, "Panel4", 192, 18, 177, 20, kNone, Bevel::None, "", 0, 0},
    {ITEM(Label3), Kind::Label, "Panel4", 8, 1, 71, 17, kNone, Bevel::None, "Polttopuita", Bold, 0},
    {ITEM(Label4), Kind::Label, "Panel4", 192, 1, 50, 17, kNone, Bevel::None, "Ruokaa", Bold, 0},
    {ITEM(Label7), Kind::Label, "Panel4", 392, 1, 70, 17, kNone, Bevel::None, "Ammuksia", Centred | Bold, 0},
    {ITEM(AmmusLabel), Kind::Label, "Panel4", 392, 17, 73, 17, kNone, Bevel::None, "15", Centred | Bold, 0},
    {ITEM(Panel9), Kind::Panel, nullptr, 8, 8, 649, 489, ui::clSilver, Bevel::Raised, "", 0, 0},
    {ITEM(Panel10), Kind::Panel, "Panel9", 8, 8, 633, 473, ui::clGreen, Bevel::Lowered, "", 0, 0},
    {ITEM(SavuAnim), Kind::AnimImage, "Panel10", 199, 170, 80, 30, kNone, Bevel::None, "SavuAnim", 0, 0},
    {ITEM(Image1), Kind::Image, "Panel10", 1, 0, 631, 480, kNone, Bevel::None, "", 0, 0},
    {ITEM(TaloImage), Kind::TranImage, "Panel10", 190, 197, 74, 61, ui::clYellow, Bevel::None, "TaloImage", 0, 0},
    {ITEM(TukkiImage), Kind::TranImage, "Panel10", 160, 264, 70, 55, ui::clYellow, Bevel::None, "", 0, 0},
};

// The animal sprites, between the other places and place 55.
struct SpritePlace {
    // Top left corner within Panel10. No size is kept, since the sprites size themselves.
    int x, y;
};
constexpr std::array<SpritePlace, wildlife::kAnimalPlaces> kSprites{
    {{576, 16}, {224, 304}, {208, 8}, {112, 432}, {408, 432}}};

// Positions 181 to 186: the right status strip with the pie clock.
const ItemRow kLowerItems[] = {
    {ITEM(Panel11), Kind::Panel, nullptr, 488, 504, 297, 43, ui::clSilver, Bevel::Raised, "", 0, 0},
    {ITEM(Gauge4), Kind::PieGauge, "Panel11", 249, 1, 40, 40, ui::clSilver, Bevel::None, "", 0, 0},
    {ITEM(Label5), Kind::Label, "Panel11", 8, 1, 90, 17, kNone, Bevel::None, "Päiviä jäljellä", Centred | Bold, 0},
    {ITEM(DaysLeftLabel), Kind::Label, "Panel11", 8, 17, 90, 17, kNone, Bevel::None, "100", Centred | Bold, 0},
    {ITEM(Label9), Kind::Label, "Panel11", 112, 1, 60, 17, kNone, Bevel::None, "Tukkeja", Centred | Bold, 0},
    {ITEM(KaadetutLabel), Kind::Label, "Panel11", 112, 17, 60, 17, kNone, Bevel::None, "0", Centred | Bold, 0},
};
#undef ITEM

// Positions 0 to 52: the hidden picture stores, in creation order; a family is its name and 1 … count,
// a kinds row one store for each kind of the animal table, named by the row's field.
struct StoreRow {
    const char *name;
    int count; // 0: one store
    core::PictureStore *MainItems::*one;
    QList<core::PictureStore *> MainItems::*family;
    const char *wildlife::AnimalRow::*kindName;
    std::array<core::PictureStore *, wildlife::kAnimalKinds> MainItems::*kinds;
    bool firstKindLast; // the stills and the strips were made from the second kind on, the first last
};
// clang-format off
#define STORE(member) {#member, 0, &MainItems::member, nullptr, nullptr, nullptr, false}
#define FAMILY(member, count) {#member, count, nullptr, &MainItems::member, nullptr, nullptr, false}
#define KINDS(field, member, firstLast) {nullptr, 0, nullptr, nullptr, &wildlife::AnimalRow::field, &MainItems::member, firstLast}
// clang-format on
const StoreRow kStores[] = {
    FAMILY(TukkiKuva, 10),
    FAMILY(KuusiSource, 6),
    STORE(TyhjaImage),
    FAMILY(KoivuSource, 6),
    FAMILY(KatajaSource, 6),
    FAMILY(MantySource, 6),
    KINDS(still, AnimalStill, true),
    KINDS(strip, AnimalStrip, true),
    STORE(TyhjaAnim),
    STORE(KantoKuva),
    STORE(BarKoivu),
    STORE(BarKuusi),
    STORE(BarKataja),
    STORE(BarKanto),
    KINDS(infoPicture, AnimalInfo, false),
    STORE(BarManty),
    STORE(BarMokki),
    STORE(BarTukit),
};
#undef STORE
#undef FAMILY
#undef KINDS

// The two empty stores hold no picture by design.
bool holdsPicture(const QString &name)
{
    // For these names buildStores passes an empty QImage and never asks for a built-in picture.
    return name != QLatin1String("TyhjaImage") && name != QLatin1String("TyhjaAnim");
}

// Shared by panels and labels, so their captions differ in weight but not in size.
QFont panelFont(bool bold) { return ui::timesFont(15, bold); }

// Gives bars and pie the same starting range and colours. The pie's branch in buildLayout then
// replaces the maximum, so anything set here reaches both kinds.
ui::Gauge *makeGauge(QWidget *parent, const QString &name)
{
    auto *g = new ui::Gauge(parent, name);
    g->setMinValue(0);
    g->setMaxValue(100);
    g->setForeColor(ui::clGreen);
    g->setBackColor(ui::clGray);
    return g;
}

} // namespace

void TPeliFormi::buildStores()
{
    MainItems &items = *this;
    auto make = [this](const QString &name) {
        auto *store = new core::PictureStore(this, name, holdsPicture(name) ? core::builtInPicture(name) : QImage());
        add(store);
        return store;
    };
    for (const StoreRow &r : kStores) {
        if (r.kinds) {
            for (std::size_t i = 0; i < wildlife::kAnimalKinds; ++i) {
                const std::size_t k = r.firstKindLast ? (i + 1) % wildlife::kAnimalKinds : i;
                (items.*r.kinds)[k] = make(QString::fromLatin1(wildlife::kAnimals[k].*r.kindName));
            }
            continue;
        }
        const QString name = QString::fromLatin1(r.name);
        if (r.count == 0)
            items.*r.one = make(name);
        for (int i = 1; i <= r.count; ++i)
            (items.*r.family).append(make(name + QString::number(i)));
    }
}

void TPeliFormi::buildLayout()
{
    MainItems &items = *this;
    QHash<QString, QWidget *> widgets;
    auto build = [&](const ItemRow &r) {
        const QString name = QString::fromUtf8(r.name);
        const QString caption = QString::fromUtf8(r.caption);
        QWidget *parent = r.parent ? widgets.value(QString::fromLatin1(r.parent)) : ClientArea;
        QWidget *w = nullptr;
        switch (r.kind) {
        case Kind::Panel: {
            auto *p = new ui::Panel(parent, name);
            p->setColor(r.color);
            p->setBevel(r.bevel);
            p->setFont(panelFont(r.flags & Bold));
            p->setCaption(caption);
            w = p;
            break;
        }
        case Kind::Label: {
            auto *l = new ui::Label(parent, name);
            l->setFont(panelFont(r.flags & Bold));
            l->setFontColor(ui::clBlack);
            l->setCentered(r.flags & Centred);
            l->setCaption(caption);
            w = l;
            break;
        }
        case Kind::Gauge:
        case Kind::PieGauge: {
            auto *g = makeGauge(parent, name);
            if (r.kind == Kind::PieGauge) {
                g->setKind(ui::Gauge::Kind::Pie);
                g->setBorder(false);
                g->setColor(r.color);
                g->setMaxValue(TPeliFormi::kDayTicks); // the hour of the day
            }
            g->setProgress(r.progress);
            w = g;
            break;
        }
        case Kind::Button: w = new ui::PushButton(parent, name, caption); break;
        case Kind::TranImage: {
            auto *t = new TTranImage(parent);
            t->setObjectName(name);
            t->SetTransparentColor(r.color);
            if (!caption.isEmpty())
                t->SetBitMap(core::builtInPicture(caption));
            w = t;
            break;
        }
        case Kind::AnimImage: {
            // The chimney smoke: four frames of 80 x 30, one every 100 ms.
            auto *a = new TAnimImage(parent);
            a->setObjectName(name);
            a->SetImageCount(4);
            a->SetInterval(100);
            a->SetPicture(core::builtInPicture(caption));
            a->SetContinuous(true);
            w = a;
            break;
        }
        case Kind::Image: w = new ui::Image(parent, name); break;
        }
        if (r.flags & TextSized)
            w->move(r.x, r.y);
        else
            w->setGeometry(r.x, r.y, r.w, r.h);
        if (r.flags & Hidden)
            w->hide();
        widgets.insert(name, w);
        if (r.bind)
            r.bind(items, w);
        add(w);
        return w;
    };

    for (const ItemRow &r : kUpperItems)
        build(r);
    for (std::size_t k = 0; k < wildlife::kAnimalKinds; ++k) {
        const ItemRow r{wildlife::kAnimals[k].label,
                        nullptr,
                        Kind::Label,
                        "Panel8",
                        kCountLeft,
                        kCountTop + kCountStep * int(k),
                        0,
                        kCountHeight,
                        kNone,
                        Bevel::None,
                        "",
                        TextSized,
                        0};
        AnimalLabel[k] = static_cast<ui::Label *>(build(r));
    }
    for (const ItemRow &r : kStripItems)
        build(r);

    QWidget *forestPanel = Panel10;
    auto makePlace = [&](const forest::PlaceBase &p) {
        auto *t = new TTranImage(forestPanel);
        t->setObjectName(forest::placeName(p.number));
        t->SetTransparentColor(ui::clYellow);
        t->move(p.left, p.top);
        forest::makeEmpty(*t, QImage());
        PuuKuvat.append(t);
        add(t);
    };
    for (std::size_t i = 0; i < forest::kAnimalsBeforePlace; ++i)
        makePlace(forest::kPlaces[i]);
    for (std::size_t i = 0; i < kSprites.size(); ++i) {
        auto *a = new TAnimImage(forestPanel);
        a->setObjectName(QStringLiteral("AnimalAnim%1").arg(i + 1));
        a->SetAutoSize(true);
        a->SetImageCount(4);
        a->SetInterval(150);
        a->move(kSprites[i].x, kSprites[i].y);
        a->hide();
        AnimalAnim.append(a);
        add(a);
    }
    for (std::size_t i = forest::kAnimalsBeforePlace; i < forest::kPlaces.size(); ++i)
        makePlace(forest::kPlaces[i]);

    for (const ItemRow &r : kLowerItems)
        build(r);

    // The smoke frames are opaque pieces of the background with the smoke on them: drawn just above the
    // background and beneath the cabin and the trees. Its place in the item list stays below Image1.
    SavuAnim->stackUnder(TaloImage);
}

// The music player is added first and the wave players follow, which sets their order in the item
// list.
void TPeliFormi::buildPlayers()
{
    MidPlayer = new audio::MediaPlayer(audio::MediaPlayer::DeviceType::Sequencer, this);
    MidPlayer->setObjectName(QStringLiteral("MidPlayer"));
    add(MidPlayer);
    // The names run from 1 to 5 and the list from 0 to 4, so WavePlayer1 is WavePlayer[0].
    for (int i = 1; i <= 5; ++i) {
        auto *p = new audio::MediaPlayer(audio::MediaPlayer::DeviceType::WaveAudio, this);
        p->setObjectName(QStringLiteral("WavePlayer%1").arg(i));
        WavePlayer.append(p);
        add(p);
    }
}

// Each menu is added before its entries, and the entries from top to bottom, so moving an entry
// also moves its position in the item list.
void TPeliFormi::buildMenu()
{
    // The letters after "&" are the keys with Alt (on the bar) or alone (in an open menu); none repeats
    // within its menu, nor the side buttons' Alt+R and Alt+K on the bar.
    MainMenu1 = new ui::MenuBar(this, QStringLiteral("MainMenu1"));
    setMenuBar(MainMenu1);
    add(MainMenu1);

    // The bar uses T, P and O, beside the buttons' R and K. T can come back in the Peli and Ohje
    // menus because a letter need only be unique within its own menu.
    Tiedosto1 = MainMenu1->addMenu(QStringLiteral("Tiedosto1"), QStringLiteral("&Tiedosto"));
    add(Tiedosto1);
    Uusipeli1 = Tiedosto1->addItem(QStringLiteral("Uusipeli1"), QStringLiteral("&Uusi peli"), QKeySequence(Qt::Key_F2));
    add(Uusipeli1);
    Parhaathakkaajat1 = Tiedosto1->addItem(QStringLiteral("Parhaathakkaajat1"), QStringLiteral("&Parhaat metsurit"),
                                           QKeySequence(Qt::Key_F3));
    add(Parhaathakkaajat1);
    N1 = Tiedosto1->addSeparatorItem(QStringLiteral("N1"));
    add(N1);
    Lopeta1 = Tiedosto1->addItem(QStringLiteral("Lopeta1"), QStringLiteral("&Lopeta"));
    add(Lopeta1);

    // IsoKuvaPiiloon disables this whole menu while the forest is closed, and IsoKuvaEsiin enables
    // it again. An entry that must work during the night belongs in another menu.
    Peli1 = MainMenu1->addMenu(QStringLiteral("Peli1"), QStringLiteral("&Peli"));
    add(Peli1);
    // Does the same as the side button with the same caption: Button1Click calls this entry's
    // handler.
    Tilaarekka1 = Peli1->addItem(QStringLiteral("Tilaarekka1"), QStringLiteral("Kutsu &rekka"));
    add(Tilaarekka1);
    Kauppa1 = Peli1->addItem(QStringLiteral("Kauppa1"), QStringLiteral("&Kauppa"));
    add(Kauppa1);
    N4 = Peli1->addSeparatorItem(QStringLiteral("N4"));
    add(N4);
    Tilanne1 = Peli1->addItem(QStringLiteral("Tilanne1"), QStringLiteral("&Tilanne"), QKeySequence(Qt::Key_F4));
    add(Tilanne1);
    // This separator and the two entries after it are not passed to add, so they take no position
    // in the item list.
    N5 = Peli1->addSeparatorItem(QStringLiteral("N5"));
    Musiikki1 = Peli1->addItem(QStringLiteral("Musiikki1"), QStringLiteral("&Musiikki"));
    Aanet1 = Peli1->addItem(QStringLiteral("Aanet1"), QStringLiteral("&Äänet"));

    Ohje1 = MainMenu1->addMenu(QStringLiteral("Ohje1"), QStringLiteral("&Ohje"));
    add(Ohje1);
    Hakemisto1 = Ohje1->addItem(QStringLiteral("Hakemisto1"), QStringLiteral("&Hakemisto"), QKeySequence(Qt::Key_F1));
    add(Hakemisto1);
    N2 = Ohje1->addSeparatorItem(QStringLiteral("N2"));
    add(N2);
    Tietoja1 = Ohje1->addItem(QStringLiteral("Tietoja1"), QStringLiteral("&Tietoja"));
    add(Tietoja1);
}

// Must run before the first FormShow: a new game begins with PysaytaTimerit, which uses all four
// pointers unchecked.
void TPeliFormi::buildTimers()
{
    // The four clocks are created stopped; only the start and stop of the clocks switch them.
    PaivaTimer = new ui::Timer(this, QStringLiteral("PaivaTimer"), kDayTickMs);
    // Each tick takes one unit of food and one of firewood, so a store of 100 lasts 100 ticks. A
    // shorter interval brings death by hunger or cold sooner.
    KulutusTimer = new ui::Timer(this, QStringLiteral("KulutusTimer"), kUpkeepTickMs);
    ElainTimer = new ui::Timer(this, QStringLiteral("ElainTimer"), kAnimalTickMs);
    // On each tick a draw from 0 to 2 decides: 1 plays the bird, 2 the crow, and 0 leaves the
    // forest silent.
    LintuTimer = new ui::Timer(this, QStringLiteral("LintuTimer"), kBirdTickMs);
    for (ui::Timer *t : {PaivaTimer, KulutusTimer, ElainTimer, LintuTimer})
        add(t);
}
