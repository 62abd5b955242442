// The nature protector's window: the verdict on a hunter, applied as the window shows.
#pragma once

#include "core/clocks.h"
#include "ui/dialog.h"

class TTranImage;
namespace core {
class GameState;
}
namespace ui {
class Label;
class Panel;
class PushButton;
} // namespace ui

class TSuojelijaFormi : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kSakkoWidth = 200;
    // Below this a fine is let go for jail or a warning.
    static constexpr int kLeastFine = 50;
    // Jail only while more days than this are left, so jail never ends the game.
    static constexpr int kJailAbove = 10;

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
