// The one-line text box.
#include "lineedit.h"

namespace ui {

LineEdit::LineEdit(QWidget *parent, const QString &name)
    : QLineEdit(parent)
{
    setObjectName(name);
}

} // namespace ui
