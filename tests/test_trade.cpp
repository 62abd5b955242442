// Tests of trade and authority: the shop, the truck and the nature protector, through the real windows,
// their buttons and the question and message windows.
#include "core/dialogs.h"
#include "core/gamestate.h"
#include "core/random.h"
#include "core/tools.h"
#include "forest/forest.h"
#include "info/ohjeformi.h"
#include "shell/peliformi.h"
#include "sprites/tranimag.h"
#include "trade/kauppaformi.h"
#include "trade/rekkaformi.h"
#include "trade/suojelijaformi.h"
#include "ui/application.h"
#include "ui/buttons.h"
#include "ui/fonts.h"
#include "ui/gauge.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/timer.h"

#include "gamefixture.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTest>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using fixtures::Clocks;
using fixtures::kCloseBox;
using fixtures::kEscape;
using fixtures::kNo;
using fixtures::kYes;

// A running game with the start picture closed; messages are closed with their OK.
class TradeTest : public fixtures::GameFixture {
protected:
    // The base SetUp runs first, because w and the seen list come from the fixture. Clearing seen
    // last drops whatever starting the new game has recorded, so talk() and clocksInWindows()
    // begin empty in each test. The tests rely on the state this leaves: 0 mk, full food and
    // firewood, 15 shells and the tool Perussaha.
    void SetUp() override
    {
        GameFixture::SetUp();
        okMessages = true;
        w->UusiPeli();
        seen.clear();
    }

    // What the player was asked and told, in order: questions as "? text", messages as "! text".
    QStringList talk() const
    {
        QStringList out;
        // The record holds trade windows as well as dialogs. Those match neither name and are
        // passed over, so a purchase with one question and one refusal gives exactly two lines.
        for (const fixtures::Seen &s : seen)
            if (s.name == QLatin1String("KysymysFormi"))
                out << QStringLiteral("? ") + s.text;
            else if (s.name == QLatin1String("MessageFormi"))
                out << QStringLiteral("! ") + s.text;
        return out;
    }
    // How the clocks stood as each trade window opened, questions and messages left out.
    std::vector<Clocks> clocksInWindows() const
    {
        std::vector<Clocks> out;
        // One entry comes out per trade window opened, so comparing the result with a single
        // Stopped checks two things at once: that just one such window was shown, and that the
        // clocks stood still as it opened.
        for (const fixtures::Seen &s : seen)
            if (s.name != QLatin1String("KysymysFormi") && s.name != QLatin1String("MessageFormi"))
                out.push_back(s.clocks);
        return out;
    }
};

// ----- Layout ------------------------------------------------------------------------------------

struct ItemCase {
    // A function instead of a pointer to the window: the table below is built before any test has
    // run, so the window is looked up only when a test calls this.
    QWidget *(*window)();
    const char *name;
    const char *parent;
    // The -1 is honoured for w and h alone; x and y are compared in each row.
    int x, y, w, h; // -1: that size follows the text
    const char *caption;
};

QWidget *shop() { return fixtures::windows().KauppaFormi; }
QWidget *truck() { return fixtures::windows().RekkaFormi; }
QWidget *protector() { return fixtures::windows().SuojelijaFormi; }

// Gives the one text a row of the table can be compared with, whatever the item's kind: the
// caption of a label or push button, the hint of a picture button, and the tool tip of anything
// else. Image1 is checked by its tool tip this way, and the "" given for a panel means that it has
// none.
QString captionOf(QWidget *item)
{
    if (auto *l = qobject_cast<ui::Label *>(item))
        return l->caption();
    if (auto *b = qobject_cast<ui::PushButton *>(item))
        return b->caption();
    if (auto *b = qobject_cast<ui::PictureButton *>(item))
        return b->hint();
    return item->toolTip();
}

// The items of the three windows, each with its parent, place, size and text.
const ItemCase kItems[] = {{shop, "Panel1", "KauppaFormi", 0, 0, 481, 193, ""},
                           {shop, "Label1", "Panel1", 8, 8, 465, -1, "Kauppa"},
                           {shop, "Panel2", "Panel1", 8, 32, 337, 153, ""},
                           {shop, "ExplorerButton7", "Panel2", 16, 7, 65, 65, "Perussaha - 400 mk"},
                           {shop, "ExplorerButton4", "Panel2", 96, 7, 65, 65, "Peruskirves - 500 mk"},
                           {shop, "ExplorerButton8", "Panel2", 176, 7, 65, 65, "Iso saha - 600 mk"},
                           {shop, "ExplorerButton5", "Panel2", 256, 7, 65, 65, "Iso kirves - 700 mk"},
                           {shop, "ExplorerButton10", "Panel2", 16, 79, 65, 65, "Ruokavaraston täyttö -  50 mk"},
                           {shop, "ExplorerButton11", "Panel2", 96, 80, 65, 65, "Polttopuuvaraston täyttö - 50 mk"},
                           {shop, "ExplorerButton9", "Panel2", 176, 79, 65, 65, "Haulikon ammukset - 1mk/5kpl"},
                           {shop, "Panel3", "Panel1", 352, 32, 121, 121, ""},
                           {shop, "Image1", "Panel3", 1, 1, 119, 119, "Osta tavara painamalla sen kuvaa"},
                           {shop, "Button2", "Panel1", 352, 160, 121, 25, "Poistu"},
                           {shop, "Panel4", "KauppaFormi", 0, 194, 481, 73, ""},
                           {shop, "Panel5", "Panel4", 8, 8, 465, 57, ""},
                           {shop, "MitaOnLabel", "Panel5", 1, 8, -1, -1, ""},
                           {shop, "KauppaRahaLabel", "Panel5", 1, 32, -1, -1, ""},
                           {truck, "Panel1", "RekkaFormi", 8, 8, 345, 137, ""},
                           {truck, "TranImage2", "Panel1", 8, 8, 120, 120, ""},
                           {truck, "Label1", "Panel1", 136, 8, -1, -1, "Haluatko tilata rekan?"},
                           {truck, "Label2", "Panel1", 136, 24, -1, -1, "Se maksaa 250 mk."},
                           {truck, "MaksuLabel", "Panel1", 136, 48, -1, -1, ""},
                           {truck, "Button1", "RekkaFormi", 104, 152, 73, 25, "Kyllä"},
                           {truck, "Button2", "RekkaFormi", 184, 152, 73, 25, "Ei"},
                           {protector, "Panel1", "SuojelijaFormi", 8, 8, 345, 137, ""},
                           {protector, "TranImage2", "Panel1", 8, 8, 120, 120, ""},
                           {protector, "Label1", "Panel1", 136, 8, -1, -1, "Kuules äijä! Sinä ammut aivan"},
                           {protector, "Label2", "Panel1", 136, 24, -1, -1, "liikaa eläimiä!"},
                           {protector, "SakkoLabel", "Panel1", 136, 48, -1, -1, ""},
                           {protector, "Button1", "SuojelijaFormi", 136, 152, 89, 25, "Okei, okei!"}};

