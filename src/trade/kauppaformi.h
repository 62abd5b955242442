// The shop window: tools, food, firewood and shells for money, each bought after a question.
#pragma once

#include "core/clocks.h"
#include "core/dialogs.h"
#include "core/gamestate.h"
#include "core/goods.h"
#include "core/tools.h"
#include "ui/dialog.h"

#include <QString>
#include <QtGlobal>

namespace core {
class GameState;
}
namespace ui {
class Image;
class Label;
class Panel;
class PictureButton;
class PushButton;
} // namespace ui

class TKauppaFormi : public ui::Dialog {
    Q_OBJECT
public:
    // The light grey behind the goods.
    static constexpr int kGoodsGrey = 183;

    TKauppaFormi(core::GameState &state, const core::Talk &talk, const core::Clocks &clocks, QWidget *parent = nullptr);

    // Every showing: the summary lines from the values as they stand.
    void FormShow();
    // "Sinulla on …" and "Rahat: …".
    void UpdateMitaOnLabel();
    // Whether a kept game's money can have paid for what the shop sold it: the fewest purchases its
    // counters tell of and the fines come out of what the truck brought in, and what is left is its money.
    static bool holds(const core::GameState::Kept &k);
    // Buys the tool for its full price; the old one goes without a refund.
    void OstaVehje(const QString &name, qint16 price);

    void ExplorerButton7Click();  // "Perussaha"
    void ExplorerButton4Click();  // "Peruskirves"
    void ExplorerButton8Click();  // "Iso saha"
    void ExplorerButton5Click();  // "Iso kirves"
    void ExplorerButton10Click(); // food to 100
    void ExplorerButton11Click(); // firewood to 100
    void ExplorerButton9Click();  // five shells
    void Button2Click();          // "Poistu"
    // Runs however the window closes.
    void FormClose();

    ui::Panel *Panel1 = nullptr; // top
    ui::Label *Label1 = nullptr;
    ui::Panel *Panel2 = nullptr; // the goods
    ui::PictureButton *ExplorerButton7 = nullptr;
    ui::PictureButton *ExplorerButton4 = nullptr;
    ui::PictureButton *ExplorerButton8 = nullptr;
    ui::PictureButton *ExplorerButton5 = nullptr;
    ui::PictureButton *ExplorerButton10 = nullptr;
    ui::PictureButton *ExplorerButton11 = nullptr;
    ui::PictureButton *ExplorerButton9 = nullptr;
    ui::Panel *Panel3 = nullptr; // frame of the shop picture
    ui::Image *Image1 = nullptr;
    ui::PushButton *Button2 = nullptr;
    ui::Panel *Panel4 = nullptr; // bottom
    ui::Panel *Panel5 = nullptr;
    ui::Label *MitaOnLabel = nullptr;
    ui::Label *KauppaRahaLabel = nullptr;

private:
    // A tool of the table for the price its hint shows.
    void buyTool(core::ToolRow row);
    // A store refill, food or firewood, as its row of the goods says.
    void taytaVarasto(core::GoodRow row, int (core::GameState::*read)() const, void (core::GameState::*write)(int));
    void ask(const QString &question);
    void say(const QString &message);
    bool answeredYes() const;

    core::GameState &m_state;
    core::Talk m_talk;
    core::Clocks m_clocks;
};
