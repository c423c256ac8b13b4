/*
 * Checks the exchange with the server: registration, the profile request, and how a reply is
 * applied to the stored variables and the fields in memory. A fake clock and a responder stand in
 * for the device and the server; tests send a request, let Answer deliver the reply, and compare
 * the state before and after. Much of the code deals with damaged replies, where one bad member
 * may cost just itself and a prize must be booked exactly once. The rest covers what a reply sets
 * off: notifications, pop-up windows and deliveries.
 */
#include "profile/profile_fixture.h"

#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "engine/ui/label.h"
#include "profile/profile_rules.h"

using namespace tarvik;
using namespace tarvik::testing;
using nlohmann::json;

namespace {

// 2025-12-29 09:20:00 UTC.
constexpr double kNow = 1767000000;

// Builds a complete reply whose members all lie within their ranges. Tests change their own copy,
// so each deviation stands out against a reply that is known to apply in full.
json ProfileReply() {
    json reply = {{"action", "getUserData"},
                  {"online_users2", 12},
                  {"online_users4", 8},
                  {"online_users_total", 20},
                  {"cup_stage", 2},
                  {"cup_current", 2},
                  {"cup_ends", 600},
                  {"next_tournament", 3600},
                  {"server_date", 20251229},
                  {"register_date", 20251201},
                  {"division_data", {{"hold_limit", 3}, {"levelup_limit", 7}, {"cup_limit", 9}}}};
    // cups_array is a string that itself contains JSON, so it needs a second parse and can be
    // broken while the reply around it is well formed.
    reply["user_data"] = {{"cup1", 1},
                          {"cup2", 2},
                          {"cup3", 3},
                          {"tournament_wins", 4},
                          {"games_new", 30},
                          {"wins_new", 11},
                          {"cups_array", R"({"1": 1, "2": 2, "3": 3, "6": 1})"},
                          {"is_authorized", 1},
                          {"name", "Mila"},
                          {"division", 2},
                          {"division_games", 4},
                          {"division_wins", 2}};
    // Yields names such as 2048_position, 2048_position3 and blocks_leader4. The leader values are
    // 100 times the size, so a value stored under the wrong size is noticed: blocks_leader4 must
    // arrive as 400.
    for (const char* board : {"2048", "blocks"}) {
        reply[std::string(board) + "_position"] = 5;
        reply[std::string(board) + "_leader"] = 9000;
        for (int size = 1; size <= 4; ++size) {
            reply[std::string(board) + "_position" + std::to_string(size)] = size;
            reply[std::string(board) + "_leader" + std::to_string(size)] = 100 * size;
        }
    }
    return reply;
}

// SQLite counts committed write transactions in the file's header.
std::uint32_t CommitCounter(const std::string& path) {
    // Reads the file from disk, past the data manager, so just what was really committed counts.
    // The zeroed buffer makes a file that can't be opened read as 0. The counter moves per commit
    // with a rollback journal; in WAL mode SQLite need not change it each time.
    std::ifstream file(path, std::ios::binary);
    unsigned char header[28] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    // The four bytes are stored with the highest first: 0, 0, 1, 2 means 258. Each shifted byte is
    // widened to 32 unsigned bits beforehand, so a high bit can't run into the sign of an int.
    return (std::uint32_t{header[24]} << 24) | (std::uint32_t{header[25]} << 16) |
           (std::uint32_t{header[26]} << 8) | header[27];
}

// A registered player at a fixed time. The id is stored before the Step so that the start loads
// it; without one, getPlayerData would register a new player instead of asking for the profile.
struct Sync : ProfileFixture {
    Sync() {
        ports.device->unixTime = kNow;
        metrics->SetVariable("id", 77);
        Step();
    }
    // Runs one full exchange: installs the reply, sends the request and lets the answer arrive.
    // Each call replaces the responder, so a test can deliver several different replies in turn.
    void Deliver(const json& reply) {
        // The reply is captured by value because the responder stays installed after this call,
        // when the caller's temporary is gone. It gives this same answer to any request.
        ports.http->responder = [reply](const engine::HttpRequest&) { return Envelope(reply); };
        player->getPlayerData(false);
        Answer();
    }
};

}  // namespace

