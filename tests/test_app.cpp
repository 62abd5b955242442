// Tests of the game shell: the main window's items, the game state's text rules, the course of a game,
// the clocks around the windows, upkeep, the dialogs and the sounds.
#include "audio/mediaplayer.h"
#include "audio/soundfont.h"
#include "core/dialogs.h"
#include "core/gamestate.h"
#include "core/picturestore.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/sound.h"
#include "forest/forest.h"
#include "forest/places.h"
#include "info/aboutbox.h"
#include "info/kuvaformi.h"
#include "info/ohjeformi.h"
#include "records/kymppiformi.h"
#include "records/parhaatform.h"
#include "records/statsform.h"
#include "shell/peliformi.h"
#include "sprites/animimag.h"
#include "sprites/tranimag.h"
#include "trade/kauppaformi.h"
#include "trade/rekkaformi.h"
#include "trade/suojelijaformi.h"
#include "ui/application.h"
#include "ui/buttons.h"
#include "ui/gauge.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/lineedit.h"
#include "ui/menu.h"
#include "ui/panel.h"
#include "ui/timer.h"
#include "wildlife/wildlife.h"

#include "gamefixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

using fixtures::Clocks;
using fixtures::kCloseBox;
using fixtures::kEscape;
using fixtures::kNo;
using fixtures::kYes;
using fixtures::Seen;

// Plays the game shell as a player would and compares what the window, the dialogs, the clocks and
// the sound players then show. Most tests build on ShellTest, which takes the main window w and
// the records of shown windows, messages and errors from the game fixture. A test starts a game,
// scripts the random draws it depends on, calls timer and click handlers directly, and then reads
// the records and the widgets. Handlers placed in inside run while the named dialog is open, and
// answers holds the replies to questions. Draws are taken in order, so a script has to be set just
// before the call that uses it. Tests of start-up audio run in a process of their own.
class ShellTest : public fixtures::GameFixture {
protected:
    // A running game with the start picture closed; nothing recorded yet.
    void startGame()
    {
        // A new game shows the start picture and, where MUSA.MID is not in the folder, a music
        // message too. Both land in seen, so without the clearing the tests that count windows or
        // compare messages() would start with entries that are not theirs.
        w->UusiPeli();
        seen.clear();
    }
    // Far too few animals for any night raid, however they grow: only the morning message is told.
    void noRaids()
    {
        // The loop goes over the table of kinds, so a kind added there is covered too. The tests
        // call this after startGame(), so that the start of the game cannot change the counts
        // again afterwards.
        for (const wildlife::AnimalRow &a : wildlife::kAnimals)
            w->wildlife().count(a.kind) = -1000;
    }
    void ticks(int n)
    {
        // Calls the day clock's handler directly, without the timer object and without waiting for
        // its interval. The test of the failing night uses PaivaTimer->tick() instead, because
        // there the report that the timer makes of a failure is the thing under test.
        for (int i = 0; i < n; ++i)
            w->PaivaTimerTimer();
    }
};

// ----- The item list -----------------------------------------------------------------------------

// The list as the layout gives it, written out independently of the code that builds it.
QStringList expectedItemNames()
{
    // The order is part of what is checked: a name's position here is its position in
    // MainItemList. Positions also carry meaning in the tests below, so a name put in or taken out
    // shifts 52, 79, 102, 187 and 192 there as well as the total of 212.
    QStringList n;
    // Both ends are included: range("PuuKuva", 15, 30) adds 16 names, from PuuKuva15 to PuuKuva30.
    auto range = [&](const QString &prefix, int from, int to) {
        for (int i = from; i <= to; ++i)
            n << prefix + QString::number(i);
    };
    // From here to BarTukit stand the 53 picture stores: 10 + 6 + 1 + 6 + 6 + 6 + 8 + 10. They
    // fill positions 0 to 52, which is how the kind check recognises them.
    range("TukkiKuva", 1, 10);
    range("KuusiSource", 1, 6);
    n << "TyhjaImage";
    range("KoivuSource", 1, 6);
    range("KatajaSource", 1, 6);
    range("MantySource", 1, 6);
    n << "HirviKuva"
      << "KarhuKuva"
      << "JanisKuva"
      << "HirviSource"
      << "KarhuSource"
      << "JanisSource"
      << "TyhjaAnim"
      << "KantoKuva";
    n << "BarKoivu"
      << "BarKuusi"
      << "BarKataja"
      << "BarKanto"
      << "BarJanis"
      << "BarHirvi"
      << "BarKarhu"
      << "BarManty"
      << "BarMokki"
      << "BarTukit";
    n << "Panel1"
      << "RahaPanel"
      << "InfoPanel"
      << "HippoGauge"
      << "InfoLabel"
      << "InfoImage"
      << "Panel7"
      << "LogoImage";
    n << "Panel2"
      << "Button1"
      << "Button2";
    n << "Panel3"
      << "Label1"
      << "Panel8"
      << "JanisLabel"
      << "HirviLabel"
      << "KarhuLabel";
    n << "Panel4"
      << "PolttopuuGauge"
      << "RuokaGauge"
      << "Label3"
      << "Label4"
      << "Label7"
      << "AmmusLabel";
    // Panel9 and Panel10 take positions 77 and 78, so SavuAnim at 79 is the first item lying on
    // the forest panel. The run of the panel's children goes on to PuuKuva55 at 180.
    n << "Panel9"
      << "Panel10"
      << "SavuAnim"
      << "Image1"
      << "TaloImage"
      << "TukkiImage";
    // The numbers neither follow in order nor fill the whole range: 8 comes before 7 and 4, and 1,
    // 3, 6, 14, 31, 34, 36, 38 and 54 do not occur. Sorting them or closing the gaps would break
    // both the list and the stacking.
    for (int p : {2, 5, 8, 7, 4, 9, 10, 11, 12, 13})
        n << "PuuKuva" + QString::number(p);
    range("PuuKuva", 15, 30);
    for (int p : {32, 33, 35, 37})
        n << "PuuKuva" + QString::number(p);
    range("PuuKuva", 39, 53);
    range("PuuKuva", 56, 102);
    range("AnimalAnim", 1, 5);
    // This place comes after the animals, apart from the other places, and so it is stacked above
    // them on the forest panel.
    n << "PuuKuva55";
    n << "Panel11"
      << "Gauge4"
      << "Label5"
      << "DaysLeftLabel"
      << "Label9"
      << "KaadetutLabel";
    // MidPlayer is at position 187 and the five wave players run from 188 to 192, the range by
    // which the kind check tells the players.
    n << "MidPlayer";
    range("WavePlayer", 1, 5);
    // The menu also shows "Musiikki" and "Äänet", as the mnemonic test has it, but those two items
    // do not belong to this list.
    n << "MainMenu1"
      << "Tiedosto1"
      << "Uusipeli1"
      << "Parhaathakkaajat1"
      << "N1"
      << "Lopeta1"
      << "Peli1"
      << "Tilaarekka1"
      << "Kauppa1"
      << "N4"
      << "Tilanne1"
      << "Ohje1"
      << "Hakemisto1"
      << "N2"
      << "Tietoja1";
    n << "PaivaTimer"
      << "KulutusTimer"
      << "ElainTimer"
      << "LintuTimer";
    return n;
}

// The kind of an item as the rules that walk the list tell it.
const char *kindOf(const QObject *o)
{
    // The first cast that succeeds decides. A class that derives from another one asked for here
    // therefore has to come before its base, or its objects would be told as the base kind.
    if (qobject_cast<const core::PictureStore *>(o))
        return "store";
    if (qobject_cast<const TTranImage *>(o))
        return "tranimage";
    if (qobject_cast<const TAnimImage *>(o))
        return "animimage";
    if (qobject_cast<const ui::Gauge *>(o))
        return "gauge";
    if (qobject_cast<const ui::Label *>(o))
        return "label";
    if (qobject_cast<const ui::Panel *>(o))
        return "panel";
    if (qobject_cast<const ui::PushButton *>(o))
        return "button";
    if (qobject_cast<const ui::Image *>(o))
        return "image";
    if (qobject_cast<const audio::MediaPlayer *>(o))
        return "player";
    if (qobject_cast<const ui::MenuBar *>(o))
        return "menubar";
    if (qobject_cast<const ui::Menu *>(o))
        return "menu";
    if (qobject_cast<const ui::MenuItem *>(o))
        return "menuitem";
    // N1, N2 and N4 are expected to end up here as separators. An action that is no separator
    // gives "action", a kind the list test expects nowhere, so such an item fails there instead of
    // passing as a menu item.
    if (qobject_cast<const QAction *>(o))
        return static_cast<const QAction *>(o)->isSeparator() ? "separator" : "action";
    if (qobject_cast<const ui::Timer *>(o))
        return "timer";
    return "other";
}

