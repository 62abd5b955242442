// The main window's clock operations, handed to the windows that stop or restart the game's clocks.
#pragma once

#include <functional>

namespace core {

struct Clocks {
    std::function<void()> KaynnistaTimerit; // start the clocks
    std::function<void()> PysaytaTimerit;   // stop the clocks
    std::function<bool()> peliKaynnissa;    // a game is in progress (the forest panel is open)

    void start() const
    {
        if (KaynnistaTimerit)
            KaynnistaTimerit();
    }
    void stop() const
    {
        if (PysaytaTimerit)
            PysaytaTimerit();
    }
    bool gameInProgress() const { return peliKaynnissa && peliKaynnissa(); }
    // The close of the status, best-ten, help and about windows: the clocks run again only when a
    // game is in progress.
    void startIfGameInProgress() const
    {
        if (gameInProgress())
            start();
    }
};

} // namespace core
