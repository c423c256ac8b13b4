#include <gtest/gtest.h>

#include "games/online/online_rules.h"

using namespace tarvik;

// Found by fuzzing other devices' moves (tests/fuzz_corpus/hub_move): a beat whose record held a card name of
// another type than text threw out of the message handler instead of being ignored.
TEST(OnlineSeats, ABeatRecordWithMembersOfTheWrongTypeIsIgnored) {
    TableState table = NewTable(Rules::For(Variant::Transfer, 2, 1));
    for (const char* record :
         {R"({"cardName":5})", R"({"cardName":"412","cardToBeat":45})",
          R"({"cardName":null,"cardToBeat":"45"})", R"({"cardName":["412"],"cardToBeat":{"x":1}})",
          R"({"cardToBeat":"45"})", "[1]", "7"}) {
        EXPECT_NO_THROW(EXPECT_EQ(online::FromHub(table, "defend_phase", record), std::nullopt)) << record;
    }
    EXPECT_TRUE(
        online::FromHub(table, "defend_phase", R"({"cardName":"412","cardToBeat":"45"})").has_value());
}