TEST(Sync, AProfileReplyIsAppliedInOneTransaction) {
    Sync f;
    // The label has to exist before the reply arrives, and the total is looked for by the tag, not
    // by the object's name.
    f.world.CreateRoot("Count").AddTag("OnlineCountTotal");
    auto& total = f.world.Find("Count")->Add<engine::Label>("");
    // Taken after the setup, whose own writes also move the counter, so the difference covers the
    // delivery alone.
    const auto before = CommitCounter(f.MetricsPath());
    f.Deliver(ProfileReply());
    EXPECT_EQ(CommitCounter(f.MetricsPath()) - before, 1u);
    EXPECT_EQ(f.world.ExceptionCount(), 0);

    EXPECT_EQ(f.player->username, "Mila");
    EXPECT_EQ(f.metrics->GetVariable("username").text, "Mila");
    EXPECT_EQ(f.player->cupsCount3, 3);
    EXPECT_EQ(f.Number("online_games"), 30);
    EXPECT_EQ(total.Text(), "20");
    // The server sends the seconds that remain, while the profile keeps the moment itself:
    // 1767000000 + 600 = 1767000600.
    EXPECT_EQ(f.player->cupEnd, static_cast<std::int64_t>(kNow) + 600);
    EXPECT_EQ(f.Number("cup_end"), kNow + 600);
    EXPECT_EQ(f.player->LeaderBlocks_4, 400);
    EXPECT_EQ(f.Number("position3_2048"), 3);
    EXPECT_EQ(f.player->divisionThreshold2, 7);
    EXPECT_EQ(f.metrics->GetVariable("cups_array").text, R"({"1": 1, "2": 2, "3": 3, "6": 1})");
    // Starts as false, so the check below can pass only if the lookup sets it.
    bool owned = false;
    f.metrics->GetRowData<MetricsTypes::purchased_companions>(4, owned);
    EXPECT_TRUE(owned);
}

namespace {

// Answers what is sent and steps frame after frame for a while, so a reply that starts a loop of requests
// shows as hundreds of them.
void Serve(ProfileFixture& f, double seconds) {
    // Five seconds in steps of 0.016 give some 313 rounds.
    for (double t = 0; t < seconds; t += 0.016) f.Answer();
}

// Writes the rows in table order as id:count pairs, so a single row of gadget 3 with count 1 gives
// "3:1 ". A new row, a changed count and a changed order all show as a different text.
std::string Gadgets(ProfileFixture& f) {
    std::string out;
    for (const auto& gadget : f.metrics->GetTableData<MetricsTypes::gadgets>())
        out += std::to_string(gadget->dict_gadget_id) + ":" + std::to_string(gadget->number) + " ";
    return out;
}

// What a profile reply can change, stored and in memory, as text.
std::map<std::string, std::string> Watched(ProfileFixture& f) {
    // The keys of this map are the names that the cases list as kept. A field in memory takes its
    // stored key plus " in memory", which lets one entry cover both. A key added here also needs a
    // new value in the second reply, or the check that everything moves will fail.
    std::map<std::string, std::string> out;
    for (const char* key : {"cups1", "online_games", "onlinetotal", "is_authorized", "division",
                            "division_games", "division_threshold1", "cup_current", "cup_stage", "cup_end",
                            "position_2048", "level", "keys", "crystals"})
        out[key] = std::to_string(f.metrics->GetVariable(key).Integer());
    out["username"] = f.metrics->GetVariable("username").text.value_or("");
    out["cups_array"] = f.metrics->GetVariable("cups_array").text.value_or("");
    out["gadgets"] = Gadgets(f);
    // The first scheduled entry is the tournament notice, and its delay comes from
    // next_tournament. An empty list gets a word of its own, so it can't be confused with a delay
    // of 0.
    out["tournament notice"] = f.ports.notifications->scheduled.empty()
                                   ? "none"
                                   : std::to_string(f.ports.notifications->scheduled[0].delay);
    // The profile's own fields, which the scenes read.
    const PlayerData& p = *f.player;
    out["username in memory"] = p.username;
    out["division in memory"] = std::to_string(p.division);
    out["cup_current in memory"] = std::to_string(p.cupCurrent);
    out["is_authorized in memory"] = std::to_string(p.is_authorized);
    out["keys in memory"] = std::to_string(p.keys);
    return out;
}

}  // namespace

