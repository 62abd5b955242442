// Pointer shapes the game's items use, and their Qt cursors.
#pragma once

#include <Qt>

class QWidget;

namespace ui {

enum class Cursor {
    Default,   // the window's ordinary arrow
    Arrow,     // an explicit arrow
    Cross,     // cross-hair over something that can be felled or shot
    HandPoint, // pointing hand
    HourGlass, // busy
};

Qt::CursorShape toCursorShape(Cursor c);

// Gives the widget the shape; Default puts back the shape it inherits from its parent.
void setCursor(QWidget *w, Cursor c);

// The shape the widget shows now, as one of ours (Default when it inherits one).
Cursor cursorOf(const QWidget *w);

} // namespace ui
