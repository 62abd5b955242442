// The about window: its layout and its closing.
#include "info/aboutbox.h"

#include "core/dialogs.h"
#include "core/picturestore.h"
#include "sprites/tranimag.h"
#include "ui/buttons.h"
#include "ui/fonts.h"
#include "ui/groupbox.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/panel.h"

namespace {

// Sets the look shared by the plain texts here, Times 15 in black; centredLine() builds on it, and
// a caller wanting another font sets it afterwards.
ui::Label *label(QWidget *parent, const char *name, const QString &caption, int x, int y)
{
    auto *l = new ui::Label(parent, QString::fromLatin1(name));
    l->setFont(ui::timesFont(15));
    l->setFontColor(ui::clBlack);
    l->setCaption(caption);
    l->move(x, y);
    return l;
}

// A centred line under the name: the width is fixed so that all three share one middle.
ui::Label *centredLine(QWidget *parent, const char *name, const QString &caption, int x, int y, int w, int h)
{
    // label() only places the text; the fixed box comes after it. A box 184 wide at x 92 has its
    // middle at 92 + 92 = 184, half of the 368 wide panel.
    ui::Label *l = label(parent, name, caption, x, y);
    l->setCentered(true);
    l->setAutoSize(false);
    l->setGeometry(x, y, w, h);
    return l;
}

// The name is used twice, as the object name and as the end of the picture's key: "Image2" loads
// "AboutImage2". Renaming an icon therefore also changes the picture asked for.
ui::Image *icon(QWidget *parent, const char *name, int x, int y)
{
    auto *img = new ui::Image(parent, QString::fromLatin1(name));
    img->setGeometry(x, y, 33, 33);
    img->setPicture(core::builtInPicture(QStringLiteral("About") + QString::fromLatin1(name)));
    return img;
}

} // namespace

TAboutBox::TAboutBox(const core::Clocks &clocks, QWidget *parent)
    : ui::Dialog(parent, QStringLiteral("AboutBox"))
    , m_clocks(clocks)
{
    core::setUpWindow(this, QStringLiteral("Kaatola - Tietoja"), 385, 353, ui::clGray);

    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 385, 353);
    Panel1->setColor(ui::clSilver);

    Panel2 = new ui::Panel(Panel1, QStringLiteral("Panel2"));
    Panel2->setGeometry(9, 8, 368, 305);
    Panel2->setBevel(ui::Panel::Bevel::Lowered);
    Panel2->setColor(ui::clGray);

    ProductName = centredLine(Panel2, "ProductName", QStringLiteral("Kaatola"), 92, 8, 185, 22);
    // Replaces the size 15 font that label() has set.
    ProductName->setFont(ui::timesFont(19, true));
    Version = centredLine(Panel2, "Version", QStringLiteral("Versio 1.0"), 92, 32, 185, 17);
    Copyright = centredLine(Panel2, "Copyright", QStringLiteral("© Kaatola-tiimi"), 92, 48, 184, 17);

    Image2 = icon(Panel2, "Image2", 10, 8);
    Image1 = icon(Panel2, "Image1", 328, 8);

    TranImage1 = new TTranImage(Panel2);
    TranImage1->setObjectName(QStringLiteral("TranImage1"));
    TranImage1->move(17, 72);
    TranImage1->SetTransparentColor(ui::clMaroon);
    TranImage1->SetBitMap(core::builtInPicture(QStringLiteral("TranImage1")));
    TranImage1->resize(105, 65);

    // Starts without a caption so that wrapping and the width are in place before the long text
    // arrives.
    Label7 = label(Panel2, "Label7", QString(), 129, 72);
    Label7->setWordWrap(true);
    Label7->setWidth(222);
    Label7->setCaption(QStringLiteral("Kaatola on omistettu kaikille perinteitä vaaliville ja koville metsureille."));

    GroupBox1 = new ui::GroupBox(Panel2, QStringLiteral("GroupBox1"), QStringLiteral("Palaute"));
    GroupBox1->setGeometry(8, 224, 353, 73);
    GroupBox1->setFont(ui::timesFont(15, true));
    // label() gives this line its own plain font, so the group box's bold one does not apply to
    // it.
    Label1 = label(GroupBox1, "Label1", QStringLiteral("Kaatola-tiimi kuulee mielellään kokemuksistasi."), 8, 24);
    Label2 = label(GroupBox1, "Label2", QStringLiteral("Kerro ne siellä, mistä sait pelin."), 8, 40);

    Button1 = new ui::PushButton(Panel1, QStringLiteral("Button1"), QStringLiteral("OK"));
    // Centred in the window: (385 - 81) / 2 = 152.
    Button1->setGeometry(152, 320, 81, 25);
    // Both settings go off, because in a Qt dialog an auto-default button can become the default
    // one, which Enter presses.
    Button1->setDefault(false);
    Button1->setAutoDefault(false);
    Button1->setOnClick([this] { Button1Click(); });

    setOnClose([this] { FormClose(); });
}

// Only closes the window; restarting the clocks is left to FormClose(), which the close hook runs.
void TAboutBox::Button1Click() { closeModal(Accepted); }

void TAboutBox::FormClose()
{
    // After the end of a game the forest is collapsed and the clocks stay stopped.
    m_clocks.startIfGameInProgress();
}