TEST_F(ShellTest, ItemListHoldsAll212ItemsInCreationOrderByNameAndKind)
{
    const QStringList names = expectedItemNames();
    // Both sizes are asserted before the loop, because it reads the two lists by index up to 211
    // and a shorter one would be read past its end.
    ASSERT_EQ(names.size(), 212);
    ASSERT_EQ(w->MainItemList.size(), 212);
    for (int i = 0; i < 212; ++i) {
        const QObject *o = w->MainItemList.at(i);
        // A wrong name stops the test, since one item too many or too few would shift the
        // positions after it and bury the cause in failures. A wrong kind is merely noted, so one
        // run lists all the wrong kinds.
        ASSERT_EQ(o->objectName(), names.at(i)) << "position " << i;
        const QString kind = QString::fromLatin1(kindOf(o));
        QString want;
        // The expected kind comes from the position or the name, and the first rule that fits
        // wins. Stores go by position, since names such as "HirviKuva" fit no later rule and would
        // fall through to "menuitem". "Gauge4" is named apart because it ends in a digit, and what
        // no rule claims is expected to be a menu item.
        if (i <= 52)
            want = "store";
        else if (names[i].startsWith("PuuKuva") || names[i] == "LogoImage" || names[i] == "InfoImage"
                 || names[i] == "TaloImage" || names[i] == "TukkiImage")
            want = "tranimage";
        else if (names[i].startsWith("AnimalAnim") || names[i] == "SavuAnim")
            want = "animimage";
        else if (names[i].endsWith("Gauge") || names[i] == "Gauge4")
            want = "gauge";
        else if (names[i].startsWith("Label") || names[i].endsWith("Label"))
            want = "label";
        else if (names[i].startsWith("Panel") || names[i] == "RahaPanel" || names[i] == "InfoPanel")
            want = "panel";
        else if (names[i].startsWith("Button"))
            want = "button";
        else if (names[i] == "Image1")
            want = "image";
        else if (i >= 187 && i <= 192)
            want = "player";
        else if (names[i] == "MainMenu1")
            want = "menubar";
        else if (names[i] == "Tiedosto1" || names[i] == "Peli1" || names[i] == "Ohje1")
            want = "menu";
        else if (names[i] == "N1" || names[i] == "N2" || names[i] == "N4")
            want = "separator";
        else if (names[i].endsWith("Timer"))
            want = "timer";
        else
            want = "menuitem";
        EXPECT_EQ(kind, want) << qPrintable(names[i]);
    }
    // Stacking on the forest panel follows the list: a later item lies above an earlier one, except
    // that the smoke is drawn right above the background.
    QStringList stack;
    // Qt keeps a widget's children in stacking order, the lowest first, and moves them in this
    // list when they are raised or lowered. Children that are not widgets have no place in the
    // stack and are passed over.
    for (QObject *c : w->items().Panel10->children())
        if (c->isWidgetType())
            stack << c->objectName();
    // The keyboard's frame is no item of the list, and lies above them all.
    ASSERT_FALSE(stack.isEmpty());
    // Taking the frame out does two things: it proves that the frame is topmost, and it leaves the
    // 102 list items alone for the comparison below.
    EXPECT_EQ(stack.takeLast(), "KeyCursorFrame");
    // Position 79 is SavuAnim, and 102 names from there reach PuuKuva55 at 180. In the list the
    // smoke comes before the background Image1; stacked in that order it would lie under the
    // background, hence the swap of the first two.
    QStringList want = names.mid(79, 102);
    want.swapItemsAt(0, 1); // Image1, SavuAnim, TaloImage, ...
    EXPECT_EQ(stack, want);
}

// One expected placement, with item and parent given by object name. The position is relative to
// the parent, as QWidget::geometry() gives it, not to the window.
struct Placed {
    const char *name, *parent;
    int x, y, w, h;
};

TEST_F(ShellTest, LayoutItemsStandWhereTheLayoutPutsThem)
{
    // The positions add up through the parents. PuuKuva55 at 288, 152 lies in Panel10 at 8, 8,
    // which lies in Panel9 at 8, 8, so in the client area it stands at 304, 168.
    const Placed table[] = {
        {"Panel1", "ClientArea", 664, 8, 121, 265},   {"Panel7", "Panel1", 8, 8, 105, 65},
        {"LogoImage", "Panel7", 0, 0, 105, 65},       {"InfoPanel", "Panel1", 8, 88, 105, 129},
        {"InfoLabel", "InfoPanel", 8, 9, 89, 17},     {"InfoImage", "InfoPanel", 8, 32, 89, 73},
        {"HippoGauge", "InfoPanel", 8, 112, 89, 9},   {"RahaPanel", "Panel1", 8, 232, 105, 25},
        {"Panel2", "ClientArea", 664, 280, 121, 89},  {"Button1", "Panel2", 8, 8, 105, 33},
        {"Button2", "Panel2", 8, 48, 105, 33},        {"Panel3", "ClientArea", 664, 376, 121, 121},
        {"Label1", "Panel3", 8, 8, 105, 17},          {"Panel8", "Panel3", 8, 32, 105, 81},
        {"Panel4", "ClientArea", 8, 504, 473, 43},    {"Label3", "Panel4", 8, 1, 71, 17},
        {"PolttopuuGauge", "Panel4", 8, 18, 177, 20}, {"Label4", "Panel4", 192, 1, 50, 17},
        {"RuokaGauge", "Panel4", 192, 18, 177, 20},   {"Label7", "Panel4", 392, 1, 70, 17},
        {"AmmusLabel", "Panel4", 392, 17, 73, 17},    {"Panel9", "ClientArea", 8, 8, 649, 489},
        {"Panel10", "Panel9", 8, 8, 633, 473},        {"Panel11", "ClientArea", 488, 504, 297, 43},
        {"Label5", "Panel11", 8, 1, 90, 17},          {"DaysLeftLabel", "Panel11", 8, 17, 90, 17},
        {"Label9", "Panel11", 112, 1, 60, 17},        {"KaadetutLabel", "Panel11", 112, 17, 60, 17},
        {"Gauge4", "Panel11", 249, 1, 40, 40},        {"SavuAnim", "Panel10", 199, 170, 80, 30},
        {"Image1", "Panel10", 1, 0, 631, 480},        {"TaloImage", "Panel10", 190, 197, 74, 61},
        {"PuuKuva2", "Panel10", 40, 32, 30, 30},      {"PuuKuva55", "Panel10", 288, 152, 30, 30},
        {"PuuKuva102", "Panel10", 576, 400, 30, 30},  {"PuuKuva30", "Panel10", 32, 424, 30, 30},
    };
    for (const Placed &p : table) {
        // Items are looked up by name in the window first; one that this does not give as a widget
        // is searched for below ClientArea. If both fail, the assertion names the item before the
        // pointer is used.
        auto *it = qobject_cast<QWidget *>(w->item(p.name));
        if (!it)
            it = w->items().ClientArea->findChild<QWidget *>(p.name);
        ASSERT_NE(it, nullptr) << p.name;
        EXPECT_EQ(it->parentWidget()->objectName(), p.parent) << p.name;
        EXPECT_EQ(it->geometry(), QRect(p.x, p.y, p.w, p.h)) << p.name;
    }
    for (const char *n : {"JanisLabel", "HirviLabel", "KarhuLabel"})
        EXPECT_EQ(qobject_cast<QWidget *>(w->item(n))->x(), 8) << n;
    EXPECT_EQ(w->items().ClientArea->size(), QSize(792, 554));
    EXPECT_EQ(w->items().AnimalAnim[3]->pos(), QPoint(112, 432));
    // The window has not been shown in this test, so isVisible() would be false for the panel
    // whatever its own state. isVisibleTo(w) asks whether it would be seen if w were shown.
    EXPECT_FALSE(w->items().InfoPanel->isVisibleTo(w));
}

