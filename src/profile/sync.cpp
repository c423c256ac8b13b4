// Keeping the local profile in step with the server: registration, the profile request, and the one handler
// of profile replies with its notifications, daily bonus, division pop-ups and deliveries.

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

#include "data/data_manager.h"
#include "data/metrics_types.h"
#include "engine/log.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "profile/player_data.h"
#include "profile/profile_rules.h"
#include "profile/regional_routing.h"

namespace tarvik {

namespace {

using Json = nlohmann::json;

// A number as the server writes it: a JSON integer, or a decimal text; anything else, or missing, is 0.
std::int64_t Int(const Json& object, const char* key) {
    if (!object.is_object()) return 0;
    auto found = object.find(key);
    if (found == object.end()) return 0;
    if (found->is_number_integer()) return found->get<std::int64_t>();
    if (found->is_number()) return static_cast<std::int64_t>(found->get<double>());
    std::int64_t value = 0;
    if (found->is_string() && profile_rules::ParseDecimal(found->get<std::string>(), value)) return value;
    return 0;
}

// A member that must be a decimal integer (a JSON integer or a decimal text).
std::int64_t RequiredDecimal(const Json& object, const char* key) {
    auto found = object.find(key);
    if (found != object.end()) {
        if (found->is_number_integer()) return found->get<std::int64_t>();
        std::int64_t value = 0;
        if (found->is_string() && profile_rules::ParseDecimal(found->get<std::string>(), value)) return value;
    }
    throw std::runtime_error(std::string("profile reply: \"") + key + "\" is not a decimal number");
}

std::string RequiredText(const Json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        throw std::runtime_error(std::string("profile reply: \"") + key + "\" is not a text");
    return found->get<std::string>();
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
    ApplyProfile(*reply.data);
}

void PlayerData::ApplyProfile(const std::string& data) {
    const Json reply = Json::parse(data, nullptr, false);
    if (!reply.is_object()) throw std::runtime_error("profile reply is not a JSON object");
    const std::string action = reply.value("action", std::string{});
    DataManager& metrics = Metrics();
    engine::World& world = GetWorld();
    const double now = Now();

    // One transaction for the whole reply; a member that ends the handling keeps what came before it.
    DataManager::Transaction transaction(metrics);
    std::vector<std::function<void()>> afterCommit;
    try {
        if (action == "getUserData") {
            if (reply.contains("user_data")) {
                const Json& user = reply["user_data"];
                // Most of a reply repeats the stored profile; only what changed is written.
                auto store = [&](const char* key, std::int64_t value) {
                    if (metrics.GetVariable(key).number != static_cast<double>(value))
                        metrics.SetVariable(key, value);
                };
                auto storeText = [&](const char* key, const std::string& value) {
                    if (metrics.GetVariable(key).text != value) metrics.SetVariable(key, value);
                };
                cupsCount1 = static_cast<int>(Int(user, "cup1"));
                cupsCount2 = static_cast<int>(Int(user, "cup2"));
                cupsCount3 = static_cast<int>(Int(user, "cup3"));
                store("cups1", cupsCount1);
                store("cups2", cupsCount2);
                store("cups3", cupsCount3);
                netPlayers2 = static_cast<int>(Int(reply, "online_users2"));
                netPlayers4 = static_cast<int>(Int(reply, "online_users4"));
                netPlayersTotal = static_cast<int>(Int(reply, "online_users_total"));
                store("online2", netPlayers2);
                store("online4", netPlayers4);
                store("onlinetotal", netPlayersTotal);
                tournamentWins = static_cast<int>(Int(user, "tournament_wins"));
                netplayGames = static_cast<int>(Int(user, "games_new"));
                netplayWins = static_cast<int>(Int(user, "wins_new"));
                store("online_tournament_wins", tournamentWins);
                store("online_games", netplayGames);
                store("online_wins", netplayWins);
                storeText("cups_array", RequiredText(user, "cups_array"));
                ShowOnTagged(world, "OnlineCountTotal", std::to_string(netPlayersTotal));
                ShowOnTagged(world, "OnlineCount2", std::to_string(netPlayers2));
                ShowOnTagged(world, "OnlineCount4", std::to_string(netPlayers4));

                is_authorized = static_cast<int>(Int(user, "is_authorized"));
                username = RequiredText(user, "name");
                store("is_authorized", is_authorized);
                storeText("username", username);
                ShowOnTagged(world, "PlayerUsernameText", username);

                bool ownsFourth = false;
                metrics.GetRowData<MetricsTypes::purchased_companions>(4, ownsFourth);
                if (!ownsFourth) metrics.AddRowData(MetricsTypes::purchased_companions{4});

                cupStage = static_cast<int>(Int(reply, "cup_stage"));
                cupCurrent = static_cast<int>(Int(reply, "cup_current"));
                cupEnd = static_cast<std::int64_t>(std::floor(now)) + Int(reply, "cup_ends");
                auto device = world.GetPorts().device;
                const int offset = device ? device->UtcOffsetSeconds() : 0;
                const std::int64_t tillNoon = profile_rules::SecondsTillNoon(now, offset);
                engine::Debug("secsTillNoon: {}", tillNoon);
                if (auto notifications = world.GetPorts().notifications) {
                    notifications->CancelAll();
                    for (const auto& entry :
                         profile_rules::NotificationPlan(Int(reply, "next_tournament"), tillNoon)) {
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
                for (const Board& board : boards) {
                    *board.field = static_cast<int>(Int(reply, board.member));
                    store(board.key, *board.field);
                }

                engine::Debug("cumDate: {}", profile_rules::LocalDate(now, offset));
                std::int64_t last = 0;
                const std::string lastText = metrics.GetVariable("last_daily_bonus").text.value_or("");
                if (!profile_rules::ParseDecimal(lastText, last))
                    throw std::runtime_error("\"last_daily_bonus\" is not a decimal number");
                const std::int64_t registerDate = Int(reply, "register_date");
                engine::Debug("cumDateStart: {}", registerDate);
                if (profile_rules::DailyBonusDue(menuOpens, profile_rules::LocalHour(now, offset), last,
                                                 Int(reply, "server_date"), registerDate))
                    afterCommit.push_back([this] { OpenWindow("Windows/DailyBonusesWindow", true); });

                division = static_cast<int>(Int(user, "division"));
                divisionGames = static_cast<int>(Int(user, "division_games"));
                divisionWins = static_cast<int>(Int(user, "division_wins"));
                store("division", division);
                store("division_games", divisionGames);
                store("division_wins", divisionWins);
                const Json limits = reply.value("division_data", Json::object());
                divisionThreshold1 = static_cast<int>(Int(limits, "hold_limit"));
                divisionThreshold2 = static_cast<int>(Int(limits, "levelup_limit"));
                divisionThreshold3 = static_cast<int>(Int(limits, "cup_limit"));
                store("division_threshold1", divisionThreshold1);
                store("division_threshold2", divisionThreshold2);
                store("division_threshold3", divisionThreshold3);
                const std::string popup = profile_rules::DivisionPopup(
                    divisionGames, divisionWins, divisionThreshold1, divisionThreshold2);
                if (!popup.empty()) afterCommit.push_back([this, popup] { OpenWindow(popup, true); });
                afterCommit.push_back([this] { RefreshUserBlock(); });
            }
            if (reply.contains("delivery")) {
                engine::Debug("DELIVERY FOUND");
                const Json& delivery = reply["delivery"];
                if (!delivery.is_object())
                    throw std::runtime_error("profile reply: \"delivery\" is not an object");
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
                    bool held = false;
                    for (const auto& gadget : metrics.GetTableData<MetricsTypes::gadgets>()) {
                        if (gadget->dict_gadget_id != skillType) continue;
                        gadget->number += static_cast<std::int32_t>(skillCount);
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
            id = Int(reply, "id");
            metrics.SetVariable("id", id);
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
