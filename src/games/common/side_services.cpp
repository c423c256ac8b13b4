/*
 * Gives the side games one way to the profile, the database, texts, sounds and scene changes.
 * `Profile`, `PlayerDatabase` and `Text` throw when their service is absent, whereas sound, the
 * card back and the windows have fallbacks. The `Playing...` functions set the game that later
 * bookings and record look-ups refer to, so they belong before play begins.
 */
#include "games/common/side_services.h"

#include <cstdio>
#include <stdexcept>

#include "core/base/utils.h"
#include "core/global.h"
#include "core/global_component.h"
#include "core/l10n/localization_manager.h"
#include "core/scenes/scene_loader.h"
#include "core/sound/simple_audio_manager.h"
#include "core/windows/popups.h"
#include "core/windows/window.h"
#include "data/data_manager.h"
#include "data/dict_types.h"
#include "data/metrics_types.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "games/common/game_over_window.h"
#include "profile/player_data.h"

namespace tarvik::side {

namespace {
constexpr const char* kSolitaireResult = "GameOverSolitaire";
}  // namespace

// Throws instead of giving null, so callers use the result without a test.
PlayerData& Profile() {
    auto* profile = G::O().PlayerData;
    if (!profile) throw std::runtime_error("the registry has no player profile");
    return *profile;
}

DataManager& PlayerDatabase() {
    auto* metrics = G::O().Metrics;
    if (!metrics) throw std::runtime_error("the registry has no player database");
    return *metrics;
}

void PlayingOtherGame(OtherGameId game) {
    auto& profile = Profile();
    profile.gameTypeID = static_cast<int>(game);
    profile.gameTypeScene = game == OtherGameId::Game2048 ? "2048" : "PuzzleBlock";
    // Cleared so that a network choice left from an earlier game doesn't carry over to this one.
    profile.is_network = false;
}

void PlayingSolitaire(SolitaireId game, const std::string& scene) {
    auto& profile = Profile();
    profile.gameTypeID = static_cast<int>(game);
    profile.gameTypeScene = scene;
    profile.is_network = false;
}

std::string ChosenCardBack() {
    const int cover = Profile().currentCover;
    // Cover 0, a missing dictionary and an id without a row all end at the first cover's picture.
    if (cover != 0)
        if (DataManager* content = G::O().Dictionary) {
            bool found = false;
            auto row = content->GetRowData<DictTypes::covers>(cover, found);
            if (found) return "covers/" + row->pic;
        }
    return "covers/1";
}

// An unset variable and a cleared one both read as the empty text, which the saved games take as
// no game saved.
std::string VariableText(const std::string& name) {
    return PlayerDatabase().GetVariable(name).text.value_or("");
}

void SetVariableText(const std::string& name, const std::string& text) {
    PlayerDatabase().SetVariable(name, text);
}

void SetVariableNumber(const std::string& name, double number) {
    PlayerDatabase().SetVariable(name, number);
}

std::vector<FinishedPuzzle> FinishedPuzzles(OtherGameId game, int difficulty) {
    std::vector<FinishedPuzzle> out;
    for (auto& row : PlayerDatabase().GetTableData<MetricsTypes::other_log>())
        if (row->dict_gametype_id == static_cast<int>(game) && row->difficulty == difficulty)
            out.push_back({row->dict_gametype_id, row->difficulty, row->date, row->points});
    return out;
}

std::string Text(const std::string& key) {
    auto* l10n = G::O().L10n;
    if (!l10n) throw std::runtime_error("the registry has no texts");
    try {
        return l10n->GetText(key);
    } catch (const LocalizationManagerException& e) {
        // A missing text shows its key on screen and leaves an error in the log, so one gap in the
        // translations doesn't stop the game.
        engine::Error("side games: no text '{}': {}", key, e.what());
        return key;
    }
}

void PlayOneShot(const std::string& sound) {
    // Without the sound service the games play silently.
    if (auto* audio = G::O().SimpleAudioManager) audio->PlayOneShot(sound);
}

void ReturnToOtherGames() {
    Profile().autoShow2048 = true;
    LoadScene("MainMenu");
}

engine::SceneObject* OpenExitWindow(engine::World& world, const std::string& templatePath,
                                    const std::string& layer) {
    auto* parent = FindInActiveScene(world, layer);
    // The first canvas stands in for a missing layer. Null means that no window came up, and
    // `SidePuzzle::GotoMenu` then leaves at once.
    if (!parent) parent = FirstCanvas(world);
    if (!parent) {
        engine::Warn("side games: no '{}' to open '{}' under", layer, templatePath);
        return nullptr;
    }
    return OpenWindow(world, templatePath, *parent);
}

void ShowSolitaireResult(engine::World& world, int moves, int seconds) {
    auto* canvas = FirstCanvas(world);
    if (!world.HasTemplate(kSolitaireResult) || !canvas) {
        engine::Warn("side games: no '{}' to show a solitaire won in {} moves", kSolitaireResult, moves);
        // With no window to show, the win is still recorded in the profile here. On the other path
        // this function books nothing itself and passes the numbers to the result window.
        Profile().solitaireWon(moves, seconds);
        PlayOneShot("aplo");
        return;
    }
    // A card still being dragged is let go before the result covers the table.
    world.Input().CancelDrag();
    auto& object = world.Instantiate(kSolitaireResult, *canvas);
    auto* result = object.Get<GameOverWindow>();
    if (!result) throw std::runtime_error(std::string(kSolitaireResult) + " has no result window");
    // Filled in before `Open`, so the window doesn't open without its result.
    result->InitSolitaire(moves, seconds);
    if (auto* window = object.Get<Window>()) window->Open();
}

void ReturnToSelection() {
    Profile().autoShowSingleSelect = true;
    LoadScene("MainMenu");
}

std::int64_t UnixNow() {
    return Utils::UNIXTime::Now();
}

std::string ClockText(int seconds) {
    // Minutes are not split into hours: 125 gives 2:05 and 3725 gives 62:05.
    char text[24];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

RandomRange WorldRandom(engine::World& world) {
    // Captures the world's address, so each draw advances the world's own generator. The function
    // must not be called after the world is gone.
    return [w = &world](int a, int b) { return w->Rand().Range(a, b); };
}

}  // namespace tarvik::side