TEST_F(ShellTest, LayoutStartsWithItsOwnValuesFontsAndColours)
{
    // These are the values of the layout before a game has begun. A new game writes others over
    // them, "0 mk" instead of "100 mk" for one, so no game may be started ahead of these checks.
    EXPECT_EQ(w->items().RahaPanel->caption(), "100 mk");
    EXPECT_TRUE(w->items().RahaPanel->font().bold());
    EXPECT_EQ(w->items().RahaPanel->bevel(), ui::Panel::Bevel::Lowered);
    EXPECT_EQ(w->items().RahaPanel->color(), ui::clGray);
    EXPECT_EQ(w->items().Panel10->color(), ui::clGreen);
    EXPECT_EQ(w->items().Panel1->color(), ui::clSilver);
    EXPECT_EQ(w->items().AmmusLabel->caption(), "15");
    EXPECT_EQ(w->items().DaysLeftLabel->caption(), "100");
    EXPECT_EQ(w->items().KaadetutLabel->caption(), "0");
    EXPECT_EQ(w->items().InfoLabel->caption(), "-");
    EXPECT_EQ(w->items().Label5->caption(), "Päiviä jäljellä");
    EXPECT_TRUE(w->items().DaysLeftLabel->isCentered());
    EXPECT_EQ(w->items().Label1->font().pixelSize(), 15);
    EXPECT_EQ(w->items().Button1->caption(), "Kutsu &rekka");
    EXPECT_EQ(w->items().PolttopuuGauge->progress(), 0);
    EXPECT_EQ(w->items().HippoGauge->progress(), 100);
    EXPECT_EQ(w->items().PolttopuuGauge->foreColor(), ui::clGreen);
    EXPECT_EQ(w->items().PolttopuuGauge->backColor(), ui::clGray);
    EXPECT_EQ(w->items().Gauge4->kind(), ui::Gauge::Kind::Pie);
    EXPECT_EQ(w->items().Gauge4->maxValue(), 60);
    EXPECT_FALSE(w->items().Gauge4->hasBorder());
    EXPECT_EQ(w->items().LogoImage->TransparentColor(), ui::clMaroon);
    EXPECT_EQ(w->items().PuuKuvat[10]->TransparentColor(), ui::clYellow);
    EXPECT_EQ(w->items().KuusiSource[0]->picture().size(), QSize(50, 50));
    EXPECT_TRUE(w->items().TyhjaImage->picture().isNull());
    EXPECT_EQ(w->items().MidPlayer->deviceType(), audio::MediaPlayer::DeviceType::Sequencer);
    EXPECT_EQ(w->items().WavePlayer[2]->deviceType(), audio::MediaPlayer::DeviceType::WaveAudio);
    // Stopped timers mean that no hour passes and no store runs down before the game itself starts
    // the clocks.
    for (ui::Timer *t : {w->items().PaivaTimer, w->items().KulutusTimer, w->items().ElainTimer, w->items().LintuTimer})
        EXPECT_FALSE(t->isEnabled()) << "created stopped: " << qPrintable(t->objectName());
    // The intervals set the pace of the game. The day ends on the 61st tick, so at 500 ms a day
    // lasts 30.5 seconds. Upkeep ticks once a second and takes one unit of food and one of
    // firewood in the ordinary case below, so full stores of 100 last 100 seconds of running
    // clocks.
    const std::pair<ui::Timer *, int> intervals[] = {{w->items().PaivaTimer, 500},
                                                     {w->items().KulutusTimer, 1000},
                                                     {w->items().ElainTimer, 5000},
                                                     {w->items().LintuTimer, 5000}};
    for (auto [t, ms] : intervals)
        EXPECT_EQ(t->interval(), ms) << qPrintable(t->objectName());
    EXPECT_EQ(w->items().Uusipeli1->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(w->items().Parhaathakkaajat1->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(w->items().Tilanne1->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_EQ(w->items().Hakemisto1->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(w->items().Tiedosto1->title(), "&Tiedosto");
    EXPECT_EQ(w->windowTitle(), "Kaatola");
}

// The captions read as they always have, one letter of each marked; no two on the bar, nor two in a menu,
// share a letter, and the side buttons' letters are not the bar's.
TEST_F(ShellTest, EveryMenuAndItemHasAMnemonicOfItsOwn)
{
    // The order is that of the loops below: a menu's title, then its items from top to bottom,
    // then the next menu. Separators do not appear.
    const QStringList words = {"Tiedosto",    "Uusi peli", "Parhaat metsurit", "Lopeta",   "Peli",
                               "Kutsu rekka", "Kauppa",    "Tilanne",          "Musiikki", "Äänet",
                               "Ohje",        "Hakemisto", "Tietoja"};
    QStringList shown;
    // Gives the character after the first '&' in lower case: 't' for "&Tiedosto", 'r' for "Kutsu
    // &rekka". Without a mark, or with the mark as the last character, it gives a null QChar.
    // Lower case makes "K" and "k" count as the same key, as they are on the keyboard.
    auto letter = [](const QString &caption) {
        const qsizetype at = caption.indexOf(u'&');
        return at >= 0 && at + 1 < caption.size() ? caption.at(at + 1).toLower() : QChar();
    };
    QList<QChar> onTheBar;
    for (ui::Menu *m : w->items().MainMenu1->menus()) {
        shown << QString(m->title()).remove(u'&');
        EXPECT_FALSE(letter(m->title()).isNull()) << qPrintable(m->title());
        EXPECT_FALSE(onTheBar.contains(letter(m->title()))) << qPrintable(m->title());
        onTheBar << letter(m->title());
        // The letters are gathered anew for each menu, because a letter is read by the menu that
        // is open. T may therefore serve in "Peli" for "Tilanne" and in "Ohje" for "Tietoja".
        QList<QChar> inMenu;
        for (ui::MenuItem *item : m->items()) {
            shown << QString(item->text()).remove(u'&');
            EXPECT_FALSE(letter(item->text()).isNull()) << qPrintable(item->text());
            EXPECT_FALSE(inMenu.contains(letter(item->text()))) << qPrintable(item->text());
            inMenu << letter(item->text());
        }
    }
    EXPECT_EQ(shown, words);
    // The side buttons answer to Alt with a letter just as the bar does, so their letters must
    // differ from the bar's. They may repeat a letter inside a menu, which is pressed without Alt.
    for (ui::PushButton *b : {w->items().Button1, w->items().Button2}) {
        EXPECT_FALSE(letter(b->caption()).isNull()) << qPrintable(b->caption());
        EXPECT_FALSE(onTheBar.contains(letter(b->caption()))) << qPrintable(b->caption());
    }
}

// F10 and Alt with a letter open the menus, a letter chooses in the open menu, and Alt with a side
// button's letter presses it.
TEST_F(ShellTest, TheMenusAndSideButtonsWorkFromTheKeyboard)
{
    showStarted();
    w->KaynnistaTimerit();
    // Qt hands shortcuts to the active window. If w were not active, F10 and the Alt keys below
    // would open nothing, so the test stops here when it cannot be activated.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // The result is null when no popup is open or the open one is no menu, so the same call serves
    // to check that a menu has opened and that it has closed again.
    auto openMenu = [] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); };

    QTest::keyClick(w, Qt::Key_F10);
    ASSERT_NE(openMenu(), nullptr);
    EXPECT_EQ(openMenu()->objectName(), "Tiedosto1");
    QTest::keyClick(openMenu(), Qt::Key_Escape);
    EXPECT_EQ(openMenu(), nullptr);

    struct Path {
        Qt::Key menu, item;
        const char *opens;
    };
    // The first key goes to the window together with Alt and opens the menu; the second goes
    // without Alt to the open menu. P and then T leads to the status window, T and then P to the
    // best list, so the two keys cannot be exchanged unnoticed.
    for (const Path &p : {Path{Qt::Key_P, Qt::Key_K, "KauppaFormi"}, Path{Qt::Key_P, Qt::Key_R, "RekkaFormi"},
                          Path{Qt::Key_P, Qt::Key_T, "StatsForm"}, Path{Qt::Key_T, Qt::Key_P, "ParhaatForm"},
                          Path{Qt::Key_O, Qt::Key_T, "AboutBox"}, Path{Qt::Key_O, Qt::Key_H, "Ohjeformi"}}) {
        seen.clear();
        QTest::keyClick(w, p.menu, Qt::AltModifier);
        ASSERT_NE(openMenu(), nullptr) << p.opens;
        QTest::keyClick(openMenu(), p.item);
        EXPECT_EQ(seenNames(), QStringList{p.opens});
        EXPECT_EQ(openMenu(), nullptr) << p.opens;
        // The dialog that has just closed had taken the activation. The window has to be active
        // again before the next Alt key, or that key would find no shortcut.
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    for (auto [key, opens] : {std::pair{Qt::Key_R, "RekkaFormi"}, std::pair{Qt::Key_K, "KauppaFormi"}}) {
        seen.clear();
        QTest::keyClick(w, key, Qt::AltModifier);
        // Unlike the menu choices above, the window need not have opened by the time keyClick()
        // returns, so the test allows it up to a second.
        EXPECT_TRUE(fixtures::waitUntil([&] { return !seen.empty(); }, 1000)) << opens;
        EXPECT_EQ(seenNames(), QStringList{opens});
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
}

TEST_F(ShellTest, TheTwelveWindowsExistWithTheirCaptionsAndClientSizes)
{
    struct Win {
        QWidget *window;
        const char *name, *caption;
        int w, h;
    };
    // These are the eleven dialogs; the main window w, whose caption and client size the layout
    // tests check, is the twelfth. None of them may be visible yet, since they are built at
    // start-up and shown later.
    const Win table[] = {
        {fixtures::windows().AboutBox, "AboutBox", "Kaatola - Tietoja", 385, 353},
        {fixtures::windows().KauppaFormi, "KauppaFormi", "Kaatola - Kauppa", 481, 267},
        {fixtures::windows().KysymysFormi, "KysymysFormi", "Kaatola", 354, 170},
        {fixtures::windows().MessageFormi, "MessageFormi", "Kaatola", 354, 170},
        {fixtures::windows().RekkaFormi, "RekkaFormi", "Kaatola - Rekkamies", 360, 182},
        {fixtures::windows().SuojelijaFormi, "SuojelijaFormi", "Kaatola - Luonnonsuojelija", 360, 182},
        {fixtures::windows().StatsForm, "StatsForm", "Kaatola - Tilanne", 417, 266},
        {fixtures::windows().ParhaatForm, "ParhaatForm", "Kaatola - Parhaat metsurit", 410, 311},
        {fixtures::windows().KymppiFormi, "KymppiFormi", "Kaatola - Onneksi olkoon!", 279,
         144}, // 265 wide in the game: see below
        {fixtures::windows().KuvaFormi, "KuvaFormi", "Kaatola", 577, 445},
        {fixtures::windows().Ohjeformi, "Ohjeformi", "Kaatola - Ohje", 441, 426},
    };
    for (const Win &x : table) {
        ASSERT_NE(x.window, nullptr) << x.name;
        EXPECT_EQ(x.window->objectName(), x.name);
        EXPECT_EQ(x.window->windowTitle(), QString::fromUtf8(x.caption)) << x.name;
        EXPECT_EQ(x.window->size(), QSize(x.w, x.h)) << x.name;
        EXPECT_FALSE(x.window->isVisible()) << x.name;
    }
}

// The name entry is wider than the game's 265 only so that a window manager's title bar holds its caption;
// what it holds stands as in the game, in the middle, on a panel as wide as the window.
TEST_F(ShellTest, TheNameEntryKeepsTheGamesLayoutInTheMiddleOfItsWiderWindow)
{
    const int margin = (fixtures::windows().KymppiFormi->width() - 265) / 2;
    // The division above drops a remainder, so this proves that the extra width splits evenly. At
    // 279 there are 14 pixels to spare and the margin is 7; at 280 the margin would still be 7,
    // but 15 is not 14 and the layout would stand off centre.
    EXPECT_EQ(fixtures::windows().KymppiFormi->width() - 265, 2 * margin);
    EXPECT_EQ(fixtures::windows().KymppiFormi->Panel1->geometry(),
              QRect(0, 0, fixtures::windows().KymppiFormi->width(), 144));
    // These positions belong to the 265-wide layout and are moved to the right by the margin
    // alone. Label1 at 78, 8 is expected at 85, 8 when the margin is 7.
    const std::pair<QWidget *, QPoint> game[] = {{fixtures::windows().KymppiFormi->Label1, {78, 8}},
                                                 {fixtures::windows().KymppiFormi->Label61, {9, 32}},
                                                 {fixtures::windows().KymppiFormi->Label62, {62, 56}},
                                                 {fixtures::windows().KymppiFormi->Edit1, {44, 80}},
                                                 {fixtures::windows().KymppiFormi->Button1, {96, 112}}};
    for (auto [item, at] : game)
        EXPECT_EQ(item->pos(), at + QPoint(margin, 0)) << qPrintable(item->objectName());
}

// Escape closes every window as its close box would, the name entry alone excepted: there a slip of the
// key would throw away the name being typed.
TEST_F(ShellTest, EscapeClosesEveryWindowButTheNameEntry)
{
    startGame();
    std::map<QString, bool> closed;
    for (ui::Dialog *d : std::initializer_list<ui::Dialog *>{
             fixtures::windows().AboutBox, fixtures::windows().KauppaFormi, fixtures::windows().KysymysFormi,
             fixtures::windows().MessageFormi, fixtures::windows().RekkaFormi, fixtures::windows().SuojelijaFormi,
             fixtures::windows().StatsForm, fixtures::windows().ParhaatForm, fixtures::windows().KymppiFormi,
             fixtures::windows().KuvaFormi, fixtures::windows().Ohjeformi}) {
        inside[d->objectName()] = [&closed](ui::Dialog &shown) {
            // The key goes to the widget with the focus, as a real one would, and to the window
            // itself if nothing has the focus. A widget that does not use Escape passes it on to
            // its parents, so the window gets it.
            QTest::keyClick(shown.focusWidget() ? shown.focusWidget() : &shown, Qt::Key_Escape);
            // Visibility is noted here, straight after the key and inside the modal call. Once
            // showModal() has returned, the window is gone whichever way it was closed.
            closed[shown.objectName()] = !shown.isVisible();
        };
        d->showModal();
        // Proves that the handler ran for this window. Reading a name the map does not hold would
        // add it with false, which for the name entry would look like the expected result.
        ASSERT_TRUE(closed.count(d->objectName())) << qPrintable(d->objectName());
        EXPECT_EQ(closed[d->objectName()], d != fixtures::windows().KymppiFormi) << qPrintable(d->objectName());
    }
}

// The start picture tells a newcomer how to go on; the death and end pictures are shown as they are.
TEST_F(ShellTest, OnlyTheStartPictureCarriesItsHint)
{
    // One entry is gathered for each picture window: the hint's text while it can be seen,
    // otherwise "-". The three calls below show the start, death and end pictures in turn, so the
    // position in the list tells which picture it was.
    QStringList hints;
    inside["KuvaFormi"] = [&](ui::Dialog &) {
        hints << (fixtures::windows().KuvaFormi->HintLabel->isVisible()
                      ? fixtures::windows().KuvaFormi->HintLabel->text()
                      : QStringLiteral("-"));
    };
    w->UusiPeli();
    w->PeliLoppui(TPeliFormi::kKuolema);
    w->PeliLoppui(TPeliFormi::kAika);
    EXPECT_EQ(hints, QStringList({"Napsauta tai paina Enter aloittaaksesi", "-", "-"}));
}

// Every built-in picture is held with a palette, and draws exactly the pixels of its file.
TEST(BuiltInPictures, AreHeldSmallerAndDrawTheSame)
{
    // This test uses no game fixture and builds no window, so it registers the pictures itself
    // before asking for one.
    core::registerBuiltInPictures();
    // Counts the pictures compared. With an empty resource folder the loop would not run at all
    // and the test would pass without having looked at a picture.
    int seen = 0;
    for (QDirIterator it(QStringLiteral(":/art"), {QStringLiteral("*.png")}); it.hasNext();) {
        const QString path = it.next();
        const QString name = QFileInfo(path).completeBaseName();
        if (name == QStringLiteral("KaatolaIcon"))
            continue; // the window icon, with an alpha channel, goes to the window system as it is
        SCOPED_TRACE(name.toStdString());
        const QImage file(path);
        const QImage held = core::builtInPicture(name);
        // An indexed picture takes one byte a pixel where RGB32 takes four, which is the saving
        // the test's name speaks of. It also limits a picture to 256 colours, so one with more
        // could not pass the comparison of pixels below.
        EXPECT_EQ(held.format(), QImage::Format_Indexed8);
        // QImage's comparison takes the format into account, so both sides are brought to RGB32
        // first. That format holds no alpha, which makes the comparison unfit for a picture with
        // transparency such as the icon passed over above.
        EXPECT_EQ(held.convertToFormat(QImage::Format_RGB32), file.convertToFormat(QImage::Format_RGB32));
        ++seen;
    }
    EXPECT_GT(seen, 0) << "no built-in picture found";
}

// ----- Game state -------------------------------------------------------------------------------

TEST(GameStateText, MoneyIsTheNumberAndMk)
{
    EXPECT_EQ(core::GameState::moneyText(1350), "1350 mk");
    EXPECT_EQ(core::GameState::moneyText(0), "0 mk");
    EXPECT_EQ(core::GameState::readMoney("0 mk"), 0);
    EXPECT_EQ(core::GameState::readMoney("1350 mk"), 1350);
    EXPECT_EQ(core::GameState::readMoney("-250 mk"), -250);
    // Text without a number has to throw. Giving 0 for it would make a spoilt caption look like a
    // valid sum, since "0 mk" reads as 0.
    EXPECT_THROW(core::GameState::readMoney("sata mk"), std::invalid_argument);
    EXPECT_THROW(core::GameState::toInt(""), std::invalid_argument);
}

TEST_F(ShellTest, CountsPutTheLabelWidthBackAndGaugesIgnoreOutOfRange)
{
    core::GameState &s = w->state();
    s.setShells(100);
    EXPECT_EQ(w->items().AmmusLabel->caption(), "100");
    // Setting a caption must leave the label at its layout width, whatever the length of the
    // number: 73 for the shells, 60 for the logs and 90 for the days left. These are the widths of
    // the layout table.
    EXPECT_EQ(w->items().AmmusLabel->width(), 73);
    s.setLogs(7);
    EXPECT_EQ(w->items().KaadetutLabel->width(), 60);
    s.setDaysLeft(5);
    EXPECT_EQ(w->items().DaysLeftLabel->caption(), "5");
    EXPECT_EQ(w->items().DaysLeftLabel->width(), 90);
    EXPECT_EQ(s.daysLeft(), 5);
    s.setMoney(1350);
    EXPECT_EQ(w->items().RahaPanel->caption(), "1350 mk");
    EXPECT_EQ(s.money(), 1350);

    struct Case {
        int start, set, after;
    };
    // A value outside 0 to 100 is dropped, not cut to the nearest limit: 40 followed by 101 stays
    // 40. Had it been cut, 100 would stand there. Both limits are themselves accepted, as 40 to
    // 100 and 40 to 0 show.
    for (Case c : {Case{0, -1, 0}, Case{40, 101, 40}, Case{40, 100, 100}, Case{40, 0, 0}}) {
        s.setFirewood(c.start);
        s.setFirewood(c.set);
        EXPECT_EQ(s.firewood(), c.after) << c.start << " then " << c.set;
    }
    // 60 is taken and 61 is dropped, so the second call leaves 60 standing. The limit of 100 that
    // holds for the firewood would have let 61 through.
    s.setHour(60);
    s.setHour(61);
    EXPECT_EQ(s.hour(), 60) << "the hour has its own maximum";
}

// ----- A new game -------------------------------------------------------------------------------

TEST_F(ShellTest, StartUpLoadsPicturesOpensSoundsAndStartsANewGame)
{
    // What stands in the forest behind the start picture.
    int planted = -1, offBase = -1;
    // The starting values are chosen to fail: if the picture window never opened, planted would
    // stay -1, offBase would not be 0 and the pile would count as shown.
    bool pileShown = true;
    // Leaves traces of an earlier game: felled birches, days in jail and an animal on view. The
    // new game has to wipe these three out, while OverTree is expected to keep its 1.
    w->state().OverTree = 1;
    w->state().BirchesFelled = 9;
    w->state().JailDays = 3;
    w->items().AnimalAnim[2]->show();
    for (const char *f : {"BACK.BMP", "ALKU.BMP", "KUOLEMA.BMP", "LOPPU.BMP", "MUSA.MID", "SAHA.WAV", "KIRVES.WAV",
                          "HAULIKKO.WAV", "LINTU.WAV", "VARIS.WAV"})
        copyGameFile(f);
    inside["KuvaFormi"] = [&](ui::Dialog &) {
        // The forest is examined while the start picture is open, since that is the moment for
        // which the checks claim it is ready. Each true comparison adds 1, so offBase counts the
        // places that do not stand at their base position.
        planted = offBase = 0;
        for (TTranImage *p : w->items().PuuKuvat) {
            planted += forest::holdsTree(*p);
            offBase += p->x() != forest::placeBase(forest::placeNumber(p->objectName()))->left;
        }
        pileShown = w->item("TukkiImage") && static_cast<QWidget *>(w->item("TukkiImage"))->isVisible();
    };

    // The first draws of a game: LogPrice 160 − 5, then 2 more hares, 1 more moose, no more bears.
    core::Random::instance().script({5, 2, 1, 0});
    w->FormShow();

    // Pictures that cannot be read go to errors, while sound and music failures come as message
    // windows. With the files copied above, both records have to be empty.
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
    EXPECT_TRUE(messages().isEmpty()) << qPrintable(messages().join('\n'));
    EXPECT_EQ(w->items().Image1->picture().size(), QSize(631, 480));
    EXPECT_EQ(w->state().HiscoreFileName, "HISCORES.DAT");
    // A quarter of the draws plant a tree: a forest without one would come once in 10^11 games.
    EXPECT_GT(planted, 0) << "the forest is planted before the start picture";
    EXPECT_EQ(offBase, 0) << "every place stands at its base position";
    EXPECT_FALSE(pileShown) << "no logs, no pile";
    const auto pics = seenNamed("KuvaFormi");
    ASSERT_EQ(pics.size(), 1u);
    EXPECT_EQ(pics[0].caption, "Kaatola");
    EXPECT_EQ(pics[0].forestHeight, 0) << "the forest is collapsed behind the start picture";
    EXPECT_EQ(pics[0].clocks, Clocks::Stopped);

    core::GameState &s = w->state();
    EXPECT_EQ(w->items().RahaPanel->caption(), "0 mk");
    EXPECT_EQ(w->items().AmmusLabel->caption(), "15");
    EXPECT_EQ(w->items().KaadetutLabel->caption(), "0");
    EXPECT_EQ(w->items().DaysLeftLabel->caption(), "100");
    EXPECT_EQ(s.hour(), 0);
    EXPECT_EQ(s.firewood(), 100);
    EXPECT_EQ(s.food(), 100);
    EXPECT_EQ(s.CurrentTool, "Perussaha");
    EXPECT_EQ(s.BirchesFelled, 0);
    EXPECT_EQ(s.JailDays, 0);
    EXPECT_EQ(s.OverTree, 1) << "a new game leaves OverTree alone";
    EXPECT_EQ(s.LogPrice, 155);
    EXPECT_EQ(w->wildlife().count(wildlife::AnimalKind::Hare), 12 + 2);
    EXPECT_EQ(w->wildlife().count(wildlife::AnimalKind::Moose), 4 + 1);
    EXPECT_EQ(w->wildlife().count(wildlife::AnimalKind::Bear), 10);
    EXPECT_EQ(w->items().countLabel(wildlife::AnimalKind::Hare)->caption(), "14 jänistä")
        << "the labels show the first growth";
    EXPECT_FALSE(w->items().AnimalAnim[2]->isVisibleTo(w));
    EXPECT_EQ(w->items().Panel10->geometry(), QRect(8, 8, 633, 473));
    EXPECT_TRUE(w->items().Peli1->isEnabled());
    EXPECT_TRUE(w->items().Button1->isEnabled());
    EXPECT_TRUE(clocksRunning());
    EXPECT_TRUE(w->items().MidPlayer->isOpen());
    EXPECT_EQ(w->items().MidPlayer->fileName(), "MUSA.MID");
    for (audio::MediaPlayer *p : w->items().WavePlayer)
        EXPECT_TRUE(p->isOpen()) << qPrintable(p->fileName());
}

// The death and end pictures are read when a game ends, not kept through it; the start picture is let
// go of when its window closes.
TEST_F(ShellTest, PicturesAreReadWhenShownAndLetGoOfWhenTheirWindowCloses)
{
    for (const char *f : {"BACK.BMP", "ALKU.BMP", "KUOLEMA.BMP", "LOPPU.BMP"})
        copyGameFile(f);
    QSize startShown;
    // The size is copied while the window is open, because the picture is let go of as soon as the
    // window closes and could not be measured after FormShow().
    inside["KuvaFormi"] = [&](ui::Dialog &) { startShown = fixtures::windows().KuvaFormi->Image1->picture().size(); };
    w->FormShow();
    ASSERT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
    EXPECT_FALSE(startShown.isEmpty()) << "the start picture was shown";
    // Looks at the image on view and at the three it is filled from. During the day none of them
    // may hold a picture, or the memory would stay taken for the whole game.
    for (ui::Image *held : {fixtures::windows().KuvaFormi->Image1, fixtures::windows().KuvaFormi->AlkuImage, fixtures::windows().KuvaFormi->KuolemaImage, fixtures::windows().KuvaFormi->LoppuImage})
        EXPECT_TRUE(held->picture().isNull()) << qPrintable(held->objectName()) << " holds a picture in the day";

    // A death picture changed during the game shows as it is at the end: it is read then.
    QImage changed(123, 45, QImage::Format_RGB32);
    changed.fill(Qt::darkRed);
    ASSERT_TRUE(changed.save(QStringLiteral("KUOLEMA.BMP"), "BMP"));
    QSize endShown;
    inside["KuvaFormi"] = [&](ui::Dialog &) { endShown = fixtures::windows().KuvaFormi->Image1->picture().size(); };
    inside["StatsForm"] = [](ui::Dialog &d) { d.close(); };
    w->PeliLoppui(TPeliFormi::kKuolema);
    // 123 by 45 is the size of the file written a few lines above, after the game had started. A
    // picture read at start-up and kept would show the size of the copied game file instead.
    EXPECT_EQ(endShown, QSize(123, 45));
    EXPECT_TRUE(fixtures::windows().KuvaFormi->KuolemaImage->picture().isNull());
    EXPECT_TRUE(fixtures::windows().KuvaFormi->Image1->picture().isNull());
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));

    // One gone by then is told of when it would have shown, once, and the window still opens.
    ASSERT_TRUE(QFile::remove(QStringLiteral("LOPPU.BMP")));
    endShown = QSize(-1, -1);
    w->PeliLoppui(TPeliFormi::kAika);
    w->PeliLoppui(TPeliFormi::kAika);
    // The end picture was asked for twice and its file was gone both times, yet one error is
    // expected: the second failure with the same file is not told again.
    ASSERT_EQ(errors.size(), 1) << qPrintable(errors.join('\n'));
    EXPECT_TRUE(errors[0].contains("LOPPU.BMP"));
    EXPECT_TRUE(endShown.isEmpty()) << "shown empty";
}

// The music's soundfont is loaded once a program, so each of these runs in a process of its own:
// start-up as the program does it (the audio loaded as the settings have it, then the start-up of
// the main window), and what it left in memory.
class FreshAudio : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // GoogleTest restores its flags when a test is over, so this setting does not reach the
        // tests outside FreshAudio.
        GTEST_FLAG_SET(death_test_style, "threadsafe"); // a new process, not a copy of this one
    }
    // Runs the start-up in a process of its own, in a folder of its own with the game's files; check
    // runs there after it, and its failures fail the test.
    void inItsOwnProcess(const std::function<void()> &beforeStart, const std::function<void()> &check)
    {
        // The new process runs the test from its start up to this statement, then the block; the
        // first process merely looks at the exit code. Failures inside would be lost with the
        // process, so they are printed and turned into code 1. beforeStart() has to come before
        // restartProgram(), or the windows would be built without its settings. std::_Exit() runs
        // no destructors, so the folder is removed by hand, after the process has stepped out of
        // it. The empty pattern accepts whatever is written to standard error.
        EXPECT_EXIT(
            {
                QTemporaryDir folder; // the new process starts where this one was started
                QDir::setCurrent(folder.path());
                qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path() + QStringLiteral("/config")));
                for (const char *f : {"BACK.BMP", "ALKU.BMP", "KUOLEMA.BMP", "LOPPU.BMP", "MUSA.MID", "SAHA.WAV",
                                      "KIRVES.WAV", "HAULIKKO.WAV", "LINTU.WAV", "VARIS.WAV"})
                    copyGameFile(f);
                beforeStart();
                // The windows as the settings now have them.
                restartProgram();
                core::Sound::preloadAudio();
                w->FormShow();
                check();
                // The failures there, where this process shows them.
                const testing::TestResult *r = testing::UnitTest::GetInstance()->current_test_info()->result();
                for (int i = 0; i < r->total_part_count(); ++i)
                    std::fprintf(stderr, "%s:%d: %s\n", r->GetTestPartResult(i).file_name(),
                                 r->GetTestPartResult(i).line_number(), r->GetTestPartResult(i).message());
                QDir::setCurrent(QDir::tempPath());
                folder.remove();
                std::_Exit(testing::Test::HasFailure() ? 1 : 0);
            },
            testing::ExitedWithCode(0), "");
    }
};

