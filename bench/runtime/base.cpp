/*
 * Small helpers for timing, for reading text files and for summary statistics. Times are doubles
 * in milliseconds on the monotonic clock, so a deadline for sleepUntil has to be built from nowMs
 * values.
 */
#include "base.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <sstream>

namespace bench {

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

void sleepMs(double ms)
{
    if (ms <= 0)
        return;
    timespec ts{time_t(ms / 1e3), long(std::fmod(ms, 1e3) * 1e6)};
    // An interrupted nanosleep writes the time still left back into ts, so the next call sleeps
    // only the remainder.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {}
}

void sleepUntil(double t) { sleepMs(t - nowMs()); }

std::string readText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

long long procField(const std::string &text, const std::string &key)
{
    const std::string k = key + ":";
    size_t at = 0;
    while ((at = text.find(k, at)) != std::string::npos) {
        // The key must begin a line: a search for "Size" passes over "VmSize:" and goes on behind
        // it.
        if (at == 0 || text[at - 1] == '\n')
            return std::atoll(text.c_str() + at + k.size());
        at += k.size();
    }
    return -1;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The nearest-rank percentile (q in 0 … 100).
double percentile(std::vector<double> v, double q)
{
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    // Ten values at q = 95 give ceil(9.5) = 10, the last one; q = 0 gives rank 0, raised to 1.
    const size_t rank = size_t(std::ceil(q / 100 * double(v.size())));
    return v[std::min(v.size(), std::max<size_t>(rank, 1)) - 1];
}

} // namespace bench
