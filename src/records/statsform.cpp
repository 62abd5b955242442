// The status window: layout, the score and title, and the best-ten check at the end of a game.
#include "records/statsform.h"

#include "core/dialogs.h"
#include "core/gamestate.h"
#include "records/hiscorefile.h"
#include "ui/application.h"
#include "ui/buttons.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/label.h"

#include <exception>

namespace {

using core::GameState;

// Lays out the status window, works out the score and its title from the game state, and checks
// the score against the best-ten file when the window closes after a game. Showing the window
// fills the labels, and the labels then hold the result: closing reads the score back from the
// score label instead of working it out again. MadeTopTen carries the outcome of the check to the
// close handler, which opens the name entry through the callback given at construction. The window
// must therefore have been shown before its closing can judge a score.
constexpr int kCaptionX = 8;
constexpr int kIndentedX = 16;
constexpr int kValueX = 152;
constexpr int kPointsX = 256;

ui::Label *label(QWidget *parent, const QString &name, const QString &caption, int x, int y, const QFont &font,
                 ui::TColor colour = ui::clBlack)
{
    auto *l = new ui::Label(parent, name);
    l->setFont(font);
    l->setFontColor(colour);
    l->move(x, y);
    l->setCaption(caption);
    return l;
}

// The 32-bit result of a sum worked out in 64 bits: what 32-bit arithmetic gives, without overflow.
qint32 int32(qint64 v) { return static_cast<qint32>(v); }

} // namespace

TStatsForm::TStatsForm(const core::GameState &state, const core::Clocks &clocks, std::function<void()> showNameEntry,
                       QWidget *parent)
    : ui::Dialog(parent, QStringLiteral("StatsForm"))
    , m_state(state)
    , m_clocks(clocks)
    , m_showNameEntry(std::move(showNameEntry))
{
    core::setUpWindow(this, QStringLiteral("Kaatola - Tilanne"), 417, 266, ui::clSilver);

    const QFont captionFont = ui::timesFont(15, true);
    const QFont valueFont = ui::timesFont(15);
    const QFont pointsFont = ui::makeFont(QStringLiteral("System"), 13, true);
    // One line of the window. value and points hold the addresses of the label members, so the
    // loop below can create a label and store it in its member; a row with null points has no
    // points column, and its colour goes unused.
    struct Row {
        const char *caption;
        int x, y;
        ui::Label **value;
        const char *valueName;
        ui::Label **points;
        const char *pointsName;
        ui::TColor colour;
    };
    const Row rows[] = {
        {"Pisteet", kCaptionX, 8, &PisteLabel, "PisteLabel", nullptr, nullptr, 0},
        {"Arvonimi", kCaptionX, 32, &ArvonimiLabel, "ArvonimiLabel", nullptr, nullptr, 0},
        {"Kaadetut puut", kCaptionX, 64, &Puut1Label, "Puut1Label", &Piste1, "Piste1", ui::clGreen},
        {"Koivut", kIndentedX, 80, &Puut2Label, "Puut2Label", nullptr, nullptr, 0},
        {"Muut", kIndentedX, 96, &Puut3Label, "Puut3Label", nullptr, nullptr, 0},
        {"Kuluneita päiviä", kCaptionX, 120, &KuluneitaLabel, "KuluneitaLabel", &Piste2, "Piste2", ui::clGreen},
        {"Ammutut eläimet", kCaptionX, 144, &AmmuttujaLabel, "AmmuttujaLabel", nullptr, nullptr, 0},
        {"Tienatut rahat", kCaptionX, 168, &TienatutLabel, "TienatutLabel", &Piste3, "Piste3", ui::clGreen},
        {"Maksut ja ostokset", kCaptionX, 184, &MaksetutLabel, "MaksetutLabel", nullptr, nullptr, 0},
        {"Rahat kädessä", kCaptionX, 200, &RahaLabel, "RahaLabel", &Piste4, "Piste4", ui::clGreen},
        {"Maksetut sakot", kCaptionX, 224, &SakkoLabel, "SakkoLabel", &Piste5, "Piste5", ui::clRed},
        {"Lusitut päivät", kCaptionX, 240, &LusitutLabel, "LusitutLabel", &Piste6, "Piste6", ui::clRed},
    };
    int n = 0;
    for (const Row &r : rows) {
        // Numbers follow the order of the table, Label1 to Label12, so a row put in the middle
        // renames the captions after it.
        Captions.append(
            label(this, QStringLiteral("Label%1").arg(++n), QString::fromUtf8(r.caption), r.x, r.y, captionFont));
        *r.value = label(this, QString::fromLatin1(r.valueName), QStringLiteral("0"), kValueX, r.y, valueFont);
        if (r.points)
            *r.points = label(this, QString::fromLatin1(r.pointsName), QStringLiteral("0"), kPointsX, r.y, pointsFont,
                              r.colour);
    }

    Button1 = new ui::PushButton(this, QStringLiteral("Button1"), QStringLiteral("OK"));
    Button1->setGeometry(328, 232, 80, 25);
    Button1->setOnClick([this] { Button1Click(); });

    setOnShow([this] { FormShow(); });
    setOnClose([this] { FormClose(); });
}