// Each member is read on its own and held to the range that the game gives it: one that cannot be read or
// lies outside keeps its stored value and is logged, while the rest of the reply and its delivery apply.
TEST(Sync, EachMemberIsReadOnItsOwnAndHeldToItsRange) {
    // The second reply changes every watched value and delivers a level, keys, crystals and a gadget.
    json next = ProfileReply();
    // The new name has exactly 32 characters, the longest that is accepted. In UTF-8 it takes 64
    // bytes, so the limit has to count characters and not bytes.
    next["user_data"].update({{"cup1", 11},
                              {"games_new", 31},
                              {"cups_array", R"({"1": 2})"},
                              {"is_authorized", 0},
                              {"name", "НораНораНораНораНораНораНораНора"},
                              {"division", 3},
                              {"division_games", 6}});
    next.update({{"online_users_total", 40},
                 {"cup_current", 3},
                 {"cup_stage", 4},
                 {"cup_ends", 900},
                 {"next_tournament", 7200},
                 {"2048_position", 6}});
    next["division_data"]["hold_limit"] = 4;
    // The amounts come as decimal strings, not as JSON numbers, and are added to what the player
    // has; the level is the one to reach.
    next["delivery"] = {
        {"level", "2"}, {"keys", "5"}, {"crystals", "3"}, {"skill_type", "3"}, {"skill_count", "2"}};
    using Spoil = std::function<void(json&)>;
    // These helpers return a function that overwrites one member later, when it is handed the
    // reply. Name and value are captured by copy, because the arguments are gone by then.
    auto user = [](const char* member, json value) -> Spoil {
        return [=](json& r) { r["user_data"][member] = value; };
    };
    auto top = [](const char* member, json value) -> Spoil { return [=](json& r) { r[member] = value; }; };
    auto delivered = [](const char* member, json value) -> Spoil {
        return [=](json& r) { r["delivery"][member] = value; };
    };
    // The stored variables that are fed from user_data, under their stored names: the member cup1
    // becomes cups1 and games_new becomes online_games. If the section can't be read as an object,
    // all of them stay.
    const std::set<std::string> kUserSection = {"cups1",         "online_games", "cups_array",    "username",
                                                "is_authorized", "division",     "division_games"};
    struct Case {
        const char* what;
        Spoil spoil;
        std::set<std::string> kept;  // "*": everything; a key keeps its field in memory as well
    };
    // The unspoiled row has to stay first, because its result is the yardstick for the others.
    // Many rows sit just past a limit: 33 characters, a seventh cup, level 4 on a ladder of three.
    // A gadget count of -3 against the 1 in stock would leave -2.
    const Case cases[] = {
        {"as sent", [](json&) {}, {}},
        {"name a number", user("name", 5), {"username"}},
        {"no name", [](json& r) { r["user_data"].erase("name"); }, {"username"}},
        {"a name of 33 characters", user("name", "НораНораНораНораНораНораНораНораа"), {"username"}},
        {"a name of 5,000 characters", user("name", std::string(5000, 'W')), {"username"}},
        {"an empty name", user("name", ""), {"username"}},
        {"a name of spaces", user("name", "   "), {"username"}},
        {"a name with a control character", user("name", "No\x07ra"), {"username"}},
        {"no cups_array", [](json& r) { r["user_data"].erase("cups_array"); }, {"cups_array"}},
        {"cups_array null", user("cups_array", nullptr), {"cups_array"}},
        {"cups_array a list", user("cups_array", "[1,2]"), {"cups_array"}},
        {"cups_array with a seventh cup", user("cups_array", R"({"7": 1})"), {"cups_array"}},
        {"cups_array with a negative count", user("cups_array", R"({"1": -1})"), {"cups_array"}},
        {"cups_array cut", user("cups_array", R"({"1": )"), {"cups_array"}},
        {"cup1 a word", user("cup1", "x"), {"cups1"}},
        {"cup1 null", user("cup1", nullptr), {"cups1"}},
        {"is_authorized 7", user("is_authorized", 7), {"is_authorized"}},
        {"division 99", user("division", 99), {"division"}},
        {"division 0", user("division", 0), {"division"}},
        {"division beyond an int", user("division", 1e300), {"division"}},
        {"negative online games", user("games_new", -1), {"online_games"}},
        {"negative division games", user("division_games", -3), {"division_games"}},
        {"online total an object", top("online_users_total", json::object()), {"onlinetotal"}},
        {"online total below 0", top("online_users_total", -1), {"onlinetotal"}},
        {"cup_current 42", top("cup_current", 42), {"cup_current"}},
        {"cup_stage 9", top("cup_stage", 9), {"cup_stage"}},
        {"cup_stage -1", top("cup_stage", -1), {"cup_stage"}},
        {"cup_ends a word", top("cup_ends", "soon"), {"cup_end"}},
        {"cup_ends in the past", top("cup_ends", -5), {"cup_end"}},
        {"next_tournament below 0", top("next_tournament", -1), {"tournament notice"}},
        {"a position below 0", top("2048_position", -1), {"position_2048"}},
        {"a hold limit below 0",
         [](json& r) { r["division_data"]["hold_limit"] = -1; },
         {"division_threshold1"}},
        {"division_data a list", top("division_data", json::array()), {"division_threshold1"}},
        {"user_data a text", top("user_data", "x"), kUserSection},
        {"user_data a list", top("user_data", json::array({1, "a"})), kUserSection},
        {"delivered keys null", delivered("keys", nullptr), {"keys"}},
        {"delivered keys beyond 32 bits", delivered("keys", "99999999999"), {"keys"}},
        {"a level above the ladder", delivered("level", "4"), {"level"}},
        {"a gadget the content lacks", delivered("skill_type", "9"), {"gadgets"}},
        {"a gadget count that would go below 0", delivered("skill_count", "-3"), {"gadgets"}},
        {"delivery a text", top("delivery", "x"), {"level", "keys", "crystals", "gadgets"}},
        {"action a number", top("action", -1), {"*"}},
        {"data a list",
         [](json& r) {
             // Replaces the whole payload and not one member, so nothing in it can be applied.
             r = json::array({1, 2});
         },
         {"*"}},
    };
    // Empty until the first case has run, which is also how the loop recognises that case.
    std::map<std::string, std::string> asSent;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh fixture for each case keeps a value spoiled in one from leaking into the next.
        Sync f;
        // One gadget in stock lets the delivery of 2 update an existing row, giving "3:3 ".
        f.metrics->AddRowData(MetricsTypes::gadgets{.dict_gadget_id = 3, .number = 1});
        f.Deliver(ProfileReply());
        const auto first = Watched(f);
        json reply = next;
        c.spoil(reply);
        // A minute passes, so the cup's end moves from 1767000600 to 1767000960 when the second
        // reply applies, and a kept value is still the old moment, not one counted anew.
        f.ports.device->unixTime += 60;
        // Cleared so that the log checks below speak of the second reply alone.
        f.log.clear();
        f.Deliver(reply);
        const auto after = Watched(f);
        EXPECT_EQ(f.world.ExceptionCount(), 0);
        if (asSent.empty()) {
            asSent = after;
            // Every watched value moves, so a value kept by mistake shows.
            for (const auto& [key, value] : asSent) EXPECT_NE(value, first.at(key)) << key;
            // A reply without faults must not be reported, or the message would say nothing about
            // the spoiled ones.
            EXPECT_FALSE(f.Logged("profile reply:"));
            continue;
        }
        for (const auto& [key, value] : after) {
            // The suffix is cut off, so "keys in memory" is looked up as "keys". For a key without
            // it, find returns npos and substr keeps the whole name.
            const bool kept = c.kept.contains("*") || c.kept.contains(key.substr(0, key.find(" in memory")));
            // Both directions are checked: the spoiled value equals the one from the first reply,
            // and all others equal those of the clean second reply.
            EXPECT_EQ(value, kept ? first.at(key) : asSent.at(key)) << key;
        }
        // The cases that keep everything are left out here: no message is required when the reply
        // as a whole is not taken.
        if (!c.kept.contains("*")) EXPECT_TRUE(f.Logged("profile reply:"));
    }
}

