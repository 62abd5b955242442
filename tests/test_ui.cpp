// Tests of the window layer: controls, dialog placing and closing, timers, menus, error report.
#include "fixtures.h"
#include "ui/ui.h"

#include <QBuffer>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFontInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTranslator>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>

#include <unistd.h>

namespace {

// ---------------------------------------------------------------------------------------------
// The error report needs ui::Application as the application object, while the shared test main
// makes a plain QApplication. So the test runs this program again with KAATOLA_UI_APP_CHILD set;
// the hook below then runs the scenario before main() is reached, prints what it saw and exits.

int runApplicationChild()
{
    // QApplication keeps a reference to argc and the argv pointers for as long as it lives, so
    // they are static rather than temporaries. The list ends with a null pointer, as the one given
    // to main() does.
    static int argc = 1;
    static char arg0[] = "test_ui";
    static char *argv[] = {arg0, nullptr};
    // Qt picks its platform plugin while the application object is built, so this has to be set
    // before that point.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The inner block destroys the widgets, the timer and the application before the output is
    // flushed. The loop's result is only printed: the function returns 0 in any case, and the
    // parent judges the run by the printed lines.
    int rc = 0;
    {
        ui::Application app(argc, argv);
        ui::Application::setTitle(QStringLiteral("Kaatola"));
        std::printf("style=%s\n", qPrintable(app.style()->name()));
        std::printf("button=%s\n", qPrintable(QApplication::palette().color(QPalette::Button).name()));

        // Answers the error boxes that the two throwing handlers below should raise. Each report
        // goes out on one line as object name, title and text, parted by bars, which is the form
        // the parent test compares. Clicking OK closes the box, so the scenario goes on without a
        // user.
        ui::Dialog::setResponder([](ui::Dialog &d) {
            if (auto *box = qobject_cast<ui::MessageBox *>(&d)) {
                std::printf("report=%s|%s|%s\n", qPrintable(d.objectName()), qPrintable(d.windowTitle()),
                            qPrintable(box->text()));
                QTest::mouseClick(box->okButton(), Qt::LeftButton);
            }
        });

        // A click whose handler throws, then a click that works.
        QWidget w;
        w.resize(200, 100);
        auto *failing = new ui::PushButton(&w, QStringLiteral("Button1"), QStringLiteral("a"));
        failing->setGeometry(0, 0, 80, 25);
        // The exception leaves a handler that runs in the middle of Qt's event delivery. The
        // parent expects its text back as the first report line, and then clicks_after=1 to show
        // that the next click was still delivered.
        failing->setOnClick([] { throw std::runtime_error("BACK.BMP: File not found"); });
        int working = 0;
        auto *fine = new ui::PushButton(&w, QStringLiteral("Button2"), QStringLiteral("b"));
        fine->setGeometry(100, 0, 80, 25);
        fine->setOnClick([&] { ++working; });
        w.show();
        QTest::mouseClick(failing, Qt::LeftButton);
        QTest::mouseClick(fine, Qt::LeftButton);
        std::printf("clicks_after=%d\n", working);

        // A tick that throws something that is no std::exception, from inside the running loop;
        // the loop must go on delivering ticks until the third one quits it.
        ui::Timer t(nullptr, QStringLiteral("PaivaTimer"), 10);
        int ticks = 0;
        // The first tick throws an int, which has no what() text, so the parent expects the
        // general message for it. The second tick does nothing but show that the loop survived,
        // and the third quits with code 0.
        t.setOnTimer([&] {
            ++ticks;
            if (ticks == 1)
                throw 42;
            if (ticks == 3)
                QCoreApplication::quit();
        });
        t.setEnabled(true);
        // Code 7 differs from the 0 that quit() gives, so the printed loop_rc tells which of the
        // two ended the loop.
        QTimer::singleShot(3000, &app, [] { QCoreApplication::exit(7); }); // never hang
        rc = app.exec();
        std::printf("ticks=%d\nloop_rc=%d\n", ticks, rc);
    }
    // The hook ends the process with _Exit, which does not flush the stdio buffers. Output to a
    // pipe is normally held back in such a buffer, so without this call the parent could read
    // nothing.
    std::fflush(stdout);
    return 0;
}

// Makes the application with whatever window system the parent named; it ends the program itself
// when that cannot be had.
int runNoDesktopChild()
{
    static int argc = 1;
    static char arg0[] = "test_ui";
    static char *argv[] = {arg0, nullptr};
    // The title goes in before the application is built, because the line printed when no window
    // system can be had begins with it.
    ui::Application::setTitle(QStringLiteral("Kaatola"));
    // With an unreachable display the program is expected to end inside this constructor with exit
    // code 1. The lines after it, and the return value 0, belong to a run that did find a window
    // system.
    ui::Application app(argc, argv);
    std::printf("started\n");
    return 0;
}

// The work is done in the constructor because the global object below is built during static
// initialisation, before main() and so before the shared test main can make its own application
// object. In a normal test run neither variable check holds and the constructor does nothing.
struct ApplicationChildHook {
    ApplicationChildHook()
    {
        // This value has to be tested first: the check below accepts the variable with whatever
        // value it has, so in the other order "nodesktop" would run the wrong scenario. _Exit also
        // keeps main() and the tests from running in the child.
        if (qEnvironmentVariable("KAATOLA_UI_APP_CHILD") == QLatin1String("nodesktop"))
            std::_Exit(runNoDesktopChild());
        if (qEnvironmentVariableIsSet("KAATOLA_UI_APP_CHILD"))
            std::_Exit(runApplicationChild());
    }
} g_applicationChildHook;

// Counts how often each dialog closed and showed.
struct DialogCounts {
    // Both counters start at zero and keep growing over repeated showings of the same dialog, so a
    // test that shows it several times compares them with its own round number.
    int shows = 0;
    int closes = 0;
};

// Installs the dialog's show and close handlers, so a test that needs its own handler there cannot
// use this as well. The handlers hold the counters by reference and must not run after those are
// gone.
void watch(ui::Dialog &d, DialogCounts &c)
{
    d.setOnShow([&c] { ++c.shows; });
    d.setOnClose([&c] { ++c.closes; });
}

// Removes the responder when a test ends, however it ends.
struct ResponderGuard {
    // The responder is one static setting shared by the dialogs, not a property of a single one.
    // The destructor sets an empty responder instead of the earlier one, so once an inner guard
    // has ended, an outer guard's responder is no longer installed.
    explicit ResponderGuard(ui::Dialog::Responder r) { ui::Dialog::setResponder(std::move(r)); }
    ~ResponderGuard() { ui::Dialog::setResponder({}); }
};

// Columns of the picture that hold a dark pixel, as [first, last]; {-1, -1} when none does.
std::pair<int, int> darkColumns(const QImage &img)
{
    // Goes through the columns from left to right. The first dark column sets first once, while
    // last is overwritten by each later one, so dark pixels in columns 4, 5 and 9 give {4, 9}.
    // Grey values of 100 and more do not count, which leaves out the faint edge pixels of smoothed
    // text.
    int first = -1, last = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (qGray(img.pixel(x, y)) < 100) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Gauges

struct GaugeCase {
    // One case: the range, a start value that must lie inside it, the value then tried, and the
    // progress expected afterwards.
    int min, max, start, set, expected;
};

class GaugeRange : public testing::TestWithParam<GaugeCase> {};

TEST_P(GaugeRange, ProgressOutsideTheRangeIsIgnored)
{
    const GaugeCase c = GetParam();
    ui::Gauge g(nullptr, QStringLiteral("HippoGauge"));
    // The maximum goes first because a minimum above the current maximum is refused, so the range
    // has to have room before its lower end is raised.
    g.setMaxValue(c.max);
    g.setMinValue(c.min);
    g.setProgress(c.start);
    // The start value has to be in place first. Otherwise a case that expects the old progress to
    // stay would be comparing with something else.
    ASSERT_EQ(g.progress(), c.start);
    // A value outside the range is dropped, not moved to the nearest end: with the range 10 to 20
    // and progress 15, trying 5 leaves 15 and does not give 10.
    g.setProgress(c.set);
    EXPECT_EQ(g.progress(), c.expected);
}

// For the range 0 to 100 the cases take both ends and their nearest neighbours outside: 100 and 0
// are accepted, 101 and -1 are not. An off-by-one in either comparison would show here.
INSTANTIATE_TEST_SUITE_P(Cases, GaugeRange,
                         testing::Values(GaugeCase{0, 100, 50, 100, 100}, // top end accepted
                                         GaugeCase{0, 100, 50, 0, 0},     // bottom end accepted
                                         GaugeCase{0, 100, 50, 101, 50},  // above: ignored
                                         GaugeCase{0, 100, 50, -1, 50},   // below: ignored
                                         GaugeCase{0, 60, 59, 61, 59},    // the hour gauge
                                         GaugeCase{10, 20, 15, 5, 15},    // below a raised minimum
                                         GaugeCase{10, 20, 15, 12, 12}));

TEST(Gauge, RangeChangesKeepProgressInsideAndRefuseCrossedEnds)
{
    ui::Gauge g;
    g.setProgress(80);
    // Unlike a progress set from outside the range, which is ignored, progress that a shrinking
    // range leaves outside is pulled to the new end: 80 becomes 60.
    g.setMaxValue(60);
    EXPECT_EQ(g.maxValue(), 60);
    EXPECT_EQ(g.progress(), 60);
    // An end that would cross the other one is refused outright. It is not clamped and does not
    // push the other end along, so the minimum stays 0 here and the maximum stays 60 below.
    g.setMinValue(70); // above the maximum
    EXPECT_EQ(g.minValue(), 0);
    g.setMaxValue(-5); // below the minimum
    EXPECT_EQ(g.maxValue(), 60);
    // The fraction is measured from the minimum, not from zero: (45 - 30) / (60 - 30) = 0.5.
    g.setMinValue(30);
    g.setProgress(45);
    EXPECT_DOUBLE_EQ(g.fraction(), 0.5);
}

TEST(Gauge, PieFillsClockwiseFromTwelveAndBarFromTheLeft)
{
    const QRgb fore = qRgb(0, 128, 0), back = qRgb(128, 128, 128);
    ui::Gauge pie(nullptr, QStringLiteral("Gauge4"));
    pie.setKind(ui::Gauge::Kind::Pie);
    pie.setBorder(false);
    pie.setMaxValue(60);
    pie.setForeColor(ui::clGreen);
    pie.setBackColor(ui::clGray);
    // The centre is at about (20, 20). The sampled points lie 8 pixels from it both ways, about 11
    // along the diagonal, so they are well inside the circle and away from the lines between the
    // quarters.
    pie.resize(40, 40);
    pie.setProgress(15); // a quarter: the upper right
    QImage img = pie.grab().toImage();
    EXPECT_EQ(img.pixel(28, 12), fore);
    EXPECT_EQ(img.pixel(12, 12), back);
    EXPECT_EQ(img.pixel(28, 28), back);
    // 45 of 60 is 270 degrees clockwise from twelve. The lower left quarter is now filled and the
    // upper left is the one still in the back colour.
    pie.setProgress(45); // three quarters: all but the upper left
    img = pie.grab().toImage();
    EXPECT_EQ(img.pixel(12, 28), fore);
    EXPECT_EQ(img.pixel(12, 12), back);

    ui::Gauge bar;
    bar.setForeColor(ui::clGreen);
    bar.setBackColor(ui::clGray);
    // Half of 102 columns is 51, so at progress 50 the samples at columns 25 and 75 lie well to
    // either side of the edge, and a pixel of rounding does not matter.
    bar.resize(102, 20);
    bar.setProgress(50);
    img = bar.grab().toImage();
    EXPECT_EQ(img.pixel(0, 10), qRgb(0, 0, 0)); // the border
    EXPECT_EQ(img.pixel(25, 10), fore);
    EXPECT_EQ(img.pixel(75, 10), back);
}

// ---------------------------------------------------------------------------------------------
// Labels, panels, fonts

TEST(Fonts, TimesNewRomanComesOutAsLiberationSerif)
{
    // QFontInfo describes the font that was really matched, while QFont would only repeat the
    // request. The test therefore needs Liberation Serif installed on the machine.
    const QFont f = ui::timesFont(15, true);
    EXPECT_EQ(QFontInfo(f).family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(QFontInfo(f).pixelSize(), 15);
    EXPECT_TRUE(QFontInfo(f).bold());
}

TEST(Label, AutoSizeFollowsTheCaptionAndKeepsTheLeftEdge)
{
    ui::Label l(nullptr, QStringLiteral("JanisLabel"));
    l.setFont(ui::timesFont(15));
    l.move(8, 8);
    // The metrics come from the label's own font after it was set, so the expected sizes use the
    // same font as the label. The empty caption is the edge case: its width is 0, but the height
    // stays that of one line.
    const QFontMetrics fm(l.font());
    for (const QString &text :
         {QStringLiteral("Jäniksiä: 3"), QStringLiteral("0"), QString(), QStringLiteral("Päiviä jäljellä")}) {
        SCOPED_TRACE(text.toStdString());
        l.setCaption(text);
        EXPECT_EQ(l.width(), fm.horizontalAdvance(text));
        EXPECT_EQ(l.height(), fm.height());
        EXPECT_EQ(l.pos(), QPoint(8, 8));
    }
    // With automatic sizing off the given width wins, whatever the length of the caption.
    l.setAutoSize(false);
    l.setWidth(40);
    l.setCaption(QStringLiteral("a much longer caption than forty pixels"));
    EXPECT_EQ(l.width(), 40);
}

TEST(Label, WidthSetAfterTheCaptionHoldsAndCentresTheText)
{
    QWidget parent;
    parent.setStyleSheet(QString()); // plain palette: white-ish background, black text
    auto *centred = new ui::Label(&parent, QStringLiteral("DaysLeftLabel"));
    centred->setFont(ui::timesFont(15, true));
    centred->setCentered(true);
    centred->setCaption(QStringLiteral("99"));
    // Taken while the label is still sized to its text. The last check of the test compares with
    // it, which works because "98" and "99" are equally wide where the digits share one width.
    const int textWidth = centred->width();
    centred->setWidth(90);
    EXPECT_EQ(centred->width(), 90);
    // The label is drawn into a picture and the extent of its dark pixels is measured. The middle
    // of 90 columns is 45, and the two columns of tolerance allow for the uneven space around the
    // digits.
    const auto [first, last] = darkColumns(centred->grab().toImage());
    ASSERT_GE(first, 0);
    EXPECT_NEAR((first + last) / 2.0, 45.0, 2.0);
    // Text centred on 45 that starts after column 30 is less than about 30 columns wide. This
    // rules out text that was stretched over the whole label, whose middle would also be near 45.
    EXPECT_GT(first, 30);

    auto *left = new ui::Label(&parent, QStringLiteral("Label3"));
    left->setFont(ui::timesFont(15, true));
    left->setCaption(QStringLiteral("99"));
    left->setWidth(90);
    EXPECT_LE(darkColumns(left->grab().toImage()).first, 2);

    // The next caption sizes the label to its text again.
    centred->setCaption(QStringLiteral("98"));
    EXPECT_EQ(centred->width(), textWidth);
}

TEST(Label, WrappingLabelKeepsItsWidthAndGrowsDownwards)
{
    ui::Label l(nullptr, QStringLiteral("Label1"));
    l.setFont(ui::timesFont(15));
    // Wrapping and width are set before the caption, so the caption is laid out within 321 pixels
    // instead of the label growing to fit the text.
    l.setWordWrap(true);
    l.setWidth(321);
    l.setCaption(QStringLiteral("Lyhyt."));
    const int oneLine = l.height();
    EXPECT_EQ(l.width(), 321);
    l.setCaption(QStringLiteral("Pitkä viesti, joka ei mahdu yhdelle riville vaan jatkuu seuraavalle "
                                "ja vielä sitäkin seuraavalle, koska sanoja on aivan liikaa."));
    EXPECT_EQ(l.width(), 321);
    const int wrapped = l.height();
    EXPECT_GE(wrapped, 2 * oneLine);
    // A narrower width has to lay out the present text again at once, without a new caption. The
    // same words then need more lines, so the height must grow past the earlier value.
    l.setWidth(150);
    EXPECT_GT(l.height(), wrapped);
}

TEST(Panel, BevelsAndColour)
{
    ui::Panel p(nullptr, QStringLiteral("Panel7"));
    // In a 20 by 10 panel (0, 0) and (19, 9) are the outermost corners and (10, 5) is well inside.
    // A lowered panel is dark at the top left and light at the bottom right, and a raised one the
    // other way round. Without a bevel the corners have the panel's own colour.
    p.resize(20, 10);
    p.setColor(ui::clGray);
    const QRgb white = qRgb(255, 255, 255), grey = qRgb(128, 128, 128), silver = qRgb(192, 192, 192);
    p.setBevel(ui::Panel::Bevel::Lowered);
    QImage img = p.grab().toImage();
    EXPECT_EQ(img.pixel(0, 0), grey);
    EXPECT_EQ(img.pixel(19, 9), white);
    EXPECT_EQ(img.pixel(10, 5), grey);
    p.setColor(ui::clSilver);
    p.setBevel(ui::Panel::Bevel::Raised);
    img = p.grab().toImage();
    EXPECT_EQ(img.pixel(0, 0), white);
    EXPECT_EQ(img.pixel(19, 9), grey);
    EXPECT_EQ(img.pixel(10, 5), silver);
    p.setBevel(ui::Panel::Bevel::None);
    img = p.grab().toImage();
    EXPECT_EQ(img.pixel(0, 0), silver);
    EXPECT_EQ(img.pixel(19, 9), silver);
}

// ---------------------------------------------------------------------------------------------
// Dialogs

TEST(Dialog, CentredAtTheFirstShowingAndKeptWhereItWasAfterwards)
{
    ui::Dialog d(nullptr, QStringLiteral("KysymysFormi"));
    d.setClientSize(354, 170);
    QRect seen;
    QSize inside;
    int round = 0;
    // Runs inside showModal() while the dialog is open. The geometry is read before the move, so
    // the first round records where the dialog opened by itself and the next round records where
    // it came back.
    ResponderGuard g([&](ui::Dialog &dlg) {
        seen = dlg.frameGeometry();
        inside = dlg.size();
        if (round == 0)
            dlg.move(30, 40); // the player drags it away
        dlg.close();
    });
    d.showModal();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Halving even and odd sizes to whole pixels can put the two centres one pixel apart, hence
    // the tolerance of 1.
    EXPECT_NEAR(seen.center().x(), screen.center().x(), 1);
    EXPECT_NEAR(seen.center().y(), screen.center().y(), 1);
    // From here on the responder reads the geometry and closes the dialog, but no longer moves it,
    // so the position seen next comes from the dialog itself.
    ++round;
    d.showModal();
    EXPECT_EQ(seen.topLeft(), QPoint(30, 40));
    // A new size keeps the top-left corner.
    d.setClientSize(500, 300);
    d.showModal();
    EXPECT_EQ(seen.topLeft(), QPoint(30, 40));
    EXPECT_EQ(inside, QSize(500, 300));
}

TEST(Dialog, CloseHandlerRunsOnceHoweverItCloses)
{
    ui::Dialog d(nullptr, QStringLiteral("Ohjeformi"));
    d.setClientSize(200, 100);
    auto *ok = new ui::PushButton(&d, QStringLiteral("Button1"), QStringLiteral("OK"));
    ok->setOnClick([&] { d.closeModal(ui::Dialog::Accepted); });
    DialogCounts c;
    watch(d, c);

    // One way of closing and the value showModal() must return for it. The function runs from
    // within the responder, while the dialog is open.
    struct Way {
        const char *name;
        std::function<void(ui::Dialog &)> close;
        int result;
    };
    const Way ways[] = {
        {"button", [&](ui::Dialog &) { QTest::mouseClick(ok, Qt::LeftButton); }, ui::Dialog::Accepted},
        {"close box", [](ui::Dialog &dlg) { dlg.close(); }, ui::Dialog::Rejected},
        {"Escape", [](ui::Dialog &dlg) { QTest::keyClick(&dlg, Qt::Key_Escape); }, ui::Dialog::Rejected},
        {"hide from code", [](ui::Dialog &dlg) { dlg.hide(); }, ui::Dialog::Rejected},
        {"left open", [](ui::Dialog &) {}, ui::Dialog::Rejected},
    };
    // Counts the rounds already finished. The same dialog is shown again for each way of closing,
    // so a close handler that ran twice in one round would also upset the counts of the rounds
    // after it.
    int n = 0;
    for (const Way &w : ways) {
        SCOPED_TRACE(w.name);
        bool openDuringShow = false;
        ResponderGuard g([&](ui::Dialog &dlg) {
            // At this moment the show handler must have run for this round and the close handler
            // not yet. In the third round n is 2, so the counters must read 3 shows and 2 closes.
            openDuringShow = dlg.isVisible() && c.shows == n + 1 && c.closes == n;
            w.close(dlg);
        });
        const int result = d.showModal();
        ++n;
        EXPECT_TRUE(openDuringShow);
        EXPECT_EQ(result, w.result);
        EXPECT_EQ(c.shows, n);
        EXPECT_EQ(c.closes, n);
        EXPECT_FALSE(d.isVisible());
    }
}

TEST(Dialog, EscapeCanBeTurnedOffAndTheResponderStillReturns)
{
    ui::Dialog d(nullptr, QStringLiteral("KuvaFormi"));
    d.setClientSize(100, 100);
    d.setEscapeCloses(false);
    DialogCounts c;
    watch(d, c);
    bool stillOpen = false;
    // Leaves the dialog open on purpose after trying Escape. Once the responder has returned,
    // showModal() must still close the dialog itself, return Rejected and run the close handler
    // once.
    ResponderGuard g([&](ui::Dialog &dlg) {
        QTest::keyClick(&dlg, Qt::Key_Escape);
        stillOpen = dlg.isVisible();
    });
    EXPECT_EQ(d.showModal(), ui::Dialog::Rejected);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(c.closes, 1);
}

TEST(Dialog, ResponderSeesDialogsOpenedFromInsideAnother)
{
    ui::Dialog shop(nullptr, QStringLiteral("KauppaFormi"));
    ui::Dialog question(nullptr, QStringLiteral("KysymysFormi"));
    shop.setClientSize(100, 100);
    question.setClientSize(100, 100);
    QStringList order;
    // Called again from within itself: the shop's call opens the question, whose showModal() calls
    // the responder a second time before the first call has returned. The 3 given to closeModal()
    // must come back from the inner showModal(). The shop is left open, so the outer call ends as
    // Rejected.
    ResponderGuard g([&](ui::Dialog &dlg) {
        order << dlg.objectName();
        if (&dlg == &shop)
            EXPECT_EQ(question.showModal(), 3);
        else
            dlg.closeModal(3);
    });
    EXPECT_EQ(shop.showModal(), ui::Dialog::Rejected);
    EXPECT_EQ(order, (QStringList{QStringLiteral("KauppaFormi"), QStringLiteral("KysymysFormi")}));
}

// The end of a game closes three windows, each opened from the last one's close, and a window manager may
// then leave the keyboard elsewhere (its own window): when the last one has gone, the main window asks for
// it back; while one of them is still open, the keyboard goes to that one.
TEST(Dialog, TheWindowBelowTakesTheKeyboardBackWhenTheLastDialogCloses)
{
    QWidget main;
    main.setWindowTitle(QStringLiteral("main"));
    main.resize(200, 200);
    QWidget elsewhere; // stands for wherever the window manager put the keyboard
    elsewhere.resize(50, 50);
    main.show();
    elsewhere.show();
    ui::Dialog stats(&main, QStringLiteral("StatsForm"));
    ui::Dialog entry(&main, QStringLiteral("KymppiFormi"));
    ui::Dialog list(&main, QStringLiteral("ParhaatForm"));
    for (ui::Dialog *d : {&stats, &entry, &list})
        d->setClientSize(100, 100);
    // Builds the chain: the close handler of one window opens the next, so the single
    // stats.showModal() below leads through three windows, each closed by the responder.
    stats.setOnClose([&] { entry.showModal(); });
    entry.setOnClose([&] { list.showModal(); });
    ResponderGuard g([](ui::Dialog &d) { d.closeModal(ui::Dialog::Accepted); });
    // Activation arrives through events, so the check runs the event loop while it waits, for at
    // most 2000 ms, instead of looking once.
    const auto keyboardAt = [](QWidget *w) {
        return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 2000);
    };

    main.activateWindow();
    ASSERT_TRUE(keyboardAt(&main));
    stats.showModal();
    // Moves the keyboard away after showModal() has already returned. To get it back, the main
    // window's request must take effect during the event processing that the next line waits in.
    elsewhere.activateWindow();
    EXPECT_TRUE(keyboardAt(&main)) << "the chain is over: the main window has the keyboard";

    // A question closing over the shop gives the keyboard back to the shop, not past it.
    ui::Dialog shop(&main, QStringLiteral("KauppaFormi"));
    ui::Dialog question(&main, QStringLiteral("KysymysFormi"));
    shop.setClientSize(100, 100);
    question.setClientSize(100, 100);
    bool shopHadIt = false;
    // Takes the place of the responder set earlier in this test. For the shop it first opens the
    // question, which comes back here as the other dialog and goes straight to closeModal(). The
    // shop is still open when the keyboard is checked and is closed after that.
    ResponderGuard inShop([&](ui::Dialog &d) {
        if (&d == &shop) {
            question.showModal();
            elsewhere.activateWindow();
            shopHadIt = keyboardAt(&shop);
        }
        d.closeModal(ui::Dialog::Accepted);
    });
    shop.showModal();
    EXPECT_TRUE(shopHadIt);
}

TEST(Dialog, ShowingAnOpenDialogAgainLeavesItOpen)
{
    ui::Dialog msg(nullptr, QStringLiteral("MessageFormi"));
    msg.setClientSize(100, 100);
    DialogCounts c;
    watch(msg, c);
    int again = -1;
    bool openAfter = false;
    // The second showModal() call comes while the first is still under way. It must return
    // Rejected at once, without another show or close, and the later closeModal() must still
    // decide what the first call returns.
    ResponderGuard g([&](ui::Dialog &dlg) {
        again = dlg.showModal();
        openAfter = dlg.isVisible();
        dlg.closeModal(ui::Dialog::Accepted);
    });
    EXPECT_EQ(msg.showModal(), ui::Dialog::Accepted);
    EXPECT_EQ(again, ui::Dialog::Rejected);
    EXPECT_TRUE(openAfter);
    EXPECT_EQ(c.shows, 1);
    EXPECT_EQ(c.closes, 1);
}

TEST(Dialog, WithoutResponderShowModalWaitsInTheLoopUntilClosed)
{
    ui::Dialog d(nullptr, QStringLiteral("AboutBox"));
    d.setClientSize(120, 80);
    DialogCounts c;
    watch(d, c);
    bool wasOpen = false;
    // Queued before showModal() blocks, so it can fire only from the event loop that the call
    // runs. The result 9 is an arbitrary number that must come back unchanged.
    QTimer::singleShot(20, &d, [&] {
        wasOpen = d.isVisible();
        d.closeModal(9);
    });
    EXPECT_EQ(d.showModal(), 9);
    EXPECT_TRUE(wasOpen);
    EXPECT_EQ(c.shows, 1);
    EXPECT_EQ(c.closes, 1);
}

TEST(Dialog, OuterSizeIncludesTheFrame)
{
    ui::Dialog d(nullptr, QStringLiteral("KuvaFormi"));
    d.setOuterSize(577, 445);
    QSize outer, inside;
    QMargins frame;
    // The frame margins are read from the native window while it is open. With margins of 2 on the
    // left and right, for example, an outer width of 577 would leave 573 inside.
    ResponderGuard g([&](ui::Dialog &dlg) {
        outer = dlg.frameGeometry().size();
        inside = dlg.size();
        frame = dlg.windowHandle()->frameMargins();
    });
    d.showModal();
    EXPECT_EQ(outer, QSize(577, 445));
    EXPECT_EQ(inside, QSize(577 - frame.left() - frame.right(), 445 - frame.top() - frame.bottom()));
}

// Keys typed into a shown window reach its focused item through the window system, as the player's do.
TEST(Dialog, EnterPressesTheFocusedButtonAndNoButtonIsTheDefault)
{
    ui::Dialog d(nullptr, QStringLiteral("KysymysFormi"));
    d.setClientSize(354, 170);
    auto *name = new ui::LineEdit(&d, QStringLiteral("Edit1"));
    name->setGeometry(8, 8, 200, 24);
    auto *yes = new ui::PushButton(&d, QStringLiteral("Button2"), QStringLiteral("Kyllä"));
    yes->setGeometry(104, 136, 73, 25);
    auto *no = new ui::PushButton(&d, QStringLiteral("Button1"), QStringLiteral("Ei"));
    no->setGeometry(184, 136, 73, 25);
    QString pressed;
    yes->setOnClick([&] {
        pressed = QStringLiteral("Kyllä");
        d.closeModal(ui::Dialog::Accepted);
    });
    no->setOnClick([&] {
        pressed = QStringLiteral("Ei");
        d.closeModal(ui::Dialog::Accepted);
    });

    // The focus item gets the key, and the pressed text tells which button's handler should have
    // run. An empty text also means that the dialog must still be open after the key.
    struct Case {
        const char *name;
        QWidget *focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *pressed; // "" when nothing may be pressed
    };
    const Case cases[] = {
        {"Enter on Kyllä", yes, Qt::Key_Return, Qt::NoModifier, "Kyllä"},
        {"keypad Enter on Ei", no, Qt::Key_Enter, Qt::KeypadModifier, "Ei"},
        {"space on Ei", no, Qt::Key_Space, Qt::NoModifier, "Ei"},
        {"Enter in the text box", name, Qt::Key_Return, Qt::NoModifier, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pressed.clear();
        bool openAfterKey = false;
        ResponderGuard g([&](ui::Dialog &dlg) {
            // Activation comes before setFocus() because QApplication::focusWidget() reports an
            // item only in the active window. A failed ASSERT here leaves the responder and not
            // the whole test, so the checks after showModal() still run.
            dlg.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
            c.focus->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), c.focus);
            // Sent to the window, not to the item, so Qt itself has to route the key to whatever
            // holds the focus.
            QTest::keyClick(dlg.windowHandle(), c.key, c.modifiers);
            openAfterKey = dlg.isVisible();
        });
        d.showModal();
        EXPECT_EQ(pressed, QString::fromUtf8(c.pressed));
        // True exactly when the case expects no button, so the dialog must close after a button
        // press and stay open after Enter in the text box.
        EXPECT_EQ(openAfterKey, *c.pressed == '\0');
        // In a Qt dialog a default button takes Enter even when another item has the focus.
        // Neither button may be one, or Enter in the text box would press it.
        EXPECT_FALSE(yes->isDefault());
        EXPECT_FALSE(no->isDefault());
    }

    // A button of an ordinary window (the main window's side buttons) takes Enter the same way.
    QWidget w;
    w.resize(200, 100);
    auto *side = new ui::PushButton(&w, QStringLiteral("Button1"), QStringLiteral("Kutsu rekka"));
    side->setGeometry(8, 8, 100, 25);
    int calls = 0;
    side->setOnClick([&] { ++calls; });
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    side->setFocus();
    QTest::keyClick(w.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(calls, 1);
}

// ---------------------------------------------------------------------------------------------
// The error report

// Qt's own texts, such as a text box's menu, read in Finnish like the rest of the game.
TEST(Application, QtsOwnTextsAreInFinnish)
{
    const QString undo = QStringLiteral("&Undo");
    // Without a translation Qt returns the source text itself. This makes sure that no earlier
    // translator is installed, since the Finnish result below would then prove nothing.
    ASSERT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), undo) << "English before";
    QTranslator *t = ui::Application::installQtTranslation();
    ASSERT_NE(t, nullptr) << "no Finnish in " << qPrintable(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Kumoa"));
    // The translator acts on the whole application, so it is taken out before being deleted and
    // later tests see the English texts again.
    QCoreApplication::removeTranslator(t);
    delete t;
}

TEST(ErrorReport, EscapedExceptionIsShownAndTheLoopGoesOn)
{
    QProcess child;
    // Starts from the present environment so that paths and fonts stay as they are, then adds the
    // variable that makes the hook take over in the child before its main().
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KAATOLA_UI_APP_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    ASSERT_TRUE(child.waitForFinished(30000));
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    // Split into lines so that contains() compares whole lines: "ticks=3" would not be satisfied
    // by "ticks=30".
    const QStringList out = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'));
    EXPECT_TRUE(out.contains(QStringLiteral("style=windows"))) << out.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("button=#c0c0c0"))) << out.join(QLatin1Char('\n')).toStdString();
    const QStringList reports = out.filter(QStringLiteral("report="));
    // The reports are read by index below, so there must be exactly two. The click comes before
    // the loop starts, which puts the exception's own text first and the general text second.
    ASSERT_EQ(reports.size(), 2) << out.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(reports[0], QStringLiteral("report=ErrorBox|Kaatola|BACK.BMP: File not found"));
    EXPECT_EQ(reports[1], QStringLiteral("report=ErrorBox|Kaatola|Tuntematon virhe."));
    EXPECT_TRUE(out.contains(QStringLiteral("clicks_after=1")));
    EXPECT_TRUE(out.contains(QStringLiteral("ticks=3")));
    EXPECT_TRUE(out.contains(QStringLiteral("loop_rc=0"))); // quit by the third tick, not the guard
}

