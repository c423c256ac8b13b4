// The profile actions: registration, the profile reply with its cups, divisions and deliveries, the
// account, and the regional settings.

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>

#include "server/core/api_internal.h"
#include "server/core/passwords.h"
#include "server/core/schedule.h"

namespace server::detail {

namespace {

// A table counts towards the players online by seats while it is this young.
constexpr std::int64_t kTableWindow = 10 * 60;

// Both limits count characters, not bytes, as IsCleanText does.
constexpr std::size_t kMaxName = 32;
constexpr std::size_t kMaxTag = 64;

// With a stage above 0 the player is in the cup and endsIn counts down to its close. With stage 0
// the cup is still ahead and endsIn counts down to its start.
struct CupView {
    Cup cup = Cup::None;
    int stage = 0;
    std::int64_t endsIn = 0;
};

// No row means the run has not begun, so the player stands at the first stage.
int RunStage(SQLite::Database& db, std::int64_t player, std::int64_t cupStart) {
    SQLite::Statement query(db, "SELECT stage FROM cup_runs WHERE player_id = ? AND cup_start = ?");
    BindAll(query, player, cupStart);
    return query.executeStep() ? query.getColumn(0).getInt() : kFirstCupStage;
}

// With a slot from 900 to 1500 and now at 1000, a player at stage 2 gets stage 2 and 500 seconds.
// One who is out gets stage 0 and the time until the slot found at 1500 starts.
CupView ViewCup(SQLite::Database& db, std::int64_t player, std::int64_t now) {
    CupSlot slot = CupSlotAt(now);
    if (slot.Running(now)) {
        const int stage = RunStage(db, player, slot.start);
        if (stage > 0) return {slot.cup, stage, slot.end - now};
        slot = CupSlotAt(slot.end);  // out of this cup, or won it: the next one is what is ahead
    }
    // This relies on CupSlotAt giving the coming slot when none is running; a past one would make
    // the time negative.
    return {slot.cup, 0, slot.start - now};
}

std::string Lowercase(std::string text) {
    // The characters pass as unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return text;
}

// The password travels as the MD5 of its text in hexadecimal; the digest is taken over that.
std::string PasswordField(const Context& c) {
    const std::string text = c.TextOr("password", 32);
    // A missing field comes back from TextOr as an empty string and is refused here as well.
    if (text.size() != 32 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char ch) { return std::isxdigit(ch); }))
        throw BadInput("the password must be 32 hexadecimal digits");
    // Hexadecimal digits may arrive in either case; one form makes the same password give the same
    // text for hashing and for checking.
    return Lowercase(text);
}

std::string EmailField(const Context& c) {
    // Lowercased for registration and login alike, so an account is found whichever case its
    // address is typed in.
    const std::string email = Lowercase(c.Text("email", 254));
    const auto at = email.find('@');
    if (at == std::string::npos || at == 0 || email.find('.') == std::string::npos ||
        email.find(' ') != std::string::npos)
        throw BadInput("bad e-mail address");
    return email;
}

}  // namespace

// Keys 1 to 3 count wins of each cup, 4 and 5 are the counters AddTrophy raises, and 6 counts the
// cups given by UpdateDivision. The player must exist, since the row is read without testing that
// one was found.
Json CupsArray(SQLite::Database& db, std::int64_t playerId) {
    Json cups;
    for (int cup = 1; cup <= 3; ++cup)
        cups[std::to_string(cup)] =
            QueryInt(db, "SELECT COUNT(*) FROM cup_wins WHERE player_id = ? AND cup = ?", playerId, cup);
    SQLite::Statement query(db, "SELECT trophy4, trophy5, division_cups FROM players WHERE id = ?");
    BindAll(query, playerId);
    query.executeStep();
    cups["4"] = query.getColumn(0).getInt64();
    cups["5"] = query.getColumn(1).getInt64();
    cups["6"] = query.getColumn(2).getInt64();
    return cups;
}

