// The lowered panel the truck driver and the nature protector speak from: portrait, fixed lines, wrapping text.
#pragma once

#include <QString>

class QWidget;
class TTranImage;
namespace ui {
class Label;
class Panel;
} // namespace ui

namespace trade {

struct PortraitPanel {
    ui::Panel *panel = nullptr;     // Panel1
    TTranImage *portrait = nullptr; // TranImage2, silver see-through
    ui::Label *line1 = nullptr;     // Label1
    ui::Label *line2 = nullptr;     // Label2
    ui::Label *text = nullptr;      // the offer or the verdict, wrapping within its width
};

// The panel at 8, 8 of the window with the built-in picture and the two lines; the text label is named
// textName and starts empty.
PortraitPanel buildPortraitPanel(QWidget *window, const QString &picture, const QString &line1, const QString &line2,
                                 const QString &textName);

// A black 16-pixel label of these windows at its place.
ui::Label *windowLabel(QWidget *parent, const QString &name, const QString &caption, int x, int y);

} // namespace trade
