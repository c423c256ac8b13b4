// tarvik-lab online: N devices in one process, each its own world at its own frame rate, from the lobby to
// the result, over an in-memory relay that delays frames in order and the server's real API logic.

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <queue>
#include <sstream>

#include <fmt/format.h>
#include <unistd.h>

#include "app/scenes.h"
#include "core/global_component.h"
#include "core/scenes/scene_loader.h"
#include "engine/headless/headless_ports.h"
#include "engine/world.h"
#include "games/online/game_manager_multiplayer.h"
#include "games/tarvik/table_view.h"
#include "lab.h"
#include "net/hub_client.h"
#include "net/online_context.h"
#include "server/core/api.h"
#include "server/core/store.h"
#include "wire/hub_frames.h"

namespace lab {

namespace {

// The command line as typed: seeds and latency stay text until RunOnline parses them. The default
// 0-0 delays nothing, so a frame arrives at the very simulated time it was written.
struct OnlineOptions {
    int seats = 2;
    std::string seeds = "1";
    bool transfer = false;
    std::string latency = "0-0";
};

// The relay: every publish goes to every member of the channel, each frame delayed by its own draw but
// never overtaking an earlier frame to the same reader. Frames that a device writes in one frame travel
// together, as one segment of its connection would.
class DelayRelay {
  public:
    // Both bounds are in milliseconds and inclusive. All delays come from this one generator, so
    // the same seed and the same traffic give the same deliveries.
    DelayRelay(int minMs, int maxMs, std::uint64_t seed) : min_(minMs), max_(maxMs), random_(seed) {}

    // Accepts every device's connection. peers_ is the lasting owner of a peer, and the callback
    // given back holds it weakly, so bytes written after the relay has gone are dropped instead of
    // reaching a dead object.
    void Listen(engine::headless::Sockets& sockets) {
        sockets.Listen("relay", 1337, [this](engine::headless::Sockets::Connection connection) {
            auto peer = std::make_shared<Peer>();
            peer->connection = std::move(connection);
            peers_.push_back(peer);
            std::weak_ptr<Peer> weak = peer;
            return [this, weak](std::string bytes) {
                if (auto p = weak.lock()) Incoming(*p, bytes);
            };
        });
    }
    // The time of the earliest waiting frame. An empty queue answers 1e18, later than any device's
    // next step, so the main loop then always picks a device.
    double NextDelivery() const { return queue_.empty() ? 1e18 : queue_.top().at; }
    // Hands over every frame due by now, oldest first. The delivery is copied and popped before
    // toClient runs, because the client may answer at once and push new frames into the queue.
    void DeliverUntil(double now) {
        while (!queue_.empty() && queue_.top().at <= now) {
            auto delivery = queue_.top();
            queue_.pop();
            if (auto p = delivery.peer.lock(); p && p->open) p->connection.toClient(delivery.bytes);
        }
    }
    // Simulated seconds, set by the main loop before it delivers or steps a device. Incoming reads
    // it to date a frame and to tell one burst from the next, so it must be current by then.
    double now = 0;

