// Tests of the information windows: the picture window's sizes, places and closing; the help pages; the
// clocks the help and about windows restart.
#include "core/clocks.h"
#include "info/aboutbox.h"
#include "info/kuvaformi.h"
#include "info/ohjeformi.h"
#include "sprites/tranimag.h"
#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/image.h"
#include "ui/notebook.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

QImage picture(int w, int h)
{
    QImage p(w, h, QImage::Format_RGB32);
    p.fill(Qt::darkGreen);
    return p;
}

class PictureWindow : public testing::Test {
protected:
    void SetUp() override
    {
        ui::Dialog::setResponder([this](ui::Dialog &d) {
            shown.push_back({d.windowTitle(), d.frameGeometry(), kuva.Image1->size(), d.size()});
            if (clickPicture)
                QTest::mouseClick(kuva.Image1, Qt::LeftButton, {}, QPoint(20, 30));
            closedByClick = !d.isVisible();
        });
    }
    void TearDown() override { ui::Dialog::setResponder(nullptr); }

    struct Shown {
        QString caption;
        QRect frame;
        QSize image;
        QSize client;
    };
    TKuvaFormi kuva;
    std::vector<Shown> shown;
    bool clickPicture = true;
    bool closedByClick = false;
};

TEST_F(PictureWindow, TakesEachPicturesSizeCentredFirstThenAtTheSameCorner)
{
    kuva.Show(picture(600, 450), QStringLiteral("Kaatola"));
    kuva.Show(picture(320, 200), QStringLiteral("Kaatola - Kuolema"));
    ASSERT_EQ(shown.size(), 2u);

    EXPECT_EQ(shown[0].caption, "Kaatola");
    EXPECT_EQ(shown[0].frame.size(), QSize(600, 450)) << "outer size, frame included, is the picture's";
    EXPECT_EQ(shown[0].image, QSize(600, 450));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(shown[0].frame.center(), screen.center()) << "the first showing is centred";

    EXPECT_EQ(shown[1].caption, "Kaatola - Kuolema");
    EXPECT_EQ(shown[1].frame.size(), QSize(320, 200));
    EXPECT_EQ(shown[1].frame.topLeft(), shown[0].frame.topLeft()) << "later showings keep the top-left corner";
    EXPECT_FALSE(kuva.isVisible());
}