TEST_F(TradeTest, ItemsStandWhereTheWindowsPutThem)
{
    for (const ItemCase &c : kItems) {
        QWidget *win = c.window();
        // The search goes down through nested children, so it finds an item wherever it sits in
        // the window. That is why the parent is checked separately afterwards.
        auto *item = win->findChild<QWidget *>(QString::fromLatin1(c.name));
        ASSERT_NE(item, nullptr) << c.name;
        // Names such as Panel1 and Label1 occur in more than one window, so a failure is reported
        // with the window's name in front, as in "RekkaFormi.Panel1".
        const std::string name = (win->objectName() + QLatin1Char('.') + QLatin1String(c.name)).toStdString();
        EXPECT_EQ(item->parentWidget()->objectName(), QString::fromLatin1(c.parent)) << name;
        EXPECT_EQ(item->pos(), QPoint(c.x, c.y)) << name;
        // A negative size in the table means the label sizes itself to its text and font, so there
        // is no fixed number to hold it to.
        if (c.w >= 0) {
            EXPECT_EQ(item->width(), c.w) << name;
        }
        if (c.h >= 0) {
            EXPECT_EQ(item->height(), c.h) << name;
        }
        EXPECT_EQ(captionOf(item), QString::fromUtf8(c.caption)) << name;
    }
}

TEST_F(TradeTest, PicturesFontsAndColoursOfTheThreeWindows)
{
    // Each goods button lights its picture under the pointer and shows the dimmed twin elsewhere.
    for (auto *b : fixtures::windows().KauppaFormi->Panel2->findChildren<ui::PictureButton *>()) {
        EXPECT_EQ(b->picture().size(), QSize(65, 65)) << b->objectName().toStdString();
        EXPECT_EQ(b->pictureElsewhere().size(), QSize(65, 65)) << b->objectName().toStdString();
        EXPECT_NE(b->picture().toImage(), b->pictureElsewhere().toImage()) << b->objectName().toStdString();
    }
    // Four tools and three stores. Without this count the loop above would also pass if the panel
    // had no picture buttons at all.
    EXPECT_EQ(fixtures::windows().KauppaFormi->Panel2->findChildren<ui::PictureButton *>().size(), 7);
    EXPECT_EQ(fixtures::windows().KauppaFormi->Panel2->color(), ui::rgbColor(183, 183, 183));
    EXPECT_EQ(fixtures::windows().KauppaFormi->Image1->picture().size(), QSize(119, 119));
    EXPECT_TRUE(fixtures::windows().KauppaFormi->Label1->font().bold());
    EXPECT_TRUE(fixtures::windows().KauppaFormi->Label1->isCentered());

    for (TTranImage *t : {fixtures::windows().RekkaFormi->TranImage2, fixtures::windows().SuojelijaFormi->TranImage2}) {
        EXPECT_EQ(t->BitMap().size(), QSize(120, 120));
        EXPECT_EQ(t->TransparentColor(), ui::clSilver);
    }
    // Just the pixel size is compared, with a font made by the same helper the expectation names,
    // so the check does not depend on which font family the machine provides.
    for (ui::Label *l : {fixtures::windows().RekkaFormi->Label1, fixtures::windows().RekkaFormi->MaksuLabel,
                         fixtures::windows().SuojelijaFormi->Label2, fixtures::windows().SuojelijaFormi->SakkoLabel})
        EXPECT_EQ(l->font().pixelSize(), ui::timesFont(16).pixelSize()) << l->objectName().toStdString();
    EXPECT_EQ(fixtures::windows().KauppaFormi->MitaOnLabel->font().pixelSize(), ui::timesFont(15).pixelSize());
    EXPECT_TRUE(fixtures::windows().RekkaFormi->MaksuLabel->wordWrap());
    EXPECT_TRUE(fixtures::windows().SuojelijaFormi->SakkoLabel->wordWrap());
}

// ----- The shop ----------------------------------------------------------------------------------

struct Stock {
    const char *tool;
    // The cases fill these by position, so the order matters: {"Perussaha", 50, 50, 15, 600} is 50
    // % food, 50 % firewood, 15 shells and 600 mk.
    int food, firewood, shells, money;
};

// One press of one goods button: what the player has before, how he answers, what he is asked and
// told, and what he has after. A refused or declined purchase repeats the before values in after,
// and the test reads that as "not bought".
struct ShopCase {
    const char *what;
    // The number completes the object name, so 8 presses ExplorerButton8, the big saw.
    int button; // ExplorerButtonN
    Stock before;
    // Empty where the shop refuses before it asks, as for a tool already owned or a store that is
    // full enough.
    std::vector<const char *> answers;
    std::vector<const char *> talk; // "? question", "! message", in order
    Stock after;                    // nothing changes when equal to before
};

// GoogleTest finds this by the type of its argument, so it has to stay in the same namespace as
// ShopCase. Without it a failing case would be printed as raw bytes instead of its description.
void PrintTo(const ShopCase &c, std::ostream *os) { *os << c.what; }

class Shop : public TradeTest, public testing::WithParamInterface<ShopCase> {
protected:
    void setStock(const Stock &s)
    {
        // The tool is a plain field, while the other values go through setters. The money setter
        // also writes the caption of RahaPanel, which the test reads back at the end.
        state().CurrentTool = QString::fromUtf8(s.tool);
        state().setFood(s.food);
        state().setFirewood(s.firewood);
        state().setShells(s.shells);
        state().setMoney(s.money);
    }
};

// The hook in inside runs while the shop is open: it presses the goods button, notes the summary
// line and leaves with "Poistu". The checks come after the shop has closed, so they see the state
// the player is left with.
TEST_P(Shop, PurchasesAskRefuseAndPayAsTheShopRules)
{
    const ShopCase c = GetParam();
    setStock(c.before);
    // A stale "Ei" proves the shop sets the answer itself before asking.
    state().DialogAnswer = kNo;
    for (const char *a : c.answers)
        answers.push_back(QString::fromUtf8(a));
    QString summaryAfter;
    // The hook is kept under the window's object name and must be in place before the window is
    // opened. It captures local variables by reference, which holds because the shop opens and
    // closes within this test.
    inside["KauppaFormi"] = [&](ui::Dialog &) {
        // Marked, to tell a rewrite from a line left alone.
        fixtures::windows().KauppaFormi->MitaOnLabel->setCaption(QStringLiteral("-"));
        auto *b = fixtures::windows().KauppaFormi->findChild<ui::PictureButton *>(
            QStringLiteral("ExplorerButton%1").arg(c.button));
        // A failed ASSERT inside a lambda leaves just the lambda, not the test, so the checks
        // after the shop has closed are still made.
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
        // The click returns after the question and any message have been answered, so the caption
        // is already in its final form here.
        summaryAfter = fixtures::windows().KauppaFormi->MitaOnLabel->caption();
        QTest::mouseClick(fixtures::windows().KauppaFormi->Button2, Qt::LeftButton);
    };
    // The shop can be opened by Button2Click and by Kauppa1Click. The tests use both, so both ways
    // in are covered.
    w->Button2Click();

    QStringList expected;
    for (const char *t : c.talk)
        expected << QString::fromUtf8(t);
    EXPECT_EQ(talk(), expected);
    const Stock &a = c.after;
    EXPECT_EQ(state().CurrentTool, QString::fromUtf8(a.tool));
    EXPECT_EQ(state().food(), a.food);
    EXPECT_EQ(state().firewood(), a.firewood);
    // Shells and money are read from the main window's captions, not from the state's getters, to
    // check what the player sees. The fixed width shows that a new text has not resized the label.
    EXPECT_EQ(w->items().AmmusLabel->caption(), QString::number(a.shells));
    EXPECT_EQ(w->items().AmmusLabel->width(), 73);
    EXPECT_EQ(w->items().RahaPanel->caption(), QStringLiteral("%1 mk").arg(a.money));
    // A purchase always costs something in these cases, so unequal money is enough to tell a
    // purchase from a refusal. A new case for goods at 0 mk would break this.
    const bool bought = a.money != c.before.money;
    if (bought)
        EXPECT_EQ(summaryAfter,
                  QStringLiteral("Sinulla on %1, %2% ruokaa, %3% polttopuita ja %4 ammusta.")
                      .arg(QString::fromUtf8(a.tool))
                      .arg(a.food)
                      .arg(a.firewood)
                      .arg(a.shells));
    else
        EXPECT_EQ(summaryAfter, "-") << "left alone after a refusal or \"Ei\"";
    // Checked whether or not anything was bought: after a refusal the shop's own money line must
    // still show the old sum.
    EXPECT_EQ(fixtures::windows().KauppaFormi->KauppaRahaLabel->caption(), QStringLiteral("Rahat: %1 mk").arg(a.money));
    EXPECT_EQ(clocksInWindows(), std::vector{Clocks::Stopped});
    EXPECT_TRUE(clocksRunning()) << "\"Poistu\" restarts the clocks";
    EXPECT_TRUE(errors.isEmpty());
}

