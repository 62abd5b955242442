// The truck window: the driver's offer for the log pile and the sale with its fee.
#pragma once

#include "core/clocks.h"
#include "core/dialogs.h"
#include "core/gamestate.h"
#include "core/goods.h"
#include "ui/dialog.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class TTranImage;
namespace ui {
class Label;
class Panel;
class PushButton;
} // namespace ui

class TRekkaFormi : public ui::Dialog {
    Q_OBJECT
public:
    // What the truck charges for every visit, loaded or not.
    static constexpr int kFee = core::good(core::GoodRow::TruckFee).price;
    static constexpr int kMaksuWidth = 200;

    // What the sales can have left in a kept game's earnings.
    static bool holds(const core::GameState::Kept &k);

    // updateKaadetutKuva redraws the log pile of the main window after a sale.
    TRekkaFormi(core::GameState &state, const core::Talk &talk, const core::Clocks &clocks,
                std::function<void()> updateKaadetutKuva, QWidget *parent = nullptr);

    // Every showing: the offer for the pile as it stands, and the focus on the answer that costs nothing
    // unless the sale pays.
    void FormShow();
    void Button1Click(); // "Kyllä": the sale, then the window closes
    void Button2Click(); // "Ei"
    // Runs however the window closes.
    void FormClose();

    // The number word of a pile, "kymmenestä" for any count outside 1 … 10.
    static QString numberWord(int logs);

    // The offer of the last showing, kept until "Kyllä".
    qint16 TruckPayment = 0;
    qint16 TruckLogs = 0;
    QString TruckWord;

    ui::Panel *Panel1 = nullptr;
    TTranImage *TranImage2 = nullptr;
    ui::Label *Label1 = nullptr;
    ui::Label *Label2 = nullptr;
    ui::Label *MaksuLabel = nullptr;
    ui::PushButton *Button1 = nullptr;
    ui::PushButton *Button2 = nullptr;

private:
    core::GameState &m_state;
    core::Talk m_talk;
    core::Clocks m_clocks;
    std::function<void()> m_updateKaadetutKuva;
};
