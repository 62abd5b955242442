// Labels: one line or wrapped text, left or centred, whose size can follow the text.
#pragma once

#include "colors.h"

#include <QLabel>
#include <QString>

namespace ui {

// Text is drawn from the top of the label, transparent over its parent.
//
// Auto-size (on by default): whenever the caption, the font or the wrapping changes, a one-line label
// takes the width and height of its text and keeps its left edge; a wrapping label keeps its width and
// takes the height of its wrapped text (also when its width changes later: at once through setWidth,
// through resize or setGeometry once it is shown). A caller may set the
// width afterwards (setGeometry, resize, setWidth): it holds until the next change of caption, and a
// centred label centres its text within that width.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget *parent = nullptr, const QString &name = QString(), const QString &caption = QString());

    // The caption is kept as given; a wrapping label shows it with a no-break space after each number,
    // so a number and its unit ("282 mk.") never part at a line's end.
    void setCaption(const QString &text);
    QString caption() const { return m_caption; }
    // Same as setCaption, so the size follows the text also when called as QLabel's name.
    void setText(const QString &text) { setCaption(text); }

    void setCentered(bool centred);
    bool isCentered() const { return m_centred; }

    void setWordWrap(bool on);
    bool wordWrap() const { return QLabel::wordWrap(); }

    void setAutoSize(bool on);
    bool autoSize() const { return m_autoSize; }

    // A one-line label of a fixed width shows a caption too wide for it cut with "…" (off by default).
    void setElided(bool on);

    // Width only; left, top and height stay (unless a wrapping auto-size label's height follows).
    void setWidth(int w);

    void setFontColor(TColor c);
    // Opaque background of the given colour; by default the label shows its parent through.
    void setColor(TColor c);

protected:
    void changeEvent(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void applyAlignment();
    void adjustToText();

    void showCaption();

    QString m_caption;
    bool m_centred = false;
    bool m_autoSize = true;
    bool m_elided = false;
    bool m_adjusting = false;
};

} // namespace ui
