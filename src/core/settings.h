// The player's settings kept between starts: music and sounds on or off.
#pragma once

#include <QString>

#include <optional>

namespace core {

// Kept in $XDG_CONFIG_HOME/kaatola/kaatola.conf (~/.config/kaatola/kaatola.conf) as lines "music=false"
// under "[General]", the form the file has always had; lines the game does not know are kept as they
// stand. The folder is looked up at every call, so a test's own XDG_CONFIG_HOME is honoured. A missing
// file or key means on, as the game has always played. The file is read and written as the game's
// other files are: only a regular file under its own name (never a link, a pipe or a device), at most
// kMaxBytes, replaced whole by a finished copy, and no lock that anything could hold.
class Settings {
public:
    // A settings file larger than this is no file the game wrote, and is neither read nor replaced.
    static constexpr qsizetype kMaxBytes = 64 * 1024;

    // Empty when the player has no home folder to keep it in.
    static QString fileName();

    static bool music();
    static bool sounds();
    // Keeps the choice. When the file cannot take it, the choice holds for this run all the same and the
    // message for the player comes back, the first time in a run only; the file is left as it was.
    [[nodiscard]] static std::optional<QString> setMusic(bool on);
    [[nodiscard]] static std::optional<QString> setSounds(bool on);
};

} // namespace core