// The cases sit on both sides of each limit. 600 mk buys the big saw and 599 does not. Food and
// firewood are refilled at 89 but refused at 90, and a refill goes to 100 whatever was there.
// Shells are sold at 95, since 95 + 5 = 100, and refused at 96. Lack of money is told after the
// question, so those cases have a "?" line and a "!" line, while a full store or an owned tool
// gives the "!" line alone.
INSTANTIATE_TEST_SUITE_P(
    Trade, Shop,
    testing::Values(ShopCase{"tool for all the money",
                             8,
                             {"Perussaha", 50, 50, 15, 600},
                             {kYes},
                             {"? Iso saha maksaa 600 mk. Oletko varma?"},
                             {"Iso saha", 50, 50, 15, 0}},
                    ShopCase{"tool one mark short",
                             8,
                             {"Perussaha", 50, 50, 15, 599},
                             {kYes},
                             {"? Iso saha maksaa 600 mk. Oletko varma?", "! Rahat ei riitä!"},
                             {"Perussaha", 50, 50, 15, 599}},
                    ShopCase{"tool already owned",
                             7,
                             {"Perussaha", 50, 50, 15, 1000},
                             {},
                             {"! Sinulla on jo Perussaha!"},
                             {"Perussaha", 50, 50, 15, 1000}},
                    ShopCase{"big axe replaces the big saw",
                             5,
                             {"Iso saha", 50, 50, 15, 1000},
                             {kYes},
                             {"? Iso kirves maksaa 700 mk. Oletko varma?"},
                             {"Iso kirves", 50, 50, 15, 300}},
                    ShopCase{"a cheaper tool at full price",
                             4,
                             {"Iso kirves", 50, 50, 15, 500},
                             {kYes},
                             {"? Peruskirves maksaa 500 mk. Oletko varma?"},
                             {"Peruskirves", 50, 50, 15, 0}},
                    ShopCase{"tool, Ei",
                             7,
                             {"Iso saha", 50, 50, 15, 1000},
                             {kNo},
                             {"? Perussaha maksaa 400 mk. Oletko varma?"},
                             {"Iso saha", 50, 50, 15, 1000}},
                    ShopCase{"tool, close box is Ei",
                             7,
                             {"Iso saha", 50, 50, 15, 1000},
                             {kCloseBox},
                             {"? Perussaha maksaa 400 mk. Oletko varma?"},
                             {"Iso saha", 50, 50, 15, 1000}},
                    ShopCase{"tool, Escape is Ei",
                             8,
                             {"Perussaha", 50, 50, 15, 1000},
                             {kEscape},
                             {"? Iso saha maksaa 600 mk. Oletko varma?"},
                             {"Perussaha", 50, 50, 15, 1000}},
                    ShopCase{"food at 89",
                             10,
                             {"Perussaha", 89, 50, 15, 50},
                             {kYes},
                             {"? Ruokavaraston täyttö maksaa 50 mk. Oletko varma?"},
                             {"Perussaha", 100, 50, 15, 0}},
                    ShopCase{"food at 90",
                             10,
                             {"Perussaha", 90, 50, 15, 50},
                             {},
                             {"! Sinulla on riittävästi ruokaa!"},
                             {"Perussaha", 90, 50, 15, 50}},
                    ShopCase{"food, 49 mk",
                             10,
                             {"Perussaha", 10, 50, 15, 49},
                             {kYes},
                             {"? Ruokavaraston täyttö maksaa 50 mk. Oletko varma?", "! Rahat ei riitä!"},
                             {"Perussaha", 10, 50, 15, 49}},
                    ShopCase{"food, close box is Ei",
                             10,
                             {"Perussaha", 0, 50, 15, 120},
                             {kCloseBox},
                             {"? Ruokavaraston täyttö maksaa 50 mk. Oletko varma?"},
                             {"Perussaha", 0, 50, 15, 120}},
                    ShopCase{"firewood at 89",
                             11,
                             {"Perussaha", 50, 89, 15, 50},
                             {kYes},
                             {"? Polttopuuvaraston täyttö maksaa 50 mk. Oletko varma?"},
                             {"Perussaha", 50, 100, 15, 0}},
                    ShopCase{"firewood at 90",
                             11,
                             {"Perussaha", 50, 90, 15, 50},
                             {},
                             {"! Sinulla on riittävästi polttopuita!"},
                             {"Perussaha", 50, 90, 15, 50}},
                    ShopCase{"firewood, Ei",
                             11,
                             {"Perussaha", 50, 20, 15, 500},
                             {kNo},
                             {"? Polttopuuvaraston täyttö maksaa 50 mk. Oletko varma?"},
                             {"Perussaha", 50, 20, 15, 500}},
                    ShopCase{"firewood, close box is Ei",
                             11,
                             {"Perussaha", 50, 20, 15, 500},
                             {kCloseBox},
                             {"? Polttopuuvaraston täyttö maksaa 50 mk. Oletko varma?"},
                             {"Perussaha", 50, 20, 15, 500}},
                    ShopCase{"shells from 95 to 100",
                             9,
                             {"Perussaha", 50, 50, 95, 1},
                             {kYes},
                             {"? Viisi patruunaa maksaa maksaa 1 mk. Oletko varma?"},
                             {"Perussaha", 50, 50, 100, 0}},
                    ShopCase{"shells at 96",
                             9,
                             {"Perussaha", 50, 50, 96, 10},
                             {},
                             {"! Sinulla on riittävästi ammuksia!"},
                             {"Perussaha", 50, 50, 96, 10}},
                    ShopCase{"shells with 0 mk: refused after the question",
                             9,
                             {"Perussaha", 50, 50, 0, 0},
                             {kYes},
                             {"? Viisi patruunaa maksaa maksaa 1 mk. Oletko varma?", "! Rahat ei riitä!"},
                             {"Perussaha", 50, 50, 0, 0}},
                    ShopCase{"shells, close box is Ei",
                             9,
                             {"Perussaha", 50, 50, 15, 3},
                             {kCloseBox},
                             {"? Viisi patruunaa maksaa maksaa 1 mk. Oletko varma?"},
                             {"Perussaha", 50, 50, 15, 3}},
                    ShopCase{"shells, Escape is Ei",
                             9,
                             {"Perussaha", 50, 50, 15, 3},
                             {kEscape},
                             {"? Viisi patruunaa maksaa maksaa 1 mk. Oletko varma?"},
                             {"Perussaha", 50, 50, 15, 3}}));