using MusicState = audio::MediaPlayer::MusicState;

TEST_F(FreshAudio, NoSynthesiserWithoutASoundDevice)
{
    // The driver is set inside the new process, before the audio is loaded there, so the process
    // running the other tests keeps its own driver. No device means no sounds and no music, and
    // each of the two has its own message.
    inItsOwnProcess(
        [] { qputenv("SDL_AUDIODRIVER", "no-such-driver"); },
        [&] {
            EXPECT_EQ(messages(), QStringList({"Ongelma äänen soittamisessa.", "Ongelma musiikin soittamisessa."}));
            EXPECT_EQ(audio::MediaPlayer::musicState(), MusicState::None);
        });
}

TEST_F(FreshAudio, NoSynthesiserWithTheMusicOff)
{
    // The choice is saved before the windows are built anew, so the start-up that follows finds
    // the music switched off from its first step.
    inItsOwnProcess([] { EXPECT_FALSE(core::Settings::setMusic(false)) << "the settings file took the choice"; },
                    [&] {
                        EXPECT_TRUE(messages().isEmpty()) << qPrintable(messages().join('\n'));
                        // The two switches are independent: with the music off the sounds still
                        // open, so the audio device must be opened for them even though no music
                        // is loaded.
                        EXPECT_TRUE(w->items().WavePlayer[0]->isOpen()) << "the device and the sounds are there";
                        EXPECT_FALSE(w->items().MidPlayer->isOpen());
                        EXPECT_EQ(audio::MediaPlayer::musicState(), MusicState::None);
                        // Switched on, the soundfont loads and the music plays.
                        w->items().Musiikki1->setChecked(true);
                        // setChecked() changes the tick mark but does not trigger the action, so
                        // the handler is called by hand, as a click in the menu would bring it
                        // about.
                        w->Musiikki1Click();
                        // Checked against None and not against Loaded, because the soundfont may
                        // still be loading when the handler returns.
                        EXPECT_NE(audio::MediaPlayer::musicState(), MusicState::None);
                        EXPECT_TRUE(w->items().MidPlayer->isPlaying());
                    });
}

