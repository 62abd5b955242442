// The nature protector's window: the verdict on a hunter, applied as the window shows.
#pragma once

#include "core/clocks.h"
#include "core/gamestate.h"
#include "ui/dialog.h"

class TTranImage;
namespace ui {
class Label;
class Panel;
class PushButton;
} // namespace ui

class TSuojelijaFormi : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kSakkoWidth = 200;
    // The fine he asks is drawn from kFineDraw values upwards of kFineFrom, no more than the money.
    static constexpr int kFineFrom = 30, kFineDraw = 100;
    static constexpr int kMostFine = kFineFrom + kFineDraw - 1;
    // Below this a fine is let go for jail or a warning.
    static constexpr int kLeastFine = 50;
    // Jail only while more days than this are left, so jail never ends the game.
    static constexpr int kJailAbove = 10;
    // Jail is 1 to this many days.
    static constexpr int kMostJail = 5;

    // What his verdicts can have left in a kept game's counters.
    static bool holds(const core::GameState::Kept &k);

    TSuojelijaFormi(core::GameState &state, const core::Clocks &clocks, QWidget *parent = nullptr);

    // Every showing, whoever shows it: works out the verdict and applies it at once.
    void FormShow();
    void Button1Click(); // "Okei, okei!"
    // Runs however the window closes.
    void FormClose();

    ui::Panel *Panel1 = nullptr;
    TTranImage *TranImage2 = nullptr;
    ui::Label *Label1 = nullptr;
    ui::Label *Label2 = nullptr;
    ui::Label *SakkoLabel = nullptr;
    ui::PushButton *Button1 = nullptr;

private:
    core::GameState &m_state;
    core::Clocks m_clocks;
};
