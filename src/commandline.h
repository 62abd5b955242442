// The command line: the help and the version are answered, and anything else refused, before a window is made.
#pragma once

#include <optional>

namespace commandline {

// Reads the arguments. When the program has answered (--help, --version) or refused them, the
// exit code comes back and the game must not start; with no arguments, nothing comes back.
// Needs no display and no application object.
std::optional<int> handle(int argc, char **argv);

} // namespace commandline
