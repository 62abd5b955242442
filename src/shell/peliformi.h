// TPeliFormi, the main window: the forest, the side panel, the status strip, the menu, the clocks.
#pragma once

#include "core/clocks.h"
#include "core/dialogs.h"
#include "core/gamestate.h"
#include "core/sound.h"
#include "shell/mainitems.h"

#include <QList>
#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>

namespace ui {
class Dialog;
class Image;
class Sight;
} // namespace ui
namespace forest {
class Forest;
class KeyCursor;
} // namespace forest
namespace wildlife {
class Wildlife;
}
namespace shell {
struct SavedGame;
}

// The main window: it owns the subsystems, wires the items' events to their rules and runs the course
// of a game (start, days, end) with its clocks and commands. Its items are its own members, as a
// designed window's are (layout.cpp builds them); others reach them through items().
class TPeliFormi : public QMainWindow, private shell::MainItems {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 792;
    static constexpr int kClientHeight = 554;
    // With the menu bar, without the window manager's frame.
    static constexpr int kWindowHeight = kClientHeight + 19;
    static constexpr int kItemCount = 212;
    static constexpr int kForestOpenHeight = 473;
    // A day is kDayTicks ticks of the day clock, one every kDayTickMs: about half a minute.
    static constexpr int kDayTicks = 60;
    static constexpr int kDayTickMs = 500;
    static constexpr int kUpkeepTickMs = 1000;
    static constexpr int kAnimalTickMs = 5000;
    static constexpr int kBirdTickMs = 5000;
    // Milliseconds between the steps of collapsing and opening the forest while it is on the screen
    // (24 steps each way); 0 draws the steps without pausing.
    static int forestStepMs;

    explicit TPeliFormi(QWidget *parent = nullptr);
    ~TPeliFormi() override;

    core::GameState &state() { return m_state; }
    core::Sound &sound() { return *m_sound; }
    core::Clocks clocks();
    core::Talk talk();
    forest::Forest &forest() { return *m_forest; }
    wildlife::Wildlife &wildlife() { return *m_wildlife; }
    forest::KeyCursor &keyCursor() { return *m_keyCursor; }
    // The items by name, for the tests of the rules.
    const shell::MainItems &items() const { return *this; }
    // The items in creation order (212), walked by position by the planting, placement and raid.
    QList<QObject *> MainItemList;
    // An item of the list by name, nullptr when there is none.
    QObject *item(const QString &name) const;

    // Start-up (the first showing): pictures, sounds, the best-ten file name, a new game. Runs once.
    void FormShow();
    // Runs `then` once start-up has put the start picture on the screen, or at its end when it showed
    // none (a kept game resumed): for what start-up itself does not need.
    void whenStartUpShown(std::function<void()> then) { m_afterStartUp = std::move(then); }
    // Starts reading the start-up's pictures ahead, while the windows are being built.
    static void preloadPictures();

    // The course of a game. A step that fails half-way leaves the forest and the clocks as the step
    // would have left them, and the error goes on to the error report.
    void UusiPeli();
    void PaivaTimerTimer();
    void UusiPaiva();
    void PeliLoppui(const QString &reason);
    void PysaytaTimerit();
    void KaynnistaTimerit();
    void IsoKuvaPiiloon();
    void IsoKuvaEsiin();
    static const QStringList &morningMessages();
    // The two ends of a game, as PeliLoppui is told them: a store ran out, or the last day passed.
    static inline const QString kKuolema = QStringLiteral("Kuolema");
    static inline const QString kAika = QStringLiteral("Aika");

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
    // The player's switches (switches.cpp), remembered in the settings file.
    void Musiikki1Click();
    void Aanet1Click();

    // The kept game (savedgame.cpp). keepGame writes a day in progress to KAATOLA.SAV, as a close does;
    // resumeKeptGame offers a kept game at start-up and tells whether it went on with it; forgetGame, at
    // the end of a game, removes the file so a finished game never comes back.
    void keepGame();
    bool resumeKeptGame();
    void forgetGame();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    // The items, in creation order (layout.cpp), then their events and the subsystems on them.
    void buildStores();
    void buildLayout();
    void buildPlayers();
    void buildMenu();
    void buildTimers();
    void bindHandlers();
    void joinForest();
    void joinWildlife();
    void joinKeyCursor();

    void add(QObject *item);
    void say(const QString &message);
    void showWithClocksStopped(ui::Dialog *window);
    // Runs the step; if it fails, restore() puts the forest and the clocks right before the error
    // goes on to the report.
    template <typename Step, typename Restore>
    void orRestore(Step step, Restore restore);
    // The same for a step of a day's course: however far it got, it ends with the forest open and the
    // clocks running.
    void orBackToTheDay(const std::function<void()> &step);
    void setUpNewGame();
    void passTheNight();
    void stepForest(int height, int top);
    void loadPicture(ui::Image *into, const QString &fileName);
    // The start, death or end picture in the picture window: read into its holder now and let go of
    // when the window closes. Only a file start-up found there is read; once unreadable, it shows empty.
    void showPicture(ui::Image *holder, const char *fileName, const QString &caption, const QString &hint = {});
    void bindSwitches();
    void resumeGame(const shell::SavedGame &game);

    core::GameState m_state;
    std::unique_ptr<core::Sound> m_sound;
    std::unique_ptr<forest::Forest> m_forest;
    std::unique_ptr<wildlife::Wildlife> m_wildlife;
    forest::KeyCursor *m_keyCursor = nullptr; // owned by the forest panel
    ui::Sight *m_sight = nullptr;             // owned by the window
    bool m_started = false;
    std::function<void()> m_afterStartUp;
    void startUpShown();
    // The start, death and end pictures whose files start-up found there, to be read when shown.
    QStringList m_picturesThere;
    // A game has started and not yet ended: what a quit keeps.
    bool m_gameOn = false;
};