TEST(ErrorReport, OneBoxAtATimeAndAnInstalledReporterTakesOver)
{
    QStringList boxes;
    ResponderGuard g([&](ui::Dialog &dlg) {
        auto *box = qobject_cast<ui::MessageBox *>(&dlg);
        ASSERT_NE(box, nullptr);
        boxes << box->text();
        // A report made while a box is open must not open another. If it did, this responder would
        // be called for the new box and report again, without end.
        ui::Application::reportError(QStringLiteral("toinen")); // while the first is open
        dlg.closeModal();
    });
    ui::Application::reportError(QStringLiteral("ensimmäinen"));
    EXPECT_EQ(boxes, QStringList{QStringLiteral("ensimmäinen")});

    QStringList taken;
    ui::Application::setReporter([&](const QString &t) { taken << t; });
    ui::Application::reportError(QStringLiteral("kolmas"));
    // The reporter is shared by the whole program and holds a reference to a local list, so it has
    // to go before the test ends. An empty one brings the boxes back.
    ui::Application::setReporter({});
    EXPECT_EQ(taken, QStringList{QStringLiteral("kolmas")});
    EXPECT_EQ(boxes.size(), 1);
}

// Sets environment variables for one scope and puts them back afterwards.
struct EnvGuard {
    // The old values in the order in which they were replaced. An empty optional means the
    // variable was not set at all, which is kept apart from being set to an empty text.
    QList<std::pair<QByteArray, std::optional<QByteArray>>> saved;
    void set(const char *name, const char *value) // nullptr: unset
    {
        saved.append({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~EnvGuard()
    {
        // Goes backwards so that the oldest value is written last. If a variable held A and was
        // set to B and then C, the list holds A and B, and restoring B first and A second ends
        // with A.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it)
            it->second ? qputenv(it->first, *it->second) : qunsetenv(it->first);
    }
};

TEST(Desktop, NeededUnlessThePlatformNeedsNone)
{
    // Null means that the variable is unset. The platform text may be a list parted by semicolons:
    // "wayland;xcb" with only an X11 display passes because one entry can be used, while "wayland"
    // alone fails. For "vnc:size=800x600" the part after the colon is the plugin's options.
    struct Case {
        const char *platform, *display, *wayland;
        bool available;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, false},    {nullptr, ":0", nullptr, true},
        {nullptr, nullptr, "wayland-1", true}, {"xcb", nullptr, "wayland-1", false},
        {"wayland", ":0", nullptr, false},     {"wayland;xcb", ":0", nullptr, true},
        {"offscreen", nullptr, nullptr, true}, {"vnc:size=800x600", nullptr, nullptr, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.platform ? c.platform : "-")
                                        << " DISPLAY=" << (c.display ? c.display : "-")
                                        << " WAYLAND_DISPLAY=" << (c.wayland ? c.wayland : "-"));
        EnvGuard env;
        env.set("QT_QPA_PLATFORM", c.platform);
        env.set("DISPLAY", c.display);
        env.set("WAYLAND_DISPLAY", c.wayland);
        // Wayland programs look for their socket in this folder, so the value of the session
        // running the tests is taken away and cannot affect the answers.
        env.set("XDG_RUNTIME_DIR", nullptr);
        EXPECT_EQ(ui::Application::desktopAvailable(), c.available);
    }
    ui::Application::setTitle(QStringLiteral("Kaatola"));
    EXPECT_EQ(
        ui::Application::noDesktopText(),
        QStringLiteral("Kaatola tarvitsee graafisen työpöydän (X11 tai Wayland), mutta näyttöön ei saatu yhteyttä."));
    ui::Application::setTitle(QString());
}

// In a Wayland session with XWayland the game's windows go through X11, where they open where the game
// puts them; the player's own QT_QPA_PLATFORM stands whatever it is.
TEST(Desktop, XWaylandFirstUnlessThePlayerChose)
{
    // The text asked for, which of the two window systems is there, and the text expected in
    // return. Qt tries a list from left to right, so "xcb;wayland" means X11 first and Wayland if
    // that fails. A text that was asked for comes back as it is, even "xcb" where there is no X11.
    struct Case {
        const char *asked;
        bool x11, wayland;
        const char *chosen;
    };
    const Case cases[] = {
        {"", true, true, "xcb;wayland"}, {"", true, false, "xcb"},           {"", false, true, "wayland"},
        {"", false, false, ""},          {"wayland", true, true, "wayland"}, {"offscreen", true, true, "offscreen"},
        {"xcb", false, true, "xcb"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "asked '" << c.asked << "' x11 " << c.x11 << " wayland " << c.wayland);
        EXPECT_EQ(ui::Application::windowSystemFor(c.asked, c.x11, c.wayland), QByteArray(c.chosen));
    }
}

// A display that is named but not there: one Finnish line and exit code 1, not Qt's abort.
TEST(Desktop, ANamedDisplayThatIsNotThereEndsWithOneLine)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KAATOLA_UI_APP_CHILD"), QStringLiteral("nodesktop"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":9876"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 1);
    // Compares the whole error output, not just a part of it, so a line added by Qt next to the
    // Finnish one would fail the test too.
    EXPECT_EQ(
        QString::fromUtf8(child.readAllStandardError()),
        QStringLiteral("Kaatola tarvitsee graafisen työpöydän (X11 tai Wayland), mutta näyttöön ei saatu yhteyttä.\n"));
    EXPECT_EQ(child.readAllStandardOutput(), QByteArray());
}

