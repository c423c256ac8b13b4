// Keeping the local profile in step with the server: registration, the profile request, and the one handler
// of profile replies with its notifications, daily bonus, division pop-ups and deliveries.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "data/data_manager.h"
#include "data/dict_types.h"
#include "data/metrics_types.h"
#include "engine/log.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "profile/player_data.h"
#include "profile/profile_rules.h"
#include "profile/regional_routing.h"
#include "wire/json_members.h"

namespace tarvik {

namespace {

using Json = nlohmann::json;

// An inclusive range of whole numbers.
struct Range {
    std::int64_t min, max;
    bool Holds(std::int64_t value) const { return value >= min && value <= max; }
};

constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();
constexpr Range kCount{0, kIntMax};
constexpr Range kSigned{kIntMin, kIntMax};
constexpr Range kFlag{0, 1};
// The content's division signs and names go from 1 to 6.
constexpr Range kDivision{1, 6};
// No cup ahead (0), then the daily, the weekly and the royal cup.
constexpr Range kCup{0, 3};
// Outside a cup 0; in one, the stage from the 1/8 final (8) down to the final (1).
constexpr Range kCupStage{0, 8};
// Ids below 2 mean "not registered"; the server counts ids in 32 bits.
constexpr Range kPlayerId{2, kIntMax};

// Where a member of the profile reply sits.
enum class Section { Reply, User, Division };

// A number member, the range it is held to, and where it goes: a profile field and its `Variables` row.
struct NumberField {
    Section section;
    const char* member;
    Range range;
    int PlayerData::*field;
    const char* key;
};

constexpr NumberField kOnline[] = {
    {Section::User, "cup1", kCount, &PlayerData::cupsCount1, "cups1"},
    {Section::User, "cup2", kCount, &PlayerData::cupsCount2, "cups2"},
    {Section::User, "cup3", kCount, &PlayerData::cupsCount3, "cups3"},
    {Section::Reply, "online_users2", kCount, &PlayerData::netPlayers2, "online2"},
    {Section::Reply, "online_users4", kCount, &PlayerData::netPlayers4, "online4"},
    {Section::Reply, "online_users_total", kCount, &PlayerData::netPlayersTotal, "onlinetotal"},
    {Section::User, "tournament_wins", kCount, &PlayerData::tournamentWins, "online_tournament_wins"},
    {Section::User, "games_new", kCount, &PlayerData::netplayGames, "online_games"},
    {Section::User, "wins_new", kCount, &PlayerData::netplayWins, "online_wins"},
};

constexpr NumberField kAccount[] = {
    {Section::User, "is_authorized", kFlag, &PlayerData::is_authorized, "is_authorized"},
};

constexpr NumberField kCupFields[] = {
    {Section::Reply, "cup_stage", kCupStage, &PlayerData::cupStage, "cup_stage"},
    {Section::Reply, "cup_current", kCup, &PlayerData::cupCurrent, "cup_current"},
};

// Positions (0: not listed) and the leaders' scores of the side games.
constexpr NumberField kBoards[] = {
    {Section::Reply, "2048_position", kCount, &PlayerData::Position2048, "position_2048"},
    {Section::Reply, "2048_leader", kCount, &PlayerData::Leader2048, "leader_2048"},
    {Section::Reply, "blocks_position", kCount, &PlayerData::PositionBlocks, "position_blocks"},
    {Section::Reply, "blocks_leader", kCount, &PlayerData::LeaderBlocks, "leader_blocks"},
    {Section::Reply, "2048_position1", kCount, &PlayerData::Position2048_1, "position1_2048"},
    {Section::Reply, "2048_position2", kCount, &PlayerData::Position2048_2, "position2_2048"},
    {Section::Reply, "2048_position3", kCount, &PlayerData::Position2048_3, "position3_2048"},
    {Section::Reply, "2048_position4", kCount, &PlayerData::Position2048_4, "position4_2048"},
    {Section::Reply, "2048_leader1", kCount, &PlayerData::Leader2048_1, "leader1_2048"},
    {Section::Reply, "2048_leader2", kCount, &PlayerData::Leader2048_2, "leader2_2048"},
    {Section::Reply, "2048_leader3", kCount, &PlayerData::Leader2048_3, "leader3_2048"},
    {Section::Reply, "2048_leader4", kCount, &PlayerData::Leader2048_4, "leader4_2048"},
    {Section::Reply, "blocks_position1", kCount, &PlayerData::PositionBlocks_1, "position1_blocks"},
    {Section::Reply, "blocks_position2", kCount, &PlayerData::PositionBlocks_2, "position2_blocks"},
    {Section::Reply, "blocks_position3", kCount, &PlayerData::PositionBlocks_3, "position3_blocks"},
    {Section::Reply, "blocks_position4", kCount, &PlayerData::PositionBlocks_4, "position4_blocks"},
    {Section::Reply, "blocks_leader1", kCount, &PlayerData::LeaderBlocks_1, "leader1_blocks"},
    {Section::Reply, "blocks_leader2", kCount, &PlayerData::LeaderBlocks_2, "leader2_blocks"},
    {Section::Reply, "blocks_leader3", kCount, &PlayerData::LeaderBlocks_3, "leader3_blocks"},
    {Section::Reply, "blocks_leader4", kCount, &PlayerData::LeaderBlocks_4, "leader4_blocks"},
};

constexpr NumberField kDivisionFields[] = {
    {Section::User, "division", kDivision, &PlayerData::division, "division"},
    {Section::User, "division_games", kCount, &PlayerData::divisionGames, "division_games"},
    {Section::User, "division_wins", kCount, &PlayerData::divisionWins, "division_wins"},
    {Section::Division, "hold_limit", kCount, &PlayerData::divisionThreshold1, "division_threshold1"},
    {Section::Division, "levelup_limit", kCount, &PlayerData::divisionThreshold2, "division_threshold2"},
    {Section::Division, "cup_limit", kCount, &PlayerData::divisionThreshold3, "division_threshold3"},
};

void ForEachTagged(engine::SceneObject& object, const std::string& tag,
                   const std::function<void(engine::SceneObject&)>& fn) {
    if (!object.IsAlive()) return;
    if (object.HasTag(tag)) fn(object);
    for (const auto& child : object.Children()) ForEachTagged(*child, tag, fn);
}

void ShowOnTagged(engine::World& world, const std::string& tag, const std::string& text) {
    for (const auto& root : world.Roots()) {
        ForEachTagged(*root, tag, [&](engine::SceneObject& object) {
            if (auto* label = object.Get<engine::Label>()) label->SetText(text);
        });
    }
}

}  // namespace

// One profile reply as the game applies it. Every member is read on its own: a missing number is 0, and a
// member that cannot be read or lies outside its range is logged and leaves the stored value, so what one
// member lacks never keeps the others, or the delivery the server has already marked as given, from being
// applied. The whole reply is one transaction; windows and further requests follow its commit.
class PlayerData::ProfileReply {
  public:
    ProfileReply(PlayerData& player, const Json& reply)
        : player_(player),
          reply_(reply),
          metrics_(player.Metrics()),
          world_(player.GetWorld()),
          now_(player.Now()) {
        auto device = world_.GetPorts().device;
        utcOffset_ = device ? device->UtcOffsetSeconds() : 0;
    }

