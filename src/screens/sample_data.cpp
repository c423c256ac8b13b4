/*
 * Puts a ready-made player into the database and builds a leaderboard reply in place of the
 * server's. The seeding writes its variables and rows in one transaction and refreshes the profile
 * after the commit. The reply is JSON text made from simple formulas, and a ratings window
 * receives it through OnReply, with the profile's current id marking the player's own rows.
 */
#include "screens/sample_data.h"

#include <nlohmann/json.hpp>

#include "data/metrics_types.h"
#include "engine/world.h"
#include "screens/leaderboards/ratings.h"
#include "screens/menu/services.h"

namespace tarvik::menus {

void SeedSampleProfile(engine::World& world) {
    engine::World::Scope scope(world);
    auto& db = Player();
    DataManager::Transaction sample(db);
    db.SetVariable("id", 48213.0);
    db.SetVariable("username", std::string("Marta"));
    db.SetVariable("level", 7.0);
    db.SetVariable("level_progress", 1.0);
    db.SetVariable("keys", 3.0);
    db.SetVariable("crystals", 42.0);
    db.SetVariable("starter_bonus", 1.0);
    db.SetVariable("cups1", 2.0);
    db.SetVariable("cups2", 0.0);
    db.SetVariable("cups3", 1.0);
    // The counts are JSON text keyed by cup number; its "1" and "3" agree with cups1 and cups3
    // above, so change them together.
    db.SetVariable("cups_array", std::string(R"({"1": 2, "3": 1, "4": 1})"));
    db.SetVariable("joker_progress", 7.0);
    db.SetVariable("solitaire_progress", 3.0);
    db.SetVariable("current_avatar", 5.0);
    db.SetVariable("current_cover", 3.0);
    db.SetVariable("current_gadget", 2.0);
    db.SetVariable("current_companion", 1.0);
    db.SetVariable("division", 3.0);
    db.SetVariable("division_wins", 5.0);
    db.SetVariable("division_threshold2", 6.0);
    db.SetVariable("division_threshold3", 8.0);
    for (int id : {1, 5, 9, 12}) db.AddRowData(MetricsTypes::avatars{.dict_avatar_id = id});
    for (int id : {3, 6}) db.AddRowData(MetricsTypes::covers{.dict_cover_id = id});
    db.AddRowData(MetricsTypes::gadgets{.dict_gadget_id = 2, .number = 3});
    db.AddRowData(MetricsTypes::gadgets{.dict_gadget_id = 4, .number = 1});
    db.AddRowData(MetricsTypes::purchased_companions{.id = 1});
    for (int id : {1, 2, 3, 5, 8, 13}) db.AddRowData(MetricsTypes::phrases{.dict_phrase_id = id});
    for (int id : {1, 2, 4, 7}) db.AddRowData(MetricsTypes::smiles{.dict_smile_id = id});
    sample.Commit();
    Profile().updateValues();
}

std::string SampleLeaderboards(long long playerId) {
    const char* names[] = {"Ilya", "Sasha \"Ace\"", "Nadia", "Marta", "Timur",
                           "Olga", "Pavel",         "Vera",  "Gleb",  "Lena"};
    nlohmann::ordered_json data;
    data["action"] = "getLeaderboards";
    const char* periods[] = {"day", "week", "month", "total"};
    for (int t = 0; t < 4; ++t) {
        nlohmann::json rows = nlohmann::json::array();
        for (int i = 0; i < 10; ++i) {
            // For i = 3 and t = 0 this gives 93 games, 93 * 61 / 100 = 56 wins and a win rate of
            // 60, all rounded down. The fewest games are 39 (i = 9, t = 0), so the win rate never
            // divides by zero.
            int games = 120 - i * 9 + t * 40;
            int wins = games * (70 - i * 3) / 100;
            // The fourth row carries the player's id except in "week", where it keeps the same
            // name with id 9003, which gives a list without the player.
            bool me = (i == 3 && t != 1);
            rows.push_back({{"position", std::to_string(i + 1)},
                            {"name", me ? "Marta" : names[i]},
                            {"level", std::to_string(30 - i * 2)},
                            {"games", std::to_string(games)},
                            {"wins", std::to_string(wins)},
                            {"winrate", std::to_string(wins * 100 / games)},
                            {"cups", std::to_string(12 - i)},
                            {"division", std::to_string(6 - i / 2)},
                            {"avatar", std::to_string(i + 2)},
                            {"player_id", me ? std::to_string(playerId) : std::to_string(9000 + i)}});
        }
        // Each period is stored as a string that itself holds JSON, so a reader parses twice and
        // the quotes in the second name are escaped at both levels.
        data[periods[t]] = rows.dump();
    }
    return data.dump();
}

void FillSampleWindow(engine::SceneObject& window) {
    if (auto* ratings = window.Get<RatingsWnd>())
        ratings->OnReply(
            ResponseData{.status = RequestStatus::OK, .result = 1, .data = SampleLeaderboards(Profile().id)});
}

}  // namespace tarvik::menus