// ---------------------------------------------------------------------------------------------
// Timers (real time here: the layer itself is what is measured)

TEST(Timer, StartingBeginsAFullInterval)
{
    ui::Timer t(nullptr, QStringLiteral("KulutusTimer"), 80);
    int ticks = 0;
    qint64 firstAt = -1;
    QElapsedTimer clock;
    // Notes the time of the first tick since the counter was last cleared. The later parts set
    // ticks back to 0 and restart the clock, so the same handler measures them again.
    t.setOnTimer([&] {
        if (++ticks == 1)
            firstAt = clock.elapsed();
    });
    EXPECT_FALSE(t.isEnabled());
    clock.start();
    t.setEnabled(true);
    ASSERT_TRUE(fixtures::waitUntil([&] { return ticks > 0; }, 2000));
    // One millisecond less than the interval is accepted because elapsed() gives whole
    // milliseconds.
    EXPECT_GE(firstAt, 79);

    // Switched off and on part way: the next tick is a full interval after switching on.
    t.setEnabled(false);
    QTest::qWait(20);
    t.setEnabled(true);
    // Lets 50 of the 80 ms pass before the switch. A timer that went on with its remaining time
    // would tick after about 30 ms and fail the check for 79.
    QTest::qWait(50);
    // The clock starts before each switch: a pause between the two can only lengthen what is measured.
    clock.restart();
    ticks = 0;
    t.setEnabled(false);
    t.setEnabled(true);
    ASSERT_TRUE(fixtures::waitUntil([&] { return ticks > 0; }, 2000));
    EXPECT_GE(firstAt, 79);

    // A new interval while enabled also starts from the change.
    QTest::qWait(50);
    clock.restart();
    ticks = 0;
    // About 50 ms of the old interval have passed by now. Counting those in would bring the tick
    // roughly 50 ms after the change instead of the full 100.
    t.setInterval(100);
    ASSERT_TRUE(fixtures::waitUntil([&] { return ticks > 0; }, 2000));
    EXPECT_GE(firstAt, 99);
}

