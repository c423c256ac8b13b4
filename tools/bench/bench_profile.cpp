// How long a whole profile reply takes to apply, its writes in one transaction, against the same writes
// committed one by one. Run: build/release/bin/bench_profile

#include <benchmark/benchmark.h>
#include <toml++/toml.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/global_component.h"
#include "data/data_manager.h"
#include "data/dict_types.h"
#include "engine/headless/headless_ports.h"
#include "engine/world.h"
#include "net/http_client.h"
#include "profile/player_data.h"

namespace {

using namespace tarvik;

// Reads the variable declarations from the asset folder, so that the benchmark's store has the
// declared set of variables. The environment variable overrides the folder fixed at build time.
std::vector<DataVariableInitializer> Declared() {
    const char* env = std::getenv("TARVIK_ASSETS");
    const std::string folder = env ? env : TARVIK_ASSET_DIR;
    auto table = toml::parse_file(folder + "/player_variables.toml");
    std::vector<DataVariableInitializer> out;
    for (const auto& node : *table["variable"].as_array()) {
        const auto& entry = *node.as_table();
        // A missing name becomes an empty text and a missing number 0. The text stays unset unless
        // the entry has one, so an absent text differs from an empty one.
        DataVariableInitializer variable{entry["name"].value_or(std::string{}), entry["number"].value_or(0.0),
                                         std::nullopt};
        if (auto text = entry["text"].value<std::string>()) variable.text = *text;
        out.push_back(variable);
    }
    return out;
}

// A reply as the server sends it again and again: a few counters moved. With `everything`, every value
// differs from the stored one (values with a short range go round it, so each still moves every round).
std::string ProfileReply(int round, bool everything) {
    // With `everything` off the shift is 0 and only the terms with `round` move. In round 8,
    // online_users2 is 12 + 1 + 0 = 13; with it on, 12 + 1 + 8 = 21.
    const int shift = everything ? round : 0;
    nlohmann::json reply = {
        {"action", "getUserData"},
        {"online_users2", 12 + round % 7 + shift},
        {"online_users4", 8 + shift},
        {"online_users_total", 20 + round % 7 + shift},
        {"cup_stage", 2 + shift % 7},
        {"cup_current", shift % 4},
        {"cup_ends", 600 + shift},
        {"next_tournament", 3600},
        {"server_date", 20251229},
        {"register_date", 20251201},
        {"division_data",
         {{"hold_limit", 3 + shift}, {"levelup_limit", 7 + shift}, {"cup_limit", 9 + shift}}}};
    // cups_array is JSON kept as text inside the reply: with a shift of 3 it reads {"1": 1, "2":
    // 3}. A reader has to parse it separately.
    reply["user_data"] = {{"cup1", round},
                          {"cup2", 2 + shift},
                          {"cup3", 3 + shift},
                          {"tournament_wins", 4 + shift},
                          {"games_new", 30 + round},
                          {"wins_new", 11 + shift},
                          {"cups_array", R"({"1": 1, "2": )" + std::to_string(shift) + "}"},
                          {"is_authorized", shift % 2},
                          {"name", "Mila" + std::to_string(shift)},
                          {"division", 1 + shift % 6},
                          {"division_games", shift % 10},
                          {"division_wins", shift % 5}};
    // Each board gets a position and a leader of its own and one pair for each of four sizes, so
    // the two boards add 20 members.
    for (const char* board : {"2048", "blocks"}) {
        reply[std::string(board) + "_position"] = 5 + round % 3 + shift;
        reply[std::string(board) + "_leader"] = 9000 + shift;
        for (int size = 1; size <= 4; ++size) {
            reply[std::string(board) + "_position" + std::to_string(size)] = size + round % 5 + shift;
            reply[std::string(board) + "_leader" + std::to_string(size)] = 100 * size + shift;
        }
    }
    reply["delivery"] = {
        {"level", "0"}, {"keys", "1"}, {"crystals", "0"}, {"skill_type", "0"}, {"skill_count", "0"}};
    // The reply goes into the envelope as text, not as a nested object, so it is encoded twice, as
    // the envelope format expects.
    return nlohmann::json{{"result", 1}, {"data", reply.dump()}}.dump();
}

// A player's profile on real database files in a folder of its own, with just enough of the world
// around it to take a reply. The world's components use the two stores through raw pointers, while
// this struct owns them.
struct Profile {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tarvik_bench_" + std::to_string(getpid()));
    // The folder name holds the process id, which keeps two runs at the same time apart. Profiles
    // within one process share the name, so only one may exist at a time.
    engine::headless::HeadlessPorts ports;
    std::unique_ptr<DataManager> content, metrics;
    std::unique_ptr<engine::World> world;
    PlayerData* player = nullptr;

