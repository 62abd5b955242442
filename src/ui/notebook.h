// The help window's notebook: tabbed pages, each one read-only scrolling text.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QTabWidget>

namespace ui {

// A read-only multi-line text with a vertical scroll bar that is always there.
class Memo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit Memo(QWidget *parent = nullptr, const QString &name = QString());

    void setLines(const QStringList &lines);
    QStringList lines() const;

    // Words wrap within the width when on; when off, long lines run on (and scroll sideways).
    void setWordWrap(bool on);
    bool wordWrap() const;
};

class TabbedNotebook : public QTabWidget {
    Q_OBJECT
public:
    explicit TabbedNotebook(QWidget *parent = nullptr, const QString &name = QString());

    // Adds a page with the tab caption, holding one Memo that fills it; the memo gets memoName and the
    // page font.
    Memo *addPage(const QString &caption, const QString &memoName);
    Memo *memo(int page) const;

    // Font of the page texts (existing and later pages) and of the tab captions.
    void setPageFont(const QFont &f);
    void setTabFont(const QFont &f);

private:
    QFont m_pageFont;
    bool m_hasPageFont = false;
};

} // namespace ui
