// `monkey`: random taps and drags over the whole application, through the real scenes and pointer events,
// for a number of game minutes a seed, against no server, the stand-in's real API logic, or a server that
// fails at random. A fault is a logged exception, a stall, a negative balance, or a screen that cannot be
// left: one from which random taps and presses of its close, back and menu buttons do not lead back to the
// main menu within a minute and a half of game time.

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/device.h"
#include "core/global_component.h"
#include "data/data_manager.h"
#include "engine/component.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/world.h"
#include "lab.h"
#include "monkey_server.h"
#include "profile/player_data.h"

namespace lab {

namespace {

using engine::Vec2;
using Clock = std::chrono::steady_clock;

// Game time is counted in frames of this length, not read from a clock: 120 game seconds are 7200
// frames, however fast the machine runs them.
constexpr double kFrame = 1.0 / 60;
constexpr double kEscapeEvery = 120;   // game seconds between two checks that the screen can be left
constexpr double kEscapeSeconds = 90;  // game seconds a way home may take
constexpr double kStillSeconds = 10;   // game seconds a scene may go without an update of its root

// ParseServerMode takes these words back, so a replay command built with them starts the same
// mode. They also go into the name of a run's folder.
const char* ModeName(ServerMode mode) {
    switch (mode) {
        case ServerMode::None:
            return "none";
        case ServerMode::Api:
            return "server";
        case ServerMode::Flaky:
            return "flaky";
        case ServerMode::Hostile:
            return "hostile";
    }
    return "none";
}

// Counts the updates of the scene it sits on: a scene whose root stops updating has stopped stepping.
class Probe : public engine::Component {
  public:
    long updates = 0;

  protected:
    void Update() override { ++updates; }
};

// What the watchdog sees of a run: whether a frame is under way and since when.
struct Heartbeat {
    // The worker sets these three from inside Step while the watchdog thread reads them, hence the
    // atomics. The replay text is a plain string, written and read under the mutex in Monkey.
    std::atomic<bool> inStep{false};
    std::atomic<long long> since{0};  // steady-clock nanoseconds
    std::atomic<long> frame{0};
    std::string replay;
    std::string scene;  // written only by its own thread between frames; read after a stall only
};

// The steady clock never jumps, so a change of the system time cannot look like a stalled frame.
long long NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// The match is case-sensitive and finds the word anywhere in the name. Names starting with
// "Background" are turned away first, because they contain "Back" and a tap on a backdrop need not
// lead home.
bool HomeWord(const std::string& name) {
    if (name.rfind("Background", 0) == 0) return false;
    for (const char* word : {"Close", "Back", "Menu", "Leave", "Exit", "Home", "Cancel", "Return"})
        if (name.find(word) != std::string::npos) return true;
    return false;
}

// One run of one seed against one server mode. Act chooses an input, Step carries it through
// frames, and Watch and Check collect faults in faults_; the first fault ends the loop in Play.
// The choices come from random_, and the server and the device get seeds derived from the same
// number.
class MonkeyRun {
  public:
    MonkeyRun(unsigned long long seed, ServerMode mode, const MonkeyOptions& options,
              const std::string& folder, Heartbeat& heart)
        : options_(options),
          heart_(heart),
          random_(seed * 2654435761ULL + 17),
          server_(MakeServer(mode, folder, seed)),
          device_(
              {.dataFolder = folder + "/data",
               .seed = seed,
               .preparePorts = [this](engine::headless::HeadlessPorts& ports) { server_->Attach(ports); }}) {}

