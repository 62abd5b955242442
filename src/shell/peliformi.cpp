// TPeliFormi: the window itself, its item list, and how its events and subsystems are joined.
#include "shell/peliformi.h"

#include "audio/mediaplayer.h"
#include "core/dialogs.h"
#include "core/picturestore.h"
#include "forest/forest.h"
#include "sprites/animimag.h"
#include "ui/buttons.h"
#include "ui/colors.h"
#include "ui/dialog.h"
#include "ui/fonts.h"
#include "ui/keycursor.h"
#include "ui/label.h"
#include "ui/menu.h"
#include "ui/panel.h"
#include "ui/sight.h"
#include "ui/timer.h"
#include "wildlife/wildlife.h"

#include <QApplication>
#include <QLayout>
#include <QShowEvent>
#include <QTimer>

#include <array>

TPeliFormi::TPeliFormi(QWidget *parent)
    : QMainWindow(parent,
                  Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                      | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("PeliFormi"));
    setWindowTitle(QStringLiteral("Kaatola"));
    setWindowIcon(core::builtInIcon());
    setAttribute(Qt::WA_QuitOnClose, true);

    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    ClientArea->setFixedSize(kClientWidth, kClientHeight);
    ClientArea->setAutoFillBackground(true);
    QPalette pal = ClientArea->palette();
    pal.setColor(QPalette::Window, ui::toQColor(ui::clGray));
    ClientArea->setPalette(pal);
    ClientArea->setFont(ui::timesFont(15));
    setCentralWidget(ClientArea);

    buildStores();
    buildLayout();
    buildPlayers();
    buildMenu();
    buildTimers();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Out of sight (minimised or covered) the animals and the smoke rest; the day goes on.
    m_sight = new ui::Sight(this, [this](bool inSight) {
        for (TAnimImage *a : AnimalAnim)
            a->SetInSight(inSight);
        SavuAnim->SetInSight(inSight);
    });

    m_state.bind({RahaPanel, DaysLeftLabel, KaadetutLabel, AmmusLabel, PolttopuuGauge, RuokaGauge, Gauge4, HippoGauge,
                  Panel10, InfoPanel});
    m_sound = std::make_unique<core::Sound>(
        MidPlayer,
        std::array<audio::MediaPlayer *, 5>{WavePlayer[0], WavePlayer[1], WavePlayer[2], WavePlayer[3], WavePlayer[4]},
        [this](const QString &m) { say(m); });
    bindHandlers();
    bindSwitches();
    joinForest();
    joinWildlife();
    joinKeyCursor();
}

TPeliFormi::~TPeliFormi()
{
    delete m_sight; // before the sprites it tells, and before the window it watches is taken down
    m_sight = nullptr;
    destroyWindows();
}

void TPeliFormi::add(QObject *item) { MainItemList.append(item); }

bool TPeliFormi::forestOpen() const { return Panel10->height() == kForestOpenHeight; }

// A linear search by exact, case-sensitive name; if two items shared a name, the one created first
// would win.
QObject *TPeliFormi::item(const QString &name) const
{
    for (QObject *o : MainItemList)
        if (o->objectName() == name)
            return o;
    return nullptr;
}

// The callbacks capture this window, so a holder must not call them after it is destroyed. Whether
// a game is in progress is asked of the state at each call, not fixed here.
core::Clocks TPeliFormi::clocks()
{
    core::Clocks c;
    c.KaynnistaTimerit = [this] { KaynnistaTimerit(); };
    c.PysaytaTimerit = [this] { PysaytaTimerit(); };
    c.peliKaynnissa = [this] { return m_state.gameInProgress(); };
    return c;
}

core::Talk TPeliFormi::talk()
{
    core::Talk t;
    t.Kysy = [this](const QString &q) {
        if (KysymysFormi)
            KysymysFormi->Kysy(q);
    };
    t.Sano = [this](const QString &m) { say(m); };
    return t;
}

// A message sent before MessageFormi is created is dropped, which lets the sound and the wildlife
// hold this callback from construction on.
void TPeliFormi::say(const QString &message)
{
    if (MessageFormi)
        MessageFormi->Sano(message);
}

// The music and sound switches are not connected here; bindSwitches is called separately for the
// player's switches.
void TPeliFormi::bindHandlers()
{
    Uusipeli1->setOnClick([this] { Uusipeli1Click(); });
    Parhaathakkaajat1->setOnClick([this] { Parhaathakkaajat1Click(); });
    Lopeta1->setOnClick([this] { Lopeta1Click(); });
    Tilaarekka1->setOnClick([this] { Tilaarekka1Click(); });
    Kauppa1->setOnClick([this] { Kauppa1Click(); });
    Tilanne1->setOnClick([this] { Tilanne1Click(); });
    Hakemisto1->setOnClick([this] { Hakemisto1Click(); });
    Tietoja1->setOnClick([this] { Tietoja1Click(); });
    Button1->setOnClick([this] { Button1Click(); });
    Button2->setOnClick([this] { Button2Click(); });
    PaivaTimer->setOnTimer([this] { PaivaTimerTimer(); });
    KulutusTimer->setOnTimer([this] { KulutusTimerTimer(); });
    ElainTimer->setOnTimer([this] { ElainTimerTimer(); });
    LintuTimer->setOnTimer([this] { LintuTimerTimer(); });
}

