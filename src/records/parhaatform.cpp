// The best-ten window: layout and the filling of the table from the file.
#include "records/parhaatform.h"

#include "core/dialogs.h"
#include "core/gamestate.h"
#include "records/hiscorefile.h"
#include "ui/application.h"
#include "ui/buttons.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/label.h"

#include <QFontMetrics>

#include <algorithm>

using records::HiscoreFile;

namespace {

constexpr int kHeadingY = 16;
constexpr int kFirstRowY = 40;
constexpr int kRowStep = 24;
constexpr int kLabelHeight = 17;

// The four columns of an entry: left edge, and its width, which leaves a gap before the next column
// (or the window's edge) that no text crosses.
struct Column {
    int x, width;
    const char *heading;
    const char *initial;
};
constexpr int kWindowWidth = 410;
constexpr int kColumnGap = 4;
constexpr Column kColumns[] = {
    {40, 160 - 40 - kColumnGap, "Metsuri", "-"},
    {160, 224 - 160 - kColumnGap, "Pisteet", "0"},
    {224, 328 - 224 - kColumnGap, "Arvonimi", "-"},
    {328, kWindowWidth - 328 - 2 * kColumnGap, "Päivämäärä", "-"},
};

// Sets the text of a cell; a text wider than its column is narrowed a little (the top title
// "MAHDOTONTA!" is wider than the title column) and beyond that cut with "…".
void setEntry(ui::Label *l, const QString &text)
{
    constexpr int kNarrowest = 80; // per cent of the natural width
    QFont f = l->font();
    f.setStretch(QFont::Unstretched);
    const int natural = QFontMetrics(f).horizontalAdvance(text);
    if (natural > l->width()) {
        // The narrowed width is not quite proportional (glyphs are placed on whole pixels): narrow on
        // until it fits, down to the narrowest.
        int stretch = std::max(kNarrowest, 100 * l->width() / natural);
        f.setStretch(stretch);
        while (stretch > kNarrowest && QFontMetrics(f).horizontalAdvance(text) > l->width())
            f.setStretch(--stretch);
    }
    l->setFont(f);
    l->setCaption(text);
}

// A label of the table: its column's room and no more.
void cell(ui::Label *l, int x, int y, int width)
{
    l->setAutoSize(false);
    l->setGeometry(x, y, width, kLabelHeight);
    l->setElided(true);
}

ui::Label *boldLabel(QWidget *parent, const QString &name, const QString &caption, int x, int y, ui::TColor colour)
{
    auto *l = new ui::Label(parent, name);
    l->setFont(ui::timesFont(15, true));
    l->setFontColor(colour);
    l->move(x, y);
    l->setCaption(caption);
    return l;
}

} // namespace

TParhaatForm::TParhaatForm(const core::GameState &state, const core::Clocks &clocks, QWidget *parent)
    : ui::Dialog(parent, QStringLiteral("ParhaatForm"))
    , m_state(state)
    , m_clocks(clocks)
{
    core::setUpWindow(this, QStringLiteral("Kaatola - Parhaat metsurit"), 410, 311, ui::clBtnFace);

    ui::Label **headings[] = {&Label27, &Label28, &Label29, &Label30};
    for (int c = 0; c < 4; ++c) {
        ui::Label *h = boldLabel(this, QStringLiteral("Label%1").arg(27 + c), QString(), kColumns[c].x, kHeadingY,
                                 ui::clGreen);
        cell(h, kColumns[c].x, kHeadingY, kColumns[c].width);
        setEntry(h, QString::fromUtf8(kColumns[c].heading));
        *headings[c] = h;
    }

    QList<ui::Label *> *columns[] = {&NimiLabel, &PisteetLabel, &ArvonimiLabel, &PvmLabel};
    const char *names[] = {"Nimi%1Label", "Pisteet%1Label", "Arvonimi%1Label", "Pvm%1Label"};
    for (int k = 1; k <= HiscoreFile::kEntries; ++k) {
        const int y = kFirstRowY + kRowStep * (k - 1);
        RankLabel.append(boldLabel(this, QStringLiteral("Label%1").arg(30 + k), QString::number(k), k == 10 ? 8 : 16, y,
                                   ui::clGreen));
        for (int c = 0; c < 4; ++c) {
            ui::Label *l = boldLabel(this, QString::fromLatin1(names[c]).arg(k), QString::fromUtf8(kColumns[c].initial),
                                     kColumns[c].x, y, ui::clBlack);
            cell(l, kColumns[c].x, y, kColumns[c].width);
            columns[c]->append(l);
        }
    }

    Button1 = new ui::PushButton(this, QStringLiteral("Button1"), QStringLiteral("OK"));
    Button1->setGeometry(169, 280, 71, 25);
    Button1->setOnClick([this] { Button1Click(); });

    setOnShow([this] { FormShow(); });
    setOnClose([this] { FormClose(); });
}

void TParhaatForm::FormShow()
{
    Button1->setFocus();
    const HiscoreFile file(m_state.HiscoreFileName);
    QStringList lines;
    try {
        if (!file.exists())
            file.LuoDATFile();
        lines = file.read();
    } catch (const records::HiscoreError &e) {
        // Nothing is changed: the table keeps the texts of its previous showing.
        ui::Application::reportError(e.text());
        return;
    }
    // Shown exactly as stored; the score is not read as a number here.
    const QList<records::HiscoreEntry> list = HiscoreFile::entries(lines);
    for (int k = 0; k < HiscoreFile::kEntries; ++k) {
        setEntry(NimiLabel[k], list[k].name);
        setEntry(PisteetLabel[k], list[k].score);
        setEntry(ArvonimiLabel[k], list[k].title);
        setEntry(PvmLabel[k], list[k].date);
    }
}

void TParhaatForm::Button1Click() { closeModal(Accepted); }

void TParhaatForm::FormClose()
{
    // After the end of a game the forest is collapsed and the clocks stay stopped.
    m_clocks.startIfGameInProgress();
}