    void Apply() {
        const std::string action = wire::TextOr(reply_, "action");
        DataManager::Transaction transaction(metrics_);
        if (action == "getUserData") {
            if (reply_.contains("user_data")) UserData();
            Guarded([this] { Delivery(); });
        }
        if (action == "registerUser") Guarded([this] { Registration(); });
        if (action == "iWinNetworkGame") Later([](PlayerData& p) { p.getPlayerData(false); });
        transaction.Commit();
        for (auto& step : afterCommit_) Guarded([&] { step(player_); });
        if (fault_) std::rethrow_exception(fault_);
    }

  private:
    using Step = std::function<void(PlayerData&)>;

    // A step that fails on the way (the data layer throws) costs only itself: the others still run, and the
    // first fault is raised again once the reply is committed.
    template <class Fn>
    void Guarded(Fn&& step) {
        try {
            step();
        } catch (...) {
            if (!fault_) fault_ = std::current_exception();
        }
    }
    void Later(Step step) { afterCommit_.push_back(std::move(step)); }

    void UserData() {
        user_ = SectionObject("user_data");
        division_ = reply_.contains("division_data") ? SectionObject("division_data") : &none_;
        Guarded([this] { Numbers(kOnline); });
        Guarded([this] { CupsArray(); });
        Guarded([this] {
            ShowOnTagged(world_, "OnlineCountTotal", std::to_string(player_.netPlayersTotal));
            ShowOnTagged(world_, "OnlineCount2", std::to_string(player_.netPlayers2));
            ShowOnTagged(world_, "OnlineCount4", std::to_string(player_.netPlayers4));
        });
        Guarded([this] { Numbers(kAccount); });
        Guarded([this] { Name(); });
        Guarded([this] { OwnTheFreeCompanion(); });
        Guarded([this] { Numbers(kCupFields); });
        Guarded([this] { CupEnd(); });
        Guarded([this] { Notifications(); });
        Guarded([this] { Numbers(kBoards); });
        Guarded([this] { DailyBonus(); });
        Guarded([this] { Numbers(kDivisionFields); });
        Guarded([this] { DivisionPopup(); });
        Later([](PlayerData& p) { p.RefreshUserBlock(); });
    }