    // Runs actions until the frame budget is used up or a fault is found; 5 minutes make about
    // 18000 frames. The budget is looked at between actions, so the last action may run past it.
    // The first Check comes before any input and catches exceptions logged while the application
    // started.
    std::vector<std::string> Play() {
        const long frames = static_cast<long>(options_.minutes * 60 / kFrame);
        double nextEscape = kEscapeEvery;
        Check();
        while (frames_ < frames && faults_.empty()) {
            Act();
            Wait(Pick(0, 20));
            Check();
            if (faults_.empty() && GameSeconds() >= nextEscape) {
                Escape();
                // The next check is counted from the time this one was due, not from its end. An
                // escape begun at 120 s may last until about 210 s, which still leaves some random
                // play before the one due at 240 s.
                nextEscape += kEscapeEvery;
            }
        }
        if (faults_.empty()) Escape();
        // Server faults do not stop the loop, they are gathered once at the end. They come after
        // the game's own faults, so those head the report.
        for (auto& line : server_->Faults()) faults_.push_back("server: " + line);
        return faults_;
    }
    std::string Progress() {
        std::string names;
        for (auto& name : scenesVisited_) names += (names.empty() ? "" : ",") + name;
        return std::to_string(scenesSeen_) + " scene loads (" + names + "), " + std::to_string(taps_) +
               " taps, " + std::to_string(server_->Requests()) + " requests, now in " +
               device_.World().ActiveScene();
    }

  private:
    engine::World& World() { return device_.World(); }
    double GameSeconds() const { return static_cast<double>(frames_) * kFrame; }
    // The upper bound is never drawn, so a list's size can be passed as it is. An empty list has
    // no valid index, and callers test for that first.
    int Pick(int min, int maxExclusive) { return random_.Range(min, maxExclusive); }
    Vec2 Anywhere() {
        Vec2 size = World().ScreenSize();
        return {random_.Range(0.f, size.x - 1), random_.Range(0.f, size.y - 1)};
    }
    void Fault(const std::string& what) {
        faults_.push_back(what + " (in " + World().ActiveScene() + " at " + std::to_string(GameSeconds()) +
                          " s)");
    }

    // One frame, as the application's loop runs it: replies arrive, the clock moves, the watchdog looks on.
    void Step() {
        server_->Deliver();
        auto& ports = device_.Ports();
        ports.device->unixTime += kFrame;
        // A rise in the count of shown adverts means the game waits for an outcome. It is reported
        // 60 to 599 frames later, about 1 to 10 seconds. If another advert is shown before that,
        // the due frame is drawn anew and one report is made.
        if (ports.adverts->shown > advertsSeen_) {
            advertsSeen_ = ports.adverts->shown;
            advertDue_ = frames_ + Pick(60, 600);
        }
        if (advertDue_ && frames_ >= *advertDue_) {
            advertDue_.reset();
            // One advert in three is closed early, the others are watched to the end, so both the
            // refused and the granted path are played.
            ports.adverts->Report(Pick(0, 3) == 0 ? engine::AdvertPort::Outcome::Closed
                                                  : engine::AdvertPort::Outcome::Finished);
        }
        // The start time is stored before the flag is raised. In the other order the watchdog
        // could see the flag together with the time of an earlier frame and report a stall that
        // did not happen.
        heart_.since = NowNs();
        heart_.frame = frames_;
        heart_.inStep = true;
        device_.Step();
        heart_.inStep = false;
        ++frames_;
        Watch();
    }
    void Wait(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }

    // The scene's probe, put on each newly loaded scene's root.
    void Watch() {
        auto& world = World();
        const std::string& scene = world.ActiveScene();
        // An invalid reference gets a new probe even under an unchanged scene name, so a scene
        // whose root was replaced by a fresh load counts as a new load. If the root cannot be
        // found yet, nothing is stored and the next frame tries again.
        if (!probe_.Valid() || scene != probeScene_) {
            probe_ = nullptr;
            if (auto* root = world.Find(scene); root && root->IsAlive()) {
                engine::World::Scope scope(world);
                probe_ = engine::Ref<Probe>(root->Add<Probe>());
                probeScene_ = scene;
                probeUpdates_ = 0;
                probeFrame_ = frames_;
                ++scenesSeen_;
                scenesVisited_.insert(scene);
                heart_.scene = scene;
            }
            return;
        }
        // Any change in the count restarts the wait. With no change for more than 600 frames,
        // which is 10 game seconds, the scene is reported.
        if (probe_->updates != probeUpdates_) {
            probeUpdates_ = probe_->updates;
            probeFrame_ = frames_;
        } else if (static_cast<double>(frames_ - probeFrame_) * kFrame > kStillSeconds && !stillReported_) {
            // Reported once a run: a Wait already under way still steps its remaining frames after
            // the fault, and without this flag each of them would add the same line.
            stillReported_ = true;
            Fault("stall: the scene " + scene + " has not stepped for " + std::to_string(kStillSeconds) +
                  " s");
        }
    }