    Profile() {
        // Clears what an earlier process with the same id may have left, so the stores start
        // empty. A folder that does not exist is no error here.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        content = std::make_unique<DataManager>(DataManagerSettings{.path = (folder / "content.db").string(),
                                                                    .dataTypesNamespace = "DictTypes",
                                                                    .enableDataCaching = true});
        content->AddRowData(DictTypes::achievements{.id = 1, .type = 2, .number = 3});
        metrics =
            std::make_unique<DataManager>(DataManagerSettings{.path = (folder / "metrics.bytes").string(),
                                                              .dataTypesNamespace = "MetricsTypes",
                                                              .enableDataCaching = true,
                                                              .dataVariablesDeclaration = Declared()});
        metrics->SetVariable("id", 77);
        world = std::make_unique<engine::World>(ports.Make(), 1);
        auto& main = world->CreateRoot("Main");
        auto& global = main.Add<Global>();
        global.Dictionary = content.get();
        global.Metrics = metrics.get();
        player = &main.Add<PlayerData>();
        global.PlayerData = player;
        // The first step comes last, after the stores and the player are linked to Global, so
        // whatever the components do in it finds them set.
        world->Step(0.016);
    }
    // The order matters: the world goes first because Global points into both stores, and the
    // stores go before the folder so that their files are no longer in use when removed.
    ~Profile() {
        world.reset();
        metrics.reset();
        content.reset();
        std::filesystem::remove_all(folder);
    }
};

// Arg 0: a repeated reply; 1: every value new.
void BM_ProfileReplyOneTransaction(benchmark::State& state) {
    // Made anew whenever the library calls this function, which it may do several times to settle
    // the iteration count, so `round` and the stored values start afresh together.
    Profile profile;
    // The listener is called straight from the loop and not from within a world step, so the scope
    // is opened here, once and outside the timing.
    engine::World::Scope scope(*profile.world);
    int round = 0;
    for (auto _ : state) {
        // Building the reply and reading its envelope are kept out of the time; what is measured
        // is the listener's work on the envelope.
        state.PauseTiming();
        const auto reply = http::ReadEnvelope(ProfileReply(++round, state.range(0) != 0));
        state.ResumeTiming();
        profile.player->netListener(*reply);
    }
}
BENCHMARK(BM_ProfileReplyOneTransaction)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same number of `Variables` writes, each its own commit: what the reply costs without the transaction.
void BM_SameWritesCommittedSingly(benchmark::State& state) {
    Profile profile;
    int round = 0;
    for (auto _ : state) {
        ++round;
        // The factor of 100 is larger than the 57 writes, so values do not repeat from round to
        // round: round 1 writes 100 to 156, round 2 starts at 200. No write finds its own value
        // already stored.
        for (int i = 0; i < 57; ++i) profile.metrics->SetVariable("cup_current", round * 100 + i);
    }
}
BENCHMARK(BM_SameWritesCommittedSingly)->Unit(benchmark::kMillisecond);

// One write in its own commit: the floor that the file's syncing sets for any transaction.
void BM_OneCommit(benchmark::State& state) {
    Profile profile;
    int round = 0;
    // The value changes each time, so there is always something new to write. A profile reply in
    // one transaction can be judged by how far it lies above this time, and the single writes by
    // how near they come to 57 times it.
    for (auto _ : state) profile.metrics->SetVariable("cup_current", ++round);
}
BENCHMARK(BM_OneCommit)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
