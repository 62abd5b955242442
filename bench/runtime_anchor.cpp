// The anchors of the runtime benchmark: the bare one, and one that draws a day's visible work (--draw).
//
// Bare: one 600 x 450 picture window (ALKU.BMP from the working directory) and MUSA.MID looping through
// SDL2_mixer and FluidSynth with the game's soundfont, buffer and music volume, on the same libraries as
// the game; it does nothing else, and is what start-up and memory are compared with.
//
// --draw: the same start picture and music; a click on the picture closes it and opens a window of the
// game's client size with BACK.BMP where the game has it, which then does what a day shows, each time
// updating only the rectangle that changed: an 80 x 30 four-frame strip and a 31 x 32 sprite every
// 100 ms, a pie clock every 500 ms and two gauges every second, all from one 100 ms timer as the game's
// beat does. The CPU of a day is compared with this one.
#include <QApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstring>

namespace {

// The soundfont unless --soundfont names another: the one the game's pieces were balanced on.
constexpr const char *kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

void centre(QWidget &w)
{
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        w.move(area.x() + (area.width() - w.width()) / 2, area.y() + (area.height() - w.height()) / 2);
    }
}

// Where the game's items lie in its client area.
const QRect kClient(0, 0, 792, 554);
const QPoint kBackAt(17, 16);          // the forest picture inside its two panels
const QRect kStrip(215, 186, 80, 30);  // the smoke
const QRect kSprite(240, 320, 31, 32); // an animal in view
const QRect kPie(737, 505, 40, 40);    // the day clock
const QRect kGauges[2] = {QRect(16, 522, 177, 20), QRect(200, 522, 177, 20)};
constexpr int kDayTicks = 61;

class DayWindow : public QWidget {
public:
    DayWindow()
        : m_back(QStringLiteral("BACK.BMP"))
        , m_strip(kStrip.width() * 4, kStrip.height())
        , m_sprite{QPixmap(kSprite.size()), QPixmap(kSprite.size())}
    {
        setWindowTitle(QStringLiteral("Kaatola anchor"));
        setFixedSize(kClient.size());
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Pictures of the game's kinds: a strip of opaque frames, and a sprite with see-through pixels.
        m_strip.fill(Qt::darkGreen);
        {
            QPainter p(&m_strip);
            for (int f = 0; f < 4; ++f)
                p.fillRect(f * kStrip.width() + 10 + f * 8, 4, 30, 20,
                           QColor(200 - f * 20, 200 - f * 20, 200 - f * 20));
        }
        for (int f = 0; f < 2; ++f) {
            m_sprite[f].fill(Qt::transparent);
            QPainter p(&m_sprite[f]);
            p.fillRect(4 + f * 2, 8, 22, 16, QColor(120, 80, 40));
            p.fillRect(2 + f * 20, 4, 6, 8, QColor(90, 60, 30));
        }
        connect(&m_beat, &QTimer::timeout, this, [this] { tick(); });
        m_beat.start(100);
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        QPainter p(this);
        const QRect r = e->rect();
        p.fillRect(r, QColor(128, 128, 128));
        const QRect back = QRect(kBackAt, m_back.size()) & r;
        if (!back.isEmpty())
            p.drawPixmap(back, m_back, back.translated(-kBackAt));
        if (r.intersects(kStrip))
            p.drawPixmap(kStrip.topLeft(), m_strip,
                         QRect(m_frame * kStrip.width(), 0, kStrip.width(), kStrip.height()));
        if (r.intersects(kSprite))
            p.drawPixmap(kSprite.topLeft(), m_sprite[m_frame % 2]);
        if (r.intersects(kPie)) {
            p.fillRect(kPie, QColor(192, 192, 192));
            p.setPen(Qt::black);
            p.setBrush(Qt::white);
            p.drawEllipse(kPie.adjusted(0, 0, -1, -1));
            p.setBrush(Qt::blue);
            p.drawPie(kPie.adjusted(0, 0, -1, -1), 90 * 16, -m_hour * 360 * 16 / kDayTicks);
        }
        for (int g = 0; g < 2; ++g) {
            if (!r.intersects(kGauges[g]))
                continue;
            p.fillRect(kGauges[g], Qt::black);
            const QRect in = kGauges[g].adjusted(1, 1, -1, -1);
            p.fillRect(in, Qt::white);
            p.fillRect(QRect(in.topLeft(), QSize(in.width() * m_level[g] / 100, in.height())), Qt::darkGreen);
        }
    }

private:
    void tick()
    {
        ++m_ticks;
        m_frame = (m_frame + 1) % 4;
        update(kStrip);
        update(kSprite);
        if (m_ticks % 5 == 0) {
            m_hour = (m_hour + 1) % (kDayTicks + 1);
            update(kPie);
        }
        if (m_ticks % 10 == 0) {
            for (int g = 0; g < 2; ++g)
                m_level[g] = m_level[g] > 1 ? m_level[g] - 1 : 100;
            update(kGauges[0]);
            update(kGauges[1]);
        }
    }

    QPixmap m_back, m_strip, m_sprite[2];
    QTimer m_beat;
    long m_ticks = 0;
    int m_frame = 0, m_hour = 0, m_level[2] = {80, 60};
};

class PictureWindow : public QWidget {
public:
    PictureWindow(const QPixmap &picture, bool closesOnClick)
        : m_picture(picture)
        , m_closesOnClick(closesOnClick)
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
    void mousePressEvent(QMouseEvent *) override
    {
        if (!m_closesOnClick || m_day)
            return;
        hide();
        m_day = new DayWindow;
        centre(*m_day);
        m_day->show();
    }

private:
    QPixmap m_picture;
    bool m_closesOnClick;
    DayWindow *m_day = nullptr;
};

// The game's music path: SDL_mixer's music stream at half volume, looped by the mixer itself.
Mix_Music *startMusic(const char *soundFont)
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
    Mix_SetSoundFonts(soundFont);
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
    bool draw = false;
    const char *soundFont = kSoundFont;
    for (int i = 1; i < argc; ++i) {
        draw = draw || std::strcmp(argv[i], "--draw") == 0;
        if (std::strcmp(argv[i], "--soundfont") == 0 && i + 1 < argc)
            soundFont = argv[++i];
    }
    // As the game: FluidSynth's OpenMP team would otherwise load the soundfont on every core.
    if (qEnvironmentVariableIsEmpty("OMP_NUM_THREADS"))
        qputenv("OMP_NUM_THREADS", "1");
    QApplication app(argc, argv);
    Mix_Music *music = startMusic(soundFont);

    PictureWindow window{QPixmap(QStringLiteral("ALKU.BMP")), draw};
    centre(window);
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
