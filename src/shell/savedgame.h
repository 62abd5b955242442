// The game kept on quit: KAATOLA.SAV, its text, its checks against the rules, and its reading and writing.
#pragma once

#include "forest/forest.h"
#include "wildlife/wildlife.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class TPeliFormi;

namespace shell {

// Beside HISCORES.DAT, in the player's folder (the working folder).
inline constexpr const char *kSavedGameFile = "KAATOLA.SAV";
// A file that cannot be trusted is moved aside under this ending.
inline constexpr const char *kDamagedEnding = ".vioittunut";
inline constexpr int kSavedGameVersion = 1;
// No game of ours comes near this; anything larger is not ours.
inline constexpr qsizetype kSavedGameMaxBytes = 64 * 1024;

// Everything a game in progress is: the values of the items, the program-wide variables, the places
// and the animals. The information box and the chopping so far are not kept: they are undone whenever
// the pointer leaves a tree, as it does when the window closes.
struct SavedGame {
    int money = 0, daysLeft = 0, logs = 0, shells = 0, firewood = 0, food = 0, hour = 0;
    QString tool;
    int logPrice = 0, hares = 0, moose = 0, bears = 0;
    int otherTreesFelled = 0, birchesFelled = 0, animalsShot = 0, totalEarned = 0, finesPaid = 0, jailDays = 0;
    std::vector<forest::Forest::PlaceGeometry> places; // every place, by number
    std::array<wildlife::Wildlife::Shown, wildlife::kAnimalPlaces> animals{};

    bool operator==(const SavedGame &) const = default;
};

SavedGame capture(TPeliFormi &w);
QByteArray toText(const SavedGame &game);
// The game the text holds; nothing when it is not a text this version writes, or when any value is one
// the rules could not have produced.
std::optional<SavedGame> fromText(const QByteArray &text);

enum class FileState { Missing, Good, Damaged };
struct Found {
    FileState state = FileState::Missing;
    SavedGame game;
};
// Reads only a regular file, never through a link and never waiting on it (a pipe, a device).
Found readSavedGame(const QString &path);
// Every write of the file goes through here: the whole text or, on any failure, the old file as it was.
bool writeWhole(const QString &path, const QByteArray &bytes, QString *error);
// Moves a file that cannot be trusted out of the way under a name that says so; removes it when it
// cannot be moved, so the next start does not meet it again.
void moveAside(const QString &path);
void forget(const QString &path);

} // namespace shell
