/*
 * Finds a request's action in one route table and runs its phases in order: a preparation on the
 * borrowed connection, a write through the write queue, then a read transaction. The preparation
 * and read phases share one Context; the write phase gets its own on the writer's connection, with
 * the same time and the digest copied in. Field readers throw BadInput, which Handle turns into a
 * 400 reply. Rankings and presence live in memory, are loaded by the constructor and are lent to
 * each handler through its Context.
 */
#include "server/core/api.h"

#include <SQLiteCpp/Transaction.h>

#include <charconv>
#include <chrono>

#include "server/core/api_internal.h"
#include "server/core/write_queue.h"

namespace server {

namespace detail {

namespace {

// The whole text must be the number, so "12x" and " 12" are refused. Nineteen characters hold the
// largest 64-bit value, and a 19-digit number past it is refused by from_chars as out of range.
std::optional<std::int64_t> ParseDecimal(std::string_view text) {
    if (text.empty() || text.size() > 19) return std::nullopt;
    std::int64_t value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (*begin == '+') return std::nullopt;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

// Decodes one UTF-8 sequence at `i`; false for malformed, overlong or surrogate sequences.
bool NextCodePoint(std::string_view text, std::size_t& i, char32_t& out) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int length = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        out = lead;
        ++i;
        return true;
    }
    // The lead byte's high bits give the length and its low bits the start of the value. For C3 A9
    // the length is 2 and cp starts as 3; the next byte adds 0x29, and (3 << 6) | 0x29 is 0xE9.
    if ((lead & 0xE0) == 0xC0)
        length = 2, cp = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0)
        length = 3, cp = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0)
        length = 4, cp = lead & 0x07;
    else
        return false;
    // A sequence cut short by the end of the text is refused before its missing bytes are read.
    if (i + length > text.size()) return false;
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // The least code point that needs each length, indexed by length. C0 80 decodes to 0 in two
    // bytes, below 0x80, so it is refused as overlong.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    out = cp;
    i += length;
    return true;
}

}  // namespace

// The limit counts code points, not bytes. Control characters are refused, line breaks and tabs
// among them, and empty text passes.
bool IsCleanText(std::string_view text, std::size_t maxChars) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        if (!NextCodePoint(text, i, cp)) return false;
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) return false;
        if (++count > maxChars) return false;
    }
    return true;
}

// The replace handler writes U+FFFD for bytes that are not valid UTF-8, where the default one
// would throw.
std::string Dump(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::int64_t Context::Int(std::string_view name, std::int64_t min, std::int64_t max) const {
    const auto it = fields.find(name);
    if (it == fields.end()) throw BadInput("missing field \"" + std::string(name) + "\"");
    const auto value = ParseDecimal(it->second);
    if (!value || *value < min || *value > max) throw BadInput("bad number in \"" + std::string(name) + "\"");
    return *value;
}

// Only an absent field takes the fallback; one that is present but malformed or out of range still
// throws.
std::int64_t Context::IntOr(std::string_view name, std::int64_t min, std::int64_t max,
                            std::int64_t fallback) const {
    return Has(name) ? Int(name, min, max) : fallback;
}

std::string Context::TextOr(std::string_view name, std::size_t maxChars) const {
    const auto it = fields.find(name);
    if (it == fields.end()) return {};
    if (!IsCleanText(it->second, maxChars)) throw BadInput("bad text in \"" + std::string(name) + "\"");
    return it->second;
}

// The length is checked before trimming, so surrounding spaces count towards maxChars. For "  Ann
// " the first letter is at 2 and the last at 4, giving substr(2, 3). A field of spaces alone is
// refused.
std::string Context::Text(std::string_view name, std::size_t maxChars) const {
    if (!Has(name)) throw BadInput("missing field \"" + std::string(name) + "\"");
    std::string text = TextOr(name, maxChars);
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) throw BadInput("empty field \"" + std::string(name) + "\"");
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    return text;
}

// Handlers call this first, and some then read the player's row without testing that one was
// found.
std::int64_t Context::PlayerId() const {
    const std::int64_t id = Int("id", 1, INT32_MAX);
    if (QueryInt(db, "SELECT COUNT(*) FROM players WHERE id = ?", id) == 0) throw BadInput("unknown player");
    return id;
}

}  // namespace detail

