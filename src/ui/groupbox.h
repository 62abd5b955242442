// Group boxes: a framed area with a caption in its top edge.
#pragma once

#include <QGroupBox>
#include <QString>

namespace ui {

// Children are placed relative to the box's top-left corner, frame and caption included.
class GroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit GroupBox(QWidget *parent = nullptr, const QString &name = QString(), const QString &caption = QString());

    void setCaption(const QString &text) { setTitle(text); }
    QString caption() const { return title(); }
};

} // namespace ui