// "Poistu" has the focus as the shop opens; Tab and the arrows walk the goods, Enter or Space buys the one
// that stands out, Escape on its question buys nothing, and Enter on "Poistu" leaves.
TEST_F(TradeTest, TheGoodsAreReachedAndBoughtByKeyboard)
{
    state().setMoney(10);
    QStringList walked;
    // Stays at -1 if the hook stops early, which cannot be mistaken for the 15 shells expected
    // below.
    int shellsAfterEscape = -1;
    inside["KauppaFormi"] = [&](ui::Dialog &d) {
        d.activateWindow();
        // Key presses follow the focus, and an inactive window has none, so the test waits for
        // activation before the first key.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        // The key is sent to the window, not to a chosen widget, so Qt's own focus handling
        // decides who gets it. Sending it straight to a button would pass even if the focus were
        // elsewhere.
        auto key = [&d](Qt::Key k) { QTest::keyClick(d.windowHandle(), k); };
        auto focused = [] {
            return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        };
        walked << focused();
        // Tab goes from "Poistu" to the first button of the upper row, Down to the one below it,
        // and Right twice along the lower row: buttons 7, 10, 11 and 9. The lower row stands in
        // the order 10, 11, 9 by place, not by number.
        for (Qt::Key k : {Qt::Key_Tab, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right}) {
            key(k);
            walked << focused();
        }
        // Set before the key press, because the question opens and is answered within it.
        answers = {kEscape};
        key(Qt::Key_Return);
        // Taken between the two attempts; after the second one the count could no longer tell
        // whether Escape had bought anything.
        shellsAfterEscape = state().shells();
        // The question window has taken the activation, so the shop has to get it back before it
        // can receive the next key.
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        answers = {kYes};
        key(Qt::Key_Space);
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        // One Tab leaves the goods from their last button and lands on "Poistu"; within the goods
        // the arrows do the moving.
        key(Qt::Key_Tab);
        walked << focused();
        key(Qt::Key_Return);
    };
    w->Kauppa1Click();
    EXPECT_EQ(walked,
              QStringList({"Button2", "ExplorerButton7", "ExplorerButton10", "ExplorerButton11", "ExplorerButton9",
                           "Button2"}));
    EXPECT_EQ(shellsAfterEscape, 15) << "Escape on the question bought nothing";
    EXPECT_EQ(talk(),
              QStringList({"? Viisi patruunaa maksaa maksaa 1 mk. Oletko varma?",
                           "? Viisi patruunaa maksaa maksaa 1 mk. Oletko varma?"}));
    // One purchase out of two attempts: 15 + 5 shells, and 10 - 1 mk.
    EXPECT_EQ(state().shells(), 20);
    EXPECT_EQ(state().money(), 9);
    EXPECT_FALSE(fixtures::windows().KauppaFormi->isVisible()) << "Enter on \"Poistu\" left the shop";
    EXPECT_TRUE(clocksRunning());
}

TEST_F(TradeTest, TheShopShowsWhatThePlayerHasWhenItOpens)
{
    QString line, money;
    // The hook just reads the two lines and closes nothing, so the window goes by its close box.
    // No stock is set beforehand either: the values expected below are those of a new game.
    inside["KauppaFormi"] = [&](ui::Dialog &) {
        line = fixtures::windows().KauppaFormi->MitaOnLabel->caption();
        money = fixtures::windows().KauppaFormi->KauppaRahaLabel->caption();
    };
    w->Kauppa1Click();
    EXPECT_EQ(line, "Sinulla on Perussaha, 100% ruokaa, 100% polttopuita ja 15 ammusta.");
    EXPECT_EQ(money, "Rahat: 0 mk");
    EXPECT_TRUE(clocksRunning()) << "the close box restarts the clocks";
}

// Whatever the tools' table says, each tool's button buys the tool its hint names for exactly the price it shows.
TEST_F(TradeTest, EveryToolCostsWhatItsHintSays)
{
    // Splits a hint into name and price: "Iso saha - 600 mk" gives "Iso saha" and "600". The
    // anchors make a hint with anything before or after this form fail to match.
    const QRegularExpression hintForm(QStringLiteral("^(.+) - (\\d+) mk$"));
    for (const core::Tool &t : core::kTools) {
        SCOPED_TRACE(t.button);
        // Declared outside the hook because the name and price it captures are needed again once
        // the shop has closed.
        QRegularExpressionMatch hint;
        inside["KauppaFormi"] = [&](ui::Dialog &) {
            auto *b = fixtures::windows().KauppaFormi->findChild<ui::PictureButton *>(QString::fromLatin1(t.button));
            ASSERT_NE(b, nullptr);
            hint = hintForm.match(b->hint());
            ASSERT_TRUE(hint.hasMatch()) << b->hint().toStdString();
            state().CurrentTool = QStringLiteral("Moottorisaha"); // owns none of the table's tools
            // Exactly the hinted price, so a purchase has to end at 0 mk. A higher real price
            // would be refused and a lower one would leave money over.
            state().setMoney(hint.captured(2).toInt());
            answers = {kYes};
            QTest::mouseClick(b, Qt::LeftButton);
            QTest::mouseClick(fixtures::windows().KauppaFormi->Button2, Qt::LeftButton);
        };
        // Each round looks at its own talk; without this the questions of earlier tools would
        // still be in the list.
        seen.clear();
        w->Button2Click();
        // Asserted again because the ASSERT in the hook leaves only the hook. Going on without a
        // match would compare against empty captures.
        ASSERT_TRUE(hint.hasMatch());
        EXPECT_EQ(
            talk(),
            QStringList{QStringLiteral("? %1 maksaa %2 mk. Oletko varma?").arg(hint.captured(1), hint.captured(2))});
        EXPECT_EQ(state().CurrentTool, hint.captured(1));
        EXPECT_EQ(state().money(), 0) << "charged more would be refused, less would leave money";
    }
}