    // Objects that take a tap and that a tap at their centre reaches.
    std::vector<engine::SceneObject*> Tappable(bool homeOnly) {
        std::vector<engine::SceneObject*> out;
        auto& input = World().Input();
        // The pointers returned are plain ones, and a frame may destroy what they point to.
        // Callers take the centre or the path from them before the next Step and do not keep them.
        for (auto& target : input.Targets()) {
            auto* object = target.object.Get();
            if (!object || !object->IsAlive() || !object->ActiveInHierarchy()) continue;
            bool takes = false;
            for (auto& c : object->Components())
                if (c->Enabled() && (c->pointerEvents & (engine::kPointerClick | engine::kPointerDown)))
                    takes = true;
            if (!takes) continue;
            if (homeOnly && !HomeWord(object->Name())) continue;
            Vec2 corners[4];
            object->WorldCorners(corners);
            // Corners 0 and 2 lie opposite each other, so their mean is the centre, also for a
            // rotated or scaled object.
            Vec2 at = (corners[0] + corners[2]) * 0.5f;
            auto* hit = input.HitTest(at);
            // A button under a popup is left out, because the hit lands on the popup. A hit on a
            // descendant, such as the label on a button, still counts for the button.
            if (hit && (hit == object || hit->IsDescendantOf(*object))) out.push_back(object);
        }
        return out;
    }
    static Vec2 CenterOf(const engine::SceneObject& object) {
        Vec2 corners[4];
        object.WorldCorners(corners);
        return (corners[0] + corners[2]) * 0.5f;
    }

    // Runs before the event is sent, so the path printed is that of the object the pointer is
    // about to meet.
    void Trace(const char* what, Vec2 at) {
        if (!options_.trace) return;
        auto* hit = World().Input().HitTest(at);
        std::fprintf(stderr, "%8.2f s %-10s %s %4.0f,%4.0f on %s\n", GameSeconds(),
                     World().ActiveScene().c_str(), what, at.x, at.y, hit ? hit->Path().c_str() : "nothing");
    }
    // Press and release fall into two separate frames, so the game lives through a frame with the
    // pointer held down, as with a real finger.
    void Tap(Vec2 at) {
        ++taps_;
        Trace("tap", at);
        auto& input = World().Input();
        input.PointerDown(at);
        Step();
        input.PointerUp(at);
        Step();
    }
    // The pointer moves in equal parts, one a frame: from x 0 to x 100 in 4 steps it passes 25,
    // 50, 75 and 100. The last move lands on the end point, where the release follows.
    void Drag(Vec2 from, Vec2 to, int steps) {
        Trace("drag", from);
        auto& input = World().Input();
        input.PointerDown(from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            input.PointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            Step();
        }
        // One drag in ten loses the pointer before the release, which tests that a drag cut off in
        // the middle leaves nothing stuck.
        if (Pick(0, 10) == 0) {
            input.PointerLeft();  // the pointer leaves the window mid-drag
            Step();
            input.PointerUp(to);
        } else {
            input.PointerUp(to);
        }
        Step();
    }

