// Tests of the information windows: the picture window's sizes, places and closing; the help and about
// windows' frames and the clocks they restart.
#include "app/clocks.h"
#include "info/aboutbox.h"
#include "info/kuvaformi.h"
#include "info/ohjeformi.h"
#include "ui/dialog.h"
#include "ui/image.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QPixmap picture(int w, int h)
{
    QPixmap p(w, h);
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
    kuva.Show(QPixmap(), QStringLiteral("Kaatola - Loppu"));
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
    for (const QPixmap &before : {QPixmap(), picture(200, 100)}) {
        SCOPED_TRACE(before.isNull() ? "fresh window" : "after a 200 x 100 picture");
        if (!before.isNull())
            kuva.Show(before, QStringLiteral("Kaatola"));
        closedByClick = false;
        kuva.Show(QPixmap(), QStringLiteral("Kaatola"));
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

// The help and about windows restart the clocks on closing only while a game is in progress.
TEST(InfoWindows, RestartTheClocksOnlyDuringAGame)
{
    int starts = 0;
    bool inGame = true;
    app::Clocks clocks;
    clocks.KaynnistaTimerit = [&] { ++starts; };
    clocks.peliKaynnissa = [&] { return inGame; };
    TOhjeformi ohje(clocks);
    TAboutBox about(clocks);
    EXPECT_EQ(ohje.windowTitle(), "Kaatola - Ohje");
    EXPECT_EQ(ohje.size(), QSize(441, 426));
    EXPECT_EQ(about.windowTitle(), "Kaatola - Tietoja");
    EXPECT_EQ(about.size(), QSize(385, 353));

    ui::Dialog::setResponder([](ui::Dialog &) {}); // closed as by the close box
    for (ui::Dialog *d : {static_cast<ui::Dialog *>(&ohje), static_cast<ui::Dialog *>(&about)}) {
        inGame = true;
        d->showModal();
        inGame = false;
        d->showModal();
    }
    ui::Dialog::setResponder(nullptr);
    EXPECT_EQ(starts, 2);
}

} // namespace
