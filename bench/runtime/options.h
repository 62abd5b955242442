// The runtime benchmark's options.
#pragma once

#include <string>

namespace bench {

struct Options {
    std::string gameDir; // the game's folder (build/game)
    std::string anchor;  // the anchor program
    int runs = 5;
    double warmupS = 2;    // after the start picture closes, before counting
    double cpuS = 26;      // counting window; a day lasts 30.5 s
    double memoryS = 60;   // VmHWM is read this long after the day began
    double hitchS = 26;    // the ping probe's window
    double shortMidiS = 2; // length of the short MUSA.MID of the hitch runs
    double pingIntervalMs = 1;
    double stallMs = 5;         // a ping answered later than this is a stall
    std::string noDeviceDriver; // empty: SDL's own choice, which fails on a machine without a sound card
    std::string keep;           // keep the work folder and logs here
    std::string keysGameDir;    // a build of the game with the forest's keyboard cursor (default: --game-dir)
    int strokes = 240;          // strokes of each kind, clicks and keys
    int busyRuns = 3;
    std::string busyCores; // two cores for the busy machine, e.g. "12,13" (default: the last two)
    int seed = 1;          // KAATOLA_SEED of the game in every run (the response runs count on from it)
    // The soundfont of the game and every anchor; a second one (a system default such as FluidR3) is
    // also compared at start-up and in a day of the game, when given.
    std::string soundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    std::string otherSoundFont;
    int displayBase = 640; // the private X servers take free displays from here on
    bool ompEnv = true;    // OMP_NUM_THREADS=1 as run.sh sets it; off: as a program started by hand
    bool verbose = false;
    bool doStart = true, doDay = true, doLoop = true, doResponse = true, doBusy = true; // --only
};

Options parseOptions(int argc, char **argv);

} // namespace bench
