// The player's own folders as the XDG base directory rules name them: home, settings, data, runtime.
#pragma once

#include <QString>

namespace files {

// The player's home folder: HOME when it is an absolute path, else the one the user database gives.
// Empty when neither names one.
QString homeFolder();

// A folder named by an XDG variable: its value when that is an absolute path (a relative or empty
// value is ignored, as the rules say), else `underHome` inside the home folder (".config"); empty when
// there is no home folder to fall back on, or no fallback is given. Never ends in a slash.
QString xdgFolder(const char *variable, const char *underHome);

// $XDG_CONFIG_HOME, by default ~/.config.
QString configHome();
// $XDG_DATA_HOME, by default ~/.local/share.
QString dataHome();
// $XDG_RUNTIME_DIR, which has no default: empty when unset or relative.
QString runtimeFolder();

// Makes the folder and any missing above it, each open to the player alone (0700), as the rules ask of
// a folder made to write a file in. One already there is left as it is. Throws FileError.
void makeFolder(const QString &path);

} // namespace files