    // A section that is not an object is read as absent members that cannot be read; one line says so.
    const Json* SectionObject(const char* name) {
        const Json* object = wire::Object(reply_, name);
        if (!object || !object->is_object()) {
            engine::Warn("profile reply: \"{}\" is not an object; its members stay as stored", name);
            return nullptr;
        }
        return object;
    }

    const Json* In(Section section) const {
        switch (section) {
            case Section::Reply:
                return &reply_;
            case Section::User:
                return user_;
            case Section::Division:
                return division_;
        }
        return nullptr;
    }

    // A number member held to its range; a missing one is 0. Nothing when it cannot be read or lies
    // outside the range, and the log says which.
    static std::optional<std::int64_t> Read(const Json* object, const char* member, Range range) {
        if (!object) return std::nullopt;
        const auto value =
            object->contains(member) ? wire::Integer(*object, member) : std::optional<std::int64_t>(0);
        if (!value) {
            engine::Warn("profile reply: \"{}\" is not a number; the stored value stays", member);
            return std::nullopt;
        }
        if (!range.Holds(*value)) {
            engine::Warn("profile reply: \"{}\" {} lies outside {}..{}; the stored value stays", member,
                         *value, range.min, range.max);
            return std::nullopt;
        }
        return value;
    }

    // A text member, held by the rule it must meet.
    std::optional<std::string> ReadText(const char* member, bool (*holds)(const std::string&)) const {
        if (!user_) return std::nullopt;
        auto text = wire::Text(*user_, member);
        if (!text) {
            engine::Warn("profile reply: \"{}\" is not a text; the stored value stays", member);
            return std::nullopt;
        }
        if (!holds(*text)) {
            engine::Warn("profile reply: \"{}\" is not a valid value; the stored value stays", member);
            return std::nullopt;
        }
        return text;
    }

    // Most of a reply repeats the stored profile; only what changed is written.
    void Store(const char* key, std::int64_t value) {
        if (metrics_.GetVariable(key).number != static_cast<double>(value)) metrics_.SetVariable(key, value);
    }
    void StoreText(const char* key, const std::string& value) {
        if (metrics_.GetVariable(key).text != value) metrics_.SetVariable(key, value);
    }

    void Numbers(std::span<const NumberField> fields) {
        for (const NumberField& field : fields) {
            const auto value = Read(In(field.section), field.member, field.range);
            if (!value) continue;
            player_.*field.field = static_cast<int>(*value);
            Store(field.key, *value);
        }
    }

    void CupsArray() {
        if (auto cups = ReadText("cups_array", profile_rules::IsCupsArray)) StoreText("cups_array", *cups);
    }

    void Name() {
        auto name = ReadText("name", profile_rules::IsPlayerName);
        if (!name) return;
        player_.username = std::move(*name);
        StoreText("username", player_.username);
        ShowOnTagged(world_, "PlayerUsernameText", player_.username);
    }

    // Companion 4 is owned by every player.
    void OwnTheFreeCompanion() {
        bool owned = false;
        metrics_.GetRowData<MetricsTypes::purchased_companions>(4, owned);
        if (!owned) metrics_.AddRowData(MetricsTypes::purchased_companions{4});
    }

