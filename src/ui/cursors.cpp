// Pointer shapes the game's items use, and their Qt cursors.
#include "cursors.h"

#include <QWidget>

namespace ui {

// Converts between the game's pointer shapes and Qt's, with the widget itself as the only record
// of what was set.
Qt::CursorShape toCursorShape(Cursor c)
{
    switch (c) {
    case Cursor::Cross: return Qt::CrossCursor;
    case Cursor::HandPoint: return Qt::PointingHandCursor;
    case Cursor::HourGlass: return Qt::WaitCursor;
    case Cursor::Default:
    case Cursor::Arrow: break;
    }
    return Qt::ArrowCursor;
}

void setCursor(QWidget *w, Cursor c)
{
    if (!w)
        return;
    // Unsetting clears WA_SetCursor, which cursorOf() reads back as Default; an arrow set here
    // would hide the parent's shape.
    if (c == Cursor::Default)
        w->unsetCursor();
    else
        w->setCursor(toCursorShape(c));
}

Cursor cursorOf(const QWidget *w)
{
    if (!w || !w->testAttribute(Qt::WA_SetCursor))
        return Cursor::Default;
    switch (w->cursor().shape()) {
    case Qt::CrossCursor: return Cursor::Cross;
    case Qt::PointingHandCursor: return Cursor::HandPoint;
    case Qt::WaitCursor: return Cursor::HourGlass;
    // Lossy: an explicitly set I-beam, say, also reads as Arrow.
    default: return Cursor::Arrow;
    }
}

} // namespace ui
