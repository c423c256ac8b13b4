/*
 * Checks how loosely typed JSON members are turned into integers, texts, objects and arrays. A
 * value that does not fit gives nothing, a null pointer or the caller's fallback, and does not
 * raise an error.
 */
#include "wire/json_members.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;

TEST(JsonMembers, NumbersAreReadFromNumbersAndDecimalTextsWithinRangeOnly) {
    struct Case {
        json value;
        std::optional<std::int64_t> expected;
    };
    // Fractions are cut toward zero, so -3.9 gives -3. A text has to be a number to its last
    // character, which the trailing space in "42 " breaks. -9.3e18 lies just below the 64-bit
    // minimum of about -9.22e18.
    const Case cases[] = {
        {7, 7},
        {-7, -7},
        {"42", 42},
        {"+42", 42},
        {3.9, 3},
        {-3.9, -3},
        {json(18446744073709551615ULL), std::nullopt},
        {1e300, std::nullopt},
        {-9.3e18, std::nullopt},
        {"42 ", std::nullopt},
        {"4x", std::nullopt},
        {"", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {true, std::nullopt},
        {nullptr, std::nullopt},
        {json::object(), std::nullopt},
        {json::array({1}), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(wire::AsInteger(c.value), c.expected) << c.value.dump();
    // 2147483648 is one above the largest 32-bit int, while its negative is exactly the smallest
    // and still fits.
    EXPECT_EQ(wire::AsInt(json(2147483648LL)), std::nullopt);
    EXPECT_EQ(wire::AsInt(json(-2147483648LL)), -2147483648LL);
}

TEST(JsonMembers, MembersOfTheWrongTypeOrOfNoObjectGiveTheFallback) {
    const json doc = {{"n", "x"}, {"t", 5}, {"o", {{"a", 1}}}, {"l", json::array()}, {"ok", "yes"}};
    EXPECT_EQ(wire::IntOr(doc, "n", -1), -1);
    EXPECT_EQ(wire::IntOr(doc, "missing", -1), -1);
    EXPECT_EQ(wire::IntOr(json("text"), "n", -1), -1);
    EXPECT_EQ(wire::TextOr(doc, "t", "none"), "none");
    EXPECT_EQ(wire::TextOr(doc, "ok"), "yes");
    EXPECT_EQ(wire::TextOr(json::array({1}), "ok"), "");
    EXPECT_NE(wire::Object(doc, "o"), nullptr);
    EXPECT_EQ(wire::Object(doc, "l"), nullptr);
    EXPECT_NE(wire::Array(doc, "l"), nullptr);
    EXPECT_EQ(wire::Array(doc, "o"), nullptr);
}