Json RegisterUser(Context& c) {
    // One above the highest id and never below 2; after 41 comes 42. Reading the maximum and
    // inserting share one write transaction, so two registrations cannot get the same id.
    const std::int64_t id = std::max<std::int64_t>(QueryInt(c.db, "SELECT MAX(id) FROM players"), 1) + 1;
    Exec(c.db, "INSERT INTO players(id, registered, last_seen) VALUES(?, ?, ?)", id, c.now, c.now);
    // Runs after the commit, when this Context is gone, so id and time are captured by value. Only
    // the presence object, which outlives the request, is held by reference.
    c.afterCommit.emplace_back([&presence = c.presence, id, at = c.now] { presence.Visit(id, at); });
    Json data;
    data["id"] = id;
    return data;
}

// What the device reports about itself on a visit; a field it leaves out keeps its stored value.
struct VisitFields {
    std::optional<std::int64_t> numbers[5];  // avatar, keys, level, companion, chest_open
    std::optional<std::string> texts[3];     // platform, version, game_version

    // A field that is present but bad throws, which refuses the whole visit and not just that
    // field.
    explicit VisitFields(const Context& c) {
        struct Number {
            const char* field;
            std::int64_t min, max;
        };
        // The order here fixes the parameter numbers: avatar is ?1, chest_open is ?5, and the
        // texts below follow as ?6 to ?8. The statements in PrepareVisit and RecordVisit are both
        // numbered to match.
        static constexpr Number kNumbers[] = {{"avatar", 0, 1000000},
                                              {"keys", -1000000000, 1000000000},
                                              {"level", 0, 100000},
                                              {"companion", 0, 1000000},
                                              {"chest_open", 0, 1000000000}};
        for (std::size_t i = 0; i < std::size(kNumbers); ++i)
            if (c.Has(kNumbers[i].field))
                numbers[i] = c.Int(kNumbers[i].field, kNumbers[i].min, kNumbers[i].max);
        static constexpr const char* kTexts[] = {"platform", "version", "game_version"};
        for (std::size_t i = 0; i < std::size(kTexts); ++i)
            if (c.Has(kTexts[i])) texts[i] = c.TextOr(kTexts[i], kMaxTag);
    }

    // Binds the eight values, a null for each one left out, to parameters 1 to 8.
    void Bind(SQLite::Statement& query) const {
        int index = 1;
        // Binding without a value binds a null, which COALESCE in the statements turns back into
        // the stored value. A visit that sends only level 7 binds 7 to ?3 and nulls to the other
        // seven.
        for (const auto& number : numbers) number ? query.bind(index++, *number) : query.bind(index++);
        for (const auto& text : texts) text ? query.bind(index++, *text) : query.bind(index++);
    }
};

// The stored "last seen" moves on only in steps of this size; the players online are counted in memory.
constexpr std::int64_t kSeenStep = 60;

// Before the profile's write phase: a visit that changes nothing stored (the device's fields as they are,
// "last seen" recent, no prize waiting) needs no write and so waits for no lock.
Json PrepareVisit(Context& c) {
    const std::int64_t id = c.PlayerId();
    // IS treats two nulls as equal. With = a column still null would make the whole test null, and
    // each visit would go to the write phase.
    SQLite::Statement same(
        c.db,
        "SELECT avatar IS COALESCE(?1, avatar) AND keys IS COALESCE(?2, keys) AND "
        "level IS COALESCE(?3, level) AND companion IS COALESCE(?4, companion) AND "
        "chest_open IS COALESCE(?5, chest_open) AND platform IS COALESCE(?6, platform) AND "
        "version IS COALESCE(?7, version) AND game_version IS COALESCE(?8, game_version) AND "
        "last_seen > ?9 AND last_seen <= ?10 AND NOT EXISTS (SELECT 1 FROM deliveries "
        "WHERE player_id = ?11 AND delivered = 0) FROM players WHERE id = ?11");
    VisitFields(c).Bind(same);
    // At 1000, a stored time from 941 to 1000 counts as recent, and 940 leads to a write.
    same.bind(9, c.now - kSeenStep);
    // A stored time ahead of the clock, as after the clock was set back, does not count as recent
    // and so gets rewritten.
    same.bind(10, c.now);
    same.bind(11, id);
    if (same.executeStep() && same.getColumn(0).getInt() == 1) {
        // Without a write phase there is no commit to hang the visit on, so presence is told
        // directly. A prize added after this test waits for a later visit.
        c.skipWrite = true;
        c.presence.Visit(id, c.now);
    }
    return Json::object();
}

