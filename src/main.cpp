// Start-up: the application title, the main window and its windows, the event loop.
#include "commandline.h"
#include "core/sound.h"
#include "shell/peliformi.h"
#include "ui/application.h"
#include "ui/endrequests.h"
#include "ui/singlecopy.h"

#include <QThreadPool>

#include <malloc.h>

#include <cstdio>

int main(int argc, char **argv)
{
    // Large blocks (pictures being read, image conversions, big repaints) straight from the system and
    // back to it when freed: by default the allocator raises that limit after the first such block is
    // freed and keeps the later ones, several megabytes of a program this size. The few threads keep
    // a pool each: with fewer pools than threads the allocator may give a loading thread the main
    // thread's pool, and the two then wait for each other hundreds of times while the windows are
    // built (some 20 ms before the start picture, in about half the starts).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    mallopt(M_ARENA_MAX, 8);
    ui::Application::setTitle(QStringLiteral("Kaatola"));
    // --help and --version answer here, without a display; any other argument is refused.
    if (const std::optional<int> answered = commandline::handle(argc, argv))
        return *answered;
    if (!ui::Application::desktopAvailable()) {
        std::fprintf(stderr, "%s\n", qPrintable(ui::Application::noDesktopText()));
        return 1;
    }
    // The player's settings file is ~/.config/kaatola/kaatola.conf.
    QCoreApplication::setOrganizationName(QStringLiteral("kaatola"));
    QCoreApplication::setApplicationName(QStringLiteral("kaatola"));
    // One copy at a time in the player's folder: a second would write over the first one's files. It
    // brings the first forward instead, says so and touches nothing.
    ui::SingleCopy copy("KAATOLA.LCK");
    if (copy.standing() == ui::SingleCopy::Standing::AlreadyRunning)
        return ui::SingleCopy::tellAlreadyRunning(argc, argv);
    // At a scale that would make the window larger than the screen, the next smaller one that fits.
    const auto application =
        ui::Application::create(argc, argv, QSize(TPeliFormi::kClientWidth, TPeliFormi::kWindowHeight));
    // The sound device and the sounds load beside the windows being built, then the soundfont, as
    // the settings have them; they need the application to find their files.
    core::Sound::preloadAudio();
    // Qt splits large paints and image conversions across a thread for every core; the game's
    // largest picture fills a fraction of the screen, and each of those threads holds memory.
    QThreadPool::globalInstance()->setMaxThreadCount(2);
    TPeliFormi::preloadPictures();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/art/KaatolaIcon.png")));
    // Lets the desktop match the running game with its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.kaatola.Kaatola"));
    TPeliFormi peliFormi;
    // The windows start-up does not open are made once the start picture is on the screen.
    peliFormi.createWindows(TPeliFormi::Later::AfterStartUp);
    copy.bringForwardOnAsk(&peliFormi);
    // A logout, a shutdown or kill -TERM closes the main window as its close box does.
    const ui::EndRequests endRequests(&peliFormi);
    peliFormi.show();
    return application->exec();
}
