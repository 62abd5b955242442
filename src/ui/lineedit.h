// The one-line text box.
#pragma once

#include <QLineEdit>
#include <QString>

namespace ui {

// No length limit of its own (Qt's internal ceiling of 32767 characters aside); the text is taken as
// typed.
class LineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit LineEdit(QWidget *parent = nullptr, const QString &name = QString());
};

} // namespace ui
