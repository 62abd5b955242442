// The forest's keyboard cursor: a frame moved by the arrow keys over the places and animals, Space or Enter to strike.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace ui {

enum class Direction { Left, Right, Up, Down };

// The candidate nearest `from` that way: among the centres within 45 degrees either side of the
// direction (the edge counts) the nearest; where none lies in that cone, the nearest of those ahead at
// all, so a key never finds nothing while something lies that way. Equal distances go to the one less
// to the side, then to the one listed first. Nothing when no candidate lies ahead.
std::optional<std::size_t> nearestInDirection(QPoint from, Direction d, std::span<const QPoint> candidates);
// The candidate nearest `from` whichever way; equal distances go to the one listed first.
std::optional<std::size_t> nearest(QPoint from, std::span<const QPoint> candidates);

// One thing the cursor can stand on: an item of the forest panel and the rules a mouse player reaches it by.
struct KeyTarget {
    QWidget *item = nullptr;
    std::function<bool()> present; // there is something to point at: the arrow keys stop here
    std::function<void()> point;   // what a pointer move onto it does
    std::function<void()> strike;  // what a left click on it does
    bool leavesWhenGone = false;   // an animal that is no longer shown is left for the nearest thing
    std::function<bool()> standing; // a tree stands here: a first frame goes to such a thing
};

// The frame is drawn only once a key has been pressed in the forest (an arrow only shows it; Space or
// Enter on a tree strikes it at once), and goes when the mouse moves,
// the focus goes elsewhere by Tab or the forest closes: a mouse player never sees it.
class KeyCursor : public QObject {
    Q_OBJECT
public:
    // forestPanel takes the keyboard by Tab (never by a click, which would take the focus from a button);
    // open tells whether the forest may take keys now (open, and no window above it).
    KeyCursor(QWidget *forestPanel, std::function<bool()> open);
    ~KeyCursor() override;

    void addTargets(std::vector<KeyTarget> targets);
    // What the pointer does on its way from one thing to another over open ground (the hit gauge made
    // whole, the box hidden): done before each move to another thing, as a mouse's way there does.
    void setOpenGround(std::function<void()> openGround) { m_openGround = std::move(openGround); }
    // Arrow keys pressed on w go to the forest, which takes the focus.
    void takeArrowKeysOf(QWidget *w);

    // A key press meant for the forest; false for a key it does not take or when it may take none now.
    bool keyPress(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);

    QWidget *current() const;
    bool isShown() const;
    void hide();
    // Hidden, and with no place of its own: the next key starts afresh (a new game).
    void reset();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool present(const KeyTarget &t) const;
    static bool standing(const KeyTarget &t);
    // The centres of the targets `take` picks, in the panel, each beside its index.
    struct Centres {
        std::vector<QPoint> at;
        std::vector<std::size_t> index;
    };
    Centres centresOf(const std::function<bool(std::size_t)> &take) const;
    // The index of the first thing to show the cursor on: where it was; the first time, what the pointer
    // last pointed at, else the standing tree nearest the middle (or, with none, the nearest thing).
    std::optional<std::size_t> startingPlace() const;
    std::optional<std::size_t> targetIndex(const QObject *item) const;
    void moveTo(std::size_t index);
    void show();
    void placeFrame();
    void leaveIfGone();

    QWidget *m_panel;
    std::function<bool()> m_open;
    std::function<void()> m_openGround;
    std::vector<KeyTarget> m_targets;
    std::optional<std::size_t> m_current;
    std::optional<std::size_t> m_pointed; // what the pointer last moved onto before the first frame
    QPointer<QWidget> m_frame;
    bool m_shown = false;
    QPoint m_pointerAtShow; // where the pointer stood when the keys took over: a move is a move away from it
};

} // namespace ui
