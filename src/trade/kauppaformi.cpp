// The shop window: its layout, the summary lines and the four kinds of purchase.
#include "trade/kauppaformi.h"

#include "core/gamestate.h"
#include "core/goods.h"
#include "core/picturestore.h"
#include "ui/buttons.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/panel.h"

#include <QPixmap>

namespace {

using Bevel = ui::Panel::Bevel;

// Lays out the shop as a window of fixed size and carries out its purchases. A click on a tool
// goes through buyTool to OstaVehje, food and firewood share taytaVarasto, and shells are handled
// in their own click method. Each purchase runs in the same order: preset the answer to yes,
// refuse what is not needed, ask, check the money, then write the goods and the money and refresh
// the summary lines. The question and its answer meet only in m_state.DialogAnswer, so the preset
// has to come before ask and the check right after it. Apart from the window, holds tests a kept
// game's counters against the same price tables.
ui::Panel *panel(QWidget *parent, const char *name, int x, int y, int w, int h, ui::TColor color, Bevel bevel)
{
    auto *p = new ui::Panel(parent, QString::fromLatin1(name));
    p->setGeometry(x, y, w, h);
    p->setColor(color);
    p->setBevel(bevel);
    return p;
}

// The name serves twice: it names the widget and picks both pictures, the second under the same
// name with "-dim" added. Renaming a button therefore also changes which pictures are fetched.
ui::PictureButton *goods(QWidget *parent, const QString &name, int x, int y, const QString &hint)
{
    auto *b = new ui::PictureButton(parent, name);
    b->move(x, y);
    b->setPicture(QPixmap::fromImage(core::builtInPicture(name)));
    b->setPictureElsewhere(QPixmap::fromImage(core::builtInPicture(name + QStringLiteral("-dim"))));
    b->setHint(hint);
    return b;
}

ui::PictureButton *goods(QWidget *parent, int number, int x, int y, const QString &hint)
{
    return goods(parent, QStringLiteral("ExplorerButton%1").arg(number), x, y, hint);
}

// The tools stand along the top of the goods in the table's order, each with its price in the hint.
ui::PictureButton *toolGoods(QWidget *parent, core::ToolRow row)
{
    // The column follows from the row's numeric value, so a row of value 2 stands at 16 + 80 * 2 =
    // 176. Reordering ToolRow moves the buttons.
    constexpr int kLeft = 16, kStep = 80, kTop = 7;
    const core::Tool &t = core::tool(row);
    const QString hint =
        QString::fromUtf8(t.name) + QStringLiteral(" - ") + core::GameState::intText(t.price) + QStringLiteral(" mk");
    return goods(parent, QString::fromLatin1(t.button), kLeft + kStep * int(row), kTop, hint);
}

} // namespace