TEST_F(PictureWindow, AClickOnThePictureOrTheCloseBoxClosesIt)
{
    kuva.Show(picture(200, 100), QStringLiteral("Kaatola"));
    EXPECT_TRUE(closedByClick);
    EXPECT_EQ(kuva.result(), QDialog::Accepted);

    clickPicture = false; // left open: the responder closes it as by the close box
    kuva.Show(picture(200, 100), QStringLiteral("Kaatola"));
    EXPECT_FALSE(closedByClick);
    EXPECT_FALSE(kuva.isVisible());
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(PictureWindow, AnEmptyPictureGetsTheDesignSize)
{
    kuva.Show(QImage(), QStringLiteral("Kaatola - Loppu"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].client, QSize(577, 445)) << "the area inside the frame, as laid out";
}

// The start picture missing: the window must not trap the player. A click in its middle, sent to the
// window as the player's pointer would be, closes it, at start-up and after a smaller picture.
TEST(PictureWindowEmpty, AClickInTheMiddleClosesIt)
{
    TKuvaFormi kuva;
    bool closedByClick = false;
    ui::Dialog::setResponder([&](ui::Dialog &d) {
        QTest::mouseClick(d.windowHandle(), Qt::LeftButton, {}, QPoint(d.width() / 2, d.height() / 2));
        closedByClick = !d.isVisible();
    });
    for (const QImage &before : {QImage(), picture(200, 100)}) {
        SCOPED_TRACE(before.isNull() ? "fresh window" : "after a 200 x 100 picture");
        if (!before.isNull())
            kuva.Show(before, QStringLiteral("Kaatola"));
        closedByClick = false;
        kuva.Show(QImage(), QStringLiteral("Kaatola"));
        EXPECT_TRUE(closedByClick);
        EXPECT_EQ(kuva.result(), QDialog::Accepted);
    }
    ui::Dialog::setResponder(nullptr);
}

TEST_F(PictureWindow, HoldersAreHiddenAtTheirPlaces)
{
    EXPECT_EQ(kuva.AlkuImage->pos(), QPoint(553, 8));
    EXPECT_EQ(kuva.KuolemaImage->pos(), QPoint(553, 32));
    EXPECT_EQ(kuva.LoppuImage->pos(), QPoint(553, 56));
    for (ui::Image *h : {kuva.AlkuImage, kuva.KuolemaImage, kuva.LoppuImage})
        EXPECT_FALSE(h->isVisibleTo(&kuva)) << qPrintable(h->objectName());
    EXPECT_EQ(kuva.size(), QSize(577, 445));
}

// The picture closes on a click, on Enter, on Space and on Escape, and on no other key.
TEST_F(PictureWindow, ClosesOnTheKeysAPlayerTries)
{
    clickPicture = false;
    struct KeyCase {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool closes;
    };
    for (const KeyCase &k :
         {KeyCase{Qt::Key_Return, Qt::NoModifier, true}, KeyCase{Qt::Key_Enter, Qt::KeypadModifier, true},
          KeyCase{Qt::Key_Space, {}, true}, KeyCase{Qt::Key_Escape, {}, true}, KeyCase{Qt::Key_A, {}, false},
          KeyCase{Qt::Key_Space, Qt::AltModifier, false}}) {
        bool closedByKey = false;
        ui::Dialog::setResponder([&](ui::Dialog &d) {
            QTest::keyClick(&d, k.key, k.modifiers);
            closedByKey = !d.isVisible();
        });
        kuva.Show(picture(600, 450), QStringLiteral("Kaatola"));
        EXPECT_EQ(closedByKey, k.closes) << QKeySequence(k.key | k.modifiers).toString().toStdString();
        EXPECT_FALSE(kuva.isVisible());
    }
}

// The hint lies over the bottom of what shows of the picture, for as long as the window is that size, and
// a click on it reaches the picture.
TEST_F(PictureWindow, TheHintLiesAlongTheBottomAndLetsClicksThrough)
{
    QRect hintAt, hintAfterResize;
    QSize size, sizeAfterResize;
    QWidget *underHint = nullptr;
    ui::Dialog::setResponder([&](ui::Dialog &d) {
        size = d.size();
        hintAt = kuva.HintLabel->isVisible() ? kuva.HintLabel->geometry() : QRect();
        underHint = d.childAt(hintAt.center());
        kuva.setOuterSize(500, 400); // as a frame arriving late makes the inside smaller
        hintAfterResize = kuva.HintLabel->geometry();
        sizeAfterResize = kuva.size();
        QTest::mouseClick(kuva.Image1, Qt::LeftButton, {}, hintAfterResize.center());
        closedByClick = !d.isVisible();
    });
    kuva.Show(picture(600, 450), QStringLiteral("Kaatola"), QStringLiteral("Napsauta"));
    EXPECT_EQ(kuva.HintLabel->text(), "Napsauta");
    EXPECT_EQ(hintAt, QRect(0, size.height() - 24, size.width(), 24));
    EXPECT_EQ(underHint, kuva.Image1);
    EXPECT_LT(sizeAfterResize.width(), size.width());
    EXPECT_EQ(hintAfterResize, QRect(0, sizeAfterResize.height() - 24, sizeAfterResize.width(), 24));
    EXPECT_TRUE(closedByClick);

    kuva.Show(picture(600, 450), QStringLiteral("Kaatola - Kuolema"));
    EXPECT_TRUE(hintAt.isNull()) << "no hint asked for, none shown";
}

// How the player closes the help or about window.
enum class Closing { Ok, CloseBox, Escape };

struct ClosingCase {
    bool help; // the help window, else the about window
    Closing how;
    bool inGame;
};

std::string closingName(const testing::TestParamInfo<ClosingCase> &info)
{
    const ClosingCase &c = info.param;
    const char *how = c.how == Closing::Ok ? "Ok" : c.how == Closing::CloseBox ? "CloseBox" : "Escape";
    return std::string(c.help ? "Help" : "About") + how + (c.inGame ? "DuringAGame" : "AfterAGame");
}

class InfoWindowClosing : public testing::TestWithParam<ClosingCase> {
protected:
    void TearDown() override { ui::Dialog::setResponder(nullptr); }
};

// The clocks run again only when a game is in progress at the moment the window closes, whichever way
// it closes.
TEST_P(InfoWindowClosing, RestartsTheClocksOnlyDuringAGame)
{
    const ClosingCase c = GetParam();
    int starts = 0;
    bool inGame = !c.inGame; // the state at opening must not count
    core::Clocks clocks;
    clocks.KaynnistaTimerit = [&] { ++starts; };
    clocks.peliKaynnissa = [&] { return inGame; };
    TOhjeformi ohje(clocks);
    TAboutBox about(clocks);
    ui::Dialog &window = c.help ? static_cast<ui::Dialog &>(ohje) : static_cast<ui::Dialog &>(about);
    QWidget *okButton = c.help ? static_cast<QWidget *>(ohje.Button1) : static_cast<QWidget *>(about.Button1);
    // Escape goes to what would hold the focus: the page text, or the button.
    QWidget *focused = c.help ? static_cast<QWidget *>(ohje.Memo1) : okButton;

    bool closedByPlayer = false;
    ui::Dialog::setResponder([&](ui::Dialog &d) {
        inGame = c.inGame;
        switch (c.how) {
        case Closing::Ok: QTest::mouseClick(okButton, Qt::LeftButton); break;
        case Closing::CloseBox: d.close(); break;
        case Closing::Escape: QTest::keyClick(focused, Qt::Key_Escape); break;
        }
        closedByPlayer = !d.isVisible();
    });
    window.showModal();

    EXPECT_TRUE(closedByPlayer);
    EXPECT_EQ(starts, c.inGame ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    HelpAndAbout, InfoWindowClosing,
    testing::Values(ClosingCase{true, Closing::Ok, true}, ClosingCase{true, Closing::Ok, false},
                    ClosingCase{true, Closing::CloseBox, true}, ClosingCase{true, Closing::CloseBox, false},
                    ClosingCase{true, Closing::Escape, true}, ClosingCase{true, Closing::Escape, false},
                    ClosingCase{false, Closing::Ok, true}, ClosingCase{false, Closing::Ok, false},
                    ClosingCase{false, Closing::CloseBox, true}, ClosingCase{false, Closing::CloseBox, false},
                    ClosingCase{false, Closing::Escape, true}, ClosingCase{false, Closing::Escape, false}),
    closingName);

// Index of the first line at or after `from` for which pred holds, or -1.
int findLine(const QStringList &lines, int from, const std::function<bool(const QString &)> &pred)
{
    for (int i = std::max(0, from); i < lines.size(); ++i)
        if (pred(lines[i]))
            return i;
    return -1;
}

TEST(HelpWindow, ThreePagesTheFirstUnwrappedTheOthersWrapped)
{
    TOhjeformi ohje{core::Clocks{}};
    ASSERT_EQ(ohje.TabbedNotebook1->count(), 3);
    const char *captions[] = {"Esipuhe", "Kuinka pelaat", "Strategia"};
    ui::Memo *memos[] = {ohje.Memo1, ohje.Memo2, ohje.Memo3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ohje.TabbedNotebook1->tabText(i), QString::fromUtf8(captions[i]));
        EXPECT_EQ(ohje.TabbedNotebook1->memo(i), memos[i]);
        EXPECT_TRUE(memos[i]->isReadOnly()) << captions[i];
        EXPECT_GT(memos[i]->lines().size(), 5) << captions[i] << ": the page text is missing";
    }
    EXPECT_FALSE(ohje.Memo1->wordWrap());
    EXPECT_TRUE(ohje.Memo2->wordWrap());
    EXPECT_TRUE(ohje.Memo3->wordWrap());

    // The preface keeps its own line breaks, so every line must fit across the page.
    ui::Dialog::setResponder([&](ui::Dialog &) {
        QCoreApplication::processEvents();
        EXPECT_EQ(ohje.Memo1->horizontalScrollBar()->maximum(), 0) << "a line of the preface runs off the page";
    });
    ohje.showModal();
    ui::Dialog::setResponder(nullptr);
}

TEST(HelpWindow, EachPageHoldsItsHeadingsInOrder)
{
    TOhjeformi ohje{core::Clocks{}};

    const QStringList preface = ohje.Memo1->lines();
    ASSERT_FALSE(preface.isEmpty());
    EXPECT_TRUE(preface.last().contains(QStringLiteral("Kaatola"))) << "the last line names the game";

    // The four sections stand under their headings, each on a line of its own, in this order.
    const QStringList howTo = ohje.Memo2->lines();
    int at = -1;
    for (const char *heading : {"Puiden kasvattaminen", "Koivut", "Muut puut", "Eläimet"}) {
        const QString h = QString::fromUtf8(heading);
        const int found = findLine(howTo, at + 1, [&](const QString &l) { return l == h; });
        ASSERT_GT(found, at) << heading;
        EXPECT_FALSE(howTo.value(found + 1).trimmed().isEmpty()) << heading << " has no text under it";
        at = found;
    }

    // The four numbered tips, in order.
    const QStringList strategy = ohje.Memo3->lines();
    at = -1;
    for (int n = 1; n <= 4; ++n) {
        const QString number = QStringLiteral("%1. ").arg(n);
        const int found = findLine(strategy, at + 1, [&](const QString &l) { return l.startsWith(number); });
        ASSERT_GT(found, at) << "tip " << n;
        at = found;
    }
}

TEST(AboutBox, ShowsTheIconsAndTheLogoSeenThroughMaroon)
{
    TAboutBox about{core::Clocks{}};
    EXPECT_FALSE(about.Image1->picture().isNull());
    EXPECT_FALSE(about.Image2->picture().isNull());
    EXPECT_EQ(about.TranImage1->BitMap().size(), QSize(105, 65));
    EXPECT_EQ(about.TranImage1->TransparentColor(), ui::clMaroon);
}

} // namespace
