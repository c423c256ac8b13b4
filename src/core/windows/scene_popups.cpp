/*
 * Decides which pop-up follows a scene change, and builds and serves the exit windows. The scene
 * loader's signal reaches OnSceneChanged, which compares stored opening counts with intervals and
 * opens a template on the new scene's "PopupLayer". The exit windows share one builder; their
 * buttons lead to WindowChangeScene, which tells the profile service what the menu should show and
 * then loads a scene. The registry and the profile service may both be absent, and the code then
 * skips what depends on them.
 */
#include "core/windows/scene_popups.h"

#include <cmath>

#include "core/global.h"
#include "core/global_component.h"
#include "core/l10n/localization_manager.h"
#include "core/scenes/scene_loader.h"
#include "core/windows/popups.h"
#include "core/windows/scene_routes.h"
#include "core/windows/window_frame.h"
#include "data/data_manager.h"
#include "data/metrics_types.h"
#include "engine/log.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "kit/widgets.h"

namespace tarvik {

using MetricsTypes::SceneOpeningNumber;

namespace {

DataManager* Metrics() {
    auto* global = G::Try();
    return global ? global->Metrics : nullptr;
}

}  // namespace

void WindowsInvoker::Start() {
    // The token doubles as the mark of a live subscription: a second one is not added while it is
    // set, and OnDestroy removes only what was added.
    if (auto* global = G::Try(); global && global->SceneLoader && !changedToken_) {
        changedToken_ = global->SceneLoader->OnSceneChanged.Add(
            [this](const std::string& prev, const std::string& next) { OnSceneChanged(prev, next); });
    }
    // Zero counts as unset, so an interval already stored for the player is kept.
    if (auto* metrics = Metrics(); metrics && metrics->GetVariable("repeat_reward_video").number == 0)
        metrics->SetVariable("repeat_reward_video", firstRepetRewardVideo);
}

// The listener holds a bare this, so it must not outlive the component.
void WindowsInvoker::OnDestroy() {
    if (auto* global = G::Try(); global && global->SceneLoader && changedToken_)
        global->SceneLoader->OnSceneChanged.Remove(changedToken_);
}

// The two offers are checked separately, so one change to the main menu can raise both.
void WindowsInvoker::OnSceneChanged(const std::string& prev, const std::string& next) {
    auto* metrics = Metrics();
    if (!metrics) return;
    if (next == rateGameTargetScene) {
        const double rate = metrics->GetVariable("game_rate").number;
        const double leftReview = metrics->GetVariable("left_review").number;
        auto row = metrics->Find<SceneOpeningNumber>(
            [&](const SceneOpeningNumber& r) { return r.scene_name == next; });
        if (row) {
            const int n = row->openings;
            // With intervals 3 and 10, openings 3, 6 and 9 offer the dialog only while the rating
            // is below 4 and left_review is 0; 10 and 20 offer it regardless. At 30 the first
            // branch wins, so its conditions apply.
            if (IsMultiple(n, firstInvokeLevel)) {
                if (rate < 4 && leftReview == 0) InvokeRateWnd();
            } else if (IsMultiple(n, secontInvokeLevel)) {
                InvokeRateWnd();
            }
        }
    }
    if (next == "MainMenu" && prev != "Main") {
        // The main menu's row is the second one written on a new database.
        const int m = metrics->GetRowData<SceneOpeningNumber>(2)->openings;
        const double r = metrics->GetVariable("repeat_reward_video").number;
        // The advert interval takes precedence: with adsInMainMenu 2 and a reward interval of 3,
        // the sixth opening offers nothing and the ninth offers the keys. An adsInMainMenu of 0
        // excludes no opening.
        if (IsMultiple(m, adsInMainMenu)) return;
        // The zero test comes first because fmod by 0 gives NaN; fmod serves here since the stored
        // interval is a double.
        if (r != 0 && std::fmod(static_cast<double>(m), r) == 0) InvokeFreeKeyWnd();
    }
}

void WindowsInvoker::InvokeRateWnd() {
    // The layer is looked up after the delay, in the scene active by then; a pointer taken earlier
    // could belong to a scene already gone.
    PerformWithDelay(0.3f, [this] {
        auto& world = GetWorld();
        if (auto* layer = FindInActiveScene(world, "PopupLayer")) OpenWindow(world, kRateTemplate, *layer);
    });
}

void WindowsInvoker::InvokeFreeKeyWnd() {
    auto& world = GetWorld();
    if (auto* layer = FindInActiveScene(world, "PopupLayer")) OpenWindow(world, kFreeKeyTemplate, *layer);
}

void WindowChangeScene::gotoScene(const std::string& sceneName) {
    if (sceneName.empty()) return;
    // This name stands for a menu state, not a scene to load. The flag is raised before the load
    // so that the new menu finds it.
    if (sceneName == "MainMenuSelectGameSingle") {
        if (auto* routes = FindSceneRoutes(GetWorld())) routes->ReopenOnMenu(MenuPanel::SingleSelect);
        LoadScene("MainMenu");
        return;
    }
    LoadScene(sceneName);
}

void WindowChangeScene::ExitGame() {
    auto& world = GetWorld();
    auto* routes = FindSceneRoutes(world);
    if (routes) {
        const std::string& scene = world.ActiveScene();
        // The online flag is asked before the scene name, so an online game returns to the online
        // panel whatever its scene. Offline, "2048" leads to the other games and "Klondike" to the
        // single-player selection.
        if (routes->IsNetwork())
            routes->ReopenOnMenu(MenuPanel::NetworkSelect);
        else if (scene == "2048" || scene == "PuzzleBlock")
            routes->ReopenOnMenu(MenuPanel::OtherGames);
        else
            routes->ReopenOnMenu(MenuPanel::SingleSelect);
    }
    LoadScene("MainMenu");
    // Must stay after the IsNetwork check above, which would otherwise choose an offline panel.
    if (routes) routes->ClearNetwork();
}

void WindowChangeScene::RestartGame() {
    auto& world = GetWorld();
    auto* routes = FindSceneRoutes(world);
    // The profile service's choice goes before the active scene's name, which is used only when
    // there is no such service.
    const std::string game = routes ? routes->GameTypeScene() : world.ActiveScene();
    if (routes && game == "SinglePlayer") routes->ReportSingleGameStart();
    if (auto* metrics = Metrics()) {
        // The saved board is emptied before the load, or the scene could pick the old game up
        // again.
        if (world.ActiveScene() == "2048") metrics->SetVariable("saved_game", "");
        if (world.ActiveScene() == "PuzzleBlock") metrics->SetVariable("saved_game_block", "");
    }
    if (game.empty()) {
        engine::Warn("restart: no game scene is known");
        return;
    }
    LoadScene(game);
}

namespace {

// A text of the window: its key in the text database, and what it shows where there is none (tests of single
// pieces).
struct WindowText {
    const char* key;
    const char* english;
};

// The shared body of both exit windows: a line of text and two buttons, the main action on the right.
struct ExitChoice {
    WindowText title, text, leave, stay;
    // Chooses the right-hand button: true makes it restart the game, false makes it close the
    // window. The stay text labels it in both cases.
    bool restart;
};

// Returns the label it was given, so the call can wrap the creation of a text.
engine::Label& Localized(engine::Label& label, const WindowText& text) {
    label.Owner().Add<Localizator>(text.key);
    return label;
}

void BuildExitWindow(engine::SceneObject& root, const ExitChoice& choice) {
    auto frame =
        BuildWindowFrame(root, {.size = {980, 600}, .title = choice.title.english, .closeButton = true});
    if (auto* title = root.FindDescendant("Title")) Localized(*title->Get<engine::Label>(), choice.title);
    auto& window = root.Add<Window>();
    auto& change = root.Add<WindowChangeScene>();
    BindCloseButton(window, frame);
    auto& text =
        Localized(kit::Text(*frame.body, "Message", choice.text.english, {840, 170}, {0, 70}, {.size = 38}),
                  choice.text);
    text.color = kit::colors::kCream;
    // The button handlers keep Refs and test them, so a tap after the window or its scene handler
    // is gone does nothing.
    engine::Ref<Window> w(&window);
    engine::Ref<WindowChangeScene> c(&change);
    auto& leave = kit::TextButton(*frame.body, "Leave", choice.leave.english, {360, 110}, {-200, -120},
                                  {.kind = kit::ButtonKind::Wood});
    // Relies on the kit's button having a child named "Text" that carries the label; the same
    // holds for the second button.
    Localized(*leave.Owner().FindChild("Text")->Get<engine::Label>(), choice.leave);
    leave.OnTap([c] {
        if (c) c.Get()->ExitGame();
    });
    auto& second = kit::TextButton(*frame.body, choice.restart ? "Restart" : "Stay", choice.stay.english,
                                   {360, 110}, {200, -120});
    Localized(*second.Owner().FindChild("Text")->Get<engine::Label>(), choice.stay);
    if (choice.restart) {
        second.OnTap([c] {
            if (c) c.Get()->RestartGame();
        });
    } else {
        second.OnTap([w] {
            if (w) w.Get()->Close();
        });
    }
}

}  // namespace

void BuildConfirmExitGame(engine::SceneObject& root) {
    BuildExitWindow(root, {.title = {"leave_game_title", "Leave the game?"},
                           .text = {"leave_game_text", "The game in progress will be lost."},
                           .leave = {"leave", "Leave"},
                           .stay = {"play_on", "Play on"},
                           .restart = false});
}

// Both buttons leave the running game here, so the frame's close button is the way back to it.
void BuildConfirmExitGameWithSave(engine::SceneObject& root) {
    BuildExitWindow(
        root, {.title = {"pause", "Pause"},
               .text = {"game_kept_text", "Your game is kept for later. Go to the menu or start a new game?"},
               .leave = {"menu", "Menu"},
               .stay = {"new_game", "New game"},
               .restart = true});
}

// Must run before either window is asked for: OpenWindow only logs a warning for an unregistered
// name.
void RegisterExitWindows(engine::World& world) {
    world.RegisterTemplate("ConfirmExitGame", BuildConfirmExitGame);
    world.RegisterTemplate("ConfirmExitGameWithSave", BuildConfirmExitGameWithSave);
}

}  // namespace tarvik
