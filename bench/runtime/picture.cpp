/*
 * Decodes an uncompressed 24-bit BMP into a Picture. The whole file is read into memory, and its
 * signature, format and length are checked before pixels are copied; a failed check throws with
 * the path in the message.
 */
#include "picture.h"

#include <cstdlib>
#include <stdexcept>

#include "base.h"

namespace bench {

Picture loadBmp(const std::string &path)
{
    const std::string d = readText(path);
    // The cast to uint8_t keeps a byte of 0x80 or more from being sign-extended into the higher
    // bits. Neither helper checks its offset, so both are used only after the size check below.
    auto u32 = [&](size_t o) {
        return uint32_t(uint8_t(d[o])) | uint32_t(uint8_t(d[o + 1])) << 8 | uint32_t(uint8_t(d[o + 2])) << 16
            | uint32_t(uint8_t(d[o + 3])) << 24;
    };
    auto u16 = [&](size_t o) { return uint32_t(uint8_t(d[o])) | uint32_t(uint8_t(d[o + 1])) << 8; };
    if (d.size() < 54 || d[0] != 'B' || d[1] != 'M')
        throw std::runtime_error(path + ": not a BMP file");
    const uint32_t offset = u32(10);
    const int w = int(u32(18));
    const int32_t rawH = int32_t(u32(22));
    if (u16(28) != 24 || u32(30) != 0)
        throw std::runtime_error(path + ": not an uncompressed 24-bit BMP");
    Picture p;
    p.w = w;
    p.h = std::abs(rawH);
    // Stored rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
    const size_t stride = (size_t(w) * 3 + 3) & ~size_t(3);
    if (d.size() < offset + stride * size_t(p.h))
        throw std::runtime_error(path + ": short BMP file");
    p.rgb.resize(size_t(w) * size_t(p.h));
    for (int y = 0; y < p.h; ++y) {
        // A positive height means the bottom row is stored first, so y = 0 reads the last stored
        // row; a negative height is already top first.
        const size_t row = offset + stride * size_t(rawH > 0 ? p.h - 1 - y : y);
        for (int x = 0; x < w; ++x) {
            const size_t o = row + size_t(x) * 3;
            p.rgb[size_t(y) * size_t(w) + size_t(x)] =
                uint32_t(uint8_t(d[o + 2])) << 16 | uint32_t(uint8_t(d[o + 1])) << 8 | uint32_t(uint8_t(d[o]));
        }
    }
    return p;
}

} // namespace bench
