// Tests of what every subsystem shares: the game's random generator and the kept game's lines.
#include "core/keptgame.h"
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

namespace {

// A part whose second field came in version 2 with a default, and whose third is made from the first.
struct Part {
    int a = -1, b = -1, c = -1;
};
const core::kept::Field<Part> kPartFields[] = {
    {"a", &Part::a, 0, 9},
    {"b", &Part::b, 0, 9, 2, 7},
    {"c", &Part::c, 0, 99, 3, 0, [](const Part &p) { return p.a * 10; }},
};

} // namespace

// A file of an earlier version takes each field it lacks from its default; a later one is told apart
// before its keys; anything out of form or range is refused.
TEST(KeptLines, EarlierVersionsTakeDefaultsAndLaterOnesAreToldApart)
{
    using Form = core::kept::In::Form;
    ASSERT_EQ(core::kept::versionOf(kPartFields), 3);
    const struct {
        const char *text;
        Form form;
        bool read; // the fields read and every key taken
        Part part;
    } cases[] = {
        {"kaatola = 1\na = 4\n", Form::Good, true, {4, 7, 40}},
        {"kaatola = 2\na = 4\nb = 3\n", Form::Good, true, {4, 3, 40}},
        {"kaatola = 3\na = 4\nb = 3\nc = 5\n", Form::Good, true, {4, 3, 5}},
        {"kaatola = 3\na = 4\nb = 3\n", Form::Good, false, {}},       // c missing
        {"kaatola = 1\na = 4\nb = 3\n", Form::Good, false, {}},       // b before its version
        {"kaatola = 2\na = 10\nb = 3\n", Form::Good, false, {}},      // a out of range
        {"kaatola = 4\nanything = at all\n", Form::Later, false, {}}, // a later build's
        {"kaatola = 0\na = 4\n", Form::Damaged, false, {}},           // before the first version
        {"kaatola = +1\na = 4\n", Form::Damaged, false, {}},          // a number no writer writes
        {"a = 4\n", Form::Damaged, false, {}},                        // no version
        {"kaatola = 1\na = 4\na = 4\n", Form::Damaged, false, {}},    // a key twice
        {"kaatola = 1\na = 4", Form::Damaged, false, {}},             // cut in a line
        {"kaatola = 1\na: 4\n", Form::Damaged, false, {}},            // a line of no form
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        core::kept::In in;
        ASSERT_EQ(core::kept::In::parse(c.text, 3, &in), c.form);
        if (c.form != Form::Good)
            continue;
        Part p;
        const bool read = core::kept::readFields(in, p, kPartFields) && in.allTaken();
        EXPECT_EQ(read, c.read);
        if (c.read)
            EXPECT_TRUE(p.a == c.part.a && p.b == c.part.b && p.c == c.part.c) << p.a << " " << p.b << " " << p.c;
    }
    // What is written reads back.
    core::kept::Out out(3);
    core::kept::writeFields(out, Part{1, 2, 3}, kPartFields);
    core::kept::In in;
    ASSERT_EQ(core::kept::In::parse(out.bytes(), 3, &in), Form::Good);
    Part p;
    EXPECT_TRUE(core::kept::readFields(in, p, kPartFields) && in.allTaken());
    EXPECT_TRUE(p.a == 1 && p.b == 2 && p.c == 3);
}