// The first phase of the profile: what the device reports about itself, the time of the visit, and the
// prize the reply is to carry.
Json RecordVisit(Context& c) {
    const std::int64_t id = c.PlayerId();
    SQLite::Statement visit(c.db,
                            "UPDATE players SET avatar = COALESCE(?1, avatar), keys = COALESCE(?2, keys), "
                            "level = COALESCE(?3, level), companion = COALESCE(?4, companion), "
                            "chest_open = COALESCE(?5, chest_open), platform = COALESCE(?6, platform), "
                            "version = COALESCE(?7, version), game_version = COALESCE(?8, game_version), "
                            "last_seen = ?9 WHERE id = ?10");
    VisitFields(c).Bind(visit);
    visit.bind(9, c.now);
    visit.bind(10, id);
    visit.exec();
    // Presence learns of the visit only after the row is committed, so a rolled back visit leaves
    // no trace in memory.
    c.afterCommit.emplace_back([&presence = c.presence, id, at = c.now] { presence.Visit(id, at); });

    // One prize a reply, oldest first; it is marked as given with the reply that carries it.
    Json data = Json::object();
    SQLite::Statement delivery(c.db,
                               "SELECT id, level, keys, crystals, skill_type, skill_count FROM deliveries "
                               "WHERE player_id = ? AND delivered = 0 ORDER BY id LIMIT 1");
    BindAll(delivery, id);
    if (delivery.executeStep()) {
        Json given;
        given["level"] = std::to_string(delivery.getColumn(1).getInt64());
        given["keys"] = std::to_string(delivery.getColumn(2).getInt64());
        given["crystals"] = std::to_string(delivery.getColumn(3).getInt64());
        given["skill_type"] = std::to_string(delivery.getColumn(4).getInt64());
        given["skill_count"] = std::to_string(delivery.getColumn(5).getInt64());
        data["delivery"] = std::move(given);
        // Choosing and marking the prize share one transaction: two requests cannot both take it,
        // and a rollback leaves it waiting.
        Exec(c.db, "UPDATE deliveries SET delivered = 1 WHERE id = ?", delivery.getColumn(0).getInt64());
    }
    return data;
}