// Whatever else a reply lacks, the prize that the server marked as given with it is booked once, and no reply
// starts a loop of requests: a registration refused waits for the next request that would register.
TEST(Sync, ThePrizeIsBookedOnceAndNoReplyLoops) {
    // A case spoils the profile reply, the stored date of the last bonus, or the first answer to a
    // registration. Whichever it is, the prize must arrive once and the number of requests must
    // stay fixed.
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
        const char* lastDailyBonus;
        std::optional<json> firstId;  // set: a new player, whose first registration is answered with it
    };
    auto none = [](json&) {};
    // The refused ids include 1 as well as 0 and negative numbers. 4294967298 is 2^32 + 2: cut to
    // 32 bits it would turn into 2 and look like an ordinary id.
    const Case cases[] = {
        {"no cups_array", [](json& r) { r["user_data"].erase("cups_array"); }, "0", std::nullopt},
        {"no name", [](json& r) { r["user_data"].erase("name"); }, "0", std::nullopt},
        {"a stored last_daily_bonus that is no decimal", none, "yesterday", std::nullopt},
        {"registration id 0", none, "0", json(0)},
        {"registration id 1", none, "0", json(1)},
        {"registration id -7", none, "0", json(-7)},
        {"registration id a word", none, "0", json("x")},
        {"registration id null", none, "0", json(nullptr)},
        {"registration id beyond 32 bits", none, "0", json(4294967298)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileFixture f;
        f.ports.device->unixTime = kNow;
        // Without a stored id the player counts as new, and the first request becomes a
        // registration.
        if (!c.firstId) f.metrics->SetVariable("id", 77);
        f.metrics->SetVariable("last_daily_bonus", std::string(c.lastDailyBonus));
        f.Step();
        // The server's way: one prize waits, and the reply that carries it marks it as given.
        int registrations = 0;
        bool given = false;
        f.ports.http->responder = [&](const engine::HttpRequest& request) {
            // The first registration gets the case's bad id, later ones get 42. The optional is
            // read just for a player without an id, so it is set whenever this branch runs.
            if (FieldOf(request, "action") == "registerUser")
                return Envelope(
                    {{"action", "registerUser"}, {"id", registrations++ == 0 ? *c.firstId : json(42)}});
            json reply = ProfileReply();
            c.spoil(reply);
            // exchange returns the old flag while setting it, so the first profile reply carries
            // the prize and later ones don't. If the client dropped that reply over another
            // member, the prize would be lost.
            if (!std::exchange(given, true))
                reply["delivery"] = {{"level", "0"},
                                     {"keys", "5"},
                                     {"crystals", "2"},
                                     {"skill_type", "0"},
                                     {"skill_count", "0"}};
            return Envelope(reply);
        };
        const auto keys = f.player->keys;
        const auto crystals = f.player->crystals;
        f.player->getPlayerData(true);
        // Serving on for five seconds, rather than one round, gives a client that repeats its
        // request the time to show it.
        Serve(f, 5);
        if (c.firstId) {
            EXPECT_EQ(f.Sent("registerUser").size(), 1u);
            // No profile may be asked for while there is no valid id to ask with.
            EXPECT_TRUE(f.Sent("getUserData").empty());
            EXPECT_EQ(f.player->id, 0);
            EXPECT_EQ(f.Number("id"), 0);
            EXPECT_TRUE(f.Logged("stays unregistered"));
            // The main menu's next start asks again, and this time the server gives an id.
            f.player->getPlayerData(true);
            Serve(f, 5);
            // Two in total, one for each call to getPlayerData: the refusal itself did not cause a
            // retry.
            EXPECT_EQ(f.Sent("registerUser").size(), 2u);
            EXPECT_EQ(f.player->id, 42);
        }
        EXPECT_EQ(f.Sent("getUserData").size(), 1u);
        // A new player sends two registrations and one profile request, a known one just the
        // profile request. Counting everything also catches a loop of some other action.
        EXPECT_EQ(f.ports.http->sent.size(), c.firstId ? 3u : 1u);
        // A second booking would give keys + 10, and a dropped one would leave the amount as it
        // was.
        EXPECT_EQ(f.player->keys, keys + 5);
        EXPECT_EQ(f.Number("keys"), keys + 5);
        EXPECT_EQ(f.player->crystals, crystals + 2);
        // The rest of the reply applied as well.
        EXPECT_EQ(f.Number("division"), 2);
        EXPECT_EQ(f.Number("onlinetotal"), 20);
        EXPECT_EQ(f.world.ExceptionCount(), 0);
    }
}

