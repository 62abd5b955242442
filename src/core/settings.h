// The player's settings kept between starts: music and sounds on or off.
#pragma once

#include <QString>

namespace core {

// Kept in $XDG_CONFIG_HOME/kaatola/kaatola.conf (~/.config/kaatola/kaatola.conf). The folder is looked up
// at every call, so a test's own XDG_CONFIG_HOME is honoured. A missing file or key means on, as the
// game has always played; a file that cannot be written leaves the choice for this run only.
class Settings {
public:
    static QString fileName();

    static bool music();
    static void setMusic(bool on);
    static bool sounds();
    static void setSounds(bool on);
};

} // namespace core