// The second phase of the profile: everything it shows, read beside other requests.
Json GetUserData(Context& c) {
    const std::int64_t id = c.PlayerId();
    SQLite::Statement player(
        c.db,
        "SELECT name, is_authorized, division, division_games, division_wins, registered "
        "FROM players WHERE id = ?");
    BindAll(player, id);
    // The step needs no test, because PlayerId has just found the row within the same read
    // transaction.
    player.executeStep();
    const int division = player.getColumn(2).getInt();

    Json data;
    Json user;
    const Json cups = CupsArray(c.db, id);
    user["cup1"] = cups["1"];
    user["cup2"] = cups["2"];
    user["cup3"] = cups["3"];
    user["tournament_wins"] =
        QueryInt(c.db, "SELECT COUNT(*) FROM online_wins WHERE player_id = ? AND cup > 0", id);
    SQLite::Statement total(
        c.db, "SELECT games, wins FROM standings WHERE period = ? AND start = 0 AND player_id = ?");
    BindAll(total, static_cast<int>(Period::Total), id);
    // A player without a total row yet is shown with zeros.
    const bool played = total.executeStep();
    user["games_new"] = played ? total.getColumn(0).getInt64() : 0;
    user["wins_new"] = played ? total.getColumn(1).getInt64() : 0;
    // Sent as a string holding JSON text, whereas GetGameData sends the same counts as a nested
    // object.
    user["cups_array"] = Dump(cups);
    user["is_authorized"] = player.getColumn(1).getInt();
    user["name"] = player.getColumn(0).getString();
    user["division"] = division;
    user["division_games"] = player.getColumn(3).getInt64();
    user["division_wins"] = player.getColumn(4).getInt64();
    data["user_data"] = std::move(user);

    // Counts players by membership, so those who have since left a seat are included, and DISTINCT
    // counts someone who sat at several such tables once.
    const auto seatedRecently = [&](int seats) {
        return QueryInt(
            c.db,
            "SELECT COUNT(DISTINCT m.player_id) FROM members m JOIN lobbies l ON l.id = m.lobby_id "
            "WHERE l.seats = ? AND l.created >= ?",
            seats, c.now - kTableWindow);
    };
    data["online_users2"] = seatedRecently(2);
    data["online_users4"] = seatedRecently(4);
    data["online_users_total"] = c.presence.Count(c.now);

    const CupView cup = ViewCup(c.db, id, c.now);
    data["cup_stage"] = cup.stage;
    data["cup_current"] = static_cast<int>(cup.cup);
    data["cup_ends"] = cup.endsIn;
    data["next_tournament"] = NextCupSlotAfter(c.now).start - c.now;

    for (const char* game : {"2048", "blocks"}) {
        // The ranking over all sizes goes under keys without a number; the loop below adds the
        // size to its keys, from "2048_position1" to "blocks_leader4". Ranks come from memory, not
        // from this transaction's view of the database.
        const SideRank all = c.ranks.Rank(game, SideRanks::kAllSizes, id);
        data[std::string(game) + "_position"] = all.position;
        data[std::string(game) + "_leader"] = all.leader;
    }
    for (const char* game : {"2048", "blocks"}) {
        for (int size = 1; size <= 4; ++size) {
            const SideRank rank = c.ranks.Rank(game, size, id);
            data[std::string(game) + "_position" + std::to_string(size)] = rank.position;
            data[std::string(game) + "_leader" + std::to_string(size)] = rank.leader;
        }
    }
    data["server_date"] = DateDigits(c.now);
    data["register_date"] = DateDigits(player.getColumn(5).getInt64());

    const DivisionLimits limits = LimitsOf(division);
    data["division_data"] = {
        {"hold_limit", limits.hold}, {"levelup_limit", limits.levelUp}, {"cup_limit", limits.cup}};

    return data;
}

Json RenameUser(Context& c) {
    const std::int64_t id = c.PlayerId();
    const std::string name = c.Text("new_name", kMaxName);
    Exec(c.db, "UPDATE players SET name = ? WHERE id = ?", name, id);
    Json data;
    // The stored name goes back, which may differ from the one sent because Text trims surrounding
    // spaces.
    data["new_name"] = name;
    return data;
}

// Results of the account actions, as the account window reads them.
enum class AccountResult : int { Done = 1, WrongPassword = -1, EmailTaken = -2, AlreadyRegistered = -3 };

// Checks the account's fields and makes the password's digest before any lock is taken.
Json PrepareAccount(Context& c) {
    // These two results are dropped. The calls are here so that a bad field is refused before the
    // costly hash is computed; AuthorizeUser reads the fields again.
    EmailField(c);
    c.Text("username", kMaxName);
    // Handle copies the digest into the write phase's Context, where AuthorizeUser stores it.
    c.digest = HashPassword(PasswordField(c), c.options.passwordCost);
    return Json::object();
}

