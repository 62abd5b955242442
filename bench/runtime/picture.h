// The pictures the benchmark compares the screen with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> rgb; // 0xRRGGBB, top row first
    uint32_t at(int x, int y) const { return rgb[size_t(y) * size_t(w) + size_t(x)]; }
};

// An uncompressed 24-bit BMP, as the art build writes them.
Picture loadBmp(const std::string &path);

} // namespace bench
