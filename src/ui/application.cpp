// The application object: window style, fonts, title and the general error report.
#include "application.h"

#include "dialog.h"
#include "fonts.h"

#include <QPalette>
#include <QStyleFactory>

#include <cstdio>

namespace ui {

namespace {

QString &titleSlot()
{
    static QString t;
    return t;
}

Application::Reporter &reporterSlot()
{
    static Application::Reporter r;
    return r;
}

bool g_reporting = false;

// The classic 16-colour look the game's windows were drawn for: silver faces, white and grey bevels.
QPalette classicPalette()
{
    const QColor silver(192, 192, 192), grey(128, 128, 128), white(255, 255, 255), black(0, 0, 0);
    QPalette pal(black, silver, white, grey, grey, black, white, white, silver);
    pal.setColor(QPalette::Midlight, QColor(223, 223, 223));
    pal.setColor(QPalette::Shadow, black);
    pal.setColor(QPalette::Highlight, QColor(0, 0, 128));
    pal.setColor(QPalette::HighlightedText, white);
    pal.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    pal.setColor(QPalette::ToolTipText, black);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, grey);
    pal.setColor(QPalette::Disabled, QPalette::Light, white);
    return pal;
}

} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    setPalette(classicPalette());
    installFontSubstitutes();
}

bool Application::notify(QObject *receiver, QEvent *event) { return deliverGuarded(receiver, event); }

void Application::setTitle(const QString &title) { titleSlot() = title; }

QString Application::title()
{
    return titleSlot().isEmpty() ? QCoreApplication::applicationName() : titleSlot();
}

bool Application::deliverGuarded(QObject *receiver, QEvent *event)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return false;
    try {
        // Qualified: a ui::Application would otherwise come back here.
        return app->QApplication::notify(receiver, event);
    } catch (...) {
        reportError(exceptionText(std::current_exception()));
    }
    return false;
}

QString Application::exceptionText(std::exception_ptr e)
{
    try {
        if (e)
            std::rethrow_exception(e);
    } catch (const std::exception &ex) {
        return QString::fromUtf8(ex.what());
    } catch (...) {
    }
    return QStringLiteral("Tuntematon virhe.");
}

void Application::reportError(const QString &text)
{
    if (const Reporter r = reporterSlot()) {
        try {
            r(text);
        } catch (...) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(title()), qPrintable(text));
        }
        return;
    }
    // One box at a time: a handler that fails on every repaint must not stack boxes without end.
    if (g_reporting) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title()), qPrintable(text));
        return;
    }
    g_reporting = true;
    try {
        MessageBox::showMessage(title(), text, QStringLiteral("ErrorBox"));
    } catch (...) {
        // The report itself must never leave the event loop.
        std::fprintf(stderr, "%s: %s\n", qPrintable(title()), qPrintable(text));
    }
    g_reporting = false;
}

void Application::setReporter(Reporter r) { reporterSlot() = std::move(r); }

} // namespace ui
