// The question and message windows: their layout and the answer rules.
#include "core/dialogs.h"

#include "ui/buttons.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/label.h"
#include "ui/panel.h"

namespace core {

void setUpWindow(ui::Dialog *w, const QString &caption, int clientWidth, int clientHeight, ui::TColor background)
{
    w->setWindowTitle(caption);
    w->setClientSize(clientWidth, clientHeight);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ui::toQColor(background));
    w->setPalette(pal);
    w->setFont(ui::timesFont(15));
}

} // namespace core

namespace {

// The frame both windows share: a silver panel holding a lowered grey panel with the wrapping text.
void buildFrame(ui::Dialog *w, ui::Panel *&panel1, ui::Panel *&panel2, ui::Label *&label1)
{
    // The sizes fit together: Panel2 ends at 8 + 337 = 345, leaving 8 pixels to the right edge of
    // Panel1, and at 8 + 121 = 129 downwards, which leaves room for the buttons at 136. The
    // label's 321 is Panel2's 337 less 8 on each side.
    core::setUpWindow(w, QStringLiteral("Kaatola"), 354, 170, ui::clGray);

    panel1 = new ui::Panel(w, QStringLiteral("Panel1"));
    panel1->setGeometry(0, 0, 353, 169);
    panel1->setColor(ui::clSilver);

    panel2 = new ui::Panel(panel1, QStringLiteral("Panel2"));
    panel2->setGeometry(8, 8, 337, 121);
    panel2->setBevel(ui::Panel::Bevel::Lowered);
    panel2->setColor(ui::clGray);

    label1 = new ui::Label(panel2, QStringLiteral("Label1"));
    label1->setFont(ui::timesFont(15));
    label1->setFontColor(ui::clBlack);
    label1->setWordWrap(true);
    label1->move(8, 8);
    label1->setWidth(TKysymysFormi::kLabelWidth);
}

// Default and auto-default are both off, so Enter is not routed to a button merely because it is
// in the dialog; the focus set on show decides which one has the keyboard.
ui::PushButton *button(QWidget *parent, const char *name, const QString &caption, int x, int y, int w, int h)
{
    auto *b = new ui::PushButton(parent, QString::fromLatin1(name), caption);
    b->setGeometry(x, y, w, h);
    b->setDefault(false);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The answer is kept as a reference, so the string passed in must outlive this window.
TKysymysFormi::TKysymysFormi(QString &dialogAnswer, QWidget *parent)
    : ui::Dialog(parent, QStringLiteral("KysymysFormi"))
    , m_answer(dialogAnswer)
{
    buildFrame(this, Panel1, Panel2, Label1);
    Button2 = button(Panel1, "Button2", core::kYes, 104, 136, 73, 25);
    Button1 = button(Panel1, "Button1", core::kNo, 184, 136, 73, 25);
    Button2->setOnClick([this] { Button2Click(); });
    Button1->setOnClick([this] { Button1Click(); });
    setTabOrder(Button1, Button2);
    // The choice is read at each show, not here, so one window can serve questions with different
    // focus.
    setOnShow([this] { (m_focus == Focus::Kylla ? Button2 : Button1)->setFocus(); });
}

// The focus is stored before showModal because the show handler reads it.
void TKysymysFormi::Kysy(const QString &question, Focus focus)
{
    m_focus = focus;
    Label1->setCaption(question);
    Label1->setWidth(kLabelWidth);
    // Both buttons close with Accepted; anything else means the player waved the question away.
    if (showModal() != Accepted)
        m_answer = core::kNo;
}

void TKysymysFormi::Button2Click()
{
    // Set before closing, so the answer is in place when showModal returns in Kysy.
    m_answer = core::kYes;
    closeModal(Accepted);
}

void TKysymysFormi::Button1Click()
{
    m_answer = core::kNo;
    closeModal(Accepted);
}

TMessageFormi::TMessageFormi(QWidget *parent)
    : ui::Dialog(parent, QStringLiteral("MessageFormi"))
{
    buildFrame(this, Panel1, Panel2, Label1);
    Button1 = button(Panel1, "Button1", QStringLiteral("OK"), 136, 136, 81, 25);
    Button1->setOnClick([this] { Button1Click(); });
    setOnShow([this] { Button1->setFocus(); });
}

// The own caption counts only while visible, since it stays in the label after closing. Stacked
// windows are listed only while open.
bool TMessageFormi::isOpenWith(const QString &message) const
{
    if (isVisible() && Label1->caption() == message)
        return true;
    for (const TMessageFormi *m : m_stacked)
        if (m->Label1->caption() == message)
            return true;
    return false;
}

// With A open, a call for B lists and shows a second window; a repeated B returns at once, while C
// gets a third window, also listed here.
void TMessageFormi::Sano(const QString &message)
{
    if (isOpenWith(message))
        return;
    if (isVisible()) {
        TMessageFormi extra(parentWidget());
        m_stacked.append(&extra);
        extra.Sano(message);
        // Unlisted before extra is destroyed at the end of this block, or isOpenWith would follow
        // a dangling pointer.
        m_stacked.removeOne(&extra);
        return;
    }
    Label1->setCaption(message);
    Label1->setWidth(kLabelWidth);
    showModal();
}

void TMessageFormi::Button1Click() { closeModal(Accepted); }
