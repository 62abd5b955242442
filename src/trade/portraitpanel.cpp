// The truck's and the protector's shared panel: one layout, two speakers.
#include "trade/portraitpanel.h"

#include "core/picturestore.h"
#include "sprites/tranimag.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/label.h"
#include "ui/panel.h"

namespace trade {

ui::Label *windowLabel(QWidget *parent, const QString &name, const QString &caption, int x, int y)
{
    auto *l = new ui::Label(parent, name);
    l->setFont(ui::timesFont(16));
    l->setFontColor(ui::clBlack);
    l->setCaption(caption);
    l->move(x, y);
    return l;
}

PortraitPanel buildPortraitPanel(QWidget *window, const QString &picture, const QString &line1, const QString &line2,
                                 const QString &textName)
{
    // Laid out 201 wide; the writer sets 200 once the text is in, so it wraps inside the panel.
    constexpr int kTextLayoutWidth = 201;
    PortraitPanel p;
    p.panel = new ui::Panel(window, QStringLiteral("Panel1"));
    p.panel->setGeometry(8, 8, 345, 137);
    p.panel->setColor(ui::clGray);
    p.panel->setBevel(ui::Panel::Bevel::Lowered);

    p.portrait = new TTranImage(p.panel);
    p.portrait->setObjectName(QStringLiteral("TranImage2"));
    p.portrait->SetTransparentColor(ui::clSilver);
    p.portrait->setGeometry(8, 8, 120, 120);
    p.portrait->LoadBitMap(core::builtInPicture(picture));

    p.line1 = windowLabel(p.panel, QStringLiteral("Label1"), line1, 136, 8);
    p.line2 = windowLabel(p.panel, QStringLiteral("Label2"), line2, 136, 24);
    p.text = windowLabel(p.panel, textName, QString(), 136, 48);
    p.text->setWordWrap(true);
    p.text->setWidth(kTextLayoutWidth);
    return p;
}

} // namespace trade