QString TStatsForm::Arvonimi(qint32 score)
{
    struct Title {
        qint32 above; // the title holds for a score above this
        const char *text;
    };
    // Must stay in ascending order: the loop runs to the end and the last limit passed wins. A
    // score of 500 is still "Nolla", 501 is "Luuseri". Below 0 no row matches and the title is
    // empty.
    static const Title table[] = {
        {-1, "Nolla"},       {500, "Luuseri"},   {1000, "Marjanpoimija"}, {2000, "Amatööri"},
        {4000, "Mörökölli"}, {8000, "Metsuri"},  {16000, "Kapteeni"},     {20000, "Kone"},
        {25000, "Tartsan"},  {32000, "Keisari"}, {64000, "MAHDOTONTA!"},
    };
    QString title;
    for (const Title &t : table)
        if (score > t.above)
            title = QString::fromUtf8(t.text);
    return title;
}

void TStatsForm::FormShow()
{
    const qint32 cash = m_state.money();
    // What was earned and is no longer in hand counts as paid out: 500 earned with 200 left gives
    // 300.
    const qint32 payments = int32(qint64(m_state.TotalEarned) - cash);
    Puut1Label->setCaption(GameState::intText(int32(qint64(m_state.OtherTreesFelled) + m_state.BirchesFelled)));
    Puut2Label->setCaption(GameState::intText(m_state.BirchesFelled));
    Puut3Label->setCaption(GameState::intText(m_state.OtherTreesFelled));
    // Counts up from a total of 100 days: with 60 left, 40 have passed.
    KuluneitaLabel->setCaption(GameState::intText(int32(100 - qint64(m_state.daysLeft()))));
    AmmuttujaLabel->setCaption(GameState::intText(m_state.AnimalsShot));
    TienatutLabel->setCaption(GameState::moneyText(m_state.TotalEarned));
    MaksetutLabel->setCaption(GameState::moneyText(payments));
    RahaLabel->setCaption(GameState::moneyText(cash));
    SakkoLabel->setCaption(GameState::moneyText(m_state.FinesPaid));
    LusitutLabel->setCaption(GameState::intText(m_state.JailDays));

    // Trees and days are read back from their captions, so those must be set before this point.
    const qint64 trees = GameState::toInt(Puut1Label->caption());
    const qint64 days = GameState::toInt(KuluneitaLabel->caption());
    const qint64 earned = m_state.TotalEarned, fines = m_state.FinesPaid, jail = m_state.JailDays;
    // With 10 trees, 5 days, 100 earned, 40 in hand, 10 in fines and 1 day in jail: 50 + 50 + 300
    // + 80 - 30 - 100 = 350. The labels below show these same six terms, so a changed factor has
    // to be changed in both places.
    PisteLabel->setCaption(
        GameState::intText(int32(trees * 5 + days * 10 + earned * 3 + qint64(cash) * 2 - fines * 3 - jail * 100)));
    Piste1->setCaption(GameState::intText(int32(trees * 5)));
    Piste2->setCaption(GameState::intText(int32(days * 10)));
    Piste3->setCaption(GameState::intText(int32(earned * 3)));
    Piste4->setCaption(GameState::intText(int32(qint64(cash) * 2)));
    // A loss is written with its minus also when it is nothing: "-0".
    Piste5->setCaption(QLatin1Char('-') + GameState::intText(int32(fines * 3)));
    Piste6->setCaption(QLatin1Char('-') + GameState::intText(int32(jail * 100)));

    // The score shown does not go below 0, though the points beside the rows still add up to the
    // negative sum. This comes before the title is chosen, so a loss gets "Nolla" and not an empty
    // title.
    if (GameState::toInt(PisteLabel->caption()) < 0)
        PisteLabel->setCaption(QStringLiteral("0"));
    ArvonimiLabel->setCaption(Arvonimi(GameState::toInt(PisteLabel->caption())));

    // Set at each showing, because the same window serves both during a game and as its result.
    setWindowTitle(m_state.gameInProgress() ? QStringLiteral("Kaatola - Tilanne") : QStringLiteral("Kaatola - Tulos"));
    Button1->setFocus();
}

void TStatsForm::Button1Click() { closeModal(Accepted); }

void TStatsForm::FormClose()
{
    const bool ended = !m_state.gameInProgress();
    m_clocks.startIfGameInProgress();
    // Cleared first, so that closing the window during a later game does not act on the result of
    // an earlier check.
    MadeTopTen = 0;
    if (ended)
        TarkistaTop10(GameState::toInt(PisteLabel->caption()));
    // The status window finishes closing only after the name entry and the list it opens have closed.
    if (MadeTopTen == 1 && m_showNameEntry)
        m_showNameEntry();
}

void TStatsForm::TarkistaTop10(qint32 score)
{
    const records::HiscoreFile file(m_state.HiscoreFileName);
    // With no file there is nothing to beat, so any score gets in, even 0. The file is not created
    // here.
    if (!file.exists()) {
        MadeTopTen = 1;
        return;
    }
    // The flag is set only once all ten scores have been read: a bad line anywhere means no name entry.
    try {
        const QStringList lines = file.read();
        // The score is held against all ten entries, so the check does not rely on the file being
        // sorted. It must be strictly greater: if the lowest stored score is 100, then 100 does
        // not get in and 101 does.
        bool beats = false;
        for (int k = 1; k <= records::HiscoreFile::kEntries; ++k)
            if (score > file.score(lines, k))
                beats = true;
        MadeTopTen = beats ? 1 : 0;
    } catch (const records::HiscoreError &e) {
        // An unreadable file or score line is reported, and the window then closes without asking
        // for a name.
        MadeTopTen = 0;
        ui::Application::reportError(e.text());
    }
}