void TPeliFormi::joinForest()
{
    forest::Items items;
    // The forest gets the address of the live list, not a copy, and walks it by position, so the
    // order of creation must stay as it is.
    items.itemList = &MainItemList;
    items.image1 = Image1;
    items.taloImage = TaloImage;
    items.tukkiImage = TukkiImage;
    items.infoPanel = InfoPanel;
    items.infoLabel = InfoLabel;
    items.infoImage = InfoImage;
    items.hippoGauge = HippoGauge;

    forest::Pictures pictures;
    // A family's stores in order: Source1 … Source6, TukkiKuva1 … TukkiKuva10.
    auto lend = [](auto &into, const QList<core::PictureStore *> &stores) {
        // The destination's size sets the count, so each store list must hold at least that many
        // entries; store i lands in slot i, for example KuusiSource's first store in
        // pictures.kuusi[0].
        for (std::size_t i = 0; i < into.size(); ++i)
            into[i] = stores.at(qsizetype(i))->picture();
    };
    lend(pictures.kuusi, KuusiSource);
    lend(pictures.koivu, KoivuSource);
    lend(pictures.kataja, KatajaSource);
    lend(pictures.manty, MantySource);
    lend(pictures.tukki, TukkiKuva);
    pictures.tyhja = TyhjaImage->picture();
    pictures.kanto = KantoKuva->picture();
    pictures.barKuusi = BarKuusi->picture();
    pictures.barKoivu = BarKoivu->picture();
    pictures.barKataja = BarKataja->picture();
    pictures.barManty = BarManty->picture();
    pictures.barKanto = BarKanto->picture();
    pictures.barMokki = BarMokki->picture();
    pictures.barTukit = BarTukit->picture();

    m_forest = std::make_unique<forest::Forest>(items, pictures, m_state, *m_sound);
    m_forest->bindHandlers();
    // The smoke is only drawn above the background: beneath it lies open ground, which must get the pointer.
    SavuAnim->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TPeliFormi::joinWildlife()
{
    wildlife::Items items;
    items.itemList = &MainItemList;
    for (std::size_t i = 0; i < items.animalAnim.size(); ++i)
        items.animalAnim[i] = AnimalAnim.at(qsizetype(i));

    wildlife::Pictures pictures;
    // Each kind's label and pictures, built by walking the animal table.
    for (std::size_t k = 0; k < wildlife::kAnimalKinds; ++k) {
        items.labels[k] = AnimalLabel[k];
        pictures.strips[k] = AnimalStrip[k]->picture();
        pictures.infoPictures[k] = AnimalInfo[k]->picture();
    }
    pictures.tyhjaAnim = TyhjaAnim->picture();
    pictures.kanto = KantoKuva->picture();

    // The protector's window is made after the subsystems: createWindows hands it over.
    m_wildlife = std::make_unique<wildlife::Wildlife>(items, pictures, m_state, *m_sound, clocks(), talk(), *m_forest);
    m_wildlife->bindHandlers();
}

void TPeliFormi::joinKeyCursor()
{
    // The keys act on the forest only while it is open and no window lies above the main window.
    m_keyCursor = new ui::KeyCursor(Panel10, [this] {
        return forestOpen() && !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
    });
    m_forest->joinKeyCursor(*m_keyCursor);
    m_keyCursor->addTargets(m_wildlife->keyTargets());
    // The two buttons keep Space and Enter; the arrow keys always mean the forest, also when the
    // window itself holds the keyboard.
    m_keyCursor->takeArrowKeysOf(Button1);
    m_keyCursor->takeArrowKeysOf(Button2);
    m_keyCursor->takeArrowKeysOf(this);
}

void TPeliFormi::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // Spontaneous show events come from the window system, as when a minimized window is restored;
    // they and later showings must not start the game again.
    if (e->spontaneous() || m_started)
        return;
    // Set before the start-up is queued, so another show event arriving in between cannot queue a
    // second one.
    m_started = true;
    ui::centerOnScreenWithFrame(this);
    // The start-up runs from the event loop, once the window is on the screen: it opens modal windows.
    QTimer::singleShot(0, this, [this] { FormShow(); });
}
