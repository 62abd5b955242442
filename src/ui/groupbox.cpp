// Group boxes: a framed area with a caption in its top edge.
#include "groupbox.h"

namespace ui {

GroupBox::GroupBox(QWidget *parent, const QString &name, const QString &caption)
    : QGroupBox(caption, parent)
{
    setObjectName(name);
}

} // namespace ui
