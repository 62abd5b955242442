/*
 * Turns the command line into an Options value. One pass from left to right overwrites the
 * defaults, so the last use of an option wins, and the helpers value and number take the argument
 * that follows an option. Checks that need the final values come after the pass. A wrong argument
 * ends the process through usage, so the caller has no error to handle.
 */
#include "options.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench {

namespace {

// Does not return, which lets parseOptions call it without a branch for what follows. A null
// reason prints the help alone; that too goes to stderr and exits with status 2.
[[noreturn]] void usage(const char *why)
{
    if (why)
        std::fprintf(stderr, "runtime_bench: %s\n\n", why);
    std::fprintf(
        stderr,
        "usage: runtime_bench --game-dir DIR --anchor PROGRAM [--runs N] [--cpu-seconds S]\n"
        "       [--warmup-seconds S] [--memory-seconds S] [--hitch-seconds S] [--short-midi-seconds S]\n"
        "       [--ping-interval-ms MS] [--stall-ms MS] [--no-device-driver NAME] [--no-omp-env] [--keep DIR]\n"
        "       [--strokes N] [--keys-game-dir DIR] [--busy-runs N] [--busy-cores A,B] [--seed N]\n"
        "       [--soundfont SF2] [--other-soundfont SF2] [--display-base N]\n"
        "       [--only start,day,loop,response,busy] [--verbose]\n");
    std::exit(2);
}

} // namespace

Options parseOptions(int argc, char **argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves the loop's own index: for "--runs 5" at i = 1 it returns argv[2] and leaves i at
        // 2, so the loop goes on at 3. It must be called once per option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                usage(("missing value for " + a).c_str());
            return argv[++i];
        };
        auto number = [&]() {
            const std::string v = value();
            char *end = nullptr;
            const double d = std::strtod(v.c_str(), &end);
            // A character left at end rejects input such as "5x". Writing !(d > 0) instead of d <=
            // 0 also rejects NaN, and an empty argument fails because it converts to 0.
            if (!end || *end || !(d > 0))
                usage(("not a positive number: " + a + " " + v).c_str());
            return d;
        };
        if (a == "--game-dir")
            o.gameDir = value();
        else if (a == "--anchor")
            o.anchor = value();
        else if (a == "--runs")
            o.runs = int(number());
        else if (a == "--warmup-seconds")
            o.warmupS = number();
        else if (a == "--cpu-seconds")
            o.cpuS = number();
        else if (a == "--memory-seconds")
            o.memoryS = number();
        else if (a == "--hitch-seconds")
            o.hitchS = number();
        else if (a == "--short-midi-seconds")
            o.shortMidiS = number();
        else if (a == "--ping-interval-ms")
            o.pingIntervalMs = number();
        else if (a == "--stall-ms")
            o.stallMs = number();
        else if (a == "--no-device-driver")
            o.noDeviceDriver = value();
        else if (a == "--keep")
            o.keep = value();
        else if (a == "--keys-game-dir")
            o.keysGameDir = value();
        else if (a == "--strokes")
            o.strokes = int(number());
        else if (a == "--busy-runs")
            o.busyRuns = int(number());
        else if (a == "--busy-cores")
            o.busyCores = value();
        else if (a == "--seed")
            o.seed = int(number());
        else if (a == "--soundfont")
            o.soundFont = value();
        else if (a == "--other-soundfont")
            o.otherSoundFont = value();
        else if (a == "--display-base")
            o.displayBase = int(number());
        else if (a == "--verbose")
            o.verbose = true;
        else if (a == "--no-omp-env")
            o.ompEnv = false;
        else if (a == "--only") {
            // The added commas make each search match a whole word: "start,day" becomes
            // ",start,day," and contains ",day,", while "days" matches nothing. All five switches
            // are set anew, so phases not named are turned off. An unknown name beside a known one
            // is passed over; only a list without a known name is refused.
            const std::string parts = "," + value() + ",";
            o.doStart = parts.find(",start,") != std::string::npos;
            o.doDay = parts.find(",day,") != std::string::npos;
            o.doLoop = parts.find(",loop,") != std::string::npos;
            o.doResponse = parts.find(",response,") != std::string::npos;
            o.doBusy = parts.find(",busy,") != std::string::npos;
            if (!o.doStart && !o.doDay && !o.doLoop && !o.doResponse && !o.doBusy)
                usage("--only takes start, day, loop, response and busy, separated by commas");
        } else if (a == "--help" || a == "-h")
            usage(nullptr);
        else
            usage(("unknown option " + a).c_str());
    }
    if (o.gameDir.empty() || o.anchor.empty())
        usage("--game-dir and --anchor are needed");
    // number accepts 0.5, which the cast to int cuts to 0, so the whole number has to be checked
    // again.
    if (o.runs < 1)
        usage("--runs must be at least 1");
    // An empty name means no font was given and is skipped. The default path is checked as well,
    // so a machine without that file needs --soundfont.
    for (const std::string *f : {&o.soundFont, &o.otherSoundFont})
        if (!f->empty() && access(f->c_str(), R_OK) != 0)
            usage(("no soundfont " + *f).c_str());
    // Only warns, and the run goes on. The CPU window and the ping window are each taken to follow
    // the warm-up, so the longer one decides: the defaults give 2 + 26 = 28 and stay quiet, a
    // warm-up of 4 gives 30 and warns.
    if (o.warmupS + std::max(o.cpuS, o.hitchS) > 29)
        std::fprintf(stderr, "runtime_bench: warning: the window reaches past the end of the day (30.5 s)\n");
    return o;
}

} // namespace bench
