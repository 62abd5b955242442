// The anchor of the runtime benchmark: the least a program with the game's window, picture and music costs.
//
// One 600 x 450 picture window (ALKU.BMP from the working directory) and MUSA.MID looping through
// SDL2_mixer and FluidSynth with the game's soundfont, buffer and music volume, on the same libraries as
// the game. It is started by runtime_bench beside the game and does nothing else.
#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

namespace {

constexpr const char *kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

class PictureWindow : public QWidget {
public:
    explicit PictureWindow(const QPixmap &picture)
        : m_picture(picture)
    {
        setWindowTitle(QStringLiteral("Kaatola anchor"));
        setFixedSize(picture.isNull() ? QSize(600, 450) : picture.size());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
};

// The game's music path: SDL_mixer's music stream at half volume, looped by the mixer itself.
Mix_Music *startMusic()
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "anchor: no sound device: %s\n", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MID);
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        std::fprintf(stderr, "anchor: sound device could not be opened: %s\n", SDL_GetError());
        return nullptr;
    }
    Mix_SetSoundFonts(kSoundFont);
    Mix_VolumeMusic(MIX_MAX_VOLUME / 2);
    Mix_Music *music = Mix_LoadMUS("MUSA.MID");
    if (!music) {
        std::fprintf(stderr, "anchor: MUSA.MID could not be opened: %s\n", SDL_GetError());
        return nullptr;
    }
    if (Mix_PlayMusic(music, -1) != 0)
        std::fprintf(stderr, "anchor: MUSA.MID could not be played: %s\n", SDL_GetError());
    return music;
}

} // namespace

int main(int argc, char **argv)
{
    // As the game: FluidSynth's OpenMP team would otherwise load the soundfont on every core.
    if (qEnvironmentVariableIsEmpty("OMP_NUM_THREADS"))
        qputenv("OMP_NUM_THREADS", "1");
    QApplication app(argc, argv);
    Mix_Music *music = startMusic();

    PictureWindow window{QPixmap(QStringLiteral("ALKU.BMP"))};
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        window.move(area.x() + (area.width() - window.width()) / 2, area.y() + (area.height() - window.height()) / 2);
    }
    window.show();
    const int result = app.exec();

    if (music) {
        Mix_HaltMusic();
        Mix_FreeMusic(music);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
    return result;
}
