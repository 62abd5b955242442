// The name entry window: layout and the insertion of the new result into the best-ten file.
#include "records/kymppiformi.h"

#include "core/dialogs.h"
#include "core/gamestate.h"
#include "records/parhaatform.h"
#include "records/statsform.h"
#include "ui/application.h"
#include "ui/buttons.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/label.h"
#include "ui/lineedit.h"
#include "ui/panel.h"

#include <QDate>
#include <QLocale>

#include <exception>

using records::HiscoreEntry;
using records::HiscoreFile;

namespace {

ui::Label *boldLabel(QWidget *parent, const char *name, const QString &caption, int x, int y)
{
    auto *l = new ui::Label(parent, QString::fromLatin1(name));
    l->setFont(ui::timesFont(15, true));
    l->setFontColor(ui::clBlack);
    l->move(x, y);
    l->setCaption(caption);
    return l;
}

// Window managers write the caption in the frame's width less its buttons: at the game's 265 pixels
// Openbox cuts it to "Kaatola - O… ksi olkoon!", from 275 on it holds it whole. The window is a little
// wider than that, what it holds standing as the game has it, in the middle.
constexpr int kGameWidth = 265;
constexpr int kMargin = (TKymppiFormi::kWidth - kGameWidth) / 2;

} // namespace

TKymppiFormi::TKymppiFormi(const core::GameState &state, const TStatsForm &stats, TParhaatForm *parhaat,
                           QWidget *parent)
    : ui::Dialog(parent, QStringLiteral("KymppiFormi"))
    , m_state(state)
    , m_stats(stats)
    , m_parhaat(parhaat)
{
    core::setUpWindow(this, QStringLiteral("Kaatola - Onneksi olkoon!"), kWidth, 144, ui::clBtnFace);
    // A slip of Escape while typing would throw the name away; only the close box does that.
    setEscapeCloses(false);

    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, kWidth, 144);
    Label1 = boldLabel(Panel1, "Label1", QStringLiteral("Onneksi olkoon!"), kMargin + 78, 8);
    Label61 = boldLabel(Panel1, "Label61", QStringLiteral("Pääsit 10 parhaan metsurin joukkoon!"), kMargin + 9, 32);
    Label62 = boldLabel(Panel1, "Label62", QStringLiteral("Kirjoita nimesi tähän:"), kMargin + 62, 56);

    Edit1 = new ui::LineEdit(Panel1, QStringLiteral("Edit1"));
    Edit1->setGeometry(kMargin + 44, 80, 176, 25);

    Button1 = new ui::PushButton(Panel1, QStringLiteral("Button1"), QStringLiteral("Selvä se!"));
    Button1->setFont(ui::timesFont(15, true));
    Button1->setGeometry(kMargin + 96, 112, 73, 25);
    // Enter after typing the name stores it, as the button does.
    Button1->setDefault(true);
    Button1->setOnClick([this] { Button1Click(); });

    setOnShow([this] { FormShow(); });
    setOnClose([this] { FormClose(); });
}

void TKymppiFormi::FormShow()
{
    Edit1->clear();
    Edit1->setFocus();
}

void TKymppiFormi::Button1Click()
{
    const HiscoreFile file(m_state.HiscoreFileName);
    try {
        NewEntry = {HiscoreFile::cleanName(Edit1->text()), m_stats.PisteLabel->caption(),
                    m_stats.ArvonimiLabel->caption(),
                    QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat)};
        if (!file.exists())
            file.LuoDATFile();
        const QStringList lines = file.read();
        QList<HiscoreEntry> list = HiscoreFile::entries(lines);

        // Only a smaller stored score gives way, so an equal one stays above; the tenth place is
        // taken in any case.
        const qint32 score = core::GameState::toInt(NewEntry.score);
        InsertPosition = 10;
        for (int k = 9; k >= 1; --k)
            if (score > file.score(lines, k))
                InsertPosition = k;
        for (int k = HiscoreFile::kEntries; k > InsertPosition; --k)
            list[k - 1] = list[k - 2];
        list[InsertPosition - 1] = NewEntry;

        file.write(HiscoreFile::lines(list));
    } catch (const std::exception &e) {
        // The window stays open: the button can be pressed again.
        ui::Application::reportError(QString::fromUtf8(e.what()));
        return;
    }
    closeModal(Accepted);
}

void TKymppiFormi::FormClose()
{
    // By the button or the close box: the list is shown either way.
    if (m_parhaat)
        m_parhaat->showModal();
}
