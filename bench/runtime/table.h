// The table the benchmark prints: figures as medians with their range, ratios, goals, rows.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base.h"

namespace bench {

struct Figures {
    std::vector<double> values;
    void add(double v)
    {
        if (!std::isnan(v))
            values.push_back(v);
    }
    double mid() const { return median(values); }
    std::string text(const char *format, const char *unit) const
    {
        if (values.empty())
            return "—"; // not run, or every run failed (said above)
        char a[64], lo[32], hi[32];
        std::snprintf(a, sizeof a, format, mid());
        std::snprintf(lo, sizeof lo, format, *std::min_element(values.begin(), values.end()));
        std::snprintf(hi, sizeof hi, format, *std::max_element(values.begin(), values.end()));
        return std::string(a) + unit + " (" + lo + "–" + hi + ")";
    }
};

// Game over anchor for each pair of runs made side by side, so that the machine's load of the moment

// Game over anchor for each pair of runs made side by side, so that the machine's load of the moment
// falls on both.
void addRatio(Figures &ratios, double game, double anchor);
// The goal and whether the median reaches it.
std::string goal(const std::string &text, const Figures &f, double limit);
void printRow(const std::vector<std::string> &cells);

} // namespace bench
