/*
 * Sets up the work folder that the phases share and counts their failed runs. prepare has to
 * succeed before a phase starts, since it fills the paths, the start picture and the subjects that
 * the phases read.
 */
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "bench.h"
#include "shortmidi.h"

namespace bench {

// Subfolders are not entered. Existing files are overwritten, so a kept work folder is refreshed,
// though files that have gone from the source stay in it.
void copyFolder(const fs::path &from, const fs::path &to)
{
    fs::create_directories(to);
    for (const auto &e : fs::directory_iterator(from))
        if (e.is_regular_file() && e.path().filename() != "HISCORES.DAT")
            fs::copy_file(e.path(), to / e.path().filename(), fs::copy_options::overwrite_existing);
}

bool Bench::prepare()
{
    work = opt.keep;
    if (work.empty()) {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array.
        char tmpl[] = "/tmp/kaatola-runtime-XXXXXX";
        if (!mkdtemp(tmpl)) {
            std::perror("mkdtemp");
            return false;
        }
        work = tmpl;
    }
    game = fs::path(work) / "game", shortGame = fs::path(work) / "game-short-music", logs = fs::path(work) / "logs";
    try {
        if (!fs::exists(fs::path(opt.gameDir) / "kaatola"))
            throw std::runtime_error(opt.gameDir + "/kaatola not found: build the game first");
        copyFolder(opt.gameDir, game);
        copyFolder(opt.gameDir, shortGame);
        // Must come after copyFolder, which would otherwise put the full-length MUSA.MID back over
        // the short one.
        std::ofstream(shortGame / "MUSA.MID", std::ios::binary) << shortMidi(opt.shortMidiS);
        fs::create_directories(logs);
        picture = loadBmp((game / "ALKU.BMP").string());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "runtime_bench: %s\n", e.what());
        return false;
    }
    // Made absolute against the current folder, so the path holds wherever the anchor is started
    // from.
    const std::string anchorExe = fs::absolute(opt.anchor).string();
    gameS = {"game", (game / "kaatola").string(), game.string(), true, {}};
    anchorS = {"anchor", anchorExe, game.string(), false, {}};
    // The anchor that draws a day's visible work, for the CPU of a day.
    drawS = {"drawing anchor", anchorExe, game.string(), false, {"--draw"}, true};
    gameShort = {"game", (shortGame / "kaatola").string(), shortGame.string(), true, {}};
    anchorShort = {"anchor", anchorExe, shortGame.string(), false, {}};
    return true;
}

void Bench::report(const char *what, int i, const RunResult &r)
{
    if (!r.ok) {
        ++failures;
        std::fprintf(stderr, "runtime_bench: %s run %d failed: %s\n", what, i, r.error.c_str());
    }
}

} // namespace bench
