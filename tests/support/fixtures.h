// Small helpers shared by the test programs.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <functional>

#ifndef KAATOLA_GAME_DIR
#define KAATOLA_GAME_DIR "."
#endif
#ifndef KAATOLA_ART_DIR
#define KAATOLA_ART_DIR "."
#endif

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

} // namespace fixtures