    // One random input, by weight out of 100: 40 taps on a reachable button, 25 taps anywhere, 15
    // drags, 5 double taps, 4 long presses, 3 scrolls, 3 typed inputs and 5 idle waits. With no
    // button in reach the first kind becomes a tap anywhere.
    void Act() {
        auto& input = World().Input();
        int roll = Pick(0, 100);
        if (roll < 40) {
            auto buttons = Tappable(false);
            if (!buttons.empty()) return Tap(CenterOf(*buttons[Pick(0, static_cast<int>(buttons.size()))]));
            return Tap(Anywhere());
        }
        if (roll < 65) return Tap(Anywhere());
        if (roll < 80) {
            auto targets = Tappable(false);
            // About half of the drags begin on something that takes a tap, so that presses turning
            // into drags are tried as well as drags over empty ground.
            Vec2 from = !targets.empty() && Pick(0, 2) == 0
                            ? CenterOf(*targets[Pick(0, static_cast<int>(targets.size()))])
                            : Anywhere();
            return Drag(from, Anywhere(), Pick(2, 14));
        }
        if (roll < 85) {  // a double tap
            Vec2 at = Anywhere();
            // No wait comes between the taps, so the second press follows the first by two frames.
            Tap(at);
            return Tap(at);
        }
        if (roll < 89) {  // a long press
            Vec2 at = Anywhere();
            input.PointerDown(at);
            // Holds the pointer still for 30 to 119 frames, half a second to nearly two seconds.
            Wait(Pick(30, 120));
            input.PointerUp(at);
            return Step();
        }
        if (roll < 92) {
            input.Scroll(Anywhere(), {0, random_.Range(-5.f, 5.f)});
            return Step();
        }
        if (roll < 95) {  // typing, where a field has the focus
            // Beside plain characters there are a multi-byte word, quotes and dashes, printf
            // conversions and a control character, which a text field may get wrong. One time in
            // three a key is pressed instead, Backspace or Return with equal chance.
            static constexpr const char* kTexts[] = {"a", "Z9", " ", "Привет", "'; --", "%s%n", "\x7f"};
            if (Pick(0, 3) == 0)
                input.Key(Pick(0, 2) == 0 ? engine::kKeyBackspace : engine::kKeyReturn);
            else
                input.TextInput(kTexts[Pick(0, 7)]);
            return Step();
        }
        // Idle for half a second up to nearly five, so that timers, animations and late replies
        // get their turn without input.
        Wait(Pick(30, 300));
    }

    // After every action: a logged exception and a balance below zero are faults at once.
    void Check() {
        auto& world = World();
        // The count can run ahead of the log, which stops taking lines when full. With 3
        // exceptions seen, 3 lines in the log and a count of 5, the loop has nothing new to tell,
        // and the "log full" fault stands for the rest.
        if (world.ExceptionCount() > exceptionsSeen_) {
            auto& log = world.ExceptionLog();
            for (std::size_t i = exceptionsSeen_; i < log.size(); ++i) Fault("exception: " + log[i]);
            if (log.size() <= static_cast<std::size_t>(exceptionsSeen_)) Fault("exception (log full)");
            exceptionsSeen_ = world.ExceptionCount();
        }
        engine::World::Scope scope(world);
        auto* global = tarvik::G::Try();
        // Until the global object exists there is no balance to judge, but the exceptions above
        // have been looked at already.
        if (!global) return;
        if (global->PlayerData)
            Balance("the profile", global->PlayerData->keys, global->PlayerData->crystals);
        if (global->Metrics) {
            // A variable that cannot be read counts as 0, so a missing entry is not taken for a
            // negative balance.
            auto stored = [&](const char* key) {
                try {
                    return static_cast<std::int64_t>(global->Metrics->GetVariable(key).number);
                } catch (const std::exception&) {
                    return std::int64_t{0};
                }
            };
            // The profile and the database each hold their own keys and crystals, so a negative
            // number in one may not show in the other.
            Balance("the player's database", stored("keys"), stored("crystals"));
        }
    }
    void Balance(const std::string& where, std::int64_t keys, std::int64_t crystals) {
        if (keys < 0 || crystals < 0)
            Fault("negative balance in " + where + ": " + std::to_string(keys) + " keys, " +
                  std::to_string(crystals) + " crystals");
    }

    // Tries to get back to the main menu: close, back and menu buttons first, random taps when there is none.
    void Escape() {
        // On the main menu this returns at once. The starting scene is remembered because the taps
        // may pass through others, and the report has to name the one where the attempt began.
        const double until = GameSeconds() + kEscapeSeconds;
        const std::string from = World().ActiveScene();
        while (World().ActiveScene() != "MainMenu" && GameSeconds() < until && faults_.empty()) {
            auto home = Tappable(true);
            // One time in four the tap goes anywhere even though a home button is in reach. A
            // button whose name fits but which leads nowhere would otherwise be pressed until the
            // time is up.
            if (!home.empty() && Pick(0, 4) != 0) {
                auto* button = home[Pick(0, static_cast<int>(home.size()))];
                if (options_.verbose) std::fprintf(stderr, "  home: %s\n", button->Path().c_str());
                Tap(CenterOf(*button));
            } else
                Tap(Anywhere());
            // Gives the screen 20 to 59 frames to close or load before the buttons are collected
            // again.
            Wait(Pick(20, 60));
            Check();
        }
        // A fault found on the way ends the loop too, and then the screen is not blamed on top of
        // it.
        if (faults_.empty() && World().ActiveScene() != "MainMenu")
            Fault("a screen that cannot be left: " + from + " (" + Describe() + ")");
    }