// A soundfont that takes a second to load: the start picture shows while it loads, with the music
// asked for; the music sounds once the soundfont is there.
TEST_F(FreshAudio, TheStartPictureShowsWhileTheSoundfontLoads)
{
    if (audio::soundFontCandidates().isEmpty())
        GTEST_SKIP() << "this system has no soundfont";
    inItsOwnProcess(
        [this] {
            // The pause of 1000 ms holds the loading state open long enough for the start picture
            // to appear within it. Both the pause and the handler are set inside the new process,
            // ahead of its start-up.
            audio::setSoundFontOpenPause(1000);
            inside["KuvaFormi"] = [](ui::Dialog &) {
                EXPECT_EQ(audio::MediaPlayer::musicState(), MusicState::Loading) << "the picture waited for it";
            };
        },
        [&] {
            ASSERT_EQ(seenNamed("KuvaFormi").size(), 1u);
            EXPECT_TRUE(seenNamed("KuvaFormi")[0].musicPlaying) << "the start music is on its way";
            EXPECT_TRUE(messages().isEmpty()) << qPrintable(messages().join('\n'));
            audio::MediaPlayer *music = w->items().MidPlayer;
            // Playing here means that the music has been asked for. The position stays at 0 until
            // the soundfont is there, so the two values together tell waiting music from sounding
            // music.
            EXPECT_EQ(music->positionMs(), 0) << "it has not sounded yet";
            // Five seconds leave room for the one-second pause and the load itself. The next wait
            // then asks for 200 ms of progress, which shows that the piece is advancing and not
            // merely marked as playing.
            EXPECT_TRUE(
                fixtures::waitUntil([] { return audio::MediaPlayer::musicState() == MusicState::Loaded; }, 5000));
            EXPECT_TRUE(fixtures::waitUntil([&] { return music->positionMs() >= 200; }, 2000));
            EXPECT_TRUE(music->isPlaying());
        });
}

// Minimised, the window draws nothing: the animals' and the smoke's frame clocks rest while the
// rules' clocks go on, and all run again when it is back.
TEST_F(ShellTest, NoFrameClockRunsWhileMinimised)
{
    // A window has to be on the screen before it can be minimised, and the frame clocks are tied
    // to its being seen. Unlike most tests here, this one needs it really shown.
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    startGame();
    w->items().AnimalAnim[0]->show();
    // Counts the animals and the smoke whose frame timer is switched on. A sprite that has no
    // timer yet counts as 0, since the pointer is tested first.
    auto frameClocks = [&] {
        std::vector<const TAnimImage *> sprites(w->items().AnimalAnim.begin(), w->items().AnimalAnim.end());
        sprites.push_back(w->items().SavuAnim);
        int running = 0;
        for (const TAnimImage *a : sprites)
            running += a->FrameTimer() && a->FrameTimer()->isEnabled();
        return running;
    };
    // The smoke and AnimalAnim[0] make two. Were nothing running before the window is minimised,
    // the 0 expected afterwards would prove nothing.
    ASSERT_GE(frameClocks(), 2) << "the smoke and a shown animal step their frames";

    w->showMinimized();
    EXPECT_TRUE(fixtures::waitUntil([&] { return frameClocks() == 0; }, 2000)) << frameClocks() << " still run";
    EXPECT_EQ(clocks(), Clocks::Running) << "the day, upkeep, animals and birds go on";
    // A clock switched on while out of sight rests too.
    w->items().AnimalAnim[1]->show();
    EXPECT_EQ(frameClocks(), 0);

    w->showNormal();
    // At least three now: the smoke, AnimalAnim[0], and AnimalAnim[1], which was shown while the
    // window was minimised and starts stepping with the others.
    EXPECT_TRUE(fixtures::waitUntil([&] { return frameClocks() >= 3; }, 2000)) << frameClocks() << " run";
}

