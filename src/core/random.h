// The program's one random generator, with scripted draws for tests.
#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

namespace core {

class Random {
public:
    Random();

    // The program-wide generator.
    static Random &instance();

    // Re-seeds from the time of day (to the nanosecond, so two calls in a row still differ), or, when
    // the environment variable KAATOLA_SEED is set, from that number and the next ones in turn.
    // Scripted draws still waiting are kept.
    void randomize();
    void seed(std::uint64_t s);

    // A whole number uniform on 0 … n − 1; 0 when n is 0 or less. While scripted draws are waiting
    // the next one is returned instead; a scripted draw outside 0 … n − 1 (for n > 0) throws
    // std::out_of_range naming both, since the test that scripted it is wrong.
    int random(int n);

    // The next draws come from the list, in order, before the generator is used again. Replaces any
    // draws still waiting.
    void script(std::vector<int> draws);
    void clearScript() { m_script.clear(); }
    std::size_t scriptedLeft() const { return m_script.size(); }

private:
    std::mt19937_64 m_gen;
    std::deque<int> m_script;
};

} // namespace core
