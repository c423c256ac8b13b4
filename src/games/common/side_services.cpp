#include "games/common/side_services.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/global.h"
#include "core/global_component.h"
#include "core/windows/popups.h"
#include "data/data_manager.h"
#include "data/metrics_types.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace tarvik {

int SideStandIn::Count(SideBooking::Kind kind) const {
    return static_cast<int>(std::count_if(bookings.begin(), bookings.end(),
                                          [kind](const SideBooking& b) { return b.kind == kind; }));
}

namespace side {

namespace {

constexpr const char* kStandInObject = "SideStandIn";

engine::World& CurrentWorld() {
    return engine::World::Current();
}

DataManager* PlayerDatabase() {
    auto* global = G::Try();
    return global ? global->Metrics : nullptr;
}

template <class T>
T* FindPair(std::vector<std::pair<std::string, T>>& list, const std::string& name) {
    for (auto& [key, value] : list)
        if (key == name) return &value;
    return nullptr;
}

// The texts the side games show, in English, until the text database answers through the registry.
const std::map<std::string, std::string>& DefaultTexts() {
    static const std::map<std::string, std::string> texts = {
        {"high_score", "Best"},
        {"daily_high_score", "Best today"},
        {"weekly_high_score", "Best this week"},
        {"new_daily_high_score_set", "New best of the day!"},
        {"new_weekly_high_score_set", "New best of the week!"},
        {"new_global_high_score_set", "New record!"},
        {"combo", "combo!"},
        {"points", "Points"},
        {"leaderboard_position", "Your place"},
        {"leader_points", "Leader"},
        {"game_over", "No moves left"},
        {"victory", "2048!"},
        {"deck_locked", "The stock cannot be turned again"},
        {"moves", "Moves"},
        {"time", "Time"},
        {"solved", "Solved!"},
    };
    return texts;
}

}  // namespace

SideStandIn& StandIn(engine::World& world) {
    for (auto& root : world.Roots())
        if (root->Name() == kStandInObject && root->IsAlive())
            if (auto* standIn = root->Get<SideStandIn>()) return *standIn;
    auto& root = world.CreateRoot(kStandInObject);
    root.DontDestroyOnLoad();
    return root.Add<SideStandIn>();
}

int Difficulty(SideGame game) {
    auto& standIn = StandIn(CurrentWorld());
    switch (game) {
        case SideGame::Game2048:
            return standIn.difficulty2048;
        case SideGame::Blocks:
            return standIn.difficultyBlocks;
        default:
            return standIn.difficultySolitaire;
    }
}

std::string VariableText(const std::string& name) {
    if (auto* db = PlayerDatabase()) return db->GetVariable(name).text.value_or("");
    auto& standIn = StandIn(CurrentWorld());
    auto* text = FindPair(standIn.texts, name);
    return text ? *text : std::string();
}

void SetVariableText(const std::string& name, const std::string& text) {
    if (auto* db = PlayerDatabase()) return db->SetVariable(name, text);
    auto& standIn = StandIn(CurrentWorld());
    if (auto* old = FindPair(standIn.texts, name))
        *old = text;
    else
        standIn.texts.emplace_back(name, text);
}

void SetVariableNumber(const std::string& name, double number) {
    if (auto* db = PlayerDatabase()) return db->SetVariable(name, number);
    auto& standIn = StandIn(CurrentWorld());
    if (auto* old = FindPair(standIn.numbers, name))
        *old = number;
    else
        standIn.numbers.emplace_back(name, number);
}

std::vector<FinishedPuzzle> FinishedPuzzles(SideGame game, int difficulty) {
    std::vector<FinishedPuzzle> out;
    if (auto* db = PlayerDatabase(); db && db->HasTable(MetricsTypes::other_log::kTable)) {
        for (auto& row : db->GetTableData<MetricsTypes::other_log>())
            if (row->dict_gametype_id == static_cast<int>(game) && row->difficulty == difficulty)
                out.push_back({row->dict_gametype_id, row->difficulty, row->date, row->points});
        return out;
    }
    for (auto& row : StandIn(CurrentWorld()).finished)
        if (row.gameType == static_cast<int>(game) && row.difficulty == difficulty) out.push_back(row);
    return out;
}

// The profile books these; until it is in the registry the stand-in keeps them.
void OtherGameStart(SideGame game) {
    StandIn(CurrentWorld()).bookings.push_back({SideBooking::Kind::OtherStart});
}

void OtherGameOver(SideGame game, bool isWin, int points, int seconds) {
    auto& standIn = StandIn(CurrentWorld());
    standIn.bookings.push_back({SideBooking::Kind::OtherOver, isWin, points, seconds});
    standIn.finished.push_back({static_cast<int>(game), Difficulty(game), UnixNow(), points});
}

void SolitaireGameStarted(SideGame game) {
    StandIn(CurrentWorld()).bookings.push_back({SideBooking::Kind::SolitaireStart});
}

bool ShowSolitaireResult(engine::SceneObject& canvas, int moves, int seconds) {
    auto& standIn = StandIn(CurrentWorld());
    standIn.bookings.push_back({SideBooking::Kind::SolitaireWon, true, moves, seconds});
    if (standIn.solitaireResult) standIn.solitaireResult(moves, seconds);
    return false;
}

int LeaderboardPosition(SideGame, int) {
    return 0;
}
int LeaderPoints(SideGame, int) {
    return 0;
}

void PlayOneShot(const std::string& sound) {
    auto& world = CurrentWorld();
    if (auto& audio = world.GetPorts().audio) audio->PlaySound(sound, 1, false);
}

std::string Text(const std::string& key) {
    auto& texts = DefaultTexts();
    auto it = texts.find(key);
    return it == texts.end() ? key : it->second;
}

void ReturnToOtherGames() {
    StandIn(CurrentWorld()).autoShowOtherGames = true;
    LoadScene("MainMenu");
}

void LoadScene(const std::string& scene) {
    CurrentWorld().LoadScene(scene);
}

bool OpenExitWindow(const std::string& templatePath, engine::SceneObject& parent) {
    auto& world = CurrentWorld();
    if (!world.HasTemplate(templatePath)) return false;
    // Opened, not only made: a window that is never opened keeps its panel parked below the screen while
    // its backdrop already catches every tap, and the game cannot be left.
    return OpenWindow(world, templatePath, parent) != nullptr;
}

std::int64_t UnixNow() {
    auto& world = CurrentWorld();
    if (auto& device = world.GetPorts().device)
        return static_cast<std::int64_t>(std::floor(device->UnixTime()));
    return 0;
}

}  // namespace side
}  // namespace tarvik