    void CupEnd() {
        const auto ends = Read(&reply_, "cup_ends", kCount);
        if (!ends) return;
        player_.cupEnd = static_cast<std::int64_t>(std::floor(now_)) + *ends;
        Store("cup_end", player_.cupEnd);
    }

    // Without a readable tournament time the notifications already planned stay.
    void Notifications() {
        const std::int64_t tillNoon = profile_rules::SecondsTillNoon(now_, utcOffset_);
        engine::Debug("secsTillNoon: {}", tillNoon);
        const auto nextTournament = Read(&reply_, "next_tournament", kCount);
        auto notifications = world_.GetPorts().notifications;
        if (!notifications || !nextTournament) return;
        notifications->CancelAll();
        for (const auto& entry : profile_rules::NotificationPlan(*nextTournament, tillNoon)) {
            engine::Debug("ADD NOTIFICATION: {}s", entry.delaySeconds);
            notifications->Schedule(entry.delaySeconds, player_.Text(entry.titleKey),
                                    player_.Text(entry.textKey), "app/tarvik");
        }
    }

    // The bonus is offered only when the stored date of the last one and the server's dates can be read.
    void DailyBonus() {
        engine::Debug("cumDate: {}", profile_rules::LocalDate(now_, utcOffset_));
        std::int64_t last = 0;
        if (!profile_rules::ParseDecimal(metrics_.GetVariable("last_daily_bonus").text.value_or(""), last)) {
            engine::Warn(
                "the stored \"last_daily_bonus\" is not a decimal number; no daily bonus is offered");
            return;
        }
        const auto registerDate = Read(&reply_, "register_date", kCount);
        const auto serverDate = Read(&reply_, "server_date", kCount);
        engine::Debug("cumDateStart: {}", registerDate.value_or(0));
        if (registerDate && serverDate &&
            profile_rules::DailyBonusDue(player_.menuOpens, profile_rules::LocalHour(now_, utcOffset_), last,
                                         *serverDate, *registerDate))
            Later([](PlayerData& p) { p.OpenWindow("Windows/DailyBonusesWindow", true); });
    }

    void DivisionPopup() {
        std::string popup =
            profile_rules::DivisionPopup(player_.divisionGames, player_.divisionWins,
                                         player_.divisionThreshold1, player_.divisionThreshold2);
        if (!popup.empty()) Later([popup = std::move(popup)](PlayerData& p) { p.OpenDivisionPopup(popup); });
    }

    // All five members are read before any is applied; each that cannot be read or lies outside its range
    // is logged and left out, and the others are given.
    void Delivery() {
        if (!reply_.contains("delivery")) {
            engine::Debug("DELIVERY NOT FOUND");
            return;
        }
        engine::Debug("DELIVERY FOUND");
        const Json* delivery = wire::Object(reply_, "delivery");
        if (!delivery || !delivery->is_object()) {
            engine::Warn("profile reply: \"delivery\" is not an object; nothing is delivered");
            return;
        }
        const auto level = Read(delivery, "level", {0, player_.maxLevel});
        const auto keys = Read(delivery, "keys", kSigned);
        const auto crystals = Read(delivery, "crystals", kSigned);
        const auto skillType = Read(delivery, "skill_type", kCount);
        const auto skillCount = Read(delivery, "skill_count", kSigned);
        if (level && *level > 0) {
            player_.level = static_cast<int>(*level);
            metrics_.SetVariable("level", *level);
            Later([newLevel = player_.level](PlayerData& p) { p.PublishLevelUp(newLevel); });
        }
        if (keys && *keys > 0) player_.changeKeys(*keys);
        if (crystals && *crystals != 0) player_.changeCrystals(*crystals);
        if (skillType && skillCount && *skillType > 0 && *skillCount != 0) Gadgets(*skillType, *skillCount);
    }