TEST_F(ShellTest, MissingFilesAreReportedOnceEachAndTheGameGoesOn)
{
    // Nothing beside the program: four pictures, the sounds and the music are missing.
    w->FormShow();
    // The files are expected in the order in which start-up misses them, with KUOLEMA.BMP before
    // ALKU.BMP. The death and end pictures are thus reported at the start, although they are not
    // shown until a game ends.
    ASSERT_EQ(errors.size(), 4) << qPrintable(errors.join('\n'));
    int i = 0;
    for (const char *f : {"BACK.BMP", "KUOLEMA.BMP", "ALKU.BMP", "LOPPU.BMP"})
        EXPECT_TRUE(errors[i++].contains(f)) << f;
    EXPECT_EQ(messages(), QStringList({"Ongelma äänen soittamisessa.", "Ongelma musiikin soittamisessa."}));
    EXPECT_FALSE(w->items().WavePlayer[0]->isOpen());
    ASSERT_EQ(seenNamed("KuvaFormi").size(), 1u) << "the empty start picture still shows";
    EXPECT_TRUE(clocksRunning());
    EXPECT_EQ(w->items().Panel10->height(), 473);

    // The day clock keeps trying the music quietly.
    seen.clear();
    // Start-up has already told of the missing music, so ten more tries bring no further window.
    // The hour still reaches 10, which shows that the failed tries do not hold up the day.
    ticks(10);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(w->state().hour(), 10);
    // Sounds without a player do nothing.
    w->sound().saw();
    w->sound().stopFelling();
    w->sound().shotgun();
    // The draws 1 and 2 each choose a bird, so both calls below really try to play through a
    // player that was never opened. A draw of 0 would have chosen silence and tested nothing.
    core::Random::instance().script({1, 2});
    w->LintuTimerTimer();
    w->LintuTimerTimer();
    EXPECT_TRUE(messages().isEmpty());

    // Once the music has played, a later failure is reported again, and once.
    copyGameFile("MUSA.MID");
    w->PaivaTimerTimer();
    ASSERT_TRUE(w->items().MidPlayer->isPlaying());
    // Once the music has stopped, the next tick tries to start it again, and with the file removed
    // that fails. Three ticks make three failures but one message.
    w->items().MidPlayer->stop();
    ASSERT_TRUE(QFile::remove("MUSA.MID"));
    ticks(3);
    EXPECT_EQ(messages(), QStringList({"Ongelma musiikin soittamisessa."}));
    // A new game reports it again, although the day clock's report is still the last one.
    seen.clear();
    w->UusiPeli();
    EXPECT_EQ(messages(), QStringList({"Ongelma musiikin soittamisessa."}));
}