TEST(Sync, ANewPlayerRegistersAndThenAsksForTheProfile) {
    ProfileFixture f;
    f.ports.device->unixTime = kNow;
    f.Step();
    f.ports.http->responder = [](const engine::HttpRequest& request) {
        if (FieldOf(request, "action") == "registerUser")
            return Envelope({{"action", "registerUser"}, {"id", 16777217}});
        // The profile request that follows gets an error, so no profile data can cover up what the
        // registration stored.
        return Reply(500, "");
    };
    f.player->getPlayerData(true);
    ASSERT_EQ(f.Sent("registerUser").size(), 1u);
    // The action is the sole field: there is no id to send yet.
    EXPECT_EQ(f.ports.http->sent[0].fields.size(), 1u);
    f.Answer();
    EXPECT_EQ(f.player->id, 16777217);
    EXPECT_EQ(f.Number("id"), 16777217);
    EXPECT_EQ(f.Number("registered"), kNow);  // a 32-bit float would have made it 1767000064
    // Already sent within the same round: the registration's reply leads to the profile request
    // without another call from the test.
    ASSERT_EQ(f.Sent("getUserData").size(), 1u);
    EXPECT_EQ(FieldOf(f.Sent("getUserData")[0], "check_games"), "False");
    EXPECT_EQ(FieldOf(f.Sent("getUserData")[0], "id"), "16777217");
}

