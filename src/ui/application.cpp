// The application object: window style, fonts, Qt's own texts in Finnish, title and the general error report.
#include "application.h"

#include "dialog.h"
#include "fonts.h"

#include "files/userfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QList>
#include <QPalette>
#include <QScreen>
#include <QStyleFactory>
#include <QTranslator>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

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

// While the application is being made, Qt's messages wait here: when the window system fails, its
// warnings and its fatal advice give way to one line of ours; otherwise they are passed on.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::mutex g_heldLock;
QList<HeldMessage> g_held;
QtMessageHandler g_previousHandler = nullptr;

void passHeldMessagesOn();

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        std::fprintf(stderr, "%s\n", qPrintable(Application::noDesktopText()));
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (type == QtFatalMsg) { // some other failure: everything as Qt said it
        passHeldMessagesOn();
        g_previousHandler(type, context, text);
        return;
    }
    const std::lock_guard<std::mutex> lock(g_heldLock);
    g_held.append({type, QByteArray(context.category ? context.category : ""), text});
}

bool waylandSocketThere()
{
    const QString runtime = files::runtimeFolder(); // a relative XDG_RUNTIME_DIR names no folder
    return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("wayland-0")));
}

bool x11Named() { return !qEnvironmentVariableIsEmpty("DISPLAY"); }
bool waylandNamed() { return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || waylandSocketThere(); }

// Settings the window system reads as the application starts.
void prepareWindowSystem()
{
    // A Wayland compositor places every window itself: the start picture and the dialogs would open
    // wherever it puts them, off the forest. Through XWayland they open where the game puts them.
    const QByteArray asked = qgetenv("QT_QPA_PLATFORM");
    const QByteArray chosen = Application::windowSystemFor(asked, x11Named(), waylandNamed());
    if (chosen != asked)
        qputenv("QT_QPA_PLATFORM", chosen);
    // On X11 every repaint would otherwise go through a shared-memory image, and the next paint of the
    // same pixels first waits for a round trip to the X server: ten times a second for the smoke
    // alone. The sprites' frames are small enough to send with the request itself.
    if (qEnvironmentVariableIsEmpty("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

int &holdMessagesWhileStarting(int &argc)
{
    prepareWindowSystem();
    g_previousHandler = qInstallMessageHandler(holdMessage);
    return argc;
}

void passHeldMessagesOn()
{
    qInstallMessageHandler(g_previousHandler);
    QList<HeldMessage> held;
    {
        const std::lock_guard<std::mutex> lock(g_heldLock);
        held.swap(g_held);
    }
    for (const HeldMessage &m : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.isEmpty() ? nullptr : m.category.constData());
        g_previousHandler(m.type, context, m.text); // Qt hands back its own default when none was set
    }
}

} // namespace

Application::Application(int &argc, char **argv)
    : QApplication(holdMessagesWhileStarting(argc), argv)
{
    passHeldMessagesOn();
    setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    setPalette(classicPalette());
    installFontSubstitutes();
    installQtTranslation();
}

QTranslator *Application::installQtTranslation()
{
    // The game speaks Finnish whatever the desktop's language, and so do the few texts Qt writes itself
    // (a text box's menu, say). Without the system's translations those stay in English.
    auto *translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString &name : {QStringLiteral("qtbase_fi"), QStringLiteral("qt_fi")}) {
        if (translator->load(name, folder) && QCoreApplication::installTranslator(translator))
            return translator;
    }
    delete translator;
    return nullptr;
}

qreal Application::fittingScale(qreal requested, QSize windowSize, QSize available)
{
    // The frames of the common window managers, title bar included, drawn at the screen's scale.
    const QSize frame(16, 40);
    const QSize outer = windowSize + frame;
    auto fits = [&](qreal scale) {
        return outer.width() * scale <= available.width() && outer.height() * scale <= available.height();
    };
    if (fits(requested))
        return requested;
    for (const qreal scale : {2.0, 1.5, 1.0})
        if (scale < requested && fits(scale))
            return scale;
    return std::min<qreal>(requested, 1);
}

std::unique_ptr<Application> Application::create(int &argc, char **argv, QSize windowSize)
{
    auto app = std::make_unique<Application>(argc, argv);
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return app;
    const qreal requested = screen->devicePixelRatio();
    const QSizeF free = QSizeF(screen->availableGeometry().size()) * requested;
    const QSize available(int(std::lround(free.width())), int(std::lround(free.height())));
    const qreal chosen = fittingScale(requested, windowSize, available);
    if (qFuzzyCompare(chosen, requested))
        return app;
    // The screen's own factor stays; QT_SCALE_FACTOR multiplies it, so it takes the rest.
    bool set = false;
    const double given = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&set);
    const double factor = (set && given > 0 ? given : 1.0) * chosen / requested;
    app.reset();
    qputenv("QT_SCALE_FACTOR", QByteArray::number(factor, 'g', 12));
    return std::make_unique<Application>(argc, argv);
}

bool Application::notify(QObject *receiver, QEvent *event) { return deliverGuarded(receiver, event); }

QByteArray Application::windowSystemFor(const QByteArray &asked, bool x11, bool wayland)
{
    if (!asked.isEmpty())
        return asked;
    // Qt tries the names in order: an X display named but not answering gives way to Wayland.
    if (x11)
        return wayland ? QByteArrayLiteral("xcb;wayland") : QByteArrayLiteral("xcb");
    return wayland ? QByteArrayLiteral("wayland") : QByteArray();
}

bool Application::desktopAvailable()
{
    const bool x11 = x11Named();
    const bool wayland = waylandNamed();
    // "name:options;name2…": Qt tries the names in order.
    QStringList names;
    for (const QString &entry : qEnvironmentVariable("QT_QPA_PLATFORM").split(u';', Qt::SkipEmptyParts))
        names << entry.section(u':', 0, 0).trimmed();
    if (names.isEmpty())
        return x11 || wayland;
    for (const QString &name : names) {
        if (name == QLatin1String("xcb") ? x11 : name.startsWith(QLatin1String("wayland")) ? wayland : true)
            return true;
    }
    return false;
}

QString Application::noDesktopText()
{
    const QString who = titleSlot().isEmpty() ? QStringLiteral("Ohjelma") : titleSlot();
    return QStringLiteral("%1 tarvitsee graafisen työpöydän (X11 tai Wayland), mutta näyttöön ei saatu yhteyttä.")
        .arg(who);
}

void Application::setTitle(const QString &title) { titleSlot() = title; }

QString Application::title() { return titleSlot().isEmpty() ? QCoreApplication::applicationName() : titleSlot(); }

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
    } catch (...) {}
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
