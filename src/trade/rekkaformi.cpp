// The truck window: its layout, the offer on every showing and the sale.
#include "trade/rekkaformi.h"

#include "trade/portraitpanel.h"

#include "core/gamestate.h"
#include "ui/buttons.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/label.h"
#include "ui/panel.h"

namespace {

ui::PushButton *button(QWidget *parent, const char *name, const QString &caption, int x, int y, int w, int h)
{
    auto *b = new ui::PushButton(parent, QString::fromLatin1(name), caption);
    b->setGeometry(x, y, w, h);
    return b;
}

} // namespace

TRekkaFormi::TRekkaFormi(core::GameState &state, const core::Talk &talk, const core::Clocks &clocks,
                         std::function<void()> updateKaadetutKuva, QWidget *parent)
    : ui::Dialog(parent, QStringLiteral("RekkaFormi"))
    , m_state(state)
    , m_talk(talk)
    , m_clocks(clocks)
    , m_updateKaadetutKuva(std::move(updateKaadetutKuva))
{
    core::setUpWindow(this, QStringLiteral("Kaatola - Rekkamies"), 360, 182, ui::clGray);

    // The driver and his words on a lowered panel, the answers below it.
    const trade::PortraitPanel panel = trade::buildPortraitPanel(
        this, QStringLiteral("RekkaMies"), QStringLiteral("Haluatko tilata rekan?"),
        core::goodsText(core::good(core::GoodRow::TruckFee), core::good(core::GoodRow::TruckFee).hint),
        QStringLiteral("MaksuLabel"));
    Panel1 = panel.panel;
    TranImage2 = panel.portrait;
    Label1 = panel.line1;
    Label2 = panel.line2;
    MaksuLabel = panel.text;

    Button1 = button(this, "Button1", core::kYes, 104, 152, 73, 25);
    Button2 = button(this, "Button2", core::kNo, 184, 152, 73, 25);
    Button1->setOnClick([this] { Button1Click(); });
    Button2->setOnClick([this] { Button2Click(); });

    setOnShow([this] { FormShow(); });
    setOnClose([this] { FormClose(); });
}

QString TRekkaFormi::numberWord(int logs)
{
    static const char *const words[] = {"yhdestä",  "kahdesta",    "kolmesta",    "neljästä",   "viidestä",
                                        "kuudesta", "seitsemästä", "kahdeksasta", "yhdeksästä", "kymmenestä"};
    if (logs >= 1 && logs <= 10)
        return QString::fromUtf8(words[logs - 1]);
    return QString::fromUtf8(words[9]);
}

void TRekkaFormi::FormShow()
{
    // Read first: a pile that does not read as a number leaves the last offer as it was.
    const int logs = m_state.logs();
    const bool empty = m_state.logsText() == QLatin1String("0");
    TruckLogs = static_cast<qint16>(logs);
    TruckPayment = static_cast<qint16>(logs * m_state.LogPrice);
    TruckWord = numberWord(TruckLogs);
    if (TruckLogs < 1 || TruckLogs > 10)
        TruckPayment = static_cast<qint16>(10 * m_state.LogPrice);
    if (!empty) {
        MaksuLabel->setCaption(QStringLiteral("Maksan ") + TruckWord + QStringLiteral(" tukistasi ")
                               + core::GameState::intText(TruckPayment) + QStringLiteral(" mk."));
    } else {
        MaksuLabel->setCaption(QStringLiteral("Sinulla ei ole tukkeja!"));
        TruckPayment = 0;
    }
    MaksuLabel->setWidth(kMaksuWidth);
    // "Kyllä" always costs the fee: it takes the focus only when the sale brings in more than that,
    // so Enter on an empty or one-log pile does not pay for nothing.
    (TruckPayment > kFee ? Button1 : Button2)->setFocus();
}

void TRekkaFormi::Button1Click()
{
    // Everything is read before anything is written, so a failed read changes nothing.
    const int money = m_state.money();
    const int logs = m_state.logs();
    if (TruckPayment > kFee) {
        m_state.setMoney(money + (TruckPayment - kFee));
        m_state.setLogs(logs - TruckLogs);
        m_state.TotalEarned += TruckPayment;
    } else {
        // Never exactly the fee: a log is worth 141 to 160 mk.
        const int shortfall = kFee - TruckPayment;
        if (shortfall <= money) {
            m_state.setMoney(money - shortfall);
            m_state.setLogs(logs - TruckLogs);
        } else if (m_talk.Sano) {
            m_talk.Sano(QStringLiteral("Rahat ei riitä!"));
        }
    }
    m_state.resetLogsWidth();
    if (m_updateKaadetutKuva)
        m_updateKaadetutKuva();
    closeModal(Accepted);
}

bool TRekkaFormi::holds(const core::GameState::Kept &k)
{
    // A sale is counted in the earnings only when it pays more than the fee (Button1Click).
    return k.totalEarned == 0 || k.totalEarned > kFee;
}

void TRekkaFormi::Button2Click() { closeModal(Accepted); }

void TRekkaFormi::FormClose()
{
    // Opened only with the clocks stopped by the opener.
    m_clocks.start();
}