    // Gadgets the content has; a count that would fall below 0 is not delivered, one that would pass the
    // counter's range stops at its end.
    void Gadgets(std::int64_t type, std::int64_t count) {
        bool known = false;
        player_.Dictionary().GetRowData<DictTypes::gadgets>(static_cast<std::int32_t>(type), known);
        if (!known) {
            engine::Warn("profile reply: gadget {} is not in the content; it is not delivered", type);
            return;
        }
        auto held = metrics_.GetTableData<MetricsTypes::gadgets>();
        std::erase_if(held, [type](const auto& gadget) { return gadget->dict_gadget_id != type; });
        const bool belowZero = held.empty() ? count < 0
                                            : std::any_of(held.begin(), held.end(),
                                                          [count](auto& g) { return g->number + count < 0; });
        if (belowZero) {
            engine::Warn("profile reply: {} of gadget {} would leave a count below 0; not delivered", count,
                         type);
            return;
        }
        for (const auto& gadget : held) {
            gadget->number =
                static_cast<std::int32_t>(std::min<std::int64_t>(gadget->number + count, kIntMax));
            metrics_.UpdateRowData(gadget);
        }
        if (held.empty())
            metrics_.AddRowData(MetricsTypes::gadgets{.dict_gadget_id = static_cast<std::int32_t>(type),
                                                      .number = static_cast<std::int32_t>(count)});
    }

    // An id that cannot be read, or one that means "not registered", leaves the player unregistered; the
    // next request that registers tries again, so a bad reply never starts a loop of registrations.
    void Registration() {
        if (!reply_.contains("id")) return;
        const auto id = Read(&reply_, "id", kPlayerId);
        if (!id) {
            engine::Warn("profile reply: the player stays unregistered");
            return;
        }
        player_.KeepId(*id);
        metrics_.SetVariable("registered", std::floor(now_));
        Later([](PlayerData& p) { p.getPlayerData(false); });
    }

    PlayerData& player_;
    const Json& reply_;
    DataManager& metrics_;
    engine::World& world_;
    const double now_;
    int utcOffset_ = 0;
    const Json none_ = Json::object();
    const Json* user_ = nullptr;
    const Json* division_ = nullptr;
    std::vector<Step> afterCommit_;
    std::exception_ptr fault_;
};

void PlayerData::getPlayerData(bool checkGames) {
    DataManager& metrics = Metrics();
    if (id <= 1 && metrics.HasTable(MetricsTypes::var_settings::kTable)) {
        for (const auto& row : metrics.GetTableData<MetricsTypes::var_settings>()) {
            if (row->name != "playerid" || row->value.empty() || row->value == "0") continue;
            std::int64_t older = 0;
            if (!profile_rules::ParseDecimal(row->value, older))
                throw std::runtime_error("the older installation's player id is not a decimal number");
            DataManager::Transaction transaction(metrics);
            id = older;
            metrics.SetVariable("id", id);
            metrics.SetVariable("registered", 0);
            transaction.Commit();
        }
    }
    if (id < 2) {
        engine::Debug("REGISTER USER");
        Send("user_data", {{"action", "registerUser"}}, true);
        return;
    }
    const auto version = hooks.gameVersion ? hooks.gameVersion() : GetWorld().GetPorts().device->Version();
    const auto platform = GetWorld().GetPorts().device->Platform();
    Send("user_data",
         {{"action", "getUserData"},
          {"id", std::to_string(id)},
          {"avatar", std::to_string(currentAvatar)},
          {"keys", std::to_string(keys)},
          {"level", std::to_string(level)},
          {"game_version", version},
          {"platform", platform == "iOS" || platform == "Android" ? platform : "Linux"},
          {"version", GetWorld().GetPorts().device->Version()},
          {"check_games", checkGames ? "True" : "False"},
          {"companion", std::to_string(currentCompanion)},
          {"chest_open", std::to_string(Number("chest_open"))}},
         true);
}

void PlayerData::netListener(const ResponseData& reply) {
    engine::Debug("jsonData: {}", http::LoggedBody(reply.data.value_or("")));
    if (reply.status != RequestStatus::OK || !reply.data || reply.data->empty()) {
        HTTPClient* client = Client();
        engine::World& world = GetWorld();
        if (client && RegionalRouting::UsesRuProxy(world) && RegionalRouting::IsRussian(world) &&
            !client->oldHost.empty())
            client->host = client->oldHost;
        return;
    }
    const Json data = Json::parse(*reply.data, nullptr, false);
    if (!data.is_object()) {
        engine::Warn("profile reply: the data is not a JSON object; nothing is applied");
        return;
    }
    ProfileReply(*this, data).Apply();
}

}  // namespace tarvik