// Whatever the goods' table says, what the shop, the truck and the help page show as a price is what is
// charged, and a purchase gives what its hint names.
TEST_F(TradeTest, EveryPriceShownIsThePriceCharged)
{
    // The space is optional because the shells' hint is written "1mk/5kpl" while the others read
    // "50 mk".
    const QRegularExpression priceIn(QStringLiteral("(\\d+) ?mk"));
    // Takes the first price in the text, or fails the test and gives -1. It uses EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    const auto price = [&priceIn](const QString &text) {
        const QRegularExpressionMatch m = priceIn.match(text);
        EXPECT_TRUE(m.hasMatch()) << text.toStdString();
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    struct StoreCase {
        const char *button;
        // Pointers to the getter and setter let one loop body serve the three stores. Each row
        // must pair the button with the store it fills.
        int (core::GameState::*read)() const;
        void (core::GameState::*write)(int);
    };
    const StoreCase stores[] = {{"ExplorerButton10", &core::GameState::food, &core::GameState::setFood},
                                {"ExplorerButton11", &core::GameState::firewood, &core::GameState::setFirewood},
                                {"ExplorerButton9", &core::GameState::shells, &core::GameState::setShells}};
    // Filled in by the firewood round of the loop and compared with the help page at the end of
    // the test.
    int firewoodCharged = -1;
    for (const StoreCase &c : stores) {
        SCOPED_TRACE(c.button);
        QString hint;
        inside["KauppaFormi"] = [&](ui::Dialog &) {
            auto *b = fixtures::windows().KauppaFormi->findChild<ui::PictureButton *>(QString::fromLatin1(c.button));
            ASSERT_NE(b, nullptr);
            hint = b->hint();
            (state().*c.write)(10);
            // The store has just been set to 10, well under the limits for refilling, so the shop
            // asks instead of saying there is enough. The money is again exactly the hinted price.
            state().setMoney(price(hint));
            answers = {kYes};
            QTest::mouseClick(b, Qt::LeftButton);
            QTest::mouseClick(fixtures::windows().KauppaFormi->Button2, Qt::LeftButton);
        };
        seen.clear();
        w->Kauppa1Click();
        // Exactly one line means a question with no refusal after it. It has to be an ASSERT, as
        // the lines below index the first entry.
        ASSERT_EQ(talk().size(), 1) << qPrintable(talk().join('\n'));
        EXPECT_TRUE(talk()[0].startsWith(QLatin1String("? "))) << qPrintable(talk()[0]);
        EXPECT_EQ(price(talk()[0]), price(hint)) << "the question names the hint's price";
        EXPECT_EQ(state().money(), 0) << "charged more would be refused, less would leave money";
        // Tells goods sold by the piece from refills. "1mk/5kpl" gives 5, so the shells must go
        // from 10 to 15; a hint without this ending stands for a refill, which must reach 100.
        const QRegularExpressionMatch pieces = QRegularExpression(QStringLiteral("/(\\d+)kpl$")).match(hint);
        if (pieces.hasMatch())
            EXPECT_EQ((state().*c.read)(), 10 + pieces.captured(1).toInt()) << "the hint's pieces are given";
        else
            EXPECT_EQ((state().*c.read)(), 100) << "a refill fills the store";
        // Made into a std::string because comparing two char pointers with == would compare
        // addresses, not text.
        if (std::string(c.button) == "ExplorerButton11")
            firewoodCharged = price(hint);
    }

    // The truck's fee: a one-log pile pays less than the fee, so the player pays the difference.
    state().LogPrice = 150;
    // One log is enough to make the payment visible in the sum, while 1000 mk makes sure the sale
    // is not refused for lack of money.
    state().setLogs(1);
    state().setMoney(1000);
    QString feeLine;
    inside["RekkaFormi"] = [&](ui::Dialog &) {
        feeLine = fixtures::windows().RekkaFormi->Label2->caption();
        QTest::mouseClick(fixtures::windows().RekkaFormi->Button1, Qt::LeftButton);
    };
    w->Tilaarekka1Click();
    // The money falls by the fee less the payment for the log, so the payment is added back: with
    // a fee of 250 the player is left with 900, and 1000 - 900 + 150 = 250.
    const int feeCharged = 1000 - state().money() + 150;
    EXPECT_EQ(price(feeLine), feeCharged);

    // The help page names the same fee and the refill's price, and no price is left unfilled.
    const QString help = TOhjeformi::pageText(QStringLiteral("kuinka_pelaat"));
    // The expected text is built from the sums actually charged above, so changing a price without
    // the help page following it fails here.
    EXPECT_TRUE(help.contains(QStringLiteral("käynnistä %1 mk").arg(feeCharged))) << qPrintable(help);
    EXPECT_TRUE(help.contains(QStringLiteral("Varaston täyttö maksaa %1 mk.").arg(firewoodCharged)));
    for (const char *page : {"esipuhe", "kuinka_pelaat", "strategia"})
        EXPECT_FALSE(TOhjeformi::pageText(QString::fromLatin1(page)).contains(QLatin1Char('{'))) << page;
}

// A caption that does not read as a number stops a purchase before it has changed anything, and the
// shop can still be left.
TEST_F(TradeTest, APurchaseThatCannotReadItsValuesChangesNothing)
{
    // Low enough that neither store is refused as full, which would end the purchase before the
    // money is read.
    state().setFood(10);
    state().setFirewood(10);
    inside["KauppaFormi"] = [&](ui::Dialog &) {
        w->items().RahaPanel->setCaption(QStringLiteral("sata mk"));
        // The handlers are called directly, not by mouse clicks, so that the exception reaches
        // EXPECT_THROW without passing through Qt's event delivery. The last one buys a tool, the
        // others fill a store.
        for (auto buy : {&TKauppaFormi::ExplorerButton10Click, &TKauppaFormi::ExplorerButton11Click,
                         &TKauppaFormi::ExplorerButton9Click, &TKauppaFormi::ExplorerButton5Click}) {
            // Set anew for each handler, so that one that asks first gets past its question and on
            // to the money.
            answers = {kYes};
            EXPECT_THROW((fixtures::windows().KauppaFormi->*buy)(), std::invalid_argument);
        }
        // Puts a readable sum back into the money caption, so that from here on the shells'
        // caption is the one thing that cannot be read.
        state().setMoney(500);
        w->items().AmmusLabel->setCaption(QStringLiteral("x"));
        EXPECT_THROW(fixtures::windows().KauppaFormi->ExplorerButton9Click(), std::invalid_argument);
        QTest::mouseClick(fixtures::windows().KauppaFormi->Button2, Qt::LeftButton);
    };
    w->Kauppa1Click();
    EXPECT_EQ(state().food(), 10);
    EXPECT_EQ(state().firewood(), 10);
    EXPECT_EQ(state().CurrentTool, "Perussaha");
    // Still 500, not 499: the shells are read before the 1 mk is taken.
    EXPECT_EQ(w->items().RahaPanel->caption(), "500 mk");
    EXPECT_EQ(w->items().AmmusLabel->caption(), "x");
    EXPECT_FALSE(fixtures::windows().KauppaFormi->isVisible());
    EXPECT_TRUE(clocksRunning());
}

// ----- The truck ---------------------------------------------------------------------------------

