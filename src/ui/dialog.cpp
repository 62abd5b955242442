// The modal dialog base, the error message box and screen centring.
#include "dialog.h"

#include "application.h"
#include "timer.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace ui {

namespace {

Dialog::Responder &responderSlot()
{
    static Dialog::Responder r;
    return r;
}

} // namespace

void centerOnScreen(QWidget *w)
{
    if (!w)
        return;
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // Before the window has been mapped its frame is unknown; the inside then stands for it.
    QSize outer = w->frameGeometry().size();
    if (outer.width() < w->width() || outer.height() < w->height())
        outer = w->size();
    w->move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

bool frameKnown(const QWidget *w) { return w && w->frameGeometry() != w->geometry(); }

void whenFramed(QWidget *w, std::function<void()> then)
{
    if (!w)
        return;
    if (frameKnown(w)) {
        then();
        return;
    }
    // The frame arrives with a property of the window manager, with no event of its own; a short
    // look every tenth of a second for a few seconds finds it. Without a window manager it never
    // comes. The looks go with the game's other clocks, so they wake the program no more often.
    auto *timer = new Timer(w, QString(), 100);
    auto tries = std::make_shared<int>(0);
    timer->setOnTimer([w, timer, tries, then = std::move(then)] {
        if (frameKnown(w)) {
            timer->setEnabled(false);
            timer->deleteLater();
            then();
        } else if (++*tries >= 30 || !w->isVisible()) {
            timer->setEnabled(false);
            timer->deleteLater();
        }
    });
    timer->setEnabled(true);
}

namespace {

// Watches one window for its next paint; the window's backing store goes to the screen in the same
// turn of the event loop, so what comes after it is queued.
class NextPaint : public QObject {
public:
    NextPaint(QWidget *w, std::function<void()> then)
        : QObject(w)
        , m_then(std::move(then))
    {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && !m_done) {
            m_done = true;
            o->removeEventFilter(this);
            QTimer::singleShot(0, parent(), [then = std::move(m_then)] { then(); });
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_then;
    bool m_done = false;
};

} // namespace

void afterNextPaint(QWidget *w, std::function<void()> then)
{
    if (w)
        new NextPaint(w, std::move(then));
}

void centerOnScreenWithFrame(QWidget *w)
{
    centerOnScreen(w);
    whenFramed(w, [w] { centerOnScreen(w); });
}

Dialog::Dialog(QWidget *parent, const QString &name)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(name);
    setModal(true);
}

void Dialog::setResponder(Responder r) { responderSlot() = std::move(r); }
const Dialog::Responder &Dialog::responder() { return responderSlot(); }
bool Dialog::hasResponder() { return static_cast<bool>(responderSlot()); }

void Dialog::setClientSize(int w, int h)
{
    m_outer = QSize();
    setFixedSize(w, h);
}

void Dialog::setOuterSize(int w, int h)
{
    m_outer = QSize(w, h);
    applyOuterSize();
}

void Dialog::applyOuterSize()
{
    if (!m_outer.isValid())
        return;
    const QRect frame = frameGeometry();
    const QRect inside = geometry();
    int extraW = frame.width() - inside.width();
    int extraH = frame.height() - inside.height();
    if (extraW < 0 || extraH < 0)
        extraW = extraH = 0;
    setFixedSize(std::max(1, m_outer.width() - extraW), std::max(1, m_outer.height() - extraH));
}

void Dialog::placeForShowing()
{
    if (!m_shownOnce)
        centerOnScreen(this);
    else
        move(m_lastPos);
}

int Dialog::showModal()
{
    // Already open further down the stack: leave that showing alone.
    if (isVisible())
        return Rejected;
    placeForShowing();
    setResult(Rejected);
    const Responder r = responderSlot(); // a copy: the responder may replace itself while it runs
    if (!r)
        return exec();
    setModal(true);
    show();
    r(*this);
    if (isVisible())
        done(Rejected);
    return result();
}

void Dialog::done(int result)
{
    runClose();
    QDialog::done(result);
}

void Dialog::runClose()
{
    if (m_closeRan)
        return;
    m_closeRan = true;
    m_lastPos = pos();
    if (m_onClose)
        m_onClose();
}

void Dialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    m_closeRan = false;
    applyOuterSize();
    const bool first = !m_shownOnce;
    if (first) {
        m_shownOnce = true;
        centerOnScreen(this);
        m_lastPos = pos();
    }
    // Under a window manager the frame comes after the showing: then the outer size and the
    // centre can be made right.
    if (!frameKnown(this)) {
        whenFramed(this, [this, first] {
            applyOuterSize();
            if (first) {
                centerOnScreen(this);
                m_lastPos = pos();
            }
        });
    }
    if (m_onShow)
        m_onShow();
}

void Dialog::hideEvent(QHideEvent *e)
{
    // hide() from code bypasses done(); the close handler still runs.
    if (!e->spontaneous()) {
        runClose();
        // A closed window gives back the pixels it was drawn in, four bytes for each of its pixels
        // (over a megabyte for the start picture): the game's windows are shown now and then, most
        // of them only briefly. The next showing makes the window anew, where this one last stood.
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                return;
            if (windowHandle())
                destroy();
            giveBackTheKeyboard();
        });
    }
    QDialog::hideEvent(e);
}

void Dialog::giveBackTheKeyboard()
{
    // A window manager that saw several windows go at once (the end of a game closes three, each
    // opened from the last one's close) may leave the keyboard with none of the game's windows: ask
    // for it back for the window below, the topmost open dialog or else the window this one belongs to.
    QWidget *below = QApplication::activeModalWidget();
    if (!below && parentWidget())
        below = parentWidget()->window();
    if (!below) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && !qobject_cast<QDialog *>(w) && !(w->windowFlags() & Qt::Popup)) {
                below = w;
                break;
            }
    }
    if (below && below != this && below->isVisible() && !below->isMinimized())
        below->activateWindow();
}

void Dialog::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && !m_escapeCloses) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

MessageBox::MessageBox(QWidget *parent, const QString &name)
    : Dialog(parent, name)
{
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("Icon"));
    m_icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    m_icon->setAlignment(Qt::AlignTop);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("Text"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setMinimumWidth(200);
    m_text->setMaximumWidth(500);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OkButton"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, [this] { closeModal(Accepted); });

    auto *top = new QHBoxLayout;
    top->addWidget(m_icon);
    top->addSpacing(12);
    top->addWidget(m_text, 1);
    auto *lay = new QVBoxLayout(this);
    lay->setSizeConstraint(QLayout::SetFixedSize);
    lay->addLayout(top);
    lay->addWidget(m_ok, 0, Qt::AlignHCenter);
}

void MessageBox::setText(const QString &text) { m_text->setText(text); }
QString MessageBox::text() const { return m_text->text(); }

void MessageBox::showMessage(const QString &caption, const QString &text, const QString &name)
{
    MessageBox box(nullptr, name);
    box.setWindowTitle(caption);
    box.setText(text);
    box.showModal();
}

} // namespace ui
