// Labels: one line or wrapped text, left or centred, whose size can follow the text.
#include "label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QResizeEvent>

namespace ui {

Label::Label(QWidget *parent, const QString &name, const QString &caption)
    : QLabel(parent)
{
    setObjectName(name);
    setTextFormat(Qt::PlainText);
    setMargin(0);
    setIndent(0);
    applyAlignment();
    setCaption(caption);
}

namespace {

QString numbersKeptWithTheirWords(QString text)
{
    for (qsizetype i = 1; i + 1 < text.size(); ++i)
        if (text[i] == u' ' && text[i - 1].isDigit() && !text[i + 1].isSpace())
            text[i] = QChar(0x00A0);
    return text;
}

} // namespace

void Label::setCaption(const QString &text)
{
    m_caption = text;
    showCaption();
}

void Label::showCaption()
{
    if (wordWrap()) {
        QLabel::setText(numbersKeptWithTheirWords(m_caption));
    } else if (m_elided && !m_autoSize) {
        // Only a caption wider than the label is cut: elidedText alone cuts one that just fits.
        const QFontMetrics fm(font());
        QLabel::setText(fm.horizontalAdvance(m_caption) > width() ? fm.elidedText(m_caption, Qt::ElideRight, width())
                                                                  : m_caption);
    } else {
        QLabel::setText(m_caption);
    }
    adjustToText();
}

void Label::setElided(bool on)
{
    m_elided = on;
    showCaption();
}

void Label::setCentered(bool centred)
{
    m_centred = centred;
    applyAlignment();
}

void Label::setWordWrap(bool on)
{
    QLabel::setWordWrap(on);
    showCaption();
}

void Label::setAutoSize(bool on)
{
    m_autoSize = on;
    adjustToText();
}

void Label::setWidth(int w)
{
    resize(w, height());
    // A hidden widget gets its resize event only when shown; the height must follow now.
    if (wordWrap())
        adjustToText();
}

void Label::setFontColor(TColor c)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, toQColor(c));
    setPalette(pal);
}

void Label::setColor(TColor c)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(c));
    setPalette(pal);
    setAutoFillBackground(true);
}

void Label::applyAlignment() { setAlignment(Qt::AlignTop | (m_centred ? Qt::AlignHCenter : Qt::AlignLeft)); }

void Label::adjustToText()
{
    if (!m_autoSize || m_adjusting)
        return;
    m_adjusting = true;
    const QFontMetrics fm(font());
    if (wordWrap()) {
        // The width is the caller's; only the height follows the wrapped text.
        const int h = std::max(fm.height(), heightForWidth(width()));
        if (h != height())
            resize(width(), h);
    } else {
        // An empty caption still keeps one line's height.
        const QStringList lines = text().split(QLatin1Char('\n'));
        int widest = 0;
        for (const QString &line : lines)
            widest = std::max(widest, fm.horizontalAdvance(line));
        resize(widest, fm.height() * int(lines.size()));
    }
    m_adjusting = false;
}

void Label::changeEvent(QEvent *e)
{
    QLabel::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        m_elided ? showCaption() : adjustToText();
}

void Label::resizeEvent(QResizeEvent *e)
{
    QLabel::resizeEvent(e);
    if (e->size().width() == e->oldSize().width())
        return;
    if (m_elided)
        showCaption();
    else if (wordWrap())
        adjustToText();
}

} // namespace ui