struct TruckCase {
    // The main window's log count, the price of one log, and the player's money as the truck
    // arrives.
    int logs, logPrice, money;
    const char *offer;
    const char *message; // "" when none
    // earned is what the sale adds to TotalEarned. Where the payment exceeds the fee it is the
    // whole payment with no fee taken off, 282 for two logs at 141; in the rows with one log or
    // none it is 0.
    int moneyAfter, logsAfter, earned;
};

// Names a failing case by its three inputs, as in "2 logs at 141, 0 mk".
void PrintTo(const TruckCase &c, std::ostream *os)
{
    *os << c.logs << " logs at " << c.logPrice << ", " << c.money << " mk";
}

class Truck : public TradeTest, public testing::WithParamInterface<TruckCase> {};

// The hook notes the offer, then presses "Kyllä" whether or not the player can afford it;
// c.message tells which outcome is expected. The checks after the window has closed cover the
// money, the pile, the earnings and the clocks together.
TEST_P(Truck, TheSaleTakesTheFeeAndTheWholePile)
{
    const TruckCase c = GetParam();
    state().LogPrice = static_cast<qint16>(c.logPrice);
    state().setLogs(c.logs);
    // Brings the picture of the pile in line with the new count before the sale, so that the check
    // on TukkiImage afterwards is about what the sale itself did.
    w->forest().UpdateKaadetutKuva();
    state().setMoney(c.money);
    // Not zero, so that adding to the total can be told from overwriting it: two logs at 141 must
    // give 7 + 282 = 289.
    state().TotalEarned = 7;
    QString offer;
    int offerWidth = 0;
    inside["RekkaFormi"] = [&](ui::Dialog &) {
        offer = fixtures::windows().RekkaFormi->MaksuLabel->caption();
        offerWidth = fixtures::windows().RekkaFormi->MaksuLabel->width();
        w->items().KaadetutLabel->setWidth(5); // put back to 60 whatever the sale did
        QTest::mouseClick(fixtures::windows().RekkaFormi->Button1, Qt::LeftButton);
        EXPECT_FALSE(fixtures::windows().RekkaFormi->isVisible()) << "closes after the sale and after a refusal";
    };
    w->Button1Click();
    EXPECT_EQ(offer, QString::fromUtf8(c.offer));
    EXPECT_EQ(offerWidth, 200);
    // The first character of the message decides: an empty string starts with the terminating
    // zero, which stands for "no message".
    EXPECT_EQ(talk(), *c.message ? QStringList{QStringLiteral("! ") + QString::fromUtf8(c.message)} : QStringList());
    EXPECT_EQ(w->items().RahaPanel->caption(), QStringLiteral("%1 mk").arg(c.moneyAfter));
    EXPECT_EQ(w->items().KaadetutLabel->caption(), QString::number(c.logsAfter));
    EXPECT_EQ(w->items().KaadetutLabel->width(), 60);
    // Asked relative to w, so the answer does not depend on whether the main window itself is on
    // the screen.
    EXPECT_EQ(w->items().TukkiImage->isVisibleTo(w), c.logsAfter > 0) << "the pile redrawn";
    EXPECT_EQ(state().TotalEarned, 7 + c.earned);
    EXPECT_EQ(clocksInWindows(), std::vector{Clocks::Stopped});
    EXPECT_TRUE(clocksRunning());
}

// Money after a sale is money + logs * price - 250, and the payment counts towards the fee. With
// one log at 150, 100 mk is just enough (100 + 150 - 250 = 0) and 99 is refused with the pile
// kept. An empty pile still costs the full fee, so 250 mk passes and 249 does not. Two logs at 141
// need no money at all: 282 - 250 leaves 32.
INSTANTIATE_TEST_SUITE_P(
    Trade, Truck,
    testing::Values(TruckCase{0, 150, 250, "Sinulla ei ole tukkeja!", "", 0, 0, 0},
                    TruckCase{0, 150, 249, "Sinulla ei ole tukkeja!", "Rahat ei riitä!", 249, 0, 0},
                    TruckCase{1, 150, 100, "Maksan yhdestä tukistasi 150 mk.", "", 0, 0, 0},
                    TruckCase{1, 150, 99, "Maksan yhdestä tukistasi 150 mk.", "Rahat ei riitä!", 99, 1, 0},
                    TruckCase{1, 141, 500, "Maksan yhdestä tukistasi 141 mk.", "", 391, 0, 0},
                    TruckCase{2, 141, 0, "Maksan kahdesta tukistasi 282 mk.", "", 32, 0, 282},
                    TruckCase{3, 150, 10, "Maksan kolmesta tukistasi 450 mk.", "", 210, 0, 450},
                    TruckCase{10, 160, 0, "Maksan kymmenestä tukistasi 1600 mk.", "", 1350, 0, 1600}));

// Enter presses the focused answer: "Kyllä" is focused only when the sale pays more than the fee.
TEST_F(TradeTest, TheTruckOpensWithTheAnswerThatCostsNothingFocusedUnlessTheSalePays)
{
    struct FocusCase {
        int logs, logPrice;
        const char *focus;
    };
    // One log at 160 pays less than the fee of 250, so "Ei" has the focus; two at 141 pay 282, so
    // "Kyllä" has it. These are the cases nearest to the fee on each side.
    for (const FocusCase &c : {FocusCase{0, 150, "Button2"}, FocusCase{1, 160, "Button2"}, FocusCase{2, 141, "Button1"},
                               FocusCase{10, 160, "Button1"}}) {
        state().LogPrice = static_cast<qint16>(c.logPrice);
        state().setLogs(c.logs);
        state().setMoney(1000);
        seen.clear();
        // Enter on whatever holds the focus, as the player presses it.
        inside["RekkaFormi"] = [](ui::Dialog &d) {
            // Falls back on the window itself when nothing has the focus, as a key cannot be sent
            // to a null widget.
            QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Return);
        };
        w->Tilaarekka1Click();
        // Guards the indexing below, and also shows that no message window followed the truck.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].focus, c.focus) << c.logs << " logs";
        const bool sold = std::string(c.focus) == "Button1";
        // "Ei" leaves the 1000 mk alone. A sale of two logs at 141 gives 1000 + 282 - 250 = 1032.
        EXPECT_EQ(state().money(), sold ? 1000 + c.logs * c.logPrice - 250 : 1000) << c.logs << " logs";
        EXPECT_FALSE(fixtures::windows().RekkaFormi->isVisible());
    }
}

// The close box and Escape turn the truck away as "Ei" does: no fee, the pile stays.
TEST_F(TradeTest, TheTruckClosedWithoutAnAnswerSellsNothing)
{
    for (bool escape : {false, true}) {
        state().LogPrice = 150;
        state().setLogs(3);
        // A sale of these three logs would leave 40 + 450 - 250 = 240 mk, so an unchanged 40 shows
        // that none was made.
        state().setMoney(40);
        inside["RekkaFormi"] = [escape](ui::Dialog &d) {
            if (escape)
                QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Escape);
            else
                d.close();
            EXPECT_FALSE(d.isVisible());
        };
        w->Button1Click();
        EXPECT_EQ(state().money(), 40) << (escape ? "Escape" : "close box");
        EXPECT_EQ(state().logs(), 3);
        EXPECT_TRUE(clocksRunning());
    }
}

