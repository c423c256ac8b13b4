// A "Main" of the profile alone: the registry, the player's and the content databases in a fresh folder,
// the HTTP client on the scripted port, and PlayerData, all on a headless world.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/global_component.h"
#include "data/data_manager.h"
#include "data/dict_types.h"
#include "data/metrics_types.h"
#include "data/test_files.h"
#include "engine/headless/headless_ports.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"
#include "net/http_client.h"
#include "profile/player_data.h"

namespace tarvik::testing {

// The declared rows of the player's `Variables`, read from the build's copy of the declaration.
inline std::vector<DataVariableInitializer> PlayerVariables() {
    // Without the variable the folder is looked for relative to the working directory.
    const char* assets = std::getenv("TARVIK_ASSETS");
    std::ifstream in(std::string(assets ? assets : "assets") + "/player_variables.toml");
    // A missing file marks the test as failed but does not stop it; the result is then an empty
    // list.
    EXPECT_TRUE(in.good()) << "player_variables.toml not found";
    std::vector<DataVariableInitializer> out;
    std::string line;
    // The file is read line by line, not as full TOML: only keys at the very start of a line
    // count. A name opens a new entry, and the number or text lines after it belong to that entry,
    // so `number = -2.5` sets -2.5 on the last name read. Such lines before the first name are
    // skipped.
    const std::regex name(R"(^name\s*=\s*"([^"]*)\")"), number(R"(^number\s*=\s*(-?[0-9.]+))"),
        text(R"(^text\s*=\s*"([^"]*)\")");
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_search(line, m, name))
            out.push_back({m[1], 0, std::nullopt});
        else if (!out.empty() && std::regex_search(line, m, number))
            out.back().number = std::stod(m[1]);
        else if (!out.empty() && std::regex_search(line, m, text))
            out.back().text = m[1];
    }
    return out;
}

inline engine::HttpResponse Reply(long code, std::string body) {
    engine::HttpResponse response;
    response.code = code;
    // The reply counts as connected whatever its code, so an error code here means that the server
    // answered, not that the network failed.
    response.connected = true;
    response.body = std::move(body);
    return response;
}

// The API's envelope around a profile document.
inline engine::HttpResponse Envelope(const nlohmann::json& data, int result = 1) {
    // The document is turned into a string before it goes into the envelope, so it is encoded
    // twice: {"a":1} arrives as {"data":"{\"a\":1}","result":1} and the reader has to parse the
    // data field again.
    return Reply(200, nlohmann::json{{"result", result}, {"data", data.dump()}}.dump());
}

inline std::string FieldOf(const engine::HttpRequest& request, const std::string& name) {
    for (const auto& [key, value] : request.fields)
        if (key == name) return value;
    // Differs from an empty string, so a test can tell a field that was not sent from one sent
    // empty.
    return "<missing>";
}

struct ProfileFixture {
    // Members are destroyed in reverse order, so the folder outlives the databases whose files are
    // in it, and the databases and ports outlive the world, whose objects hold plain pointers to
    // them.
    TestFolder folder;
    engine::headless::HeadlessPorts ports;
    std::unique_ptr<DataManager> content;
    std::unique_ptr<DataManager> metrics;
    engine::World world{ports.Make(), 7};
    engine::World::Scope scope{world};
    // These three belong to the "Main" object in the world; the fixture only points at them and
    // must not delete them.
    Global* global = nullptr;
    HTTPClient* http = nullptr;
    PlayerData* player = nullptr;
    std::vector<std::string> log;
    std::vector<int> levelUps;
    std::vector<std::string> opened;

    // quests: the ladder as (type, number, game_type, difficulty) for levels 1, 2, …
    explicit ProfileFixture(std::vector<DictTypes::achievements> quests = {
                                {.id = 1, .type = 2, .number = 3},
                                {.id = 2, .type = 1, .number = 5},
                                {.id = 3, .type = 2, .number = 9}}) {
        world.logSink = [this](engine::LogLevel, const std::string& line) { log.push_back(line); };
        content = std::make_unique<DataManager>(DataManagerSettings{
            .path = folder.File("content.db"), .dataTypesNamespace = "DictTypes", .enableDataCaching = true});
        for (auto quest : quests) content->AddRowData(quest);
        // The shipped content's four gadgets.
        for (int gadget = 1; gadget <= 4; ++gadget)
            content->AddRowData(DictTypes::gadgets{.id = gadget, .pic = std::to_string(gadget)});
        // The player's database starts with the declared variables. Its path comes from
        // MetricsPath, so a test can find the same file again.
        metrics =
            std::make_unique<DataManager>(DataManagerSettings{.path = MetricsPath(),
                                                              .dataTypesNamespace = "MetricsTypes",
                                                              .enableDataCaching = true,
                                                              .dataVariablesDeclaration = PlayerVariables()});
        auto& main = world.CreateRoot("Main");
        main.DontDestroyOnLoad();
        global = &main.Add<Global>();
        // Both databases and the HTTP client are set on Global before PlayerData is added, so they
        // are already there for whatever it looks up from then on.
        global->Dictionary = content.get();
        global->Metrics = metrics.get();
        http = &main.Add<HTTPClient>();
        global->HTTPClient = http;
        player = &main.Add<PlayerData>();
        global->PlayerData = player;
        // The hooks only record: levels reached and names of opened windows collect here in order
        // for the test to compare.
        player->hooks.levelUp = [this](int level) { levelUps.push_back(level); };
        player->hooks.openWindow = [this](engine::SceneObject& window) { opened.push_back(window.Name()); };
    }

    std::string MetricsPath() const { return folder.File("metrics.bytes"); }

    // A scene with a canvas and a "PopupLayer", where windows can open, and the templates it knows.
    void MenuScene(const std::vector<std::string>& templates) {
        // Each template builds nothing, so an opened window is a bare object that can be known by
        // its name only.
        for (const auto& path : templates) world.RegisterTemplate(path, [](engine::SceneObject&) {});
        auto& canvas = world.CreateRoot("Canvas");
        canvas.Add<engine::Canvas>();
        canvas.AddChild("PopupLayer");
    }

    void Step(double dt = 0.016) { world.Step(dt); }
    // Answers every request sent so far and lets the listeners run.
    void Answer() {
        // Replies are delivered first and the world steps once afterwards. A request that a
        // listener sends during that step is not answered by this call and needs another one.
        ports.http->Flush();
        Step();
    }
    double Number(const char* key) { return metrics->GetVariable(key).number; }
    std::shared_ptr<MetricsTypes::single_stats> Stats(int game) {
        return metrics->Find<MetricsTypes::single_stats>(
            [game](const MetricsTypes::single_stats& row) { return row.dict_gametype_id == game; });
    }
    std::vector<engine::HttpRequest> Sent(const std::string& action) const {
        // Collects copies in the order of sending, from everything sent since the fixture was
        // made; nothing here clears that list, so counts add up over a test.
        std::vector<engine::HttpRequest> out;
        for (const auto& request : ports.http->sent)
            if (FieldOf(request, "action") == action) out.push_back(request);
        return out;
    }
    bool Logged(const std::string& part) const {
        // Finds the text anywhere within a line, among all lines logged since the sink was set.
        for (const auto& line : log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace tarvik::testing
