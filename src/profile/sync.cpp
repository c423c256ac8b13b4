// Keeping the local profile in step with the server: registration, the profile request, and the one handler
// of profile replies with its notifications, daily bonus, division pop-ups and deliveries.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>

#include "data/data_manager.h"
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

// A reply member that the handling cannot go past: what was applied before it stays, the rest is not read.
struct HandlingEnds : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A number member: 0 when it is missing, as the server leaves out what it has not got; a member of
// another type (or out of range) is not a value at all, so the caller keeps what it holds and the line
// says why.
std::optional<int> Int(const Json& object, const char* key) {
    if (!object.is_object() || !object.contains(key)) return 0;
    if (auto value = wire::AsInt(object[key])) return value;
    engine::Warn("profile reply: \"{}\" is not a number; the stored value stays", key);
    return std::nullopt;
}

// Sets the field (and its stored row) from a number member, unless the member is not a number.
template <class Store>
void Apply(const Json& object, const char* member, int& field, const char* key, Store& store) {
    if (auto value = Int(object, member)) {
        field = *value;
        if (key) store(key, field);
    }
}

// A delivery member: a decimal number that fits the counters, or the end of the handling.
std::int64_t RequiredDecimal(const Json& object, const char* key) {
    const auto value = wire::Integer(object, key);
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max())
        throw HandlingEnds(std::string("\"") + key + "\" is not a decimal number");
    return *value;
}

std::string RequiredText(const Json& object, const char* key) {
    auto text = wire::Text(object, key);
    if (!text) throw HandlingEnds(std::string("\"") + key + "\" is not a text");
    return std::move(*text);
}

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
    // The reply comes from outside: one that cannot be read ends its own handling, never the frame.
    try {
        ApplyProfile(*reply.data);
    } catch (const HandlingEnds& malformed) {
        engine::Warn("profile reply: {}; the rest of it is not applied", malformed.what());
    }
}