TEST(Timer, DisabledOrZeroIntervalNeverTicks)
{
    ui::Timer t(nullptr, QStringLiteral("ElainTimer"), 5);
    int ticks = 0;
    t.setOnTimer([&] { ++ticks; });
    // A running 5 ms timer would have had time for about twelve ticks here, so zero shows that a
    // new timer starts switched off.
    QTest::qWait(60);
    EXPECT_EQ(ticks, 0);
    // For a plain QTimer an interval of zero means a tick on each pass of the event loop. Here it
    // must mean no ticks, so the timer can be enabled and still not be running.
    t.setInterval(0);
    t.setEnabled(true);
    EXPECT_FALSE(t.isRunning());
    QTest::qWait(60);
    EXPECT_EQ(ticks, 0);
    // Switching itself off inside its handler stops the ticks there.
    t.setOnTimer([&] {
        ++ticks;
        t.setEnabled(false);
    });
    t.setInterval(5);
    ASSERT_TRUE(fixtures::waitUntil([&] { return ticks > 0; }, 2000));
    QTest::qWait(60);
    EXPECT_EQ(ticks, 1);
    // A direct call runs the handler whatever the state.
    t.tick();
    EXPECT_EQ(ticks, 2);
}

TEST(Timer, KeepsTickingWhileItsOwnHandlerWaitsInAModalLoop)
{
    ui::Timer t(nullptr, QStringLiteral("PaivaTimer"), 10);
    int ticks = 0, nested = 0;
    bool inside = false;
    // The first call sets inside and stays in its own event loop for 150 ms. Ticks arriving in
    // that loop enter the handler again, are counted as nested and return at once. When the loop
    // ends, the first call switches the timer off, which is what the test waits for.
    t.setOnTimer([&] {
        ++ticks;
        if (inside) {
            ++nested;
            return;
        }
        inside = true;
        QEventLoop loop; // what a message box opened by the handler does
        QTimer::singleShot(150, &loop, &QEventLoop::quit);
        loop.exec();
        inside = false;
        t.setEnabled(false);
    });
    t.setEnabled(true);
    ASSERT_TRUE(fixtures::waitUntil([&] { return !t.isEnabled(); }, 3000));
    // About fourteen ticks fit into 150 ms at 10 ms each. Asking for five leaves room for a slow
    // or busy machine.
    EXPECT_GE(nested, 5);
}

