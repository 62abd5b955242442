// The nature protector's window: its layout and the fine, jail or warning.
#include "trade/suojelijaformi.h"

#include "trade/portraitpanel.h"

#include "core/dialogs.h"
#include "core/gamestate.h"
#include "core/random.h"
#include "ui/buttons.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/label.h"
#include "ui/panel.h"

// Lays out the protector's window once, then passes a fresh verdict on each showing. FormShow
// draws a fine and, when that comes out too small, turns to the days left for jail or a warning,
// writing the result straight into the shared game state. The button only closes the window, and
// closing starts the clocks again.
TSuojelijaFormi::TSuojelijaFormi(core::GameState &state, const core::Clocks &clocks, QWidget *parent)
    : ui::Dialog(parent, QStringLiteral("SuojelijaFormi"))
    , m_state(state)
    , m_clocks(clocks)
{
    core::setUpWindow(this, QStringLiteral("Kaatola - Luonnonsuojelija"), 360, 182, ui::clBtnFace);

    const trade::PortraitPanel panel =
        trade::buildPortraitPanel(this, QStringLiteral("Suojelija"), QStringLiteral("Kuules äijä! Sinä ammut aivan"),
                                  QStringLiteral("liikaa eläimiä!"), QStringLiteral("SakkoLabel"));
    Panel1 = panel.panel;
    TranImage2 = panel.portrait;
    Label1 = panel.line1;
    Label2 = panel.line2;
    SakkoLabel = panel.text;

    Button1 = new ui::PushButton(this, QStringLiteral("Button1"), QStringLiteral("Okei, okei!"));
    Button1->setGeometry(136, 152, 89, 25);
    Button1->setOnClick([this] { Button1Click(); });

    setOnShow([this] { FormShow(); });
    setOnClose([this] { FormClose(); });
}

void TSuojelijaFormi::FormShow()
{
    core::Random &random = core::Random::instance();
    int fine = random.random(kFineDraw) + kFineFrom;
    // Every value is read before any is written: a caption that does not read changes nothing.
    const int money = m_state.money();
    if (fine > money)
        fine = money;
    if (fine >= kLeastFine) {
        SakkoLabel->setCaption(QStringLiteral("Joudut maksamaan ") + core::GameState::intText(fine)
                               + QStringLiteral(" mk sakkoa!"));
        m_state.setMoney(money - fine);
        m_state.FinesPaid += fine;
    } else {
        const int days = m_state.daysLeft();
        if (days <= kJailAbove) {
            SakkoLabel->setCaption(QStringLiteral("... Mutta selviät pelkällä varoituksella."));
        } else {
            const int jail = random.random(kMostJail) + 1;
            SakkoLabel->setCaption(QStringLiteral("Joudut lusimaan ") + core::GameState::intText(jail)
                                   + QStringLiteral(" päiväksi!"));
            m_state.setDaysLeft(days - jail);
            m_state.JailDays += jail;
        }
    }
    m_state.resetDaysLeftWidth();
    SakkoLabel->setWidth(kSakkoWidth);
}

bool TSuojelijaFormi::holds(const core::GameState::Kept &k)
{
    // A fine paid is never less than the least one.
    if (k.finesPaid > 0 && k.finesPaid < kLeastFine)
        return false;
    // Each visit gives one verdict: a fine of at most kMostFine, or at most kMostJail days, or a
    // warning; and he comes only after a shot, never twice for one (Wildlife::AmmuElainta).
    const qint64 visits =
        (qint64(k.finesPaid) + kMostFine - 1) / kMostFine + (qint64(k.jailDays) + kMostJail - 1) / kMostJail;
    return visits <= k.animalsShot;
}

// The verdict already took effect in FormShow, so nothing is applied here.
void TSuojelijaFormi::Button1Click() { closeModal(Accepted); }

void TSuojelijaFormi::FormClose()
{
    // Shown only with the clocks stopped by the shot that brought him.
    m_clocks.start();
}