// What the program writes on its standard error while the object lives.
class StandardError {
public:
    StandardError()
    {
        // Flushing first sends what was written before this point to the real standard error, not
        // into the file.
        std::fflush(stderr);
        // Descriptor 2 itself is redirected, so the file also catches what a library writes past
        // the C++ streams. The duplicate kept in m_saved is the way back to the real standard
        // error.
        m_saved = ::dup(2);
        const int fd = ::open(m_path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~StandardError() { restore(); }
    QString text()
    {
        // Puts standard error back before reading, so that the file is complete and later output
        // goes to its usual place. Capturing ends with this call; one that follows reads the same
        // file again. A file that cannot be opened gives an empty text.
        restore();
        QFile f(m_path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    void restore()
    {
        // Both text() and the destructor call this, so it has to bear being called twice. A
        // negative m_saved says that the descriptor is already back in place and closed, and the
        // second call returns at once.
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
    }
    // A relative name, so the file is made in the working directory of the test, which is its own
    // and goes away with it.
    QString m_path = QStringLiteral("stderr.txt");
    int m_saved = -1;
};

// The messages stay as they are and come when they always have; standard error tells why, each time,
// and where the switches are.
TEST_F(ShellTest, ASoundOrMusicFailureTellsItsReasonOnStandardError)
{
    StandardError err;
    w->FormShow();
    ticks(10); // the day clock's quiet tries write nothing either
    const QString text = err.text();
    EXPECT_EQ(messages(), QStringList({"Ongelma äänen soittamisessa.", "Ongelma musiikin soittamisessa."}));
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << qPrintable(text);
    EXPECT_TRUE(lines[0].startsWith("kaatola: Ongelma äänen soittamisessa. ") && lines[0].contains("SAHA.WAV"))
        << qPrintable(lines[0]);
    EXPECT_TRUE(lines[2].startsWith("kaatola: Ongelma musiikin soittamisessa. ") && lines[2].contains("MUSA.MID"))
        << qPrintable(lines[2]);
    for (int i : {1, 3})
        EXPECT_TRUE(lines[i].contains("Musiikki") && lines[i].contains("Äänet")) << qPrintable(lines[i]);
}

TEST_F(ShellTest, SoundsOpenAsOneGroupThatStopsAtTheFirstFailure)
{
    // The fourth file, LINTU.WAV, is there on purpose. Its player must stay closed because opening
    // stopped at the third, not because a file is lacking.
    copyGameFile("SAHA.WAV");
    copyGameFile("KIRVES.WAV");
    copyGameFile("LINTU.WAV"); // HAULIKKO.WAV is missing
    EXPECT_FALSE(w->sound().openSounds());
    EXPECT_EQ(messages(), QStringList({"Ongelma äänen soittamisessa."}));
    EXPECT_TRUE(w->items().WavePlayer[0]->isOpen());
    EXPECT_TRUE(w->items().WavePlayer[1]->isOpen());
    EXPECT_FALSE(w->items().WavePlayer[2]->isOpen());
    EXPECT_FALSE(w->items().WavePlayer[3]->isOpen()) << "the rest of the group is skipped";
    // The players opened before the failure remain of use: the saw can still be heard and stopped
    // after openSounds() has returned false.
    w->sound().saw();
    EXPECT_TRUE(w->items().WavePlayer[0]->isPlaying());
    w->sound().stopFelling();
    EXPECT_FALSE(w->items().WavePlayer[0]->isPlaying());
}

TEST_F(ShellTest, BirdCallsFollowTheDraw)
{
    copyGameFile("LINTU.WAV");
    copyGameFile("VARIS.WAV");
    // The two bird players are opened one by one. openSounds() would stop at the first file that
    // is lacking, SAHA.WAV, and never reach them.
    for (int i : {3, 4}) {
        w->items().WavePlayer[i]->setFileName(i == 3 ? "LINTU.WAV" : "VARIS.WAV");
        w->items().WavePlayer[i]->open();
    }
    // A draw of 0 is silence, 1 plays player 3 and 2 plays player 4. The 2 is tried before the 1,
    // so that player 3 can still be seen silent while player 4 plays.
    core::Random::instance().script({0});
    w->LintuTimerTimer();
    EXPECT_FALSE(w->items().WavePlayer[3]->isPlaying());
    EXPECT_FALSE(w->items().WavePlayer[4]->isPlaying());
    core::Random::instance().script({2});
    w->LintuTimerTimer();
    EXPECT_FALSE(w->items().WavePlayer[3]->isPlaying());
    EXPECT_TRUE(w->items().WavePlayer[4]->isPlaying());
    core::Random::instance().script({1});
    w->LintuTimerTimer();
    EXPECT_TRUE(w->items().WavePlayer[3]->isPlaying());
}

// ----- The day clock ----------------------------------------------------------------------------

TEST_F(ShellTest, ADayEndsOnThe61stTickWithAMorningMessage)
{
    startGame();
    noRaids();
    // One lone tree that grows tonight: the message comes before the growth and the new day count.
    for (TTranImage *p : w->items().PuuKuvat)
        forest::makeEmpty(*p, QImage());
    TTranImage *lone = w->forest().place(2);
    // The picture set here is 50 by 30. The handler below reads that size during the message and
    // the checks after the night expect 50 by 35, so the growth has to fall between the two.
    lone->SetBitMap(w->items().KuusiSource[4]->picture()); // height 30
    QSize atMessage;
    QString daysAtMessage;
    inside["MessageFormi"] = [&](ui::Dialog &) {
        atMessage = lone->size();
        daysAtMessage = w->items().DaysLeftLabel->caption();
    };

    // Sixty ticks bring the hour to 60, its highest value, and still open no window. The tick
    // after that finds the day full and ends it.
    ticks(60);
    EXPECT_EQ(w->state().hour(), 60);
    EXPECT_EQ(w->items().DaysLeftLabel->caption(), "100");
    EXPECT_TRUE(seen.empty());

    // With raids ruled out, the first draw of the night chooses the morning message. Draw 3 gives
    // "Uusi päivä alkaa!".
    core::Random::instance().script({3});
    ticks(1);
    EXPECT_EQ(messages(), QStringList({"Uusi päivä alkaa!"}));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].forestHeight, 0) << "the forest is collapsed for the night";
    EXPECT_EQ(seen[0].clocks, Clocks::Stopped);
    EXPECT_EQ(atMessage, QSize(50, 30)) << "the trees grow after the morning message";
    EXPECT_EQ(daysAtMessage, "100");
    EXPECT_EQ(lone->size(), QSize(50, 35));
    EXPECT_EQ(lone->x(), forest::placeBase(2)->left) << "back at its base position";
    EXPECT_EQ(w->items().DaysLeftLabel->caption(), "99");
    EXPECT_EQ(w->items().DaysLeftLabel->width(), 90);
    EXPECT_EQ(w->state().hour(), 0);
    EXPECT_EQ(w->items().Panel10->geometry(), QRect(8, 8, 633, 473));
    EXPECT_TRUE(clocksRunning());
}

TEST_F(ShellTest, ANightThatFailsStillEndsInTheMorningAndIsReportedOnce)
{
    startGame();
    // A days label that does not read as a number makes the night fail half-way, every night.
    w->items().DaysLeftLabel->setCaption("sata");
    // The inner loop includes kDayTicks itself, so it makes the one tick more that ends a day.
    // tick() goes through the timer object, and the failure then arrives in errors, where it can
    // be counted.
    for (int night = 0; night < 2; ++night) {
        for (int i = 0; i <= TPeliFormi::kDayTicks; ++i)
            w->items().PaivaTimer->tick();
        // The night collapses the forest and stops the clocks before it fails. Open forest,
        // running clocks and hour 0 show that the morning is restored in spite of the failure;
        // otherwise the player would be left with a dead window.
        EXPECT_TRUE(clocksRunning()) << "night " << night;
        EXPECT_EQ(w->items().Panel10->height(), TPeliFormi::kForestOpenHeight) << "night " << night;
        EXPECT_EQ(w->state().hour(), 0);
    }
    // Two nights failed in the same way and one error is recorded. Without this limit a lasting
    // fault would bring a new report at the end of every day.
    ASSERT_EQ(errors.size(), 1) << "the same failure of the same clock is reported once";
    EXPECT_TRUE(errors[0].contains("sata")) << qPrintable(errors[0]);

    // Mended, the next night runs through; a failure of another kind is reported in its turn.
    w->items().DaysLeftLabel->setCaption("50");
    ticks(TPeliFormi::kDayTicks + 1);
    EXPECT_EQ(w->items().DaysLeftLabel->caption(), "49");
    // The text differs from "sata", so this counts as a new failure and is reported, although the
    // same clock has already reported one.
    w->items().DaysLeftLabel->setCaption("kymmenen");
    for (int i = 0; i <= TPeliFormi::kDayTicks; ++i)
        w->items().PaivaTimer->tick();
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[1].contains("kymmenen"));
}

TEST_F(ShellTest, MorningMessagesAreTheTenOfTheDraw)
{
    startGame();
    noRaids();
    const auto &all = TPeliFormi::morningMessages();
    ASSERT_EQ(all.size(), 10);
    EXPECT_EQ(all[0], "Nyt taitaa alkaa uusi päivä!");
    EXPECT_EQ(all[9], "Taas alkaa uusi päivä!");
    // The first, one middle and the last index are enough to show that the draw picks the message
    // and that both ends of the list can be reached. The script is set anew for each night, so
    // further draws in a night cannot shift the next choice. Three nights take the days from 100
    // to 97.
    for (int d : {0, 6, 9}) {
        core::Random::instance().script({d});
        w->UusiPaiva();
    }
    EXPECT_EQ(messages(), QStringList({all[0], all[6], all[9]}));
    EXPECT_EQ(w->items().DaysLeftLabel->caption(), "97");
}

TEST_F(ShellTest, TheGameEndsAtTheCloseOfTheDayThatBeganWithZero)
{
    startGame();
    noRaids();
    // The game does not end when the count reaches 0 but when the day that shows 0 is over. A game
    // that starts at 100 therefore has 101 days, from 100 down to 0.
    w->state().setDaysLeft(1);
    core::Random::instance().script({0});
    ticks(61);
    EXPECT_EQ(w->items().DaysLeftLabel->caption(), "0");
    EXPECT_EQ(messages().size(), 1);
    EXPECT_TRUE(clocksRunning()) << "the day that begins with 0 is played";

    seen.clear();
    // With the closing piece in the folder, no music message comes between the windows, and the
    // numbering of seen below holds.
    copyGameFile("FIN.MID");
    ticks(60);
    EXPECT_TRUE(seen.empty());
    ticks(1);
    // No best-ten file yet, so any result reaches it: the name entry and the list follow the status window.
    ASSERT_EQ(seen.size(), 4u) << "no morning message, the end picture, the status window, the name entry, the list";
    EXPECT_EQ(seen[2].name, "KymppiFormi");
    EXPECT_EQ(seen[3].name, "ParhaatForm");
    EXPECT_EQ(seen[0].name, "KuvaFormi");
    EXPECT_EQ(seen[0].caption, "Kaatola - Loppu");
    EXPECT_EQ(seen[0].music, "MUSA.MID") << "the closing piece waits until the picture is closed";
    EXPECT_EQ(seen[1].name, "StatsForm");
    EXPECT_EQ(seen[1].forestHeight, 0);
    EXPECT_EQ(seen[1].music, "FIN.MID");
    EXPECT_TRUE(seen[1].musicPlaying) << "it plays as the result window opens";
    EXPECT_EQ(w->items().MidPlayer->fileName(), "FIN.MID");
    EXPECT_TRUE(w->items().MidPlayer->isPlaying());
    // Over: collapsed, stopped, the game commands off, the values as the game left them.
    EXPECT_TRUE(clocksStopped());
    EXPECT_EQ(w->items().Panel10->height(), 0);
    EXPECT_EQ(w->items().Panel10->y(), 248);
    EXPECT_FALSE(w->items().Peli1->isEnabled());
    EXPECT_FALSE(w->items().Button2->isEnabled());
    EXPECT_EQ(w->items().DaysLeftLabel->caption(), "0");
}

TEST_F(ShellTest, EndMusicThatCannotPlayIsReportedAndTheStatusWindowStillOpens)
{
    startGame();
    // FIN.MID is not in the folder here, so the message takes second place: the picture, the
    // message, the status window, the name entry, the list. That makes five windows against the
    // four of a game that ends with its music.
    w->PeliLoppui(TPeliFormi::kKuolema);
    ASSERT_EQ(seen.size(), 5u) << "the name entry and the list follow the status window";
    EXPECT_EQ(seen[0].caption, "Kaatola - Kuolema");
    EXPECT_EQ(seen[1].text, "Ongelma musiikin soittamisessa.");
    EXPECT_EQ(seen[2].name, "StatsForm");
}

// ----- Upkeep -----------------------------------------------------------------------------------

struct UpkeepCase {
    // The stores before one upkeep tick; the last two fields hold what must be left after it.
    int food, firewood;
    const char *message; // nullptr: nobody dies
    int foodAfter, firewoodAfter;
};

class Upkeep : public ShellTest, public testing::WithParamInterface<UpkeepCase> {};

TEST_P(Upkeep, StoresRunDownAndOneDeathEndsTheGameOnce)
{
    const UpkeepCase c = GetParam();
    // Without this file the end of the game would add a music message, and the comparison with the
    // single message of the death would fail.
    copyGameFile("FIN.MID");
    startGame();
    w->state().setFood(c.food);
    w->state().setFirewood(c.firewood);
    w->KulutusTimerTimer();
    EXPECT_EQ(w->state().food(), c.foodAfter);
    EXPECT_EQ(w->state().firewood(), c.firewoodAfter);
    if (!c.message) {
        EXPECT_TRUE(seen.empty());
        EXPECT_TRUE(clocksRunning());
        return;
    }
    EXPECT_EQ(messages(), QStringList({QString::fromUtf8(c.message)}));
    const auto pics = seenNamed("KuvaFormi");
    ASSERT_EQ(pics.size(), 1u);
    EXPECT_EQ(pics[0].caption, "Kaatola - Kuolema");
    EXPECT_EQ(seenNamed("StatsForm").size(), 1u);
    // The death message is the first window recorded, so its clocks tell whether they were stopped
    // before it opened. Left running, they could take the next unit, or end the day, behind the
    // message.
    EXPECT_EQ(seen[0].clocks, Clocks::Stopped) << "the clocks stop before the message";
    EXPECT_TRUE(clocksStopped());
    EXPECT_EQ(w->items().Panel10->height(), 0);
}

// With 1 and 1 both stores are about to run out, but food decides: one message, and the firewood
// is left at 1. With 1 and 30 the firewood still goes down to 29 although the food ends the game.
// With 5 and 1 the food falls to 4 and the firewood is the cause.
INSTANTIATE_TEST_SUITE_P(Shell, Upkeep,
                         testing::Values(UpkeepCase{50, 70, nullptr, 49, 69},
                                         UpkeepCase{1, 1, "Ruoka loppui! Menehdyit!", 0, 1},
                                         UpkeepCase{5, 1, "Polttopuut loppui! Menehdyit!", 4, 0},
                                         UpkeepCase{1, 30, "Ruoka loppui! Menehdyit!", 0, 29}));

// ----- Clocks around the windows ----------------------------------------------------------------

struct WindowCase {
    // The command is the object name of a menu item or side button, which run() turns into a call
    // of its handler; the window is the object name of the dialog it should open.
    const char *command;
    const char *window;
    bool restartsAfterTheGame; // whether closing it after the end of a game starts the clocks
};

class ClocksAround : public ShellTest, public testing::WithParamInterface<WindowCase> {
protected:
    void run(const char *command)
    {
        // Calls the handlers themselves, not trigger() or click(). After the end of a game the
        // commands are switched off, and the second half of the test would otherwise reach none of
        // the windows. An unknown name fails the test.
        const QString c = QString::fromLatin1(command);
        if (c == "Kauppa1")
            w->Kauppa1Click();
        else if (c == "Button2")
            w->Button2Click();
        else if (c == "Tilaarekka1")
            w->Tilaarekka1Click();
        else if (c == "Button1")
            w->Button1Click();
        else if (c == "Tilanne1")
            w->Tilanne1Click();
        else if (c == "Parhaathakkaajat1")
            w->Parhaathakkaajat1Click();
        else if (c == "Hakemisto1")
            w->Hakemisto1Click();
        else if (c == "Tietoja1")
            w->Tietoja1Click();
        else
            FAIL() << command;
    }
};

TEST_P(ClocksAround, StoppedWhileOpenAndRestartedByTheTable)
{
    const WindowCase c = GetParam();
    copyGameFile("MUSA.MID");
    startGame();
    // Seven ticks start the music and move the hour off 0. At 0, an hour that resumed could not be
    // told from one that was set back.
    ticks(7);
    ASSERT_TRUE(w->items().MidPlayer->isPlaying());
    run(c.command);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, c.window);
    EXPECT_EQ(seen[0].clocks, Clocks::Stopped);
    EXPECT_TRUE(seen[0].musicPlaying) << "the music plays on behind the window";
    EXPECT_TRUE(clocksRunning()) << "restarted on closing during a game";
    EXPECT_EQ(w->state().hour(), 7) << "the hour resumes where it stood";

    // After the end of a game only the shop, truck and protector would restart them; those cannot be
    // reached then, the others leave the clocks stopped.
    w->PeliLoppui(TPeliFormi::kAika);
    seen.clear();
    run(c.command);
    EXPECT_EQ(clocks(), c.restartsAfterTheGame ? Clocks::Running : Clocks::Stopped);
}

// The shop and the truck appear twice, by menu item and by side button, because each has a handler
// of its own that must stop and restart the clocks.
INSTANTIATE_TEST_SUITE_P(
    Shell, ClocksAround,
    testing::Values(WindowCase{"Kauppa1", "KauppaFormi", true}, WindowCase{"Button2", "KauppaFormi", true},
                    WindowCase{"Tilaarekka1", "RekkaFormi", true}, WindowCase{"Button1", "RekkaFormi", true},
                    WindowCase{"Tilanne1", "StatsForm", false}, WindowCase{"Parhaathakkaajat1", "ParhaatForm", false},
                    WindowCase{"Hakemisto1", "Ohjeformi", false}, WindowCase{"Tietoja1", "AboutBox", false}));

