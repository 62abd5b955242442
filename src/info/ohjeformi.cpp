// The help window: its layout, the three pages read from the resources, and its closing.
#include "info/ohjeformi.h"

#include "core/dialogs.h"
#include "core/goods.h"
#include "ui/buttons.h"
#include "ui/fonts.h"
#include "ui/notebook.h"
#include "ui/panel.h"

#include <QFile>

TOhjeformi::TOhjeformi(const core::Clocks &clocks, QWidget *parent)
    : ui::Dialog(parent, QStringLiteral("Ohjeformi"))
    , m_clocks(clocks)
{
    core::setUpWindow(this, QStringLiteral("Kaatola - Ohje"), 441, 426, ui::clBtnFace);

    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 441, 426);

    Panel2 = new ui::Panel(Panel1, QStringLiteral("Panel2"));
    Panel2->setGeometry(8, 8, 425, 377);
    Panel2->setBevel(ui::Panel::Bevel::Lowered);
    Panel2->setColor(ui::clGray);

    TabbedNotebook1 = new ui::TabbedNotebook(Panel2, QStringLiteral("TabbedNotebook1"));
    TabbedNotebook1->setGeometry(8, 8, 409, 361);
    TabbedNotebook1->setPageFont(ui::timesFont(13));
    TabbedNotebook1->setTabFont(ui::timesFont(16));

    struct Page {
        const char *caption;
        const char *memo;
        const char *text;
        bool wrap;
    };
    // The preface keeps its own line breaks; the other pages wrap their paragraphs.
    const Page pages[] = {{"Esipuhe", "Memo1", "esipuhe", false},
                          {"Kuinka pelaat", "Memo2", "kuinka_pelaat", true},
                          {"Strategia", "Memo3", "strategia", true}};
    ui::Memo **memos[] = {&Memo1, &Memo2, &Memo3};
    for (int i = 0; i < 3; ++i) {
        const Page &p = pages[i];
        ui::Memo *m = TabbedNotebook1->addPage(QString::fromUtf8(p.caption), QString::fromLatin1(p.memo));
        m->setWordWrap(p.wrap);
        m->setPlainText(pageText(QString::fromLatin1(p.text)));
        *memos[i] = m;
    }

    Button1 = new ui::PushButton(Panel1, QStringLiteral("Button1"), QStringLiteral("OK"));
    Button1->setGeometry(180, 392, 81, 25);
    Button1->setDefault(false);
    Button1->setAutoDefault(false);
    Button1->setOnClick([this] { Button1Click(); });

    setOnClose([this] { FormClose(); });
}

QString TOhjeformi::pageText(const QString &name)
{
    QFile f(QStringLiteral(":/info/texts/%1.txt").arg(name));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QString text = QString::fromUtf8(f.readAll());
    // A final line break would leave an empty line under the last one.
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // A price stands in the page as its good's "{key}".
    for (const core::Good &g : core::kGoods)
        text.replace(QLatin1Char('{') + QLatin1String(g.key) + QLatin1Char('}'), QString::number(g.price));
    return text;
}

void TOhjeformi::Button1Click() { closeModal(Accepted); }

void TOhjeformi::FormClose()
{
    // After the end of a game the forest is collapsed and the clocks stay stopped.
    m_clocks.startIfGameInProgress();
}