TEST_F(TradeTest, TheOfferNamesThePileInWords)
{
    // Indexed by the pile less one, so yhdestä stands for one log and kymmenestä for ten.
    const char *const words[] = {"yhdestä",  "kahdesta",    "kolmesta",    "neljästä",   "viidestä",
                                 "kuudesta", "seitsemästä", "kahdeksasta", "yhdeksästä", "kymmenestä"};
    state().LogPrice = 145;
    // Goes one past the last word on purpose: with 11 logs the offer must still say kymmenestä and
    // 1450 mk, while the pile itself stays at 11.
    for (int n = 1; n <= 11; ++n) {
        state().setLogs(n);
        QString offer;
        inside["RekkaFormi"] = [&](ui::Dialog &) {
            offer = fixtures::windows().RekkaFormi->MaksuLabel->caption();
            QTest::mouseClick(fixtures::windows().RekkaFormi->Button2, Qt::LeftButton); // "Ei"
        };
        w->Tilaarekka1Click();
        // No pile is bigger than ten; one that were is paid as ten.
        const int paid = std::min(n, 10) * 145;
        EXPECT_EQ(
            offer,
            QStringLiteral("Maksan %1 tukistasi %2 mk.").arg(QString::fromUtf8(words[std::min(n, 10) - 1])).arg(paid));
        EXPECT_EQ(state().logs(), n) << "\"Ei\" leaves the pile";
    }
    // The new game began with 0 mk, so this shows that none of the eleven "Ei" answers charged the
    // fee.
    EXPECT_EQ(w->items().RahaPanel->caption(), "0 mk");
    EXPECT_TRUE(clocksRunning());
}

// The lines a wrapping label shows its text in, at its width and font.
QStringList shownLines(const ui::Label *l)
{
    // Lays the text out again with Qt's own line breaking, because the label does not tell where
    // its lines break. It uses text(), the string the label holds for showing, while the test
    // below compares the offer through caption().
    QTextLayout layout(l->text(), l->font());
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(wrap);
    QStringList out;
    layout.beginLayout();
    // createLine gives an invalid line once the text is used up, which ends the loop. The width
    // has to be set before a line's length is read, since the width decides where the line ends.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(l->width());
        // The space at which a line breaks still belongs to that line, so it is trimmed off to
        // leave the words alone.
        out << l->text().mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return out;
}

// Whatever the pile and the price, the sum and its "mk." stand on one line (the offer keeps its text).
TEST_F(TradeTest, TheOffersSumAndItsUnitNeverPart)
{
    for (int price : {141, 150, 160}) {
        state().LogPrice = static_cast<qint16>(price);
        for (int n = 1; n <= 10; ++n) {
            SCOPED_TRACE(testing::Message() << n << " logs at " << price);
            state().setLogs(n);
            QStringList lines;
            QString offer;
            inside["RekkaFormi"] = [&](ui::Dialog &) {
                // Taken while the window is open, with the label at the width the player sees it
                // in.
                lines = shownLines(fixtures::windows().RekkaFormi->MaksuLabel);
                offer = fixtures::windows().RekkaFormi->MaksuLabel->caption();
                QTest::mouseClick(fixtures::windows().RekkaFormi->Button2, Qt::LeftButton);
            };
            w->Tilaarekka1Click();
            EXPECT_TRUE(offer.endsWith(QStringLiteral(" %1 mk.").arg(n * price))) << qPrintable(offer);
            // The loop below would pass without checking anything if the layout gave no lines.
            ASSERT_FALSE(lines.isEmpty());
            // A line that begins with "mk" is the sign that the sum was left at the end of the
            // line before it.
            for (const QString &line : lines)
                EXPECT_FALSE(line.startsWith(QStringLiteral("mk"))) << qPrintable(lines.join(" | "));
        }
    }
}

TEST_F(TradeTest, EveryShowingMakesANewOfferAndEarningsAddUp)
{
    // No money is needed to start with, as four logs pay more than the fee even at the lower
    // price.
    state().setMoney(0);
    state().TotalEarned = 0;
    for (int price : {141, 160}) {
        state().LogPrice = static_cast<qint16>(price);
        state().setLogs(4);
        inside["RekkaFormi"] = [&](ui::Dialog &) {
            QTest::mouseClick(fixtures::windows().RekkaFormi->Button1, Qt::LeftButton);
        };
        w->Button1Click();
    }
    EXPECT_EQ(state().TotalEarned, 4 * 141 + 4 * 160);
    // The first sale leaves 564 - 250 = 314 mk and the second 314 + 640 - 250 = 704. The fees come
    // off the money alone, so the total earned is 564 + 640 = 1204. Had the second showing kept
    // the first offer, both sums would be too small.
    EXPECT_EQ(state().money(), 4 * 141 - 250 + 4 * 160 - 250);
    EXPECT_EQ(state().logs(), 0);
}

// A sale reads the money and the pile before writing either: a pile or money that does not read changes
// nothing, and the window can still be left.
TEST_F(TradeTest, ASaleThatCannotReadItsValuesChangesNothing)
{
    state().LogPrice = 150;
    state().setLogs(3);
    state().setMoney(40);
    state().TotalEarned = 0;
    inside["RekkaFormi"] = [&](ui::Dialog &) {
        // The pile and the money are spoilt one at a time, the other being readable, so that each
        // failure is known to come from its own value. The handler is called directly to let the
        // exception reach EXPECT_THROW.
        w->items().KaadetutLabel->setCaption(QStringLiteral("kolme"));
        EXPECT_THROW(fixtures::windows().RekkaFormi->Button1Click(), std::invalid_argument);
        EXPECT_EQ(w->items().RahaPanel->caption(), "40 mk");
        w->items().KaadetutLabel->setCaption(QStringLiteral("3"));
        w->items().RahaPanel->setCaption(QStringLiteral("neljäkymmentä mk"));
        EXPECT_THROW(fixtures::windows().RekkaFormi->Button1Click(), std::invalid_argument);
        // A failed sale leaves the window open, so the player can still answer "Ei", which the
        // next line does.
        EXPECT_TRUE(fixtures::windows().RekkaFormi->isVisible());
        QTest::mouseClick(fixtures::windows().RekkaFormi->Button2, Qt::LeftButton);
    };
    w->Button1Click();
    EXPECT_EQ(w->items().KaadetutLabel->caption(), "3");
    // The text put there by the hook is still in place, which shows that the sale wrote no sum
    // over it.
    EXPECT_EQ(w->items().RahaPanel->caption(), "neljäkymmentä mk");
    EXPECT_EQ(state().TotalEarned, 0);
    EXPECT_FALSE(fixtures::windows().RekkaFormi->isVisible());
    EXPECT_TRUE(clocksRunning());
}

// ----- The nature protector ----------------------------------------------------------------------

