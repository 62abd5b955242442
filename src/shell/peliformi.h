// TPeliFormi, the main window: the forest, the side panel, the status strip, the menu, the clocks.
#pragma once

#include "core/clocks.h"
#include "core/dialogs.h"
#include "core/gamestate.h"
#include "core/sound.h"
#include "shell/day.h"
#include "shell/mainitems.h"
#include "shell/windows.h"

#include <QList>
#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>

namespace ui {
class Dialog;
class Image;
class KeyCursor;
class Sight;
} // namespace ui
namespace forest {
class Forest;
} // namespace forest
namespace wildlife {
class Wildlife;
}
namespace shell {
struct SavedGame;
}

// The main window: it owns the subsystems and the other windows, wires the items' events to their rules
// and runs the course of a game (start, days, end) with its clocks and commands. Its items and windows
// are its own members, as a designed window's are (layout.cpp builds the items, windows.cpp the
// windows); others reach them through items() and windows().
class TPeliFormi : public QMainWindow, private shell::MainItems, private shell::Windows {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 792;
    static constexpr int kClientHeight = 554;
    // With the menu bar, without the window manager's frame.
    static constexpr int kWindowHeight = kClientHeight + 19;
    static constexpr int kItemCount = 212;
    static constexpr int kForestOpenHeight = 473;
    static constexpr int kDayTicks = shell::kDayTicks;
    static constexpr int kDayTickMs = shell::kDayTickMs;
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
    ui::KeyCursor &keyCursor() { return *m_keyCursor; }
    // The items by name, for the tests of the rules.
    const shell::MainItems &items() const { return *this; }
    // Makes the other windows, once, and hands the subsystems the ones they open. Until then a
    // question, a message or a command window opens nothing. Later::AfterStartUp makes the eight that
    // start-up never opens (the shop, the truck, the protector, the status, the best ten, the name
    // entry, help and about) only once the start picture, or the day of a kept game, is on the
    // screen: they are not in its way.
    enum class Later { Now, AfterStartUp };
    void createWindows(Later later = Later::Now);
    const shell::Windows &windows() const { return *this; }
    // The items in creation order (212), walked by position by the planting, placement and raid.
    QList<QObject *> MainItemList;
    // An item of the list by name, nullptr when there is none.
    QObject *item(const QString &name) const;

    // The forest stands fully open: a day in progress, neither the night nor a step of its opening or
    // closing.
    bool forestOpen() const;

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

    // The kept game (keepgame.cpp). keepGame writes a day in progress to KAATOLA.SAV, as a close does;
    // resumeKeptGame offers a kept game at start-up and tells whether it went on with it; forgetGame, at
    // the end of a game, removes the file so a finished game never comes back.
    void keepGame();
    bool resumeKeptGame();
    void forgetGame();
    // The game as it stands, each subsystem's part as it keeps it.
    shell::SavedGame keptGame();
    // The start-up's question about a kept game: what each answer does.
    static inline const QString kResumeQuestion = QStringLiteral(
        "Jatketaanko keskeneräistä peliä?\n\nKyllä jatkaa siitä, mihin jäit. Ei hylkää sen lopullisesti ja "
        "aloittaa uuden pelin.");

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    // Frees the other windows, last first, before the subsystems they were handed.
    void createLaterWindows();
    void destroyWindows();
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
    // Fills the window with a kept game's values (or a new game's) while the forest stays closed.
    void showKeptGame(const shell::SavedGame &game);
    void showNewGameValues();

    core::GameState m_state;
    std::unique_ptr<core::Sound> m_sound;
    std::unique_ptr<forest::Forest> m_forest;
    std::unique_ptr<wildlife::Wildlife> m_wildlife;
    ui::KeyCursor *m_keyCursor = nullptr; // owned by the forest panel
    ui::Sight *m_sight = nullptr;          // owned by the window
    bool m_started = false;
    std::function<void()> m_afterStartUp;
    void startUpShown();
    // The start, death and end pictures whose files start-up found there, to be read when shown.
    QStringList m_picturesThere;
    // A game has started and not yet ended: what a quit keeps.
    bool m_gameOn = false;
};