TEST_F(ShellTest, TheProtectorRestartsTheClocksWhenItCloses)
{
    startGame();
    // The clocks are stopped by hand first. Left running, they would satisfy the last check even
    // if the closing window did nothing.
    w->PysaytaTimerit();
    fixtures::windows().SuojelijaFormi->showModal();
    EXPECT_EQ(seenNamed("SuojelijaFormi").size(), 1u);
    EXPECT_TRUE(clocksRunning());
}

TEST_F(ShellTest, GameCommandsDoNothingWhileTheForestIsCollapsed)
{
    startGame();
    w->IsoKuvaPiiloon();
    EXPECT_EQ(w->items().Panel10->geometry(), QRect(8, 248, 633, 0));
    EXPECT_FALSE(w->items().InfoPanel->isVisibleTo(w));
    // These go through trigger() and click(), the way a player's choice arrives, and not straight
    // to the handlers, which the table test above shows to open their windows even after a game.
    w->items().Tilanne1->trigger(); // F4
    w->items().Kauppa1->trigger();
    w->items().Tilaarekka1->trigger();
    w->items().Button1->click();
    w->items().Button2->click();
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(clocksRunning()) << "nothing stopped them";
    w->IsoKuvaEsiin();
    EXPECT_EQ(w->items().Panel10->geometry(), QRect(8, 8, 633, 473));
    // The same command opens its window once the forest is back, so the silence above came from
    // the collapsed forest and not from a command that does nothing.
    w->items().Tilanne1->trigger();
    EXPECT_EQ(seenNamed("StatsForm").size(), 1u);
}

// ----- "Uusi peli" ------------------------------------------------------------------------------

TEST_F(ShellTest, NewGameQuestionAnsweredNoOrClosedLeavesTheGameRunning)
{
    startGame();
    // Hour 12 and, below, 42 days are values a fresh game does not have; it starts with 0 and 100.
    // A game restarted by mistake would therefore show in both.
    ticks(12);
    for (const char *answer : {kNo, kCloseBox, kEscape}) {
        SCOPED_TRACE(answer);
        seen.clear();
        w->state().setDaysLeft(42);
        // A "Kyllä" left from before must not carry over a close without an answer.
        w->state().DialogAnswer = QString::fromUtf8(kYes);
        answers = {QString::fromUtf8(answer)};
        w->items().Uusipeli1->trigger();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].text, "Haluatko varmasti aloittaa uuden pelin?");
        EXPECT_EQ(seen[0].clocks, Clocks::Running) << "the clocks run on behind the question";
        EXPECT_EQ(w->state().DialogAnswer, kNo);
        EXPECT_EQ(w->items().DaysLeftLabel->caption(), "42");
        EXPECT_EQ(w->state().hour(), 12);
        EXPECT_TRUE(clocksRunning());
    }
}

TEST_F(ShellTest, NewGameQuestionAnsweredYesStartsOver)
{
    startGame();
    w->state().setDaysLeft(42);
    answers = {kYes};
    w->Uusipeli1Click();
    EXPECT_EQ(w->items().DaysLeftLabel->caption(), "100");
    EXPECT_EQ(seenNamed("KuvaFormi").size(), 1u);
}

TEST_F(ShellTest, NewGameAfterTheEndStartsWithoutAQuestion)
{
    startGame();
    w->PeliLoppui(TPeliFormi::kAika);
    // The end of the game has shown a picture window of its own. Clearing it leaves the start
    // picture of the new game as the one that is counted.
    seen.clear();
    w->Uusipeli1Click();
    EXPECT_TRUE(seenNamed("KysymysFormi").empty()) << "no question";
    const auto pics = seenNamed("KuvaFormi");
    ASSERT_EQ(pics.size(), 1u);
    EXPECT_EQ(pics[0].forestHeight, 0);
    EXPECT_EQ(w->items().Panel10->geometry(), QRect(8, 8, 633, 473));
    EXPECT_TRUE(clocksRunning());
}

// ----- The dialogs ------------------------------------------------------------------------------

TEST_F(ShellTest, QuestionAnswersAndACloseWithoutAnAnswerSayingEi)
{
    // A reference, so the loop below reads the current answer after each question. It is empty
    // until the first question has been asked.
    QString &answer = w->state().DialogAnswer;
    EXPECT_TRUE(answer.isEmpty());
    struct Step {
        const char *press, *after;
    };
    // The close box and Escape each follow a "Kyllä", so an answer that was left standing would be
    // caught: after both of them "Ei" is expected.
    for (Step s : {Step{kYes, kYes}, Step{kCloseBox, kNo}, Step{kYes, kYes}, Step{kEscape, kNo}, Step{kNo, kNo}}) {
        answers = {QString::fromUtf8(s.press)};
        fixtures::windows().KysymysFormi->Kysy("Ostetaanko?");
        EXPECT_EQ(answer, QString::fromUtf8(s.after)) << s.press;
        EXPECT_FALSE(fixtures::windows().KysymysFormi->isVisible());
    }
    // "Ei" comes first in the tab order: it has the focus as the window opens, so a stray key press
    // never says yes.
    ASSERT_EQ(seen.size(), 5u);
    for (const Seen &q : seen)
        EXPECT_EQ(q.focus, "Button1");
    EXPECT_EQ(fixtures::windows().KysymysFormi->windowTitle(), "Kaatola");
    EXPECT_EQ(fixtures::windows().KysymysFormi->size(), QSize(354, 170));
    EXPECT_EQ(fixtures::windows().KysymysFormi->Button2->geometry(), QRect(104, 136, 73, 25));
    EXPECT_EQ(fixtures::windows().KysymysFormi->Button1->geometry(), QRect(184, 136, 73, 25));
    EXPECT_EQ(fixtures::windows().MessageFormi->Button1->geometry(), QRect(136, 136, 81, 25));
    EXPECT_FALSE(fixtures::windows().KysymysFormi->Button1->isDefault());
    EXPECT_FALSE(fixtures::windows().KysymysFormi->Button2->isDefault());
}

TEST_F(ShellTest, LongTextsWrapWithinTheLabelWidth)
{
    fixtures::windows().MessageFormi->Sano("Lyhyt.");
    // The height has to be kept now, since the same label takes the long text next and grows with
    // it.
    const int oneLine = fixtures::windows().MessageFormi->Label1->height();
    fixtures::windows().MessageFormi->Sano(
        "Tämä viesti on niin pitkä, että se ei mahdu yhdelle riville vaan jatkuu seuraavalle "
        "riville sanojen välistä.");
    EXPECT_EQ(fixtures::windows().MessageFormi->Label1->width(), 321);
    EXPECT_GT(fixtures::windows().MessageFormi->Label1->height(), oneLine);
    EXPECT_EQ(fixtures::windows().MessageFormi->Label1->parentWidget(), fixtures::windows().MessageFormi->Panel2)
        << "the lowered panel cuts it off";
}

TEST_F(ShellTest, AMessageAskedWhileTheSameIsOpenIsDroppedAnotherOpensOverIt)
{
    int opened = 0;
    inside["MessageFormi"] = [&](ui::Dialog &) {
        // The handler also runs for the second message it opens. The counter limits the two calls
        // to the first time, or the message opened from inside would ask for further ones.
        if (++opened == 1) {
            fixtures::windows().MessageFormi->Sano("Ongelma musiikin soittamisessa.");
            fixtures::windows().MessageFormi->Sano("Hakkaa huomennakin!");
        }
    };
    fixtures::windows().MessageFormi->Sano("Ongelma musiikin soittamisessa.");
    EXPECT_EQ(messages(), QStringList({"Ongelma musiikin soittamisessa.", "Hakkaa huomennakin!"}));
    // The second message used the same label while it was open. The first text has to be back when
    // that window closes, since the first is still on view under it.
    EXPECT_EQ(fixtures::windows().MessageFormi->Label1->caption(), "Ongelma musiikin soittamisessa.");
}

TEST_F(ShellTest, TheDayGoesOnBehindAQuestion)
{
    startGame();
    int hourSeen = -1;
    inside["KysymysFormi"] = [&](ui::Dialog &) {
        // Two ticks while the question is open.
        w->PaivaTimerTimer();
        // The question blocks Uusipeli1Click(), so ticks during it have to be made from inside the
        // handler. The hour goes from 0 to 2, and the answer "Ei" leaves it there.
        w->PaivaTimerTimer();
        hourSeen = w->state().hour();
    };
    answers = {kNo};
    w->Uusipeli1Click();
    EXPECT_EQ(hourSeen, 2);
    EXPECT_EQ(w->state().hour(), 2);
}

} // namespace

// Each day (the first of a game, every morning, a new game over a half-chopped tree) begins with the keys
// in the forest and the hit gauge whole: Space strikes a tree, and no earlier stroke counts on it.
TEST_F(ShellTest, EveryDayBeginsWithTheKeysInTheForestAndTheGaugeWhole)
{
    const auto dayBegan = [this](const char *how) {
        SCOPED_TRACE(how);
        // A window's focusWidget() names the child that has, or will have, the focus, even while
        // the window is not active, so this check does not depend on the window system.
        EXPECT_EQ(w->focusWidget(), w->items().Panel10) << "the keys play the forest";
        EXPECT_EQ(w->items().HippoGauge->progress(), 100);
    };
    const auto halfChopped = [this] {
        // Spoils both things a morning has to mend: the focus is moved to a side button and the
        // gauge is left at 40. Without it the second and third mornings would find them as the
        // first had left them.
        w->items().Button1->setFocus(Qt::TabFocusReason); // the player went to "Kutsu rekka"
        w->items().HippoGauge->setProgress(40);
    };
    // At start-up nothing has the keyboard yet: left alone, the window would give it to the first
    // button in its Tab order as it becomes active.
    if (QWidget *f = w->focusWidget())
        f->clearFocus();
    // The gauge is part-way down before the first game too, so the 100 checked after it comes from
    // the new day and not from the layout, which also starts at 100.
    w->items().HippoGauge->setProgress(40);
    startGame();
    dayBegan("the first morning");
    halfChopped();
    noRaids();
    w->UusiPaiva();
    dayBegan("a later morning");
    halfChopped();
    answers = {kYes};
    w->Uusipeli1Click();
    dayBegan("a new game");
}
