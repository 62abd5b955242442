// The game kept on quit: KAATOLA.SAV, its parts and version, and its reading and writing.
#pragma once

#include "core/gamestate.h"
#include "forest/forest.h"
#include "wildlife/wildlife.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace shell {

// Beside HISCORES.DAT, in the player's folder (the working folder).
inline constexpr const char *kSavedGameFile = "KAATOLA.SAV";
// A file that cannot be trusted is moved aside under this ending; one of a later version of the game
// under the other, for that version to go on with.
inline constexpr const char *kDamagedEnding = ".vioittunut";
inline constexpr const char *kLaterEnding = ".uudempi";
// How many copies are kept aside under each ending: the tenth goes over the oldest of them.
inline constexpr int kAsideCopies = 9;
// No game of ours comes near this; anything larger is not ours.
inline constexpr qsizetype kSavedGameMaxBytes = 64 * 1024;

// Everything a game in progress is, each subsystem's part as it keeps it: the values, the forest's
// pile and places, the wildlife's price, counts and animals, and the hour of the day, which is the main
// window's. The information box and the chopping so far are not kept: they are undone whenever the
// pointer leaves a tree, as it does when the window closes.
struct SavedGame {
    core::GameState::Kept values;
    int hour = 0;
    forest::Forest::Kept forest;
    wildlife::Wildlife::Kept wildlife;

    bool operator==(const SavedGame &) const = default;
};

// The version this build writes: the newest any part's fields need.
int savedGameVersion();

QByteArray toText(const SavedGame &game);

// Unreadable: a file that may be whole but could not be read (no read permission, a read error).
enum class FileState { Missing, Good, Damaged, Later, Unreadable };
struct Found {
    FileState state = FileState::Missing;
    SavedGame game;
    QString reason; // why an Unreadable file could not be read
};
// What the text holds: Good with the game, Later for a file of a later version, Damaged when it is not
// a text any version writes or when any value is one the rules could not have produced.
Found readText(const QByteArray &text);
// The game of a Good text.
std::optional<SavedGame> fromText(const QByteArray &text);
// Reads only a regular file, never through a link and never waiting on it (a pipe, a device): what
// stands under the name and is no regular file of its own is Damaged, and a file that is one but
// cannot be read is Unreadable.
Found readSavedGame(const QString &path);
// Every write of the file goes through here: the whole text or, on any failure, the old file as it was.
// A link under the name gives its name to the new file and its target stays untouched, so what is
// written is what the next start reads.
bool writeWhole(const QString &path, const QByteArray &bytes, QString *error);
// Moves a file that cannot be trusted (or one of a later version) out of the way under a name that
// says so; removes it when it cannot be moved, so the next start does not meet it again.
void moveAside(const QString &path, const char *ending = kDamagedEnding);
// Removes the file, a link only as a link; false with the reason when it still stands.
bool forget(const QString &path, QString *error = nullptr);

} // namespace shell
