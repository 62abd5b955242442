// The game fixture: the main window and its windows round each test, every modal window the player meets recorded and answered.
#pragma once

#include "fixtures.h"

#include "shell/windows.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <ostream>
#include <vector>

class TPeliFormi;
namespace core {
class GameState;
}
namespace ui {
class Dialog;
}

namespace fixtures {

// How the game's clocks stand: the four timers, the chimney smoke and the five animals' frames. The
// game starts and stops them all together, so anything in between is a fault.
enum class Clocks { Stopped, Running, Mixed };
void PrintTo(Clocks c, std::ostream *os);

// One modal window as the player met it.
struct Seen {
    QString name;    // objectName of the window
    QString caption; // its title
    QString text;    // a question's or message's text
    Clocks clocks;
    int forestHeight;
    QString music;     // the file of MidPlayer then
    bool musicPlaying; // whether it played
    QString focus;     // the item that has the keyboard focus as it opens
    int animalsShown;  // animal sprites on show with a picture
};

// The other windows of the main window the test plays in.
const shell::Windows &windows();

class GameFixture : public testing::Test {
protected:
    // A new main window with its windows, as the program makes them; restartProgram first frees the one
    // there is: the program started again on the same folder and settings.
    void startProgram();
    void restartProgram();

    void SetUp() override;
    void TearDown() override;

    // Records the window, runs what the player does inside it, then gives a question its next answer
    // (kYes, kNo, kEscape, anything else or none: the close box) and, with okMessages, presses a message's OK.
    // Whatever is left open closes as by its close box.
    virtual void respond(ui::Dialog &d);

    core::GameState &state();
    Clocks clocks() const;
    bool clocksRunning() const { return clocks() == Clocks::Running; }
    bool clocksStopped() const { return clocks() == Clocks::Stopped; }

    std::vector<Seen> seenNamed(const QString &name) const;
    QStringList seenNames() const;
    QStringList messages() const;

    // The main window on the screen after its first start, which opens a game; then the clocks are
    // stopped, every place is emptied and nothing is left recorded. Sets exposed and started.
    void showStarted();

    // The game as the player sees it, a line an item: what a kept game must bring back whole. Captions,
    // counts and gauges, the program-wide values, every place's geometry, showing and picture, the log
    // pile, the five animals' showing, geometry, picture and frame, the forest panel, the clocks and the
    // music. Not the information box or the chopping so far: leaving a tree undoes those.
    QStringList gameOnScreen();

    // Copies a file of the game into the test's folder.
    static void copyGameFile(const char *name);

    TPeliFormi *w = nullptr;
    QStringList errors; // every error reported, in order
    std::vector<Seen> seen;
    std::deque<QString> answers;
    // What the player does inside a window, by its objectName, every time it opens.
    std::map<QString, std::function<void(ui::Dialog &)>> inside;
    bool okMessages = false;
    bool exposed = false, started = false;
};

} // namespace fixtures
