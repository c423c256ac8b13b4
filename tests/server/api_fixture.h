#pragma once
// An API over an in-memory store and a clock that the test sets, with helpers that call actions the
// way the game's HTTP client sends them.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "server/core/api.h"
#include "server/core/store.h"

namespace tarvik_test {

// Wednesday, 1 January 2025, 12:00 UTC: six hours before that day's cup.
inline constexpr std::int64_t kWednesdayNoon = 1735732800;

class ApiFixture : public ::testing::Test {
  protected:
    std::int64_t now = kWednesdayNoon;
    server::Store store{":memory:"};
    server::Api api{store, {.clock = [this] { return now; }, .passwordCost = server::PasswordCost::Minimal}};

    // Calls an action that must succeed and returns its data document.
    nlohmann::json Call(const std::string& method, const server::Fields& fields) {
        const server::Reply reply = api.Handle(method, fields);
        EXPECT_EQ(reply.status, 200) << method << ": " << reply.envelope.data.value_or("");
        EXPECT_EQ(reply.envelope.result, 1);
        return nlohmann::json::parse(reply.envelope.data.value_or("{}"));
    }
    nlohmann::json User(const std::string& action, server::Fields fields) {
        fields["action"] = action;
        return Call("user_data", fields);
    }
    nlohmann::json Lobby(const std::string& action, server::Fields fields) {
        fields["action"] = action;
        return Call("lobby", fields);
    }

    std::string Register() { return std::to_string(User("registerUser", {})["id"].get<std::int64_t>()); }

    nlohmann::json Profile(const std::string& id) { return User("getUserData", {{"id", id}}); }

    std::int64_t Find(const std::string& id, server::Fields extra = {}) {
        server::Fields fields{{"id", id},        {"game_type", "2"},  {"players_count", "2"},
                              {"cup_type", "0"}, {"try_number", "1"}, {"is_private", "0"},
                              {"pin_code", "0"}, {"join_lobby", "0"}, {"node", "127.0.0.1"}};
        for (auto& [name, value] : extra) fields[name] = value;
        return Lobby("findOpponent", fields)["lobby_id"].get<std::int64_t>();
    }

    // The online-game start that the lobby reports, which counts a game.
    void StartOnline(const std::string& id, const std::string& isBot = "0") {
        Call("game_stats", {{"id", id},
                            {"difficulty", "1"},
                            {"game_type", "2"},
                            {"players_count", "2"},
                            {"is_network", "1"},
                            {"is_solitaire", "0"},
                            {"is_bot", isBot},
                            {"delta_register", "10"}});
    }

    bool Win(const std::string& id, std::int64_t lobby) {
        return Lobby("iWinNetworkGame", {{"id", id}, {"lobby_id", std::to_string(lobby)}})["counted"]
            .get<bool>();
    }

    std::string QueryString(const std::string& sql) {
        SQLite::Statement query(store.Db(), sql);
        return query.executeStep() ? query.getColumn(0).getString() : std::string{};
    }

    // Every row of every table, to show that a refused request changed nothing.
    std::string Snapshot() {
        std::string out;
        SQLite::Statement tables(store.Db(),
                                 "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
        while (tables.executeStep()) {
            const std::string table = tables.getColumn(0).getString();
            SQLite::Statement rows(store.Db(), ("SELECT * FROM " + table).c_str());
            out += table + ":";
            while (rows.executeStep()) {
                for (int i = 0; i < rows.getColumnCount(); ++i) out += rows.getColumn(i).getString() + ",";
                out += ";";
            }
        }
        return out;
    }
};

}  // namespace tarvik_test