void PlayerData::ApplyProfile(const std::string& data) {
    const Json reply = Json::parse(data, nullptr, false);
    if (!reply.is_object()) throw HandlingEnds("the reply is not a JSON object");
    const std::string action = wire::TextOr(reply, "action");
    DataManager& metrics = Metrics();
    engine::World& world = GetWorld();
    const double now = Now();

    // One transaction for the whole reply; a member that ends the handling keeps what came before it.
    DataManager::Transaction transaction(metrics);
    std::vector<std::function<void()>> afterCommit;
    try {
        if (action == "getUserData") {
            if (reply.contains("user_data")) {
                const Json* userData = wire::Object(reply, "user_data");
                if (!userData) throw HandlingEnds("\"user_data\" is not an object");
                const Json& user = *userData;
                // Most of a reply repeats the stored profile; only what changed is written.
                auto store = [&](const char* key, std::int64_t value) {
                    if (metrics.GetVariable(key).number != static_cast<double>(value))
                        metrics.SetVariable(key, value);
                };
                auto storeText = [&](const char* key, const std::string& value) {
                    if (metrics.GetVariable(key).text != value) metrics.SetVariable(key, value);
                };
                Apply(user, "cup1", cupsCount1, "cups1", store);
                Apply(user, "cup2", cupsCount2, "cups2", store);
                Apply(user, "cup3", cupsCount3, "cups3", store);
                Apply(reply, "online_users2", netPlayers2, "online2", store);
                Apply(reply, "online_users4", netPlayers4, "online4", store);
                Apply(reply, "online_users_total", netPlayersTotal, "onlinetotal", store);
                Apply(user, "tournament_wins", tournamentWins, "online_tournament_wins", store);
                Apply(user, "games_new", netplayGames, "online_games", store);
                Apply(user, "wins_new", netplayWins, "online_wins", store);
                storeText("cups_array", RequiredText(user, "cups_array"));
                ShowOnTagged(world, "OnlineCountTotal", std::to_string(netPlayersTotal));
                ShowOnTagged(world, "OnlineCount2", std::to_string(netPlayers2));
                ShowOnTagged(world, "OnlineCount4", std::to_string(netPlayers4));

                Apply(user, "is_authorized", is_authorized, "is_authorized", store);
                username = RequiredText(user, "name");
                storeText("username", username);
                ShowOnTagged(world, "PlayerUsernameText", username);

                bool ownsFourth = false;
                metrics.GetRowData<MetricsTypes::purchased_companions>(4, ownsFourth);
                if (!ownsFourth) metrics.AddRowData(MetricsTypes::purchased_companions{4});

                Apply(reply, "cup_stage", cupStage, nullptr, store);
                Apply(reply, "cup_current", cupCurrent, nullptr, store);
                if (auto ends = Int(reply, "cup_ends"))
                    cupEnd = static_cast<std::int64_t>(std::floor(now)) + *ends;
                auto device = world.GetPorts().device;
                const int offset = device ? device->UtcOffsetSeconds() : 0;
                const std::int64_t tillNoon = profile_rules::SecondsTillNoon(now, offset);
                engine::Debug("secsTillNoon: {}", tillNoon);
                // Without a readable tournament time the notifications already planned stay.
                const auto nextTournament = Int(reply, "next_tournament");
                if (auto notifications = world.GetPorts().notifications; notifications && nextTournament) {
                    notifications->CancelAll();
                    for (const auto& entry : profile_rules::NotificationPlan(*nextTournament, tillNoon)) {
                        engine::Debug("ADD NOTIFICATION: {}s", entry.delaySeconds);
                        notifications->Schedule(entry.delaySeconds, Text(entry.titleKey), Text(entry.textKey),
                                                "app/tarvik");
                    }
                }
                store("cup_current", cupCurrent);
                store("cup_stage", cupStage);
                store("cup_end", cupEnd);

                struct Board {
                    int* field;
                    const char* member;
                    const char* key;
                };
                const Board boards[] = {
                    {&Position2048, "2048_position", "position_2048"},
                    {&Leader2048, "2048_leader", "leader_2048"},
                    {&PositionBlocks, "blocks_position", "position_blocks"},
                    {&LeaderBlocks, "blocks_leader", "leader_blocks"},
                    {&Position2048_1, "2048_position1", "position1_2048"},
                    {&Position2048_2, "2048_position2", "position2_2048"},
                    {&Position2048_3, "2048_position3", "position3_2048"},
                    {&Position2048_4, "2048_position4", "position4_2048"},
                    {&Leader2048_1, "2048_leader1", "leader1_2048"},
                    {&Leader2048_2, "2048_leader2", "leader2_2048"},
                    {&Leader2048_3, "2048_leader3", "leader3_2048"},
                    {&Leader2048_4, "2048_leader4", "leader4_2048"},
                    {&PositionBlocks_1, "blocks_position1", "position1_blocks"},
                    {&PositionBlocks_2, "blocks_position2", "position2_blocks"},
                    {&PositionBlocks_3, "blocks_position3", "position3_blocks"},
                    {&PositionBlocks_4, "blocks_position4", "position4_blocks"},
                    {&LeaderBlocks_1, "blocks_leader1", "leader1_blocks"},
                    {&LeaderBlocks_2, "blocks_leader2", "leader2_blocks"},
                    {&LeaderBlocks_3, "blocks_leader3", "leader3_blocks"},
                    {&LeaderBlocks_4, "blocks_leader4", "leader4_blocks"},
                };
                for (const Board& board : boards) Apply(reply, board.member, *board.field, board.key, store);

                engine::Debug("cumDate: {}", profile_rules::LocalDate(now, offset));
                std::int64_t last = 0;
                const std::string lastText = metrics.GetVariable("last_daily_bonus").text.value_or("");
                if (!profile_rules::ParseDecimal(lastText, last))
                    throw HandlingEnds("\"last_daily_bonus\" is not a decimal number");
                // Dates that cannot be read offer no bonus.
                const auto registerDate = Int(reply, "register_date");
                const auto serverDate = Int(reply, "server_date");
                engine::Debug("cumDateStart: {}", registerDate.value_or(0));
                if (registerDate && serverDate &&
                    profile_rules::DailyBonusDue(menuOpens, profile_rules::LocalHour(now, offset), last,
                                                 *serverDate, *registerDate))
                    afterCommit.push_back([this] { OpenWindow("Windows/DailyBonusesWindow", true); });

                Apply(user, "division", division, "division", store);
                Apply(user, "division_games", divisionGames, "division_games", store);
                Apply(user, "division_wins", divisionWins, "division_wins", store);
                // Without the member the limits are 0; a member that is not an object leaves them as stored.
                const Json none = Json::object();
                const Json* limits =
                    reply.contains("division_data") ? wire::Object(reply, "division_data") : &none;
                if (!limits) {
                    engine::Warn("profile reply: \"division_data\" is not an object; the stored limits stay");
                } else {
                    Apply(*limits, "hold_limit", divisionThreshold1, "division_threshold1", store);
                    Apply(*limits, "levelup_limit", divisionThreshold2, "division_threshold2", store);
                    Apply(*limits, "cup_limit", divisionThreshold3, "division_threshold3", store);
                }
                const std::string popup = profile_rules::DivisionPopup(
                    divisionGames, divisionWins, divisionThreshold1, divisionThreshold2);
                if (!popup.empty()) afterCommit.push_back([this, popup] { OpenWindow(popup, true); });
                afterCommit.push_back([this] { RefreshUserBlock(); });
            }
            if (reply.contains("delivery")) {
                engine::Debug("DELIVERY FOUND");
                const Json* found = wire::Object(reply, "delivery");
                if (!found) throw HandlingEnds("\"delivery\" is not an object");
                const Json& delivery = *found;
                const std::int64_t newLevel = RequiredDecimal(delivery, "level");
                const std::int64_t newKeys = RequiredDecimal(delivery, "keys");
                const std::int64_t newCrystals = RequiredDecimal(delivery, "crystals");
                const std::int64_t skillType = RequiredDecimal(delivery, "skill_type");
                const std::int64_t skillCount = RequiredDecimal(delivery, "skill_count");
                if (newLevel > 0) {
                    level = static_cast<int>(newLevel);
                    metrics.SetVariable("level", newLevel);
                    afterCommit.push_back([this, newLevel] { PublishLevelUp(static_cast<int>(newLevel)); });
                }
                if (newKeys > 0) changeKeys(newKeys);
                if (newCrystals != 0) changeCrystals(newCrystals);
                if (skillType > 0 && skillCount != 0) {
                    // A count that would leave the counter's range stops at its end.
                    auto added = [skillCount](std::int64_t number) {
                        return static_cast<std::int32_t>(std::clamp<std::int64_t>(
                            number + skillCount, std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max()));
                    };
                    bool held = false;
                    for (const auto& gadget : metrics.GetTableData<MetricsTypes::gadgets>()) {
                        if (gadget->dict_gadget_id != skillType) continue;
                        gadget->number = added(gadget->number);
                        metrics.UpdateRowData(gadget);
                        held = true;
                    }
                    if (!held) {
                        MetricsTypes::gadgets gadget;
                        gadget.dict_gadget_id = static_cast<std::int32_t>(skillType);
                        gadget.number = static_cast<std::int32_t>(skillCount);
                        metrics.AddRowData(gadget);
                    }
                }
            } else {
                engine::Debug("DELIVERY NOT FOUND");
            }
        }
        if (action == "registerUser" && reply.contains("id")) {
            // An id that is not a number leaves the player unregistered, as a reply without one does.
            const auto newId = wire::Integer(reply, "id");
            if (!newId) throw HandlingEnds("\"id\" is not a number; the player stays unregistered");
            KeepId(*newId);
            metrics.SetVariable("registered", std::floor(now));
            afterCommit.push_back([this] { getPlayerData(false); });
        }
        if (action == "iWinNetworkGame") afterCommit.push_back([this] { getPlayerData(false); });
    } catch (...) {
        transaction.Commit();
        for (auto& step : afterCommit) step();
        throw;
    }
    transaction.Commit();
    for (auto& step : afterCommit) step();
}

}  // namespace tarvik