namespace {

using detail::Context;
using detail::Json;

using Handler = Json (*)(Context&);

// The phases of an action, each optional, run in this order: `prepare` outside any transaction and
// lock (slow work such as hashing), `write` in a transaction under the write lock, `read` in a read
// transaction beside other requests.
struct Route {
    std::string_view method;
    std::string_view action;  // empty for the methods that carry no action
    Handler write = nullptr;
    Handler read = nullptr;
    Handler prepare = nullptr;
    bool digests = false;  // makes or checks a password digest
};

// The handlers stand in the order write, read, prepare. A nullptr in the write column keeps the
// action out of the write queue. The lambdas capture nothing, so they convert to plain Handler
// pointers.
constexpr Route kRoutes[] = {
    {"user_data", "registerUser", detail::RegisterUser},
    {"user_data", "getUserData", detail::RecordVisit, detail::GetUserData, detail::PrepareVisit},
    {"user_data", "gameStartStats", detail::GameStartStats},
    {"user_data", "send2048stat", [](Context& c) { return detail::SideGameScore(c, "2048"); }},
    {"user_data", "sendBlocksStat", [](Context& c) { return detail::SideGameScore(c, "blocks"); }},
    {"user_data", "solitaireStat", detail::SolitaireStat},
    {"user_data", "getNode", nullptr, detail::GetNode},
    {"user_data", "checkRuProxy", nullptr, detail::CheckRuProxy},
    {"user_data", "renameUser", detail::RenameUser},
    {"user_data", "authorizeUser", detail::AuthorizeUser, nullptr, detail::PrepareAccount, true},
    {"user_data", "loginUser", nullptr, detail::LoginUser, nullptr, true},
    {"user_data", "setADID", detail::SetAdid},
    {"user_data", "updateDivision", [](Context& c) { return detail::UpdateDivision(c, false); }},
    {"user_data", "helpDivision", [](Context& c) { return detail::UpdateDivision(c, true); }},
    {"user_data", "getLeaderboards", nullptr, detail::GetLeaderboards},
    {"lobby", "findOpponent", detail::FindOpponent},
    {"lobby", "getGameData", detail::GetGameData},
    {"lobby", "abortGame", detail::AbortGame},
    {"lobby", "getPrivateGames", detail::GetPrivateGames},
    {"lobby", "iWinNetworkGame", detail::IWinNetworkGame},
    {"lobby", "addTrophy", detail::AddTrophy},
    {"game_stats", "", detail::GameStats},
    {"feedback", "", detail::Feedback},
};

// An entry with an empty action matches whatever the request's "action" says. A request without
// one can match only those entries.
const Route* FindRoute(std::string_view method, const Fields& fields) {
    const auto actionIt = fields.find("action");
    const std::string_view action = actionIt == fields.end() ? std::string_view{} : actionIt->second;
    for (const Route& candidate : kRoutes)
        if (candidate.method == method && (candidate.action.empty() || candidate.action == action))
            return &candidate;
    return nullptr;
}

Reply Refuse(std::string_view why) {
    Json data;
    data["error"] = why;
    return {400, {-1, detail::Dump(data)}};
}

std::int64_t SystemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

Api::Api(Store& store, ApiOptions options)
    : store_(store),
      options_(std::move(options)),
      ranks_(std::make_unique<SideRanks>()),
      presence_(std::make_unique<Presence>(detail::kOnlineWindow)),
      writes_(std::make_unique<WriteQueue>(store)) {
    // Must come before the presence load below, which calls the clock; calling an empty
    // std::function throws.
    if (!options_.clock) options_.clock = SystemNow;
    ranks_->Load(store_.Db());
    presence_->Load(store_.Db(), options_.clock());
}

// Defined here because the header only declares the types its unique_ptr members own, and deleting
// them needs the full definitions.
Api::~Api() = default;

bool Api::DigestsPassword(std::string_view method, const Fields& fields) {
    const Route* route = FindRoute(method, fields);
    return route != nullptr && route->digests;
}

Reply Api::Handle(std::string_view method, const Fields& fields) {
    const Route* route = FindRoute(method, fields);
    if (route == nullptr) return Refuse("unknown method or action");

    Store::Lease lease = store_.Borrow();
    SQLite::Database& db = lease.Db();
    // The clock is read once, and the write phase is given the same reading, so the phases of a
    // request agree on the time.
    Context context{db, options_, fields, options_.clock(), *ranks_, *presence_, {}, {}, false};
    try {
        if (route->prepare != nullptr) route->prepare(context);
        Json written = Json::object();
        if (route->write != nullptr && !context.skipWrite) {
            writes_->Run(db, [&](SQLite::Database& writer) {
                // A separate Context, bound to the writer's connection. Of what the handler sets
                // in it, only afterCommit leaves, handed to the queue so that memory changes after
                // the commit; the read phase does not see the rest.
                Context writing{writer,     options_, fields,         context.now, *ranks_,
                                *presence_, {},       context.digest, false};
                written = route->write(writing);
                return std::move(writing.afterCommit);
            });
        }
        Json read = Json::object();
        if (route->read != nullptr) {
            // One transaction gives the handler's queries a single view of the data while other
            // requests write. If the handler throws, the destructor rolls it back.
            SQLite::Transaction transaction(db, SQLite::TransactionBehavior::DEFERRED);
            read = route->read(context);
            transaction.commit();
        }
        Json reply;
        reply["action"] = route->action.empty() ? route->method : route->action;
        // Keys keep their insertion order, the read phase's first. A key present in both parts
        // ends with the write phase's value.
        for (Json* part : {&read, &written})
            for (auto& [key, value] : part->items()) reply[key] = std::move(value);
        return {200, {1, detail::Dump(reply)}};
    } catch (const detail::BadInput& bad) {
        // Other exceptions, such as a database error, are not caught here and reach the caller.
        return Refuse(bad.what());
    }
}

std::string Api::CountryLookupBody() const {
    return wire::WriteCountryReply(options_.countryCode);
}

}  // namespace server
