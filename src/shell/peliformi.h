// TPeliFormi, the main window: the forest, the side panel, the status strip, the menu, the clocks.
#pragma once

#include "core/clocks.h"
#include "core/dialogs.h"
#include "core/gamestate.h"
#include "core/sound.h"

#include <QList>
#include <QMainWindow>
#include <QString>

#include <memory>

class QAction;
class TAnimImage;
class TTranImage;
namespace audio {
class MediaPlayer;
}
namespace ui {
class Dialog;
class Gauge;
class Image;
class Label;
class Menu;
class MenuBar;
class MenuItem;
class Panel;
class PushButton;
class Timer;
} // namespace ui

namespace core {
class PictureStore;
}
namespace forest {
class Forest;
}
namespace wildlife {
class Wildlife;
}

// The main window: it owns the forest and the other subsystems, wires the items' events to their rules
// and runs the course of a game (start, days, end) with its clocks and commands.
class TPeliFormi : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 792;
    static constexpr int kClientHeight = 554;
    static constexpr int kItemCount = 212;
    static constexpr int kForestOpenHeight = 473;
    static constexpr int kForestTop = 8;
    // A day is kDayTicks ticks of the day clock, one every kDayTickMs: about half a minute.
    static constexpr int kDayTicks = 60;
    static constexpr int kDayTickMs = 500;
    static constexpr int kUpkeepTickMs = 1000;
    static constexpr int kAnimalTickMs = 5000;
    static constexpr int kBirdTickMs = 5000;

    explicit TPeliFormi(QWidget *parent = nullptr);
    ~TPeliFormi() override;

    core::GameState &state() { return m_state; }
    core::Sound &sound() { return *m_sound; }
    core::Clocks clocks();
    // The question and message windows, for the subsystems that talk to the player.
    core::Talk talk();
    forest::Forest &forest() { return *m_forest; }
    // The animals on this window's five sprites and count labels: placement, raids, hunting.
    wildlife::Wildlife &wildlife() { return *m_wildlife; }

    // Start-up (the show event of the first showing): pictures, sounds, the best-ten file name, a new
    // game. Runs once; later showings (after a minimise) do nothing.
    void FormShow();
    // Starts reading the start-up's pictures ahead, while the windows are being built.
    static void preloadPictures();

    // Lifecycle and day clock. A step that fails half-way leaves the forest and the clocks as the step
    // would have left them, and the error goes on to the error report.
    void UusiPeli();
    void PaivaTimerTimer();
    void UusiPaiva();
    void PeliLoppui(const QString &reason);
    void PysaytaTimerit();
    void KaynnistaTimerit();
    void IsoKuvaPiiloon();
    void IsoKuvaEsiin();

    // Upkeep, bird calls and the animals' clock.
    void KulutusTimerTimer();
    void LintuTimerTimer();
    void ElainTimerTimer();

    // Commands.
    void Uusipeli1Click();
    void Parhaathakkaajat1Click();
    void Lopeta1Click();
    void Tilaarekka1Click();
    void Button1Click();
    void Kauppa1Click();
    void Button2Click();
    void Tilanne1Click();
    void Hakemisto1Click();
    void Tietoja1Click();

    // Milliseconds between the steps of collapsing and opening the forest while it is on the screen
    // (24 steps each way); 0 draws the steps without pausing.
    static int forestStepMs;

    // The items in creation order (212), walked by position by the planting, placement and raid.
    QList<QObject *> MainItemList;
    // An item of the list by name, nullptr when there is none.
    QObject *item(const QString &name) const;

    // Client area: every visible item lies in it, below the menu bar.
    QWidget *ClientArea = nullptr;

    // The items other windows and the rules' tests work on.
    QList<core::PictureStore *> KuusiSource;
    core::PictureStore *TyhjaImage = nullptr;
    core::PictureStore *HirviSource = nullptr, *KarhuSource = nullptr, *JanisSource = nullptr;
    core::PictureStore *TyhjaAnim = nullptr;
    core::PictureStore *KantoKuva = nullptr;
    core::PictureStore *BarJanis = nullptr, *BarHirvi = nullptr, *BarKarhu = nullptr;
    ui::Panel *Panel1 = nullptr;
    ui::Panel *RahaPanel = nullptr;
    ui::Panel *InfoPanel = nullptr;
    ui::Gauge *HippoGauge = nullptr;
    ui::Label *InfoLabel = nullptr;
    TTranImage *InfoImage = nullptr;
    TTranImage *LogoImage = nullptr;
    ui::PushButton *Button1 = nullptr;
    ui::PushButton *Button2 = nullptr;
    ui::Label *Label1 = nullptr;
    ui::Label *JanisLabel = nullptr;
    ui::Label *HirviLabel = nullptr;
    ui::Label *KarhuLabel = nullptr;
    ui::Gauge *PolttopuuGauge = nullptr;
    ui::Gauge *RuokaGauge = nullptr;
    ui::Label *AmmusLabel = nullptr;
    ui::Panel *Panel10 = nullptr;
    TAnimImage *SavuAnim = nullptr;
    ui::Image *Image1 = nullptr;
    TTranImage *TaloImage = nullptr;
    TTranImage *TukkiImage = nullptr;
    QList<TTranImage *> PuuKuvat;   // the 93 places in creation order (PuuKuva55 last)
    QList<TAnimImage *> AnimalAnim; // AnimalAnim1 … AnimalAnim5
    ui::Gauge *Gauge4 = nullptr;
    ui::Label *Label5 = nullptr;
    ui::Label *DaysLeftLabel = nullptr;
    ui::Label *KaadetutLabel = nullptr;

    audio::MediaPlayer *MidPlayer = nullptr;
    QList<audio::MediaPlayer *> WavePlayer; // WavePlayer1 … WavePlayer5

    ui::Menu *Tiedosto1 = nullptr;
    ui::MenuItem *Uusipeli1 = nullptr;
    ui::MenuItem *Parhaathakkaajat1 = nullptr;
    ui::Menu *Peli1 = nullptr;
    ui::MenuItem *Tilaarekka1 = nullptr;
    ui::MenuItem *Kauppa1 = nullptr;
    ui::MenuItem *Tilanne1 = nullptr;
    ui::MenuItem *Hakemisto1 = nullptr;
    ui::MenuItem *Tietoja1 = nullptr;

    ui::Timer *PaivaTimer = nullptr;
    ui::Timer *KulutusTimer = nullptr;
    ui::Timer *ElainTimer = nullptr;
    ui::Timer *LintuTimer = nullptr;

    static const QStringList &morningMessages();

