// soundgen: writes the game's music (MUSA.MID, FIN.MID) and sounds (five WAV files) into one folder.
#include "dsp.h"
#include "music.h"
#include "sounds.h"
#include "wav.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Replaces any existing file. If the open fails, the stream is already in a failed state and the
// write does nothing, so the one test after it catches both cases.
void write(const std::string &path, const std::vector<uint8_t> &bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    if (!f)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

int main(int argc, char **argv)
{
    // Exit status 2 means wrong usage, 1 a failure while generating or writing.
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTPUT_DIR\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    try {
        // Each piece is composed before write opens its file, so an exception while composing
        // leaves that file untouched.
        write(dir + "MUSA.MID", music::forestTune());
        write(dir + "FIN.MID", music::closingPiece());
        for (const sounds::Sound &s : sounds::all())
            write(dir + s.file, wav::mono16(s.samples, dsp::kRate));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
