// The runtime benchmark's small helpers: time, files of /proc, medians.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

namespace fs = std::filesystem;

// Milliseconds on the monotonic clock.
double nowMs();
void sleepMs(double ms);
void sleepUntil(double t);

std::string readText(const std::string &path);
// "Key:\t value ..." from a /proc status or io file; -1 if absent.
long long procField(const std::string &text, const std::string &key);

double median(std::vector<double> v);
// The nearest-rank percentile (q in 0 … 100).
double percentile(std::vector<double> v, double q);

} // namespace bench
