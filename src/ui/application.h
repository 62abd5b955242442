// The application object: window style, fonts, title and the general error report.
#pragma once

#include <QApplication>
#include <QSize>
#include <QString>

class QTranslator;

#include <exception>
#include <functional>
#include <memory>

namespace ui {

// Makes the classic look ("Windows" style), maps the window fonts (installFontSubstitutes), loads Qt's
// own Finnish texts and catches every exception that escapes an event handler: it is reported with its
// text and the event loop goes on.
class Application : public QApplication {
    Q_OBJECT
public:
    using Reporter = std::function<void(const QString &text)>;

    // When the window system cannot be had after all (a display named but not there), the
    // program ends here with noDesktopText() on standard error and exit code 1, instead of Qt's
    // abort with its advice to reinstall.
    Application(int &argc, char **argv);

    // The application for a main window of windowSize (logical pixels, without the window manager's
    // frame) that fits the primary screen's free area: where the screen's scale would make the window
    // larger, the application is made again at fittingScale's choice. Qt fixes the scale as the
    // application starts, so there is no changing it afterwards.
    static std::unique_ptr<Application> create(int &argc, char **argv, QSize windowSize);
    // The requested scale where the window, with room for a frame, fits into available (device
    // pixels); else the largest of the scales the pixel art is drawn for (2, 1.5, 1) that fits and
    // lies below it; 1 on a screen too small for any.
    static qreal fittingScale(qreal requested, QSize windowSize, QSize available);

    // Whether a window system can be had: a display named in DISPLAY or WAYLAND_DISPLAY, or a
    // QT_QPA_PLATFORM that needs none (offscreen, vnc, …). Asked before the application exists.
    static bool desktopAvailable();
    // The window system to ask Qt for, from QT_QPA_PLATFORM as the player set it (`asked`) and whether
    // an X display and a Wayland compositor are named: the player's own choice stands; else X11, through
    // XWayland in a Wayland session, with Wayland itself only where the X server does not answer; empty
    // leaves Qt's default. The application applies it as it starts.
    static QByteArray windowSystemFor(const QByteArray &asked, bool x11, bool wayland);
    // The one line, in Finnish, that says the program needs a graphical desktop (title first).
    static QString noDesktopText();

    bool notify(QObject *receiver, QEvent *event) override;

    // Qt's Finnish translation from the system's Qt translations folder (qt6-translations-l10n on Debian),
    // owned by the application; none when it is not there, and Qt's texts stay in English.
    static QTranslator *installQtTranslation();

    // The title the error report and the game use (not added to window captions); may be set
    // before the application exists.
    static void setTitle(const QString &title);
    static QString title();

    // Delivers one event as QApplication does, but an exception escaping it is reported instead of
    // leaving the loop; false is then returned. notify() goes through this.
    static bool deliverGuarded(QObject *receiver, QEvent *event);

    // The text of an exception: what() of a std::exception, a fixed text for anything else.
    static QString exceptionText(std::exception_ptr e);

    // Shows the text in the error box (a MessageBox named "ErrorBox" with the title as caption), or
    // hands it to the reporter when one is installed. While one error box is open, a further error
    // is written to standard error instead of opening a second box. Never throws.
    static void reportError(const QString &text);
    static void setReporter(Reporter r);
};

} // namespace ui
