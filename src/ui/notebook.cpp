// The help window's notebook: tabbed pages, each one read-only scrolling text.
#include "notebook.h"

#include <QTabBar>
#include <QTextBlock>
#include <QVBoxLayout>

namespace ui {

// Shows texts on tabbed pages, each a plain widget whose layout stretches one Memo over it. The
// notebook keeps no list of memos: memo() finds a page's by searching its children. The page font
// is stored as well as applied, so that pages added later get it too.
Memo::Memo(QWidget *parent, const QString &name)
    : QPlainTextEdit(parent)
{
    setObjectName(name);
    setReadOnly(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWordWrap(true);
}

void Memo::setLines(const QStringList &lines) { setPlainText(lines.join(QLatin1Char('\n'))); }

// One entry per paragraph, however many rows it wraps to; after setLines with an empty list this
// gives one empty string.
QStringList Memo::lines() const
{
    QStringList out;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

void Memo::setWordWrap(bool on) { setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap); }

bool Memo::wordWrap() const { return lineWrapMode() != QPlainTextEdit::NoWrap; }

TabbedNotebook::TabbedNotebook(QWidget *parent, const QString &name)
    : QTabWidget(parent)
{
    setObjectName(name);
}

Memo *TabbedNotebook::addPage(const QString &caption, const QString &memoName)
{
    auto *page = new QWidget;
    auto *memo = new Memo(page, memoName);
    auto *lay = new QVBoxLayout(page);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(memo);
    if (m_hasPageFont)
        memo->setFont(m_pageFont);
    addTab(page, caption);
    return memo;
}

// A page number out of range gives null.
Memo *TabbedNotebook::memo(int page) const
{
    QWidget *w = widget(page);
    return w ? w->findChild<Memo *>() : nullptr;
}

void TabbedNotebook::setPageFont(const QFont &f)
{
    m_pageFont = f;
    m_hasPageFont = true;
    for (int i = 0; i < count(); ++i)
        if (Memo *m = memo(i))
            m->setFont(f);
}

void TabbedNotebook::setTabFont(const QFont &f) { tabBar()->setFont(f); }

} // namespace ui