Json AuthorizeUser(Context& c) {
    const std::int64_t id = c.PlayerId();
    const std::string email = EmailField(c);
    const std::string name = c.Text("username", kMaxName);
    Json data;
    // Tested before the address, so a registered player who sends their own address again gets -3
    // and not -2. Both tests share the update's write transaction, so two players cannot claim one
    // address.
    if (QueryInt(c.db, "SELECT is_authorized FROM players WHERE id = ?", id) != 0) {
        data["result"] = static_cast<int>(AccountResult::AlreadyRegistered);
    } else if (QueryInt(c.db, "SELECT COUNT(*) FROM players WHERE email = ?", email) != 0) {
        data["result"] = static_cast<int>(AccountResult::EmailTaken);
    } else {
        Exec(c.db, "UPDATE players SET email = ?, name = ?, password = ?, is_authorized = 1 WHERE id = ?",
             email, name, c.digest, id);
        data["result"] = static_cast<int>(AccountResult::Done);
    }
    return data;
}

Json LoginUser(Context& c) {
    // The request must name an existing player even though the account found below may be a
    // different one.
    c.PlayerId();
    const std::string email = EmailField(c);
    const std::string password = PasswordField(c);
    SQLite::Statement account(c.db, "SELECT id, password FROM players WHERE email = ? AND is_authorized = 1");
    BindAll(account, email);
    Json data;
    if (!account.executeStep()) {
        data["result"] = static_cast<int>(AccountResult::EmailTaken);  // -2: no account has this address
    } else if (!VerifyPassword(account.getColumn(1).getString(), password)) {
        data["result"] = static_cast<int>(AccountResult::WrongPassword);
    } else {
        data["result"] = static_cast<int>(AccountResult::Done);
        // This is the account's id, not the one the request came with.
        data["id"] = account.getColumn(0).getInt64();
    }
    return data;
}

Json SetAdid(Context& c) {
    const std::int64_t id = c.PlayerId();
    // The value arrives in "new_name", the same field RenameUser reads.
    Exec(c.db, "UPDATE players SET adid = ? WHERE id = ?", c.Text("new_name", kMaxTag), id);
    return Json::object();
}

// Settles a division once kDivisionGames have been played; before that it reports the current
// division and changes nothing. Settling sets both counters back to 0, so the next division starts
// afresh.
Json UpdateDivision(Context& c, bool help) {
    const std::int64_t id = c.PlayerId();
    SQLite::Statement player(c.db,
                             "SELECT division, division_games, division_wins FROM players WHERE id = ?");
    BindAll(player, id);
    player.executeStep();
    const int division = player.getColumn(0).getInt();
    const std::int64_t games = player.getColumn(1).getInt64();
    const std::int64_t wins = player.getColumn(2).getInt64();
    Json data;
    if (games < kDivisionGames) {
        data["division"] = division;
        data["settled"] = false;
        return data;
    }
    // Wins are stored in 64 bits and capped before the narrowing, so a huge count cannot wrap to a
    // negative one.
    const int next =
        SettleDivision(division, static_cast<int>(std::min<std::int64_t>(wins, INT32_MAX)), help);
    // Judged by the limits of the division just played, not of the one the player moves to.
    const int cup = wins >= LimitsOf(division).cup ? 1 : 0;
    Exec(c.db,
         "UPDATE players SET division = ?, division_games = 0, division_wins = 0, "
         "division_cups = division_cups + ? WHERE id = ?",
         next, cup, id);
    data["division"] = next;
    data["settled"] = true;
    return data;
}

Json GetNode(Context& c) {
    Json data = Json::object();
    // With an empty setting the key is left out altogether, not sent as an empty string;
    // CheckRuProxy does the same.
    if (!c.options.node.empty()) data["node"] = c.options.node;
    return data;
}

Json CheckRuProxy(Context& c) {
    Json data = Json::object();
    if (!c.options.ruProxy.empty()) data["ru_proxy"] = c.options.ruProxy;
    return data;
}

}  // namespace server::detail
