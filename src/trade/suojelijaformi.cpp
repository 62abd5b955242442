// The nature protector's window: its layout and the fine, jail or warning.
#include "trade/suojelijaformi.h"

#include "app/dialogs.h"
#include "app/gamestate.h"
#include "app/picturestore.h"
#include "sprites/tranimag.h"
#include "ui/buttons.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/random.h"

namespace {

ui::Label *label(QWidget *parent, const char *name, const QString &caption, int x, int y)
{
    auto *l = new ui::Label(parent, QString::fromLatin1(name));
    l->setFont(ui::timesFont(16));
    l->setFontColor(ui::clBlack);
    l->setCaption(caption);
    l->move(x, y);
    return l;
}

} // namespace

TSuojelijaFormi::TSuojelijaFormi(app::GameState &state, const app::Clocks &clocks, QWidget *parent)
    : ui::Dialog(parent, QStringLiteral("SuojelijaFormi")), m_state(state), m_clocks(clocks)
{
    app::setUpWindow(this, QStringLiteral("Kaatola - Luonnonsuojelija"), 360, 182, ui::clBtnFace);
    // Escape leaves as the close box does: the clocks run again on the close.
    setEscapeCloses(true);

    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 345, 137);
    Panel1->setColor(ui::clGray);
    Panel1->setBevel(ui::Panel::Bevel::Lowered);

    TranImage2 = new TTranImage(Panel1);
    TranImage2->setObjectName(QStringLiteral("TranImage2"));
    TranImage2->SetTransparentColor(ui::clSilver);
    TranImage2->setGeometry(8, 8, 120, 120);
    TranImage2->LoadBitMap(app::builtInPicture(QStringLiteral("Suojelija")));

    Label1 = label(Panel1, "Label1", QStringLiteral("Kuules äijä! Sinä ammut aivan"), 136, 8);
    Label2 = label(Panel1, "Label2", QStringLiteral("liikaa eläimiä!"), 136, 24);
    SakkoLabel = label(Panel1, "SakkoLabel", QString(), 136, 48);
    SakkoLabel->setWordWrap(true);
    SakkoLabel->setWidth(201);

    Button1 = new ui::PushButton(this, QStringLiteral("Button1"), QStringLiteral("Okei, okei!"));
    Button1->setGeometry(136, 152, 89, 25);
    Button1->setOnClick([this] { Button1Click(); });

    setOnShow([this] { FormShow(); });
    setOnClose([this] { FormClose(); });
}

void TSuojelijaFormi::FormShow()
{
    ui::Random &random = ui::Random::instance();
    int fine = random.random(100) + 30;
    // Every value is read before any is written: a caption that does not read changes nothing.
    const int money = m_state.money();
    if (fine > money)
        fine = money;
    if (fine >= kLeastFine) {
        SakkoLabel->setCaption(QStringLiteral("Joudut maksamaan ") + app::GameState::intText(fine)
                               + QStringLiteral(" mk sakkoa!"));
        m_state.setMoney(money - fine);
        m_state.FinesPaid += fine;
    } else {
        const int days = m_state.daysLeft();
        if (days <= kJailAbove) {
            SakkoLabel->setCaption(QStringLiteral("... Mutta selviät pelkällä varoituksella."));
        } else {
            const int jail = random.random(5) + 1;
            SakkoLabel->setCaption(QStringLiteral("Joudut lusimaan ") + app::GameState::intText(jail)
                                   + QStringLiteral(" päiväksi!"));
            m_state.setDaysLeft(days - jail);
            m_state.JailDays += jail;
        }
    }
    m_state.resetDaysLeftWidth();
    SakkoLabel->setWidth(kSakkoWidth);
}

void TSuojelijaFormi::Button1Click() { closeModal(Accepted); }

void TSuojelijaFormi::FormClose()
{
    // Shown only with the clocks stopped by the shot that brought him.
    m_clocks.start();
}