protected:
    void showEvent(QShowEvent *e) override;

private:
    // The items, in creation order (layout.cpp).
    void buildStores();
    void buildLayout();
    void buildPlayers();
    void buildMenu();
    void buildTimers();
    // Events of the menu, buttons and clocks to their handlers; the subsystems on their items.
    void bindHandlers();
    void joinForest();
    void joinWildlife();

    void add(QObject *item);
    void say(const QString &message);
    void showWithClocksStopped(ui::Dialog *window);
    // Runs the step; if it fails, restore() puts the forest and the clocks right before the error
    // goes on to the report.
    template <typename Step, typename Restore>
    void orRestore(Step step, Restore restore);
    // The steps of a new game and of a night after the clocks have stopped.
    void setUpNewGame();
    void passTheNight();
    void stepForest(int height, int top);
    void loadPicture(ui::Image *into, const QString &fileName);

    // Hidden picture stores.
    QList<core::PictureStore *> TukkiKuva;  // TukkiKuva1 … TukkiKuva10
    QList<core::PictureStore *> KoivuSource, KatajaSource, MantySource; // Source1 … Source6
    core::PictureStore *HirviKuva = nullptr, *KarhuKuva = nullptr, *JanisKuva = nullptr;
    core::PictureStore *BarKoivu = nullptr, *BarKuusi = nullptr, *BarKataja = nullptr, *BarKanto = nullptr,
                      *BarManty = nullptr, *BarMokki = nullptr, *BarTukit = nullptr;

    // The items no rule reaches by name.
    ui::Panel *Panel7 = nullptr;
    ui::Panel *Panel2 = nullptr;
    ui::Panel *Panel3 = nullptr;
    ui::Panel *Panel8 = nullptr;
    ui::Panel *Panel4 = nullptr;
    ui::Label *Label3 = nullptr;
    ui::Label *Label4 = nullptr;
    ui::Label *Label7 = nullptr;
    ui::Panel *Panel9 = nullptr;
    ui::Panel *Panel11 = nullptr;
    ui::Label *Label9 = nullptr;
    ui::MenuBar *MainMenu1 = nullptr;
    QAction *N1 = nullptr;
    ui::MenuItem *Lopeta1 = nullptr;
    QAction *N4 = nullptr;
    ui::Menu *Ohje1 = nullptr;
    QAction *N2 = nullptr;

    core::GameState m_state;
    std::unique_ptr<core::Sound> m_sound;
    std::unique_ptr<forest::Forest> m_forest;
    std::unique_ptr<wildlife::Wildlife> m_wildlife;
    bool m_started = false;
};
