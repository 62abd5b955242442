// One copy of the program at a time in a folder; a later copy brings the first one forward instead.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QSocketNotifier;

namespace ui {

// The first copy started in a working folder holds a lock on a file there for as long as it runs; the
// kernel lets go of it when the process ends however it ends, so the lock never goes stale, and a
// later copy asks for it without waiting. The lock file is opened as a regular file only: never
// through a link, never waiting on a pipe. A later copy touches no file: it sends the first one a
// message (over a socket named after the folder, with no file of its own) and says in Finnish that the
// program is running already.
class SingleCopy : public QObject {
    Q_OBJECT
public:
    enum class Standing {
        First,          // this copy holds the lock
        AlreadyRunning, // another copy holds it
        Unlocked,       // no lock to be had (a read-only folder, a link or a pipe under the name): plays on
    };

    // Tries the lock on `lockFile`, a name in the working folder, at once. Needs no application.
    explicit SingleCopy(const char *lockFile);
    ~SingleCopy() override;
    SingleCopy(const SingleCopy &) = delete;
    SingleCopy &operator=(const SingleCopy &) = delete;

    Standing standing() const { return m_standing; }

    // For the first copy, once its main window exists: a later copy's message brings the window
    // forward (and a modal window open over it), as far as the desktop lets a program do so.
    void bringForwardOnAsk(QWidget *mainWindow);

    // For a later copy: asks the first forward, says on standard error and in a message box that the
    // program is running already, and gives the exit code (0) once the box is closed.
    static int tellAlreadyRunning(int &argc, char **argv);

    // "<title> on jo käynnissä."
    static QString runningText();

private:
    void asked();

    Standing m_standing = Standing::Unlocked;
    int m_lock = -1;
    int m_channel = -1;
    QSocketNotifier *m_notifier = nullptr;
    QPointer<QWidget> m_window;
};

} // namespace ui