// ---------------------------------------------------------------------------------------------
// Menus

TEST(Menu, DisabledMenuItemsAndShortcutsDoNothing)
{
    QWidget w;
    w.resize(300, 200);
    auto *bar = new ui::MenuBar(&w, QStringLiteral("MainMenu1"));
    ui::Menu *peli = bar->addMenu(QStringLiteral("Peli1"), QStringLiteral("Peli"));
    ui::MenuItem *kauppa = peli->addItem(QStringLiteral("Kauppa1"), QStringLiteral("Kauppa"));
    peli->addSeparatorItem(QStringLiteral("N4"));
    ui::MenuItem *tilanne = peli->addItem(QStringLiteral("Tilanne1"), QStringLiteral("Tilanne"), Qt::Key_F4);
    ui::Menu *ohje = bar->addMenu(QStringLiteral("Ohje1"), QStringLiteral("Ohje"));
    ui::MenuItem *hakemisto = ohje->addItem(QStringLiteral("Hakemisto1"), QStringLiteral("Hakemisto"), Qt::Key_F1);
    int status = 0, help = 0, shop = 0;
    tilanne->setOnClick([&] { ++status; });
    hakemisto->setOnClick([&] { ++help; });
    kauppa->setOnClick([&] { ++shop; });
    w.show();
    // Qt delivers these shortcuts only to the active window, so the key tests below have to wait
    // for the activation.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    EXPECT_EQ(peli->actions().size(), 3);
    EXPECT_TRUE(peli->actions()[1]->isSeparator());
    EXPECT_EQ(peli->actions()[1]->objectName(), QStringLiteral("N4"));

    QTest::keyClick(&w, Qt::Key_F4);
    EXPECT_EQ(status, 1);

    // Switching the menu off must also reach its items: both the F4 shortcut and a direct
    // trigger() have to stay without effect, so the counters remain at 1 and 0.
    peli->setEnabled(false);
    EXPECT_FALSE(peli->menuAction()->isEnabled());
    QTest::keyClick(&w, Qt::Key_F4);
    kauppa->trigger();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(shop, 0);
    QTest::keyClick(&w, Qt::Key_F1); // another menu's shortcut still works
    EXPECT_EQ(help, 1);

    // Enabling the menu again gives each item its own state back.
    kauppa->setEnabled(false);
    peli->setEnabled(true);
    QTest::keyClick(&w, Qt::Key_F4);
    kauppa->trigger();
    EXPECT_EQ(status, 2);
    EXPECT_EQ(shop, 0);
    kauppa->setEnabled(true);
    kauppa->trigger();
    EXPECT_EQ(shop, 1);
}