    // What a fault report says of the screen: what the pointer lands on at the centre, and the buttons.
    std::string Describe() {
        auto* hit = World().Input().HitTest(World().ScreenSize() * 0.5f);
        std::string out = "the centre catches " + (hit ? hit->Path() : std::string("nothing"));
        auto buttons = Tappable(false);
        out += "; " + std::to_string(buttons.size()) + " buttons reachable";
        // Six paths at most keep the report readable; the number before them counts all the
        // reachable buttons.
        for (std::size_t i = 0; i < buttons.size() && i < 6; ++i)
            out += (i ? ", " : ": ") + buttons[i]->Path();
        if (World().timeScale != 1) out += "; time scale " + std::to_string(World().timeScale);
        // With MONKEY_DUMP set, the buttons under the roots are printed to stderr with their state
        // and what a tap at their centre would hit. This shows why a button is missing from the
        // list above, for example because something covers it.
        if (std::getenv("MONKEY_DUMP") && hit) {
            std::vector<engine::Button*> all;
            for (auto& root : World().Roots()) root->GetAllInChildren(all);
            for (auto* b : all) {
                Vec2 c = CenterOf(b->Owner());
                auto* h = World().Input().HitTest(c);
                std::fprintf(stderr, "button %s active %d interactable %d at %.0f,%.0f hit %s\n",
                             b->Owner().Path().c_str(), b->Owner().ActiveInHierarchy(), b->interactable, c.x,
                             c.y, h ? h->Path().c_str() : "-");
            }
        }
        return out;
    }

    const MonkeyOptions& options_;
    Heartbeat& heart_;
    engine::Random random_;
    // The order of these two matters. The server is built first because the device's port setup
    // calls it, and it is destroyed last because the HTTP port of the device may hold a responder
    // that points into it.
    std::unique_ptr<MonkeyServer> server_;
    tarvik::Device device_;
    long frames_ = 0;
    int exceptionsSeen_ = 0;
    int advertsSeen_ = 0;
    std::optional<long> advertDue_;
    engine::Ref<Probe> probe_;
    std::string probeScene_;
    long probeUpdates_ = 0, probeFrame_ = 0;
    bool stillReported_ = false;
    int scenesSeen_ = 0, taps_ = 0;
    std::set<std::string> scenesVisited_;
    std::vector<std::string> faults_;
};

// Builds a command that repeats a single run, for seed 7 over 5 minutes "--seeds 7-7 --minutes 5
// --server flaky". The %g format writes 5 rather than 5.000000.
std::string Replay(unsigned long long seed, ServerMode mode, double minutes) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", minutes);
    return "tarvik-lab monkey --seeds " + std::to_string(seed) + "-" + std::to_string(seed) + " --minutes " +
           buf + " --server " + ModeName(mode);
}

}  // namespace

// On success the list is replaced, not added to; on an unknown word it stays as it was. "all" does
// not include the hostile mode, which has to be asked for by name.
bool ParseServerMode(const std::string& text, std::vector<ServerMode>& out) {
    if (text == "none")
        out = {ServerMode::None};
    else if (text == "server" || text == "api")
        out = {ServerMode::Api};
    else if (text == "flaky" || text == "failing")
        out = {ServerMode::Flaky};
    else if (text == "hostile")
        out = {ServerMode::Hostile};
    else if (text == "all")
        out = {ServerMode::None, ServerMode::Api, ServerMode::Flaky};
    else
        return false;
    return true;
}

