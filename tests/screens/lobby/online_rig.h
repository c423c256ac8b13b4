/*
 * Plays online matches in one process on one simulated clock. Run advances that clock, hands it to
 * each device and steps the worlds in turn, while the server's clock reads the same value. API
 * calls go straight to the server object, and table traffic goes over the shared sockets. A test
 * sets a phone's choice before OpenLobby, then calls Run and reads the result that bookResult left
 * in the Phone.
 */
#pragma once
// Devices of online play in one test: each its own headless world, all on one in-memory relay that
// writes frames through at once, with the server's real API logic over a temporary database.

#include <filesystem>

#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/scenes.h"
#include "core/global_component.h"
#include "core/scenes/scene_loader.h"
#include "engine/headless/headless_ports.h"
#include "engine/world.h"
#include "games/online/game_manager_multiplayer.h"
#include "games/tarvik/table_view.h"
#include "net/hub_client.h"
#include "net/hub_fixture.h"
#include "net/online_context.h"
#include "server/core/api.h"
#include "server/core/store.h"

namespace onlinetest {

// Callbacks hold this and raw Phone pointers, so the rig must stay where it was built; its
// destructor and unique_ptr members rule out moving and copying it.
struct Rig {
    std::filesystem::path db;
    std::unique_ptr<server::Store> store;
    std::unique_ptr<server::Api> api;
    double now = 0;
    std::int64_t epoch = 1767000000;  // Unix seconds at the rig's start
    hubtest::TestRelay relay;
    std::shared_ptr<engine::headless::Sockets> network = std::make_shared<engine::headless::Sockets>();

    // The world is built from ports and declared after it, so it is destroyed first.
    struct Phone {
        engine::headless::HeadlessPorts ports;
        std::unique_ptr<engine::World> world;
        tarvik::OnlineContext* context = nullptr;
        // -1 means not booked yet; AllBooked relies on it.
        int winner = -1, loser = -1;
        engine::Random person;
        tarvik::GameManagerMultiplayer* Table() const {
            auto* scene = world->Find("MultiPlayer");
            return scene ? scene->GetInChildren<tarvik::GameManagerMultiplayer>() : nullptr;
        }
    };
    std::vector<std::unique_ptr<Phone>> phones;

    explicit Rig(int devices, const std::string& name, std::int64_t start = 1767000000) : epoch(start) {
        // The name and process id keep tests running side by side apart; a leftover file is
        // removed before the store opens.
        db = std::filesystem::temp_directory_path() /
             ("tarvik-online-" + name + "-" + std::to_string(::getpid()) + ".db");
        std::filesystem::remove(db);
        store = std::make_unique<server::Store>(db.string());
        server::ApiOptions options;
        // Whole seconds: with now at 1.5 the server sees epoch + 1.
        options.clock = [this] { return epoch + static_cast<std::int64_t>(now); };
        options.passwordCost = server::PasswordCost::Minimal;
        api = std::make_unique<server::Api>(*store, options);
        relay.Listen(*network, "relay", 1337);
        for (int k = 0; k < devices; ++k) Add(k);
    }
    ~Rig() {
        // The phones go first because their callbacks call into api, which works on the store.
        phones.clear();
        api.reset();
        store.reset();
        std::filesystem::remove(db);
    }

    void Add(int k) {
        auto phone = std::make_unique<Phone>();
        Phone* p = phone.get();
        p->ports.sockets = network;
        p->ports.device->deviceId = "phone" + std::to_string(k);
        p->ports.device->unixTime = static_cast<double>(epoch);
        p->world = std::make_unique<engine::World>(p->ports.Make(), 40 + k);
        p->person.Seed(900 + k);
        engine::World::Scope scope(*p->world);
        app::RegisterOnline(*p->world);
        tarvik::RegisterCardTableScenes(*p->world);
        p->world->RegisterScene("SinglePlayer", [](engine::SceneObject&) {});
        p->world->RegisterScene("MainMenu", [](engine::SceneObject&) {});
        auto& main = p->world->CreateRoot("Main");
        // This root outlives scene changes, so context stays valid when the table's scene loads.
        main.DontDestroyOnLoad();
        auto& global = main.Add<tarvik::Global>();
        global.SceneLoader = &main.Add<tarvik::SceneLoader>();
        global.HubClient = &main.Add<tarvik::HubClient>("relay", 1337);
        p->context = &main.Add<tarvik::OnlineContext>();
        auto reg = api->Handle("user_data", {{"action", "registerUser"}});
        p->context->choice.playerId = nlohmann::json::parse(*reg.envelope.data)["id"].get<std::int64_t>();
        p->context->api = [this, p](const std::string& method, tarvik::ApiFields fields,
                                    tarvik::ApiReply done) {
            server::Fields f(fields.begin(), fields.end());
            auto reply = api->Handle(method, f);
            const bool ok = reply.status == 200 && reply.envelope.data.has_value();
            // The reply is posted, so done runs from the world's queue and not inside the call
            // that asked. A status other than 200, or missing data, gives ok = false.
            p->world->MainThread().Post(
                [done, ok, data = reply.envelope.data.value_or("")] { done(ok, data); });
        };
        p->context->bookResult = [p](int w, int l) {
            p->winner = w;
            p->loser = l;
        };
        p->world->SceneLoaded().Add([p](const std::string& scene) {
            if (scene != "MultiPlayer") return;
            // The table belongs to the scene, so the hand is attached on each load.
            p->Table()->person = [p](const tarvik::TableState& t) -> std::optional<tarvik::Move> {
                std::vector<tarvik::Move> moves;
                for (auto& m : tarvik::LegalMoves(t))
                    if (m.cards.size() <= 1) moves.push_back(m);
                if (moves.empty()) return std::nullopt;
                // Range leaves out its upper bound, which keeps the index below size.
                return moves[static_cast<std::size_t>(p->person.Range(0, static_cast<int>(moves.size())))];
            };
        });
        phones.push_back(std::move(phone));
    }

    // The lobby window opened on device k (after the choice was set).
    void OpenLobby(int k) {
        auto& w = *phones[k]->world;
        engine::World::Scope scope(w);
        w.Instantiate("AwaitingPlayers", w.CreateRoot("Menu"));
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 30) {
            // The clock moves before any phone steps, so server and devices agree on the time
            // within a frame.
            now += 1.0 / 30;
            for (auto& p : phones) {
                p->ports.device->unixTime = static_cast<double>(epoch) + now;
                p->world->Step(1.0 / 30);
            }
        }
    }
    bool AllBooked() const {
        for (auto& p : phones)
            if (p->winner < 0) return false;
        return true;
    }
};

}  // namespace onlinetest
