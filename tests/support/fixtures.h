// Small helpers shared by the test programs.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <ostream>

#ifndef KAATOLA_GAME_DIR
#define KAATOLA_GAME_DIR "."
#endif
#ifndef KAATOLA_ART_DIR
#define KAATOLA_ART_DIR "."
#endif

// Readable strings in failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(" | ").toStdString() << ']'; }

namespace fixtures {

// Folder where the build leaves the game's files (pictures, music, sounds).
inline QString gameDir() { return QStringLiteral(KAATOLA_GAME_DIR); }
// Folder where the build leaves each built-in picture as a PNG.
inline QString artDir() { return QStringLiteral(KAATOLA_ART_DIR); }

// Runs the event loop until cond() holds or timeoutMs passes; returns cond().
inline bool waitUntil(const std::function<bool()> &cond, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return cond();
}

// A question's answers as the player gives them; plain characters, so case tables can hold them.
inline constexpr char kYes[] = "Kyllä";
inline constexpr char kNo[] = "Ei";
inline constexpr char kCloseBox[] = "close box"; // neither button: the window's close box
inline constexpr char kEscape[] = "Escape";      // neither button: the Escape key

inline constexpr QRgb kYellow = 0xFFFFFF00;
inline constexpr QRgb kRed = 0xFFFF0000;
inline constexpr QRgb kGreen = 0xFF00FF00;
inline constexpr QRgb kBlue = 0xFF0000FF;

// A picture of w x h pixels, given row by row.
inline QImage picture(int w, int h, std::initializer_list<QRgb> pixels)
{
    QImage img(w, h, QImage::Format_RGB32);
    auto it = pixels.begin();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, *it++);
    return img;
}

} // namespace fixtures