  private:
    // One connection, seen both ways: as a writer it has the cutter and the burst fields, as a
    // reader it has the channels and the time of its last delivery.
    struct Peer {
        engine::headless::Sockets::Connection connection;
        wire::FrameCutter cutter;
        std::vector<std::string> channels;
        // When the latest frame queued for this reader arrives. It only grows, and no later frame
        // is given an earlier time, which is what keeps the order.
        double last = 0;
        bool open = true;
        double burstSent = -1;                  // when this writer's current burst was written
        std::map<const Peer*, double> burstAt;  // when that burst reaches each reader
    };
    struct Delivery {
        double at;
        std::uint64_t order;
        std::weak_ptr<Peer> peer;
        std::string bytes;
        // Turned round on purpose: priority_queue puts its greatest element on top, so the later
        // delivery has to count as the smaller. Frames due at the same time leave in the order
        // they were queued.
        bool operator<(const Delivery& o) const { return at != o.at ? at > o.at : order > o.order; }
    };
    // Cuts a writer's bytes into frames, records subscriptions, and queues a copy of each other
    // frame for every peer that shares a channel with the writer. The writer is among those peers,
    // so it hears its own frames too.
    void Incoming(Peer& from, const std::string& bytes) {
        // The clock stands still while a device steps, so an equal time means the same burst. The
        // starting value of -1 never matches, since simulated time begins at 0.
        if (from.burstSent != now) {
            from.burstSent = now;
            from.burstAt.clear();
        }
        for (auto& frame : from.cutter.Feed(bytes).frames) {
            if (frame.kind == wire::FrameKind::Subscribe) {
                from.channels.push_back(frame.body);
                continue;
            }
            for (auto& peer : peers_) {
                bool member = false;
                for (auto& c : peer->channels)
                    for (auto& own : from.channels) member = member || c == own;
                if (!member) continue;
                auto burst = from.burstAt.find(peer.get());
                if (burst == from.burstAt.end()) {
                    // Range leaves out its upper bound, hence the + 1: with 20-80 it draws 0 to
                    // 60, which makes a delay of 20 to 80 ms, here in seconds.
                    const double delay = (min_ + random_.Range(0, max_ - min_ + 1)) / 1000.0;
                    // One draw serves the whole burst to this reader. If the reader's last frame
                    // is due at 5.080 and this burst, written at 5.010, draws 30 ms, it waits
                    // until 5.080 and not 5.040.
                    burst = from.burstAt.emplace(peer.get(), std::max(peer->last, now + delay)).first;
                }
                // The reader's last delivery may have moved since the burst got its time, through
                // a frame from another writer, so it is compared again for each frame.
                const double at = std::max(peer->last, burst->second);
                peer->last = at;
                queue_.push({at, ++order_, peer, wire::PublishFrame(frame.body)});
            }
        }
    }
    int min_, max_;
    engine::Random random_;
    std::vector<std::shared_ptr<Peer>> peers_;
    std::priority_queue<Delivery> queue_;
    std::uint64_t order_ = 0;
};

// One device: its ports, its world, the simulated time of its next frame, and what the run
// compares at the end, which is the table after each step and the booked result. A winner of -1
// means no result yet.
struct Phone {
    engine::headless::HeadlessPorts ports;
    std::unique_ptr<engine::World> world;
    tarvik::OnlineContext* context = nullptr;
    double frame = 1.0 / 60, next = 0;
    std::vector<std::string> steps;  // the table in global seats after each step
    int winner = -1, loser = -1;
    engine::Random personRandom;
    std::vector<std::string> logged;
};

// The table as every device must see it: hands, pile and table by card id, in global seats.
std::string GlobalView(const tarvik::GameManagerMultiplayer& manager) {
    // Devices are compared by this text, so the order of cards counts as well as the set. Each
    // device numbers seats from its own side, so every seat is turned into its global number
    // first; a winner of 0 means none.
    const auto& t = manager.Table();
    std::ostringstream out;
    out << "trump " << t.deck.trump << " mover " << manager.LocalToGlobalPlayer(t.mover) << " state "
        << static_cast<int>(t.gameState) << " winner "
        << (t.winner ? manager.LocalToGlobalPlayer(t.winner) : 0) << " |";
    for (int g = 1; g <= t.Seats(); ++g) {
        out << " [";
        for (int id : t.Seat(manager.GlobalToLocalPlayer(g)).cards) out << id << ',';
        out << ']';
    }
    out << " pile";
    for (int id : t.deck.pile) out << ' ' << id;
    out << " table";
    // Each card on the table carries its state: "12b 14u" is card 12 beaten and card 14 not yet.
    for (int id : t.cardsOnTable) out << ' ' << id << (t.Card(id).cardIsBeaten ? 'b' : 'u');
    return out.str();
}

// Plays one whole game per seed and compares what the devices saw. Returns 2 for bad options,
// otherwise the report's status: 0 without faults, 1 with any.
int RunOnline(const OnlineOptions& options) {
    Seeds seeds;
    int latMin = 0, latMax = 0;
    Report report;
    if (!ParseSeeds(options.seeds, seeds) ||
        std::sscanf(options.latency.c_str(), "%d-%d", &latMin, &latMax) != 2 || latMax < latMin ||
        latMin < 0 || options.seats < 2 || options.seats > 4) {
        std::fprintf(stderr, "tarvik-lab online: bad --seeds, --latency or --seats\n");
        return 2;
    }
    for (auto seed = seeds.first; seed <= seeds.last; ++seed) {
        report.Run();
        // Names the single seed and not the range, so a fault found in a long run can be replayed
        // alone.
        const std::string replay =
            fmt::format("tarvik-lab online --seats {} --seeds {}{} --latency {}-{}", options.seats, seed,
                        options.transfer ? " --transfer" : "", latMin, latMax);
        // The process id and the seed keep parallel runs off each other's database. A file left
        // under the same name is removed first, so each seed starts with no users.
        auto dbPath = std::filesystem::temp_directory_path() /
                      fmt::format("tarvik-lab-online-{}-{}.db", getpid(), seed);
        std::filesystem::remove(dbPath);
        double now = 0;
        // The seed also picks the time at which the game starts: seed 3 begins 291 seconds after
        // the base. The server's clock and the devices' clocks both count from here, so they
        // agree.
        const std::int64_t epoch = 1767000000 + static_cast<std::int64_t>(seed % 100000) * 97;
        std::vector<std::unique_ptr<Phone>> phones;
        std::string fault;
        {
            server::Store store(dbPath.string());
            server::ApiOptions apiOptions;
            // The server reads simulated time through a reference to now, so its clock moves with
            // the main loop and not with the real time the run takes.
            apiOptions.clock = [&] { return epoch + static_cast<std::int64_t>(now); };
            apiOptions.passwordCost = server::PasswordCost::Minimal;
            server::Api api(store, apiOptions);
            auto network = std::make_shared<engine::headless::Sockets>();
            DelayRelay relay(latMin, latMax, seed * 7919 + 1);
            relay.Listen(*network);
            // One rate a seat, so devices fall out of step with one another. There are four
            // entries, which the check of --seats above relies on when k indexes them.
            const double rates[] = {60, 30, 45, 50};
            for (int k = 0; k < options.seats; ++k) {
                auto phone = std::make_unique<Phone>();
                // All devices share one socket network, the one the relay listens on; this is how
                // their connections meet.
                phone->ports.sockets = network;
                phone->ports.device->deviceId = fmt::format("lab-{}-{}", seed, k);
                phone->ports.device->unixTime = static_cast<double>(epoch);
                // The world and the person get seeds of their own, made from the run's seed and
                // the seat, so that devices differ from each other but a replay repeats them.
                phone->world = std::make_unique<engine::World>(phone->ports.Make(), seed * 31 + k);
                phone->frame = 1.0 / rates[k];
                phone->personRandom.Seed(seed * 1000 + k);
                auto* p = phone.get();
                p->world->logSink = [p](engine::LogLevel level, const std::string& line) {
                    if (level >= engine::LogLevel::Warning) p->logged.push_back(line);
                };
                engine::World::Scope scope(*p->world);
                app::RegisterOnline(*p->world);
                tarvik::RegisterCardTableScenes(*p->world);
                auto& main = p->world->CreateRoot("Main");
                // Main holds the hub client and the online context, which have to outlast the
                // change of scene from the lobby to the table.
                main.DontDestroyOnLoad();
                auto& global = main.Add<tarvik::Global>();
                // The lobby goes on to the table through the loader, as in the game.
                global.SceneLoader = &main.Add<tarvik::SceneLoader>();
                auto& hub = main.Add<tarvik::HubClient>();
                // Must be the name the relay listens under, or the client finds nobody to connect
                // to.
                hub.serverName = "relay";
                global.HubClient = &hub;
                auto& context = main.Add<tarvik::OnlineContext>();
                p->context = &context;
                context.choice.playersCount = options.seats;
                context.choice.transfer = options.transfer;
                // Each device registers as a new user through the real API, and the id in the
                // reply becomes its player id.
                auto reg = api.Handle("user_data", {{"action", "registerUser"}});
                context.choice.playerId = nlohmann::json::parse(*reg.envelope.data)["id"].get<std::int64_t>();
                // The server handles the request at once, but the reply goes through the world's
                // main-thread queue, so the caller's continuation does not run inside its own
                // request. A reply with status 200 but no data counts as failed.
                context.api = [p, &api](const std::string& method, tarvik::ApiFields fields,
                                        tarvik::ApiReply done) {
                    server::Fields f;
                    for (auto& [k, v] : fields) f.emplace(k, v);
                    auto reply = api.Handle(method, f);
                    const bool ok = reply.status == 200 && reply.envelope.data.has_value();
                    std::string data = reply.envelope.data.value_or("");
                    p->world->MainThread().Post([done, ok, data] { done(ok, data); });
                };
                // A device has finished once this has set its winner; the main loop waits for that
                // on every device.
                context.bookResult = [p](int winner, int loser) {
                    p->winner = winner;
                    p->loser = loser;
                };
                // The table's manager exists only after its scene has loaded, so the random person
                // and the step recorder are attached here, and other scenes are passed over.
                p->world->SceneLoaded().Add([p](const std::string& name) {
                    if (name != "MultiPlayer") return;
                    auto* manager =
                        p->world->Find("MultiPlayer")->GetInChildren<tarvik::GameManagerMultiplayer>();
                    // Picks evenly among the legal moves with the device's own generator, and
                    // makes no move when there is none.
                    manager->person = [p](const tarvik::TableState& table) -> std::optional<tarvik::Move> {
                        // Several-card first attacks included: they go out as one message per card.
                        const std::vector<tarvik::Move> moves = tarvik::LegalMoves(table);
                        if (moves.empty()) return std::nullopt;
                        return moves[static_cast<std::size_t>(
                            p->personRandom.Range(0, static_cast<int>(moves.size())))];
                    };
                    manager->onStep = [p](const tarvik::GameManagerMultiplayer& m) {
                        p->steps.push_back(GlobalView(m));
                    };
                });
                auto& menu = p->world->CreateRoot("Menu");
                p->world->Instantiate("AwaitingPlayers", menu);
                phones.push_back(std::move(phone));
            }

            // Simulated seconds, not real ones: a game that hangs is given up after this much
            // play, however fast the machine runs it.
            const double limit = 1800;
            auto allDone = [&] {
                for (auto& p : phones)
                    if (p->winner < 0) return false;
                return true;
            };
            while (now < limit && !allDone()) {
                // Each turn jumps to the earliest event, a delivery or a device's frame. The
                // comparison is strict, so a frame due at the same time as a device's step is
                // delivered first, and among devices the lower seat goes first.
                double t = relay.NextDelivery();
                Phone* stepping = nullptr;
                for (auto& p : phones)
                    if (p->next < t) {
                        t = p->next;
                        stepping = p.get();
                    }
                now = t;
                relay.now = now;
                relay.DeliverUntil(now);
                // The earliest event was a delivery, so no device steps on this turn.
                if (!stepping) continue;
                // The device's clock is set before its step, so that everything in the frame reads
                // the time of the frame.
                stepping->ports.device->unixTime = static_cast<double>(epoch) + now;
                stepping->world->Step(stepping->frame);
                stepping->next += stepping->frame;
            }
            if (!allDone()) fault = fmt::format("stall: not every device reached the result in {} s", limit);
            // Only the first fault of a seed is kept, since later ones tend to follow from it.
            // Within one device the manager's own fault takes the place of an exception.
            for (std::size_t k = 0; k < phones.size() && fault.empty(); ++k) {
                auto& p = *phones[k];
                if (p.world->ExceptionCount() > 0) fault = "exception: " + p.world->ExceptionLog().front();
                if (auto* scene = p.world->Find("MultiPlayer"))
                    if (auto* m = scene->GetInChildren<tarvik::GameManagerMultiplayer>();
                        m && !m->Faults().empty())
                        fault = fmt::format("device {}: {}", k + 1, m->Faults().front());
            }
            // Comparing each device with the first is enough, because any two that match it match
            // each other. Common steps come first, then their number, then the result, so the
            // message names the earliest place where the devices part.
            for (std::size_t k = 1; k < phones.size() && fault.empty(); ++k) {
                auto& a = *phones[0];
                auto& b = *phones[k];
                const std::size_t n = std::min(a.steps.size(), b.steps.size());
                for (std::size_t i = 0; i < n && fault.empty(); ++i)
                    if (a.steps[i] != b.steps[i])
                        fault = fmt::format("devices 1 and {} differ after step {}:\n  {}\n  {}", k + 1, i,
                                            a.steps[i], b.steps[i]);
                if (fault.empty() && a.steps.size() != b.steps.size())
                    fault = fmt::format("devices 1 and {} made {} and {} steps", k + 1, a.steps.size(),
                                        b.steps.size());
                if (fault.empty() && (a.winner != b.winner || a.loser != b.loser))
                    fault = fmt::format("devices 1 and {} booked different results", k + 1);
            }
            // The devices call the API through a reference, so they must go before the API, the
            // store and the relay, which end with this block.
            phones.clear();
        }
        // Removed only after the block has closed the store that was using it.
        std::filesystem::remove(dbPath);
        if (!fault.empty()) report.Fault(fmt::format("seed {}: {}", seed, fault), replay);
    }
    return report.Finish();
}

}  // namespace

void AddOnlineCommand(CLI::App& cli) {
    // Shared with the callback, because parsing fills these fields and runs the callback after
    // this function has returned.
    auto options = std::make_shared<OnlineOptions>();
    auto* command = cli.add_subcommand("online", "Online tables of N devices over a delaying relay");
    command->add_option("--seats", options->seats, "Seats, 2 to 4")->required();
    command->add_option("--seeds", options->seeds, "A-B")->required();
    command->add_flag("--transfer", options->transfer, "The transfer game");
    command->add_option("--latency", options->latency, "MIN-MAX milliseconds");
    // Ends the process with the run's status, so nothing after the parsing of the command line is
    // reached.
    command->callback([options] {
        const int status = RunOnline(*options);
        std::fflush(stdout);
        std::exit(status);
    });
}

}  // namespace lab