int Monkey(const MonkeyOptions& options) {
    struct Job {
        unsigned long long seed;
        ServerMode mode;
    };
    std::vector<Job> jobs;
    // Every seed is paired with every mode: 3 seeds and 2 modes give 6 jobs.
    for (auto seed = options.seeds.first; seed <= options.seeds.last; ++seed)
        for (auto mode : options.modes) jobs.push_back({seed, mode});

    Report report;
    std::mutex mutex;
    std::atomic<std::size_t> next{0};
    // No more threads than jobs, and at least one: 8 allowed threads with 6 jobs give 6 workers.
    const int workers = std::max(1, std::min<int>(options.jobs, static_cast<int>(jobs.size())));
    // A Heartbeat holds atomics and cannot be moved, so the vector keeps pointers. It is filled
    // before any thread starts and not changed afterwards, which lets the threads read it without
    // a lock.
    std::vector<std::unique_ptr<Heartbeat>> hearts;
    for (int i = 0; i < workers; ++i) hearts.push_back(std::make_unique<Heartbeat>());
    std::atomic<bool> done{false};

    // A frame that does not end is a stall that no check inside the loop can see: the watchdog reports it
    // with its replay command and ends the process.
    std::thread watchdog([&] {
        const long long limit = static_cast<long long>(options.stallSeconds * 1e9);
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            for (auto& heart : hearts) {
                // The flag is looked at every 200 ms, so a stall is reported a little after the
                // limit. Time spent between frames does not count.
                if (heart->inStep && NowNs() - heart->since > limit) {
                    std::lock_guard lock(mutex);
                    std::printf("fault: stall: frame %ld did not end within %g s\n  replay: %s\n",
                                heart->frame.load(), options.stallSeconds, heart->replay.c_str());
                    // The stall is not entered in the report, hence the one added to its fault
                    // count.
                    std::printf("%zu runs, %d faults\n", next.load(), report.Faults() + 1);
                    std::fflush(stdout);
                    // A stuck thread cannot be joined, so the process ends without destructors.
                    // That is why the output is flushed by hand first; the temporary folders are
                    // left behind.
                    std::_Exit(1);
                }
            }
        }
    });

    const auto base = std::filesystem::temp_directory_path() / ("tarvik-monkey-" + std::to_string(getpid()));
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        // The worker number is copied, since the loop changes it while the threads run. The rest
        // is shared by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, w] {
            Heartbeat& heart = *hearts[w];
            // The atomic increment gives each job to one worker. A worker that draws a number past
            // the end stops.
            for (std::size_t i = next++; i < jobs.size(); i = next++) {
                const Job job = jobs[i];
                const std::string replay = Replay(job.seed, job.mode, options.minutes);
                {
                    std::lock_guard lock(mutex);
                    heart.replay = replay;
                }
                const auto folder = base / (std::to_string(job.seed) + "-" + ModeName(job.mode));
                // Anything left under this name is cleared, so that the run starts from an empty
                // profile and database, as its replay will.
                std::filesystem::remove_all(folder);
                std::filesystem::create_directories(folder);
                std::vector<std::string> faults;
                std::string progress;
                // The run lives inside this block, so its device and server are gone before the
                // folder they wrote to is removed. An exception that escapes becomes a fault of
                // this run and the other jobs go on.
                try {
                    MonkeyRun run(job.seed, job.mode, options, folder.string(), heart);
                    faults = run.Play();
                    progress = run.Progress();
                } catch (const std::exception& e) {
                    faults.push_back(std::string("the run stopped on an exception: ") + e.what());
                }
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
                // Held to the end of the pass, because the report and the printed lines are shared
                // by the workers.
                std::lock_guard lock(mutex);
                report.Run();
                if (options.verbose)
                    std::printf("seed %llu %s: %s\n", job.seed, ModeName(job.mode), progress.c_str());
                // One fault a run, told by its first few lines: the rest mostly follow from the first.
                if (!faults.empty()) {
                    std::string what = faults[0];
                    for (std::size_t f = 1; f < faults.size() && f < 3; ++f) what += "\n  then: " + faults[f];
                    report.Fault(what, replay);
                    std::fprintf(stderr, "fault in %s\n", replay.c_str());
                }
            }
        });
    }
    // The workers are joined before the watchdog is told to stop, so that the last frames are
    // watched too.
    for (auto& t : threads) t.join();
    done = true;
    watchdog.join();
    std::error_code ignored;
    std::filesystem::remove_all(base, ignored);
    return report.Finish();
}

}  // namespace lab