TEST(Sync, AnOlderInstallationsIdIsAdoptedWithoutRegistering) {
    ProfileFixture f;
    // Here the id is text in a different table. As a 32-bit float, 16777219 would turn into
    // 16777220, so the checks also prove an exact conversion.
    f.metrics->AddRowData(MetricsTypes::var_settings{.name = "playerid", .value = "16777219"});
    f.metrics->SetVariable("registered", 5);
    f.Step();
    f.player->getPlayerData(true);
    EXPECT_TRUE(f.Sent("registerUser").empty());
    ASSERT_EQ(f.Sent("getUserData").size(), 1u);
    EXPECT_EQ(FieldOf(f.Sent("getUserData")[0], "id"), "16777219");
    EXPECT_EQ(f.Number("id"), 16777219);
    // The stored 5 must not survive the adoption; 0 takes its place.
    EXPECT_EQ(f.Number("registered"), 0);
}

TEST(DailyBonus, DueFromNoonOfTheSecondMenuOpeningWhenTheServerDateMovedOn) {
    // The three dates are whole numbers in the form year, month, day, so 20251229 is 29 December
    // 2025. They are the last bonus, the server's day and the day of registration.
    struct Case {
        int menuOpens, hour;
        std::int64_t last, server, registered;
        bool due;
    };
    // The first row meets every condition, and the next four each miss one: the hour, the second
    // opening, a new server date, a registration before today. In the last row 0 as the last date
    // doesn't stand in the way of the bonus.
    const Case cases[] = {
        {2, 12, 20251228, 20251229, 20251201, true},  {2, 11, 20251228, 20251229, 20251201, false},
        {1, 15, 20251228, 20251229, 20251201, false}, {2, 12, 20251229, 20251229, 20251201, false},
        {2, 23, 20251228, 20251229, 20251229, false}, {3, 12, 0, 20251229, 20251228, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(profile_rules::DailyBonusDue(c.menuOpens, c.hour, c.last, c.server, c.registered), c.due)
            << c.menuOpens << " " << c.hour << " " << c.last << " " << c.registered;
}

TEST(DailyBonus, TheReplyOpensTheWindowAtLocalNoonNotAMinuteBefore) {
    // The clock is at 09:20 UTC: 9540 s are 2 h 39 min and lead to 11:59, while 9600 s are 2 h 40
    // min and lead to 12:00.
    for (const auto& [offset, opens] : {std::pair{9540, false}, std::pair{9600, true}}) {
        Sync f;
        f.MenuScene({"Windows/DailyBonusesWindow"});
        f.ports.device->utcOffset = offset;  // local 11:59, then 12:00
        // The opening count and the stored date already satisfy the rule, as does the registration
        // date in the reply, so the local hour alone decides.
        f.player->menuOpens = 2;
        f.metrics->SetVariable("last_daily_bonus", "20251228");
        f.Deliver(ProfileReply());
        EXPECT_EQ(f.opened == std::vector<std::string>{"DailyBonusesWindow"}, opens) << offset;
        if (opens) EXPECT_TRUE(f.world.FindPath("Canvas/PopupLayer/DailyBonusesWindow"));
    }
}

TEST(Sync, NotificationsAreScheduledForEightDaysAndReplacedByTheNextReply) {
    Sync f;
    f.Deliver(ProfileReply());
    f.Deliver(ProfileReply());
    const auto& scheduled = f.ports.notifications->scheduled;
    // Eight days with two notices each; had the second reply added to the first one's, there would
    // be 32. The assertion stops the test before the loop indexes a shorter list.
    ASSERT_EQ(scheduled.size(), 16u);
    // 09:20 UTC: the next day's noon is 26 h 40 min away.
    const double tillNoon = 14 * 3600 + 40 * 60 + 12 * 3600;
    // Entries come in pairs: the even ones are the tournament, the odd ones the noon reminder.
    // Both move on by 86400 s a day, so the second tournament notice is due after 3600 + 86400 =
    // 90000 s.
    for (int day = 0; day < 8; ++day) {
        EXPECT_EQ(scheduled[2 * day].delay, 3600 + day * 86400.0);
        EXPECT_EQ(scheduled[2 * day].title, "daily_tournament");
        EXPECT_EQ(scheduled[2 * day].text, "tournament_started");
        EXPECT_EQ(scheduled[2 * day + 1].delay, tillNoon + day * 86400.0);
        EXPECT_EQ(scheduled[2 * day + 1].title, "daily_notification_title");
    }
}

TEST(Sync, DivisionPopUpFollowsTheLimits) {
    // The arguments are games, wins, hold limit and rise limit. Nothing is shown before the tenth
    // game. From then on 7 wins reach the rise limit, 2 fall short of the hold limit, and 5 lie
    // between. A rise limit of 0 means that there is no rise, even with 9 wins.
    EXPECT_EQ(profile_rules::DivisionPopup(10, 7, 3, 7), "Windows/DivisionsRise");
    EXPECT_EQ(profile_rules::DivisionPopup(10, 2, 3, 7), "Windows/DivisionsRelegate");
    EXPECT_EQ(profile_rules::DivisionPopup(10, 5, 3, 7), "Windows/DivisionsStay");
    EXPECT_EQ(profile_rules::DivisionPopup(10, 9, 3, 0), "Windows/DivisionsStay");
    EXPECT_EQ(profile_rules::DivisionPopup(9, 9, 3, 7), "");

    Sync f;
    f.MenuScene({"Windows/DivisionsRise"});
    auto reply = ProfileReply();
    // The hold limit of 3 and the rise limit of 7 come with the reply, so ten games with 7 wins
    // just reach the rise.
    reply["user_data"]["division_games"] = 10;
    reply["user_data"]["division_wins"] = 7;
    f.Deliver(reply);
    EXPECT_EQ(f.opened, std::vector<std::string>{"DivisionsRise"});
}

TEST(Sync, DeliveryGivesLevelKeysCrystalsAndGadgets) {
    Sync f;
    // Eight in stock make the delivered -5 possible and leave 3.
    f.metrics->SetVariable("crystals", 8);
    f.metrics->AddRowData(MetricsTypes::gadgets{.dict_gadget_id = 3, .number = 1});
    const auto keys = f.player->keys;
    f.Deliver(
        {{"action", "getUserData"},
         {"delivery",
          {{"level", "3"}, {"keys", "-5"}, {"crystals", "-5"}, {"skill_type", "3"}, {"skill_count", "2"}}}});
    EXPECT_EQ(f.player->level, 3);
    // The jump from level 1 to 3 is announced once, with the level reached and not with each one
    // passed.
    EXPECT_EQ(f.levelUps, std::vector<int>{3});
    // Taking 5 keys is refused and leaves the amount as it was, yet the crystals and the gadget of
    // the same delivery are still booked.
    EXPECT_EQ(f.player->keys, keys);
    EXPECT_EQ(f.player->crystals, 3);
    EXPECT_EQ(f.metrics->GetTableData<MetricsTypes::gadgets>()[0]->number, 3);

    // A zero in a delivery stands for nothing to give. Gadget 2 has no row yet, so this time one
    // must be added, not updated.
    f.Deliver(
        {{"action", "getUserData"},
         {"delivery",
          {{"level", "0"}, {"keys", "2"}, {"crystals", "0"}, {"skill_type", "2"}, {"skill_count", "2"}}}});
    EXPECT_EQ(f.player->keys, keys + 2);
    auto gadgets = f.metrics->GetTableData<MetricsTypes::gadgets>();
    ASSERT_EQ(gadgets.size(), 2u);
    EXPECT_EQ(gadgets[1]->dict_gadget_id, 2);
    EXPECT_EQ(gadgets[1]->number, 2);
    EXPECT_EQ(f.world.ExceptionCount(), 0);
}

// A member whose row cannot be written (its `Variables` row is gone) costs only itself: the rest of the reply
// and its delivery are applied in the same commit, and the fault is still raised.
TEST(Sync, TheDeliveryIsBookedEvenWhenAnotherMemberCannotBeStored) {
    Sync f;
    auto declared = PlayerVariables();
    std::erase_if(declared, [](const DataVariableInitializer& v) { return v.name == "cup_stage"; });
    // The old manager is closed first, because the new one opens the same file. Until the global
    // pointer is set again below it refers to the destroyed manager, so nothing may step the world
    // in between.
    f.metrics.reset();
    f.metrics = std::make_unique<DataManager>(DataManagerSettings{.path = f.MetricsPath(),
                                                                  .dataTypesNamespace = "MetricsTypes",
                                                                  .enableDataCaching = true,
                                                                  .dataVariablesDeclaration = declared});
    f.global->Metrics = f.metrics.get();
    json reply = ProfileReply();
    // The keys are the part that must survive; every other amount is 0, so they alone tell whether
    // the delivery was booked.
    reply["delivery"] = {
        {"level", "0"}, {"keys", "5"}, {"crystals", "0"}, {"skill_type", "0"}, {"skill_count", "0"}};
    const auto keys = f.Number("keys");
    f.Deliver(reply);
    EXPECT_EQ(f.Number("keys"), keys + 5);
    EXPECT_EQ(f.Number("division"), 2);
    EXPECT_EQ(f.Number("position3_2048"), 3);
    // Exactly one exception: the fault is neither swallowed nor raised again for other members,
    // and the values checked above were stored in spite of it.
    EXPECT_EQ(f.world.ExceptionCount(), 1);
}
