/*
 * Checks the exact JSON text of hub messages and API replies, and how strict their readers are. A
 * hub message must survive being written and read back, and its reader refuses a known member of
 * the wrong type. The envelope reader is laxer: a result or data of the wrong type falls back to a
 * default, and a blank body counts as an empty envelope.
 */
#include "wire/api_envelope.h"
#include "wire/hub_message.h"

#include <gtest/gtest.h>

TEST(HubMessage, WritesMembersInOrderWithoutSpaces) {
    wire::HubMessage message{.action = "defend_phase",
                             .message = R"({"cardToBeat":"14","cardName":"19"})",
                             .owner = "0123456789abcdef0123456789abcdef"};
    // The whole text is compared, so member order and spacing count. The members left unset above,
    // h and gi, are still written, with their defaults.
    EXPECT_EQ(wire::ToJson(message),
              R"({"a":"defend_phase","m":"{\"cardToBeat\":\"14\",\"cardName\":\"19\"}",)"
              R"("o":"0123456789abcdef0123456789abcdef","h":"test","gi":0})");
    EXPECT_EQ(wire::HubMessageFromJson(wire::ToJson(message)), message);
}

TEST(HubMessage, ReadsByNameAndRefusesWrongTypes) {
    const auto read = wire::HubMessageFromJson(R"({"gi":3,"extra":[1],"o":"me","a":"iam_done"})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->action, "iam_done");
    EXPECT_EQ(read->message, "");
    EXPECT_EQ(read->owner, "me");
    EXPECT_EQ(read->gameId, 3);
    // 4294967296 is 2^32, which cut to 32 bits would read as 0, so a number out of range has to be
    // refused, not wrapped.
    for (const char* bad : {"", "[]", "not json", R"({"a":5})", R"({"gi":"0"})", R"({"gi":4294967296})",
                            R"({"gi":18446744073709551615})"})
        EXPECT_FALSE(wire::HubMessageFromJson(bad)) << bad;
}

TEST(ApiEnvelope, WritesResultAndDataText) {
    EXPECT_EQ(wire::WriteEnvelope({1, R"({"action":"x"})"}), R"({"result":1,"data":"{\"action\":\"x\"}"})");
    EXPECT_EQ(wire::WriteEnvelope({0, std::nullopt}), R"({"result":0})");
    EXPECT_EQ(wire::WriteCountryReply("US"), R"({"countryCode":"US"})");
}

TEST(ApiEnvelope, ReadsTheMembersItKnows) {
    struct Case {
        const char* body;
        std::optional<wire::ApiEnvelope> expected;
    };
    // The country code stands in for data only when data is absent: with both present, data wins
    // in either order.
    const Case cases[] = {
        {"", wire::ApiEnvelope{}},
        {"  ", wire::ApiEnvelope{}},
        {"{oops", std::nullopt},
        {R"({"result":2,"data":"abc"})", wire::ApiEnvelope{2, "abc"}},
        {R"({"data":"abc"})", wire::ApiEnvelope{0, "abc"}},
        {R"({"result":1,"data":{"nested":true}})", wire::ApiEnvelope{1, ""}},
        {R"({"countryCode":"RU","data":"d"})", wire::ApiEnvelope{0, "d"}},
        {R"({"data":"d","countryCode":"RU"})", wire::ApiEnvelope{0, "d"}},
        {R"({"countryCode":"RU","city":"x"})", wire::ApiEnvelope{0, "RU"}},
        {R"({"result":"7"})", wire::ApiEnvelope{}},
    };
    for (const Case& c : cases) EXPECT_EQ(wire::ReadEnvelope(c.body), c.expected) << c.body;
}
