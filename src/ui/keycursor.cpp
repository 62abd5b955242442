// The forest's keyboard cursor: choosing the next thing by direction, the frame, and when the keys may act.
#include "ui/keycursor.h"

#include "ui/devicepixels.h"

#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cstdlib>
#include <limits>

namespace ui {

namespace {

// The frame lies just outside the item, so it never covers a pixel of it.
constexpr int kFrameMargin = 2;

// Two rings, dark outside and light inside, read on the dark spruces and the white birches alike.
class Frame : public QWidget {
public:
    explicit Frame(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("KeyCursorFrame"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        ring(p, rect(), Qt::black);
        ring(p, rect().adjusted(1, 1, -1, -1), Qt::white);
    }

private:
    static void ring(QPainter &p, const QRect &r, const QColor &c)
    {
        ui::fillAligned(p, QRect(r.left(), r.top(), r.width(), 1), c);
        ui::fillAligned(p, QRect(r.left(), r.bottom(), r.width(), 1), c);
        ui::fillAligned(p, QRect(r.left(), r.top() + 1, 1, r.height() - 2), c);
        ui::fillAligned(p, QRect(r.right(), r.top() + 1, 1, r.height() - 2), c);
    }
};

std::optional<Direction> directionOf(int key)
{
    switch (key) {
    case Qt::Key_Left: return Direction::Left;
    case Qt::Key_Right: return Direction::Right;
    case Qt::Key_Up: return Direction::Up;
    case Qt::Key_Down: return Direction::Down;
    default: return std::nullopt;
    }
}

bool isStrikeKey(int key) { return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter; }

// How far ahead and how far to the side a point lies, seen from the origin facing d (y grows downwards).
std::pair<int, int> aheadAndAside(QPoint v, Direction d)
{
    switch (d) {
    case Direction::Left: return {-v.x(), v.y()};
    case Direction::Right: return {v.x(), v.y()};
    case Direction::Up: return {-v.y(), v.x()};
    case Direction::Down: return {v.y(), v.x()};
    }
    return {0, 0};
}

} // namespace

std::optional<std::size_t> nearestInDirection(QPoint from, Direction d, std::span<const QPoint> candidates)
{
    struct Best {
        std::optional<std::size_t> index;
        long long distance = std::numeric_limits<long long>::max();
        int aside = std::numeric_limits<int>::max();

        void offer(std::size_t i, long long dist, int side)
        {
            if (dist < distance || (dist == distance && side < aside))
                *this = {i, dist, side};
        }
    };
    Best inCone, ahead;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const QPoint v = candidates[i] - from;
        const auto [along, side] = aheadAndAside(v, d);
        if (along <= 0)
            continue;
        const long long dist = 1LL * v.x() * v.x() + 1LL * v.y() * v.y();
        const int aside = std::abs(side);
        ahead.offer(i, dist, aside);
        if (aside <= along)
            inCone.offer(i, dist, aside);
    }
    return inCone.index ? inCone.index : ahead.index;
}

std::optional<std::size_t> nearest(QPoint from, std::span<const QPoint> candidates)
{
    std::optional<std::size_t> best;
    long long bestDistance = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const QPoint v = candidates[i] - from;
        const long long dist = 1LL * v.x() * v.x() + 1LL * v.y() * v.y();
        if (!best || dist < bestDistance) {
            best = i;
            bestDistance = dist;
        }
    }
    return best;
}

KeyCursor::KeyCursor(QWidget *forestPanel, std::function<bool()> open)
    : QObject(forestPanel)
    , m_panel(forestPanel)
    , m_open(std::move(open))
{
    m_panel->setFocusPolicy(Qt::TabFocus);
    // Every item of the forest reports the pointer's moves; the frame's own item is not among them.
    m_panel->installEventFilter(this);
    for (QWidget *w : m_panel->findChildren<QWidget *>())
        w->installEventFilter(this);
    m_frame = new Frame(m_panel);
}

KeyCursor::~KeyCursor() { delete m_frame; }

void KeyCursor::addTargets(std::vector<KeyTarget> targets)
{
    for (KeyTarget &t : targets) {
        if (t.item)
            m_targets.push_back(std::move(t));
    }
}

void KeyCursor::takeArrowKeysOf(QWidget *w) { w->installEventFilter(this); }

QWidget *KeyCursor::current() const { return m_current ? m_targets[*m_current].item : nullptr; }

bool KeyCursor::isShown() const { return m_shown; }

bool KeyCursor::present(const KeyTarget &t) const { return !t.item->isHidden() && (!t.present || t.present()); }

bool KeyCursor::standing(const KeyTarget &t) { return t.standing && t.standing(); }

namespace {

QRect rectIn(const QWidget *panel, const QWidget *item)
{
    return QRect(item->mapTo(panel, QPoint(0, 0)), item->size());
}

} // namespace

std::optional<std::size_t> KeyCursor::targetIndex(const QObject *item) const
{
    for (std::size_t i = 0; i < m_targets.size(); ++i)
        if (m_targets[i].item == item)
            return i;
    return std::nullopt;
}

