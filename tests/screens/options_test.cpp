// The game's flags: what is accepted, and for what is not, one clear line and status 2.

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"

namespace {

// What one run of the parser gave: the options, empty when refused, the status, and the text
// written to the error stream.
struct Parsed {
    std::optional<app::Options> options;
    int status = 0;
    std::string said;
};

// Taken by value: `argv` points into these strings, which have to stay put while parsing. The
// program name is inserted before the pointers are gathered, since inserting may move the strings.
Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "tarvik");
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    std::ostringstream said;
    // Error output goes to the buffer only during the call; the old buffer is put back before
    // `said` is destroyed.
    auto* old = std::cerr.rdbuf(said.rdbuf());
    Parsed parsed;
    parsed.options = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), parsed.status);
    std::cerr.rdbuf(old);
    parsed.said = said.str();
    return parsed;
}

}  // namespace

TEST(Options, ABadFlagGetsOneClearLineAndStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // 18446744073709551616 is 2^64, one more than 64 bits hold. 100x100 is well formed and refused
    // for its value.
    const Case cases[] = {
        {{"--size", "800x600x3"}, "--size"},
        {{"--size", "800x"}, "--size"},
        {{"--size", "+800x600"}, "--size"},
        {{"--size", "100x100"}, "--size"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "12ab"}, "--seed"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "99999999999999999999"}, "--frames"},
        {{"--frames", "2.5"}, "--frames"},
        {{"--colour", "red"}, "colour"},
    };
    for (const Case& c : cases) {
        const Parsed parsed = Parse(c.args);
        const std::string flags = c.args[0] + " " + c.args[1];
        EXPECT_FALSE(parsed.options) << flags;
        EXPECT_EQ(parsed.status, 2) << flags;
        EXPECT_NE(parsed.said.find(c.mentions), std::string::npos) << flags << ": " << parsed.said;
        // The first line break must be the last character. An empty text would pass, as both sides
        // wrap to the same value, so the check for the mention is what excludes it.
        EXPECT_EQ(parsed.said.find('\n'), parsed.said.size() - 1) << flags << ": one line, " << parsed.said;
        EXPECT_LT(parsed.said.size(), 120u) << flags << ": " << parsed.said;
    }
}

TEST(Options, GoodFlagsAreTakenAsGiven) {
    // Edges that are accepted: a capital X, the largest 64-bit seed and zero frames.
    const Parsed parsed =
        Parse({"--size", "800X600", "--seed", "18446744073709551615", "--frames", "0", "--verbose"});
    ASSERT_TRUE(parsed.options) << parsed.said;
    EXPECT_EQ(parsed.options->width, 800);
    EXPECT_EQ(parsed.options->height, 600);
    EXPECT_EQ(parsed.options->seed, 18446744073709551615ull);
    EXPECT_EQ(parsed.options->frames, 0);
    EXPECT_TRUE(parsed.options->verbose);
    EXPECT_TRUE(parsed.said.empty());
    EXPECT_FALSE(Parse({}).options->seed) << "no seed: the clock's";
}