// ---------------------------------------------------------------------------------------------
// Picture button, image, notebook

TEST(PictureButton, SecondPictureElsewhereBevelOverAndClick)
{
    QWidget w;
    w.resize(200, 100);
    auto *b = new ui::PictureButton(&w, QStringLiteral("ExplorerButton1"));
    b->move(10, 10);
    b->resize(100, 100); // stays 65 × 65
    // Two plain colours, so a single pixel tells which of the pictures was drawn.
    QPixmap over(65, 65), elsewhere(65, 65);
    over.fill(Qt::red);
    elsewhere.fill(Qt::blue);
    b->setPicture(over);
    b->setPictureElsewhere(elsewhere);
    b->setHint(QStringLiteral("Kirves"));
    int clicks = 0;
    b->setOnClick([&] { ++clicks; });
    // The pointer starts away from the window, wherever an earlier test left it: the test platform
    // gives a window shown under the pointer an enter that no later move takes back.
    w.move(0, 0);
    QCursor::setPos(QPoint(300, 200));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(b->size(), QSize(65, 65));
    EXPECT_EQ(b->toolTip(), QStringLiteral("Kirves"));

    // The button covers 10 to 74 both ways, so this point is inside the window but beside the
    // button.
    QTest::mouseMove(&w, QPoint(150, 50));
    EXPECT_FALSE(b->isHovered());
    QImage img = b->grab().toImage();
    EXPECT_EQ(img.pixel(32, 32), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 255)); // no bevel

    QTest::mouseMove(b, QPoint(32, 32));
    ASSERT_TRUE(fixtures::waitUntil([&] { return b->isHovered(); }, 1000));
    img = b->grab().toImage();
    EXPECT_EQ(img.pixel(32, 32), qRgb(255, 0, 0));
    // The corners are where the bevel shows: white at the top left and grey at the bottom right is
    // the raised form. Before the pointer came, the same corner had the picture's own blue.
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255)); // raised bevel
    EXPECT_EQ(img.pixel(64, 64), qRgb(128, 128, 128));

    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(32, 32));
    EXPECT_EQ(clicks, 1);
}

