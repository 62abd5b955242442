// Tests of what every subsystem shares: the game's random generator.
#include "core/random.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

TEST(Random, ScriptedDrawsComeFirstAndSurviveRandomize)
{
    core::Random r;
    r.script({3, 0, 4});
    r.randomize(); // the routines re-seed before drawing
    EXPECT_EQ(r.random(5), 3);
    EXPECT_EQ(r.random(1), 0);
    EXPECT_EQ(r.scriptedLeft(), 1u);
    EXPECT_THROW(r.random(4), std::out_of_range); // 4 is no draw of Random(4)
    EXPECT_EQ(r.scriptedLeft(), 0u);
    EXPECT_EQ(r.random(0), 0);
    EXPECT_EQ(r.random(-3), 0);
    for (int i = 0; i < 1000; ++i) {
        const int v = r.random(7);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
    }
}

TEST(Random, DrawsAreUniformAndReseedingChangesThem)
{
    core::Random r;
    r.seed(12345);
    int counts[6] = {};
    for (int i = 0; i < 60000; ++i)
        ++counts[r.random(6)];
    for (int c : counts)
        EXPECT_NEAR(c, 10000, 500); // about five standard deviations

    std::vector<int> a, b;
    r.randomize();
    for (int i = 0; i < 8; ++i)
        a.push_back(r.random(1000000));
    r.randomize();
    for (int i = 0; i < 8; ++i)
        b.push_back(r.random(1000000));
    EXPECT_NE(a, b);
    EXPECT_EQ(&core::Random::instance(), &core::Random::instance());
}
