// Panels: a coloured area with an optional classic 3-D bevel and a centred caption.
#pragma once

#include "colors.h"

#include <QString>
#include <QWidget>

namespace ui {

class Panel : public QWidget {
    Q_OBJECT
public:
    enum class Bevel { None, Raised, Lowered };

    // A raised panel in the button-face colour without caption, as a new panel is by default.
    explicit Panel(QWidget *parent = nullptr, const QString &name = QString());

    // Outer bevel: one pixel, light on the top and left edges and dark on the others when raised,
    // the other way round when lowered. Children are not shifted by it.
    void setBevel(Bevel b);
    Bevel bevel() const { return m_bevel; }

    // Fill colour of the whole panel.
    void setColor(TColor c);
    TColor color() const { return m_color; }

    // Caption, centred horizontally and vertically, drawn in the panel's own font (setFont) and the
    // caption colour. Empty by default.
    void setCaption(const QString &text);
    QString caption() const { return m_caption; }

    void setFontColor(TColor c);
    TColor fontColor() const { return m_fontColor; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Bevel m_bevel = Bevel::Raised;
    TColor m_color = clBtnFace;
    TColor m_fontColor = clBlack;
    QString m_caption;
};

} // namespace ui