// The shop's goods as they stand: four along the top, three below, an arrow goes to the nearest one
// that way, and along the row or column before anything aside.
TEST(PictureButton, TheKeyboardReachesPressesAndHintsWithoutTheMouseEverFocusingIt)
{
    QWidget w;
    w.resize(340, 160);
    struct Place {
        const char *name;
        int x, y;
    };
    // The columns are 80 apart. "Puut" stands one pixel lower than its neighbours, so being in the
    // same row cannot depend on equal y values.
    const Place places[] = {{"Saha", 16, 7},   {"Kirves", 96, 7}, {"IsoSaha", 176, 7},  {"IsoKirves", 256, 7},
                            {"Ruoka", 16, 79}, {"Puut", 96, 80},  {"Ammukset", 176, 79}};
    std::map<QString, ui::PictureButton *> b;
    QStringList clicked;
    for (const Place &p : places) {
        auto *button = new ui::PictureButton(&w, QString::fromLatin1(p.name));
        button->move(p.x, p.y);
        QPixmap pic(65, 65);
        pic.fill(Qt::blue);
        button->setPicture(pic);
        button->setHint(QStringLiteral("%1 - 1 mk").arg(p.name));
        // The name is copied into the handler because p lasts only for one round of the loop,
        // while the click list outlives the buttons' use and is held by reference.
        button->setOnClick([&clicked, n = QString::fromLatin1(p.name)] { clicked << n; });
        b[QString::fromLatin1(p.name)] = button;
    }
    auto *other = new QPushButton(QStringLiteral("Poistu"), &w);
    other->move(260, 120);
    w.move(0, 0);
    QCursor::setPos(QPoint(600, 400));
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    other->setFocus();
    QTest::mouseClick(b["Kirves"], Qt::LeftButton);
    EXPECT_EQ(clicked, QStringList{"Kirves"});
    EXPECT_TRUE(other->hasFocus()) << "a click leaves the focus where it was";
    const QImage unfocused = b["Kirves"]->grab().toImage();

    // As the window system sends them: the release goes to whatever holds the focus by then.
    auto press = [](Qt::Key key) {
        QTest::keyPress(QApplication::focusWidget(), key);
        QTest::keyRelease(QApplication::focusWidget(), key);
    };
    // The "Poistu" button was made last and Qt's tab order follows creation, so Tab wraps round
    // from it to the first of the goods.
    press(Qt::Key_Tab);
    ASSERT_TRUE(b["Saha"]->hasFocus()) << "Tab reaches the goods";
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Saha - 1 mk");

    struct Step {
        Qt::Key arrow;
        const char *to;
    };
    // Follows one path over the goods, each step starting where the last one ended. Left and Up
    // from "Saha" and Down from "Ammukset" have nothing that way and stay put. Below "IsoKirves"
    // the column is empty, so Down goes aside to "Ammukset".
    for (const Step &s : {Step{Qt::Key_Left, "Saha"}, Step{Qt::Key_Up, "Saha"}, Step{Qt::Key_Right, "Kirves"},
                          Step{Qt::Key_Down, "Puut"}, Step{Qt::Key_Right, "Ammukset"}, Step{Qt::Key_Down, "Ammukset"},
                          Step{Qt::Key_Up, "IsoSaha"}, Step{Qt::Key_Right, "IsoKirves"}, Step{Qt::Key_Down, "Ammukset"},
                          Step{Qt::Key_Left, "Puut"}, Step{Qt::Key_Left, "Ruoka"}}) {
        press(s.arrow);
        EXPECT_TRUE(b[s.to]->hasFocus()) << s.to << " expected, "
                                         << qPrintable(QApplication::focusWidget()->objectName());
    }
    EXPECT_EQ(QToolTip::text(), "Ruoka - 1 mk") << "the hint follows the focus";

    clicked.clear();
    QTest::keyClick(b["Ruoka"], Qt::Key_Return);
    QTest::keyClick(b["Ruoka"], Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(b["Ruoka"], Qt::Key_Space);
    EXPECT_EQ(clicked, QStringList({"Ruoka", "Ruoka", "Ruoka"}));

    b["Kirves"]->setFocus(Qt::TabFocusReason);
    EXPECT_NE(b["Kirves"]->grab().toImage(), unfocused) << "focused, it stands out";
    other->setFocus();
    EXPECT_EQ(b["Kirves"]->grab().toImage(), unfocused) << "and stops standing out";
}

TEST(Image, LoadsABitmapSizesToItAndNamesAMissingFile)
{
    QImage pic(31, 17, QImage::Format_RGB32);
    pic.fill(Qt::green);
    ASSERT_TRUE(pic.save(QStringLiteral("ALKU.BMP"), "BMP"));
    ui::Image img(nullptr, QStringLiteral("Image1"));
    img.setAutoSize(true);
    img.loadFromFile(QStringLiteral("ALKU.BMP"));
    EXPECT_EQ(img.size(), QSize(31, 17));
    try {
        img.loadFromFile(QStringLiteral("LOPPU.BMP"));
        // Reached only when the call above did not throw, so a missing file that passes quietly is
        // reported as a failure.
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_NE(std::string(e.what()).find("LOPPU.BMP"), std::string::npos);
    }
    EXPECT_EQ(img.picture().size(), QSize(31, 17)); // the old picture stays

    int clicks = 0;
    img.setOnClick([&] { ++clicks; });
    img.show();
    QTest::mouseClick(&img, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, 1);
}

// A picture that cannot be read names the file and the reason, in Finnish; the old picture stays.
TEST(Image, AnUnreadablePictureSaysWhy)
{
    QImage pic(64, 48, QImage::Format_RGB32);
    pic.fill(Qt::darkGreen);
    QByteArray bmp;
    QBuffer buf(&bmp);
    buf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(pic.save(&buf, "BMP"));
    // The first two thirds keep the header but lose some of the pixel rows. The second copy also
    // has zeros in bytes 2 to 5, where a BMP header holds the file size, so the cut cannot be
    // found by comparing that number with the real length.
    QByteArray unsized = bmp.left(bmp.size() * 2 / 3);
    unsized.replace(2, 4, QByteArray(4, '\0')); // writers may leave the file size out of the header

    const auto write = [](const QByteArray &data) {
        QFile f(QStringLiteral("ALKU.BMP"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    };
    // The function puts ALKU.BMP into the state named, and the reason is the Finnish text expected
    // inside the error message. For "missing" nothing needs doing, since the loop has already
    // cleared the name.
    struct Case {
        const char *name;
        std::function<void()> make;
        const char *reason;
    };
    const Case cases[] = {
        {"missing", [] {}, "tiedostoa ei löydy"},
        {"a folder", [] { ASSERT_TRUE(QDir().mkdir(QStringLiteral("ALKU.BMP"))); }, "se on kansio"},
        {"empty", [&] { write({}); }, "tiedosto on tyhjä"},
        {"not a picture", [&] { write("Kaatola\r\n1234\r\n"); }, "tiedosto ei ole kuva"},
        {"cut short", [&] { write(bmp.left(bmp.size() * 2 / 3)); }, "tiedosto loppuu kesken"},
        {"cut short, no size in the header", [&] { write(unsized); }, "tiedosto loppuu kesken"},
        {"no permission",
         [&] {
             write(bmp);
             QFile::setPermissions(QStringLiteral("ALKU.BMP"), {});
         },
         "tiedostoon ei ole lukuoikeutta"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "no permission" && geteuid() == 0) {
            std::printf("[   NOTE   ] \"no permission\" left out: root reads every file\n");
            continue;
        }
        // The case before may have left a folder or a file under this name. Each call removes one
        // kind and simply fails for the other, so together they clear both.
        QDir().rmdir(QStringLiteral("ALKU.BMP"));
        QFile::remove(QStringLiteral("ALKU.BMP"));
        c.make();
        ui::Image img(nullptr, QStringLiteral("Image1"));
        // Gives the image a picture before the failing load, so the size check at the end can tell
        // that it was kept.
        img.setPicture(pic);
        try {
            img.loadFromFile(QStringLiteral("ALKU.BMP"));
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("Kuvaa ALKU.BMP ei voi lukea: %1.").arg(QString::fromUtf8(c.reason)));
        }
        EXPECT_EQ(img.picture().size(), QSize(64, 48)) << "the old picture stays";
    }
    // The last case may have left the file without permissions, and write() could then not open
    // it.
    QFile::setPermissions(QStringLiteral("ALKU.BMP"), QFile::ReadOwner | QFile::WriteOwner);
    write(bmp);
    ui::Image whole(nullptr, QStringLiteral("Image1"));
    EXPECT_NO_THROW(whole.loadFromFile(QStringLiteral("ALKU.BMP")));
    EXPECT_EQ(whole.picture().pixel(10, 40), QColor(Qt::darkGreen).rgb());
}

// A picture is held in a smaller form only when that draws exactly the same pixels: a palette for a
// few colours, never for more than 256 (a reduced palette would change the picture).
TEST(Image, APictureIsHeldSmallerOnlyWhereItDrawsTheSame)
{
    for (const int colours : {3, 256, 300}) {
        SCOPED_TRACE(colours);
        QImage pic(60, 20, QImage::Format_RGB32);
        for (int y = 0; y < pic.height(); ++y)
            for (int x = 0; x < pic.width(); ++x) {
                // Counts through the colours again and again over 60 × 20 = 1200 pixels, so even
                // 300 of them all appear. Numbers 256 apart have the same red and blue, but their
                // green differs by 128: 0 gives (0, 255, 0) and 256 gives (0, 127, 0).
                const int c = (y * pic.width() + x) % colours;
                pic.setPixel(x, y, qRgb(c % 256, 255 - c / 2, (c * 7) % 256));
            }
        ASSERT_TRUE(pic.save(QStringLiteral("ALKU.BMP"), "BMP"));
        ui::Image img(nullptr, QStringLiteral("Image1"));
        img.loadFromFile(QStringLiteral("ALKU.BMP"));
        // Converted back to the first format so that the comparison is of pixel colours, not of
        // how they are held. The size must shrink for 300 colours as well, although a palette is
        // ruled out there.
        EXPECT_EQ(img.picture().convertToFormat(QImage::Format_RGB32), pic);
        EXPECT_LT(img.picture().sizeInBytes(), pic.sizeInBytes());
        EXPECT_EQ(img.picture().format() == QImage::Format_Indexed8, colours <= 256);
    }
}

// A picture not in the working folder is read from beside the program; the working folder comes first.
TEST(Image, APictureMissingHereIsReadFromBesideTheProgram)
{
    const QString name = QStringLiteral("kaatola_test_beside.bmp"); // a name no other test reads
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    // The file lies in the program's own folder and would stay there for later runs, so its
    // removal is tied to the scope and also happens when an ASSERT ends the test early.
    struct Remove {
        QString path;
        ~Remove() { QFile::remove(path); }
    } removeBeside{beside};
    // The two pictures differ in size, so the size alone shows which file was read. In the second
    // load both exist under the same name and the 7 by 5 one from the working folder must win.
    QImage far(23, 11, QImage::Format_RGB32), near(7, 5, QImage::Format_RGB32);
    far.fill(Qt::red);
    near.fill(Qt::blue);
    ASSERT_TRUE(far.save(beside, "BMP"));
    ui::Image img(nullptr, QStringLiteral("Image1"));
    img.loadFromFile(name);
    EXPECT_EQ(img.picture().size(), QSize(23, 11));
    ASSERT_TRUE(near.save(name, "BMP"));
    img.loadFromFile(name);
    EXPECT_EQ(img.picture().size(), QSize(7, 5));
}

TEST(TabbedNotebook, PagesHoldReadOnlyScrollingTexts)
{
    ui::TabbedNotebook nb(nullptr, QStringLiteral("TabbedNotebook1"));
    // The font is set before the pages are added, and the check on the second memo shows that a
    // new page takes it over.
    nb.setPageFont(ui::timesFont(13));
    ui::Memo *m1 = nb.addPage(QStringLiteral("Esipuhe"), QStringLiteral("Memo1"));
    ui::Memo *m2 = nb.addPage(QStringLiteral("Kuinka pelaat"), QStringLiteral("Memo2"));
    m1->setWordWrap(false);
    m1->setLines({QStringLiteral("Ensimmäinen rivi"), QStringLiteral("toinen")});
    EXPECT_EQ(nb.count(), 2);
    EXPECT_EQ(nb.tabText(1), QStringLiteral("Kuinka pelaat"));
    EXPECT_EQ(nb.memo(1), m2);
    EXPECT_EQ(m2->objectName(), QStringLiteral("Memo2"));
    EXPECT_FALSE(m1->wordWrap());
    EXPECT_TRUE(m2->wordWrap());
    EXPECT_EQ(m1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(QFontInfo(m2->font()).pixelSize(), 13);
    nb.show();
    m1->setFocus();
    // The memo has the focus and gets real key events, so the unchanged lines show that typing is
    // refused.
    QTest::keyClicks(m1, QStringLiteral("xyz"));
    EXPECT_EQ(m1->lines(), (QStringList{QStringLiteral("Ensimmäinen rivi"), QStringLiteral("toinen")}));
}
