// The application object: window style, fonts, title and the general error report.
#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

namespace ui {

// Makes the classic look ("Windows" style), maps the window fonts (installFontSubstitutes) and
// catches every exception that escapes an event handler: it is reported with its text and the event
// loop goes on.
class Application : public QApplication {
    Q_OBJECT
public:
    using Reporter = std::function<void(const QString &text)>;

    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The title the error report and the game use (not added to window captions).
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