// The state is held by reference and must outlive the window, while the talk and the clocks are
// kept as the window's own copies. Positions count from the parent given to each part, so a panel
// is made before what stands on it.
TKauppaFormi::TKauppaFormi(core::GameState &state, const core::Talk &talk, const core::Clocks &clocks, QWidget *parent)
    : ui::Dialog(parent, QStringLiteral("KauppaFormi"))
    , m_state(state)
    , m_talk(talk)
    , m_clocks(clocks)
{
    core::setUpWindow(this, QStringLiteral("Kaatola - Kauppa"), 481, 267, ui::clGray);

    Panel1 = panel(this, "Panel1", 0, 0, 481, 193, ui::clSilver, Bevel::Raised);
    Label1 = new ui::Label(Panel1, QStringLiteral("Label1"), QStringLiteral("Kauppa"));
    Label1->setFont(ui::timesFont(15, true));
    Label1->setFontColor(ui::clBlack);
    Label1->setCentered(true);
    // As wide as the panel less 8 on either side (8 + 465 + 8 = 481), which puts the centred
    // caption in the middle of the window.
    Label1->setGeometry(8, 8, 465, Label1->height());

    Panel2 = panel(Panel1, "Panel2", 8, 32, 337, 153, ui::rgbColor(kGoodsGrey, kGoodsGrey, kGoodsGrey), Bevel::Lowered);
    ExplorerButton7 = toolGoods(Panel2, core::ToolRow::Perussaha);
    ExplorerButton4 = toolGoods(Panel2, core::ToolRow::Peruskirves);
    ExplorerButton8 = toolGoods(Panel2, core::ToolRow::IsoSaha);
    ExplorerButton5 = toolGoods(Panel2, core::ToolRow::IsoKirves);
    const auto hint = [](core::GoodRow row) { return core::goodsText(core::good(row), core::good(row).hint); };
    ExplorerButton10 = goods(Panel2, 10, 16, 79, hint(core::GoodRow::Food));
    ExplorerButton11 = goods(Panel2, 11, 96, 80, hint(core::GoodRow::Firewood));
    ExplorerButton9 = goods(Panel2, 9, 176, 79, hint(core::GoodRow::Shells));
    ExplorerButton7->setOnClick([this] { ExplorerButton7Click(); });
    ExplorerButton4->setOnClick([this] { ExplorerButton4Click(); });
    ExplorerButton8->setOnClick([this] { ExplorerButton8Click(); });
    ExplorerButton5->setOnClick([this] { ExplorerButton5Click(); });
    ExplorerButton10->setOnClick([this] { ExplorerButton10Click(); });
    ExplorerButton11->setOnClick([this] { ExplorerButton11Click(); });
    ExplorerButton9->setOnClick([this] { ExplorerButton9Click(); });

    Panel3 = panel(Panel1, "Panel3", 352, 32, 121, 121, ui::clGray, Bevel::Lowered);
    Image1 = new ui::Image(Panel3, QStringLiteral("Image1"));
    Image1->setGeometry(1, 1, 119, 119);
    Image1->setPicture(core::builtInPicture(QStringLiteral("KauppaImage")));
    Image1->setToolTip(QStringLiteral("Osta tavara painamalla sen kuvaa"));

    Button2 = new ui::PushButton(Panel1, QStringLiteral("Button2"), QStringLiteral("Poistu"));
    Button2->setGeometry(352, 160, 121, 25);
    Button2->setOnClick([this] { Button2Click(); });

    // Below the top panel, against the bottom edge of the window.
    Panel4 = panel(this, "Panel4", 0, 267 - 73, 481, 73, ui::clSilver, Bevel::Raised);
    Panel5 = panel(Panel4, "Panel5", 8, 8, 465, 57, ui::clGray, Bevel::Lowered);
    // The lines are made without a caption; FormShow fills them through UpdateMitaOnLabel.
    const auto summaryLine = [this](const char *name, int y) {
        auto *l = new ui::Label(Panel5, QString::fromLatin1(name));
        l->setFont(ui::timesFont(15));
        l->setFontColor(ui::clBlack);
        l->move(1, y);
        return l;
    };
    MitaOnLabel = summaryLine("MitaOnLabel", 8);
    KauppaRahaLabel = summaryLine("KauppaRahaLabel", 32);

    setOnShow([this] { FormShow(); });
    setOnClose([this] { FormClose(); });
}

void TKauppaFormi::FormShow()
{
    UpdateMitaOnLabel();
    // "Poistu" holds the focus as the shop opens, so Enter buys nothing and no goods stand out for a
    // player who does not use the keyboard; Tab reaches the goods.
    Button2->setFocus();
}

// A purchase calls this only once it has gone through; a refused or declined one returns earlier,
// having changed nothing shown here.
void TKauppaFormi::UpdateMitaOnLabel()
{
    // The shells and the money stand as their captions show them.
    MitaOnLabel->setCaption(QStringLiteral("Sinulla on ") + m_state.CurrentTool + QStringLiteral(", ")
                            + core::GameState::intText(m_state.food()) + QStringLiteral("% ruokaa, ")
                            + core::GameState::intText(m_state.firewood()) + QStringLiteral("% polttopuita ja ")
                            + m_state.shellsText() + QStringLiteral(" ammusta."));
    KauppaRahaLabel->setCaption(QStringLiteral("Rahat: ") + m_state.moneyCaption());
}

// Kysy has to return with the answer already in DialogAnswer, because the callers read it on the
// next line. With no Kysy set, the preset yes stands and the purchase goes on.
void TKauppaFormi::ask(const QString &question)
{
    if (m_talk.Kysy)
        m_talk.Kysy(question);
}

void TKauppaFormi::say(const QString &message)
{
    if (m_talk.Sano)
        m_talk.Sano(message);
}

// Means something only after the preset and the question of the same purchase; otherwise it reads
// an answer left by an earlier one.
bool TKauppaFormi::answeredYes() const { return m_state.DialogAnswer == core::kYes; }

void TKauppaFormi::OstaVehje(const QString &name, qint16 price)
{
    // Preset as yes: only the question sets it otherwise, and a question closed unanswered leaves "Ei".
    m_state.DialogAnswer = core::kYes;
    // The name is what identifies a tool, so owning it already is settled before any question or
    // payment.
    if (name == m_state.CurrentTool) {
        say(QStringLiteral("Sinulla on jo ") + name + QStringLiteral("!"));
        return;
    }
    ask(name + QStringLiteral(" maksaa ") + core::GameState::intText(price) + QStringLiteral(" mk. Oletko varma?"));
    if (!answeredYes())
        return;
    // Read before either write, so a read that fails leaves both the tool and the money as they
    // were.
    const int money = m_state.money();
    // Money equal to the price is enough and leaves 0.
    if (price > money) {
        say(QStringLiteral("Rahat ei riitä!"));
        return;
    }
    m_state.CurrentTool = name;
    m_state.setMoney(money - price);
    UpdateMitaOnLabel();
}

