#include "table.h"

namespace bench {

void addRatio(Figures &ratios, double game, double anchor)
{
    if (!std::isnan(game) && !std::isnan(anchor) && anchor > 0)
        ratios.add(game / anchor);
}

// The goal and whether the median reaches it.
std::string goal(const std::string &text, const Figures &f, double limit)
{
    if (f.values.empty())
        return text + " (not measured)";
    return text + (f.mid() <= limit ? " met" : " NOT MET");
}

// Column widths counted in characters, not bytes (the table has ×, ≤, → and –).
size_t width(const std::string &s)
{
    size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

std::string pad(const std::string &s, size_t w) { return s + std::string(w > width(s) ? w - width(s) : 0, ' '); }

void printRow(const std::vector<std::string> &cells)
{
    static const size_t widths[] = {66, 28, 22, 22, 34};
    std::string line = "|";
    for (size_t i = 0; i < cells.size(); ++i) {
        line += ' ';
        line += pad(cells[i], widths[i]);
        line += " |";
    }
    std::printf("%s\n", line.c_str());
}

} // namespace bench