struct VerdictCase {
    // The player's money and the days left before the protector comes; the row also gives both as
    // they must be afterwards.
    int money, days;
    std::vector<int> draws; // Random(100) for the fine, then Random(5) for jail
    const char *verdict;
    int moneyAfter, daysAfter, fines, jail;
};

void PrintTo(const VerdictCase &c, std::ostream *os) { *os << c.money << " mk, " << c.days << " days"; }

class Verdict : public TradeTest, public testing::WithParamInterface<VerdictCase> {};

// The draws are scripted, so each row fixes the verdict. It is made and carried out as the window
// opens, which is why the hook already finds the new money before it presses "Okei, okei!".
TEST_P(Verdict, AppliedAsTheWindowShows)
{
    const VerdictCase c = GetParam();
    state().setMoney(c.money);
    state().setDaysLeft(c.days);
    std::vector<int> draws = c.draws;
    // The spare draw checks how many were used: exactly one must be left at the end. A verdict
    // that took one too many would leave none, and one that skipped a draw would leave two.
    draws.push_back(0); // one more, which no verdict may take
    core::Random::instance().script(draws);
    QString shown;
    inside["SuojelijaFormi"] = [&](ui::Dialog &) {
        shown = fixtures::windows().SuojelijaFormi->SakkoLabel->caption();
        // The days and the totals are checked after closing, but the money is checked here too, to
        // show that the button does not do the paying.
        EXPECT_EQ(w->items().RahaPanel->caption(), QStringLiteral("%1 mk").arg(c.moneyAfter)) << "before he is read";
        QTest::mouseClick(fixtures::windows().SuojelijaFormi->Button1, Qt::LeftButton);
    };
    // Shown the way a shot shows him: with the clocks stopped.
    w->PysaytaTimerit();
    fixtures::windows().SuojelijaFormi->showModal();
    EXPECT_EQ(shown, QString::fromUtf8(c.verdict));
    EXPECT_EQ(core::Random::instance().scriptedLeft(), 1u);
    EXPECT_EQ(w->items().RahaPanel->caption(), QStringLiteral("%1 mk").arg(c.moneyAfter));
    EXPECT_EQ(state().daysLeftText(), QString::number(c.daysAfter));
    EXPECT_EQ(w->items().DaysLeftLabel->width(), 90);
    EXPECT_EQ(fixtures::windows().SuojelijaFormi->SakkoLabel->width(), 200);
    EXPECT_EQ(state().FinesPaid, c.fines);
    EXPECT_EQ(state().JailDays, c.jail);
    EXPECT_TRUE(clocksRunning()) << "\"Okei, okei!\" restarts the clocks";
}

// Jail lasts one day more than the second draw: draw 2 gives 3 days and 50 - 3 leaves 47. With
// 1000 mk and 40 days, a first draw of 19 means jail and 20 a fine of 50 mk, so the limit lies
// between them. With 80 mk, draw 99 takes the whole 80 and no more. With 0 or 45 mk the player is
// jailed on draw 70 and keeps his money. At 10 days or fewer, draws that would otherwise mean jail
// give a warning, and no second draw is taken.
INSTANTIATE_TEST_SUITE_P(
    Trade, Verdict,
    testing::Values(VerdictCase{0, 50, {70, 2}, "Joudut lusimaan 3 päiväksi!", 0, 47, 0, 3},
                    VerdictCase{45, 11, {70, 4}, "Joudut lusimaan 5 päiväksi!", 45, 6, 0, 5},
                    VerdictCase{80, 50, {99}, "Joudut maksamaan 80 mk sakkoa!", 0, 50, 80, 0},
                    VerdictCase{1000, 10, {5}, "... Mutta selviät pelkällä varoituksella.", 1000, 10, 0, 0},
                    VerdictCase{1000, 40, {5, 0}, "Joudut lusimaan 1 päiväksi!", 1000, 39, 0, 1},
                    VerdictCase{1000, 40, {20}, "Joudut maksamaan 50 mk sakkoa!", 950, 40, 50, 0},
                    VerdictCase{1000, 40, {19, 1}, "Joudut lusimaan 2 päiväksi!", 1000, 38, 0, 2},
                    VerdictCase{500, 3, {0}, "... Mutta selviät pelkällä varoituksella.", 500, 3, 0, 0}));

TEST_F(TradeTest, JailNeverTakesTheLastDays)
{
    // With no money and a first draw of 0 there is no fine, so each showing ends in jail or a
    // warning.
    state().setMoney(0);
    for (int days = 0; days <= 16; ++days)
        for (int draw = 0; draw < 5; ++draw) {
            state().setDaysLeft(days);
            // Scripted afresh for each showing, as a mere warning need not use the second draw and
            // a leftover one must not reach the next round.
            core::Random::instance().script({0, draw});
            fixtures::windows().SuojelijaFormi->showModal();
            const int left = state().daysLeft();
            if (days <= 10)
                EXPECT_EQ(left, days) << "warned only";
            else
                EXPECT_EQ(left, days - draw - 1);
            // The worst case is 11 days with draw 4: 11 - 4 - 1 = 6, so jail leaves at least six
            // days.
            EXPECT_GE(left, days <= 10 ? days : 6);
        }
    // Jail is given on 11 to 16 days, six values, and the five draws give 1 to 5 days each: 6 * 15
    // = 90 in total. The count runs on over the whole loop, so a warning that added to it would
    // show here.
    EXPECT_EQ(state().JailDays, 6 * (1 + 2 + 3 + 4 + 5));
}

TEST_F(TradeTest, TheThreeWindowsRestartTheClocksHoweverTheyClose)
{
    struct Way {
        const char *what, *window;
        // The protector's row stops the clocks itself before showing him, while the shop and the
        // truck are opened through the main window's handlers.
        std::function<void()> open;
        std::function<void(ui::Dialog &)> close; // none: the close box
    };
    const Way ways[] = {
        {"shop, close box", "KauppaFormi", [this] { w->Kauppa1Click(); }, nullptr},
        {"truck, Ei", "RekkaFormi", [this] { w->Tilaarekka1Click(); },
         [](ui::Dialog &) { QTest::mouseClick(fixtures::windows().RekkaFormi->Button2, Qt::LeftButton); }},
        {"truck, close box", "RekkaFormi", [this] { w->Tilaarekka1Click(); }, nullptr},
        {"protector, close box", "SuojelijaFormi",
         [this] {
             w->PysaytaTimerit();
             fixtures::windows().SuojelijaFormi->showModal();
         },
         nullptr},
    };
    state().setMoney(0);
    for (const Way &way : ways) {
        // An empty function replaces the hook left by an earlier row for the same window. Without
        // that the "truck, close box" row would press "Ei" again.
        inside[way.window] = way.close;
        seen.clear();
        way.open();
        // The whole list is compared, so a question or message opened on the way out would fail
        // here as well.
        EXPECT_EQ(seenNames(), QStringList{way.window}) << way.what;
        EXPECT_EQ(clocksInWindows(), std::vector{Clocks::Stopped}) << way.what;
        EXPECT_TRUE(clocksRunning()) << way.what;
    }
    EXPECT_EQ(w->items().RahaPanel->caption(), "0 mk") << "no sale without \"Kyllä\"";
}

} // namespace