KeyCursor::Centres KeyCursor::centresOf(const std::function<bool(std::size_t)> &take) const
{
    Centres c;
    for (std::size_t i = 0; i < m_targets.size(); ++i) {
        if (take(i)) {
            c.at.push_back(rectIn(m_panel, m_targets[i].item).center());
            c.index.push_back(i);
        }
    }
    return c;
}

std::optional<std::size_t> KeyCursor::startingPlace() const
{
    QPoint from = m_panel->rect().center();
    if (!m_current && m_pointed && present(m_targets[*m_pointed]))
        return m_pointed;
    if (m_current) {
        const KeyTarget &t = m_targets[*m_current];
        // A place stays the cursor's whatever it holds now; an animal that has gone is left.
        if (!t.leavesWhenGone || present(t))
            return m_current;
        from = rectIn(m_panel, t.item).center();
    }
    // A fresh start goes to a tree, so the first Space strikes; the way on from an animal that has
    // gone goes to whatever is nearest.
    const bool treesFirst = !m_current;
    for (const bool onlyStanding : {treesFirst, false}) {
        const Centres c = centresOf([&](std::size_t i) {
            return present(m_targets[i]) && (!onlyStanding || standing(m_targets[i]));
        });
        if (const auto n = nearest(from, c.at))
            return c.index[*n];
    }
    return std::nullopt;
}

bool KeyCursor::keyPress(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
    const std::optional<Direction> direction = directionOf(key);
    if ((!direction && !isStrikeKey(key)) || (modifiers & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) || !m_open())
        return false;
    if (!m_shown) {
        // The first arrow only shows where the cursor stands; the first Space or Enter on a tree also
        // strikes it, as the player meant (an animal is never shot unseen).
        if (const auto start = startingPlace()) {
            m_pointed.reset();
            show();
            moveTo(*start);
            const KeyTarget &t = m_targets[*start];
            if (!direction && !autoRepeat && standing(t) && t.strike)
                t.strike();
        }
        return true;
    }
    if (!m_current)
        return true;
    if (direction) {
        const QPoint from = rectIn(m_panel, m_targets[*m_current].item).center();
        const Centres c = centresOf([&](std::size_t i) { return i != *m_current && present(m_targets[i]); });
        if (const auto next = nearestInDirection(from, *direction, c.at))
            moveTo(c.index[*next]);
        return true;
    }
    // One press, one stroke, as one click: a held key does not chop on, nor shoot the next animal.
    const KeyTarget &t = m_targets[*m_current];
    if (!autoRepeat && !t.item->isHidden() && t.strike)
        t.strike();
    return true;
}

void KeyCursor::moveTo(std::size_t index)
{
    if (m_current && *m_current != index && m_openGround)
        m_openGround();
    m_current = index;
    placeFrame();
    if (const KeyTarget &t = m_targets[index]; t.point)
        t.point();
}

void KeyCursor::show()
{
    m_shown = true;
    m_pointerAtShow = QCursor::pos();
    m_frame->raise();
    placeFrame();
    m_frame->show();
}

void KeyCursor::reset()
{
    hide();
    m_current.reset();
    m_pointed.reset();
}

void KeyCursor::hide()
{
    m_shown = false;
    if (m_frame)
        m_frame->hide();
}

void KeyCursor::placeFrame()
{
    if (!m_current || !m_frame)
        return;
    const QRect r = rectIn(m_panel, m_targets[*m_current].item);
    m_frame->setGeometry(r.adjusted(-kFrameMargin, -kFrameMargin, kFrameMargin, kFrameMargin));
}

void KeyCursor::leaveIfGone()
{
    if (!m_current)
        return;
    const KeyTarget &t = m_targets[*m_current];
    if (!t.leavesWhenGone || present(t))
        return;
    const std::optional<std::size_t> next = startingPlace();
    if (!next) {
        hide();
        return;
    }
    if (m_shown && m_open())
        moveTo(*next);
    else
        m_current = next;
}

bool KeyCursor::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(event);
        const bool arrowOnOther = watched != m_panel && directionOf(k->key());
        if (watched != m_panel && !arrowOnOther)
            break;
        if (!keyPress(k->key(), k->modifiers(), k->isAutoRepeat()))
            break;
        if (arrowOnOther)
            m_panel->setFocus(Qt::TabFocusReason);
        return true;
    }
    case QEvent::FocusOut: {
        const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
        // A window opening above keeps the cursor; the player going to a button by Tab or click does not.
        if (watched == m_panel && why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
            hide();
        break;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
        if (!m_current) {
            if (const auto i = targetIndex(watched))
                m_pointed = i;
            else if (watched == m_panel)
                m_pointed.reset();
        }
        if (m_shown
            && (event->type() == QEvent::MouseButtonPress
                || static_cast<QMouseEvent *>(event)->globalPosition().toPoint() != m_pointerAtShow))
            hide();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (watched == m_panel && !m_open())
            hide();
        else if (m_current && watched == m_targets[*m_current].item)
            placeFrame();
        break;
    case QEvent::Hide:
        // After the placement or the shot has run to its end: the place may be shown again at once.
        if (m_current && watched == m_targets[*m_current].item)
            QTimer::singleShot(0, this, [this] { leaveIfGone(); });
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