// The final test is an upper bound, not an equality, since refills, truck fees and replaced tools
// also take money without a trace here. Say 1000 was earned, 100 went in fines, 60 on shells and
// 200 on the tool: the game may hold at most 640.
bool TKauppaFormi::holds(const core::GameState::Kept &k)
{
    // Shells come by the purchase (ExplorerButton9Click), each at its price; a tool other than a new
    // game's was bought once at least (OstaVehje). Food and firewood bought are counted nowhere.
    const core::Good &shells = core::good(core::GoodRow::Shells);
    // Each purchase adds exactly one full amount to the counter, so a remainder cannot come from
    // the shop.
    if (k.shellsBought % shells.amount != 0)
        return false;
    // Turns the shells back into purchases: with five to a purchase at, say, 20 mk, 15 shells are
    // 3 purchases and 60 mk. The sum is 64-bit so that large counters do not overflow it.
    qint64 spent = qint64(k.shellsBought / shells.amount) * shells.price;
    if (k.tool != core::GameState::newGameTool())
        for (const core::Tool &t : core::kTools)
            if (k.tool == QString::fromUtf8(t.name)) {
                spent += t.price;
                break;
            }
    // Money comes only from the truck, and the protector's fines are paid out of it.
    return qint64(k.money) + k.finesPaid + spent <= k.totalEarned;
}

// The price is narrowed to 16 bits on the way, so a tool's price in the table must stay within
// 32767.
void TKauppaFormi::buyTool(core::ToolRow row)
{
    const core::Tool &t = core::tool(row);
    OstaVehje(QString::fromUtf8(t.name), static_cast<qint16>(t.price));
}

void TKauppaFormi::ExplorerButton7Click() { buyTool(core::ToolRow::Perussaha); }
void TKauppaFormi::ExplorerButton4Click() { buyTool(core::ToolRow::Peruskirves); }
void TKauppaFormi::ExplorerButton8Click() { buyTool(core::ToolRow::IsoSaha); }
void TKauppaFormi::ExplorerButton5Click() { buyTool(core::ToolRow::IsoKirves); }

// The member pointers let one body serve both stores. The amount replaces what is left instead of
// adding to it: with an amount of 100, a store at 40 goes to 100, not 140, and the price is the
// same however much was left.
void TKauppaFormi::taytaVarasto(core::GoodRow row, int (core::GameState::*read)() const,
                                void (core::GameState::*write)(int))
{
    const core::Good &g = core::good(row);
    m_state.DialogAnswer = core::kYes;
    if ((m_state.*read)() >= g.limit) {
        say(QString::fromUtf8(g.plenty));
        return;
    }
    ask(core::goodsText(g, g.question));
    if (!answeredYes())
        return;
    const int money = m_state.money();
    if (money < g.price) {
        say(QStringLiteral("Rahat ei riitä!"));
        return;
    }
    (m_state.*write)(g.amount);
    m_state.setMoney(money - g.price);
    UpdateMitaOnLabel();
}

void TKauppaFormi::ExplorerButton10Click()
{
    // The reader and the writer must belong to the same store as the row, or the limit would be
    // tested on one store and the refill written to another.
    taytaVarasto(core::GoodRow::Food, &core::GameState::food, &core::GameState::setFood);
}

void TKauppaFormi::ExplorerButton11Click()
{
    taytaVarasto(core::GoodRow::Firewood, &core::GameState::firewood, &core::GameState::setFirewood);
}

void TKauppaFormi::ExplorerButton9Click()
{
    const core::Good &g = core::good(core::GoodRow::Shells);
    m_state.DialogAnswer = core::kYes;
    // This count is also the base of the sum written at the end, so the shells must not change
    // while the question is open.
    const int shells = m_state.shells();
    if (shells >= g.limit) {
        say(QString::fromUtf8(g.plenty));
        return;
    }
    ask(core::goodsText(g, g.question));
    if (!answeredYes())
        return;
    const int money = m_state.money();
    if (money < g.price) {
        say(QStringLiteral("Rahat ei riitä!"));
        return;
    }
    m_state.setShells(shells + g.amount);
    // Counts purchases only and is not lowered here; holds later works out from it what the shells
    // cost.
    m_state.ShellsBought += g.amount;
    m_state.setMoney(money - g.price);
    UpdateMitaOnLabel();
}

// Nothing is left to apply on leaving, as every purchase took effect at its own click.
void TKauppaFormi::Button2Click() { closeModal(Accepted); }

void TKauppaFormi::FormClose()
{
    // Opened only with the clocks stopped by the opener.
    m_clocks.start();
}
