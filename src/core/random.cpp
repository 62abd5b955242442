// The program's one random generator, with scripted draws for tests.
#include "random.h"

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <stdexcept>
#include <string>

namespace core {

Random::Random() { randomize(); }

Random &Random::instance()
{
    static Random r;
    return r;
}

void Random::randomize()
{
    // KAATOLA_SEED=n makes a whole run repeatable for end-to-end tests: the re-seeds take n, n + 1, …
    // in turn instead of the clock.
    static const bool repeatable = qEnvironmentVariableIsSet("KAATOLA_SEED");
    if (repeatable) {
        static std::uint64_t next = qEnvironmentVariable("KAATOLA_SEED").toULongLong();
        seed(next++);
        return;
    }
    // Time of day alone repeats when two routines re-seed within the same tick; nanoseconds do not.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    seed(static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

void Random::seed(std::uint64_t s) { m_gen.seed(s); }

int Random::random(int n)
{
    if (!m_script.empty()) {
        const int v = m_script.front();
        m_script.pop_front();
        if (n > 0 && (v < 0 || v >= n))
            throw std::out_of_range("scripted draw " + std::to_string(v) + " is outside 0.." + std::to_string(n - 1));
        return n > 0 ? v : 0;
    }
    if (n <= 0)
        return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(m_gen);
}

void Random::script(std::vector<int> draws) { m_script.assign(draws.begin(), draws.end()); }

} // namespace core
