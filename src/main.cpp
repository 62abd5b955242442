// Start-up: the application title, the twelve windows in order, the event loop.
#include "app/forms.h"
#include "app/peliformi.h"
#include "audio/mediaplayer.h"
#include "ui/application.h"

#include <cstdio>

int main(int argc, char **argv)
{
    ui::Application::setTitle(QStringLiteral("Kaatola"));
    if (!ui::Application::desktopAvailable()) {
        std::fprintf(stderr, "%s\n", qPrintable(ui::Application::noDesktopText()));
        return 1;
    }
    // The soundfont loads beside the windows being built, not between them and the start picture.
    audio::MediaPlayer::preloadMusic();
    ui::Application application(argc, argv);
    TPeliFormi::preloadPictures();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/art/KaatolaIcon.png")));
    // Lets the desktop match the running game with its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("kaatola"));
    app::createWindows();
    PeliFormi->show();
    const int result = application.exec();
    app::destroyWindows();
    return result;
}
