/*
 * Builds the result window and runs it from the finished game to the way out. The builders at the
 * end create the objects and store pointers to them in the window; InitBlock or InitSolitaire then
 * fills these in, books the result and awards keys once, guarded by booked_. Continue, restart and
 * menu share leaving_, so the first one taken wins. Each template sets only the pointers it needs,
 * which is why the methods test them for null. In a solitaire the local records are shown first
 * and StatsListener may replace them later.
 */
#include "games/common/game_over_window.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/global.h"
#include "core/global_component.h"
#include "core/l10n/localization_manager.h"
#include "core/scenes/scene_loader.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "games/common/window_seam.h"
#include "kit/widgets.h"

namespace tarvik {

namespace {

using engine::SceneObject;
using engine::Vec2;

constexpr const char* kKeysX2 = "keys_x2";
constexpr const char* kKeysX4 = "keys_x4";

void Show(SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    // Counting from 0000-03-01 puts the leap day at the end of the year. Day 0 becomes 719468,
    // which is era 4, year 369 of the era, day 306 of that year, and so comes out as 1 January
    // 1970.
    z += 719468;
    // Division rounds toward zero, so negative days are shifted first to land in the era below;
    // 146097 is the number of days in 400 years.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Months count from March here, so January and February belong to the next civil year.
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

std::string Two(int v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}

}  // namespace

std::string NameWithLevel(const std::string& name, int level, const char* levelColour) {
    std::string text = engine::Label::Escape(name);
    if (level != 0)
        text += std::string(" <color=") + levelColour + ">[" + std::to_string(level) + "]</color>";
    return text;
}

std::string ShortTime(int seconds) {
    // Hours are not split off: 3725 s gives "62:5".
    return std::to_string(seconds / 60) + ":" + std::to_string(seconds % 60);
}

std::string ShortDate(std::int64_t unixSeconds) {
    std::int64_t days = unixSeconds / 86400;
    // Division rounds toward zero, so a time before 1970 that is not a whole day needs one day
    // less: -1 s is day -1, "31.12.1969".
    if (unixSeconds < 0 && unixSeconds % 86400 != 0) --days;
    int y = 1970, m = 1, d = 1;
    CivilFromDays(days, y, m, d);
    return Two(d) + "." + Two(m) + "." + std::to_string(y);
}

KeyAward KeysForCardGame(bool won, bool lost, bool network, int difficulty, int players, bool doubleKeys) {
    const bool fourNetwork = network && players == 4;
    if (won) {
        // Outside network games a win earns keys only at difficulty 1 or 2; network wins ignore
        // the difficulty.
        if (!network && difficulty != 1 && difficulty != 2) return {};
        // The badge does not follow the count: eight keys still carry the x4 badge.
        if (fourNetwork) return {doubleKeys ? 8 : 4, kKeysX4};
        return doubleKeys ? KeyAward{4, kKeysX4} : KeyAward{2, kKeysX2};
    }
    // Not won and not lost is a draw, which pays only at a network table of four and is not
    // doubled.
    if (!lost && fourNetwork) return {2, kKeysX2};
    return {};
}

void RecordItem::Init(const std::string& nameVal, int levelVal, int positionVal, std::int64_t dateVal,
                      int movesVal, int timeVal, bool isSelected) {
    const engine::Color number1 = engine::Color::Hex(0xFFC000), number2 = engine::Color::Hex(0xD9D9D9),
                        number3 = engine::Color::Hex(0xD08A4A);
    if (Number) Number->SetText(std::to_string(positionVal));
    if (Name) Name->SetText(NameWithLevel(nameVal, levelVal, isSelected ? "#E5C109" : "#83790A"));
    if (Date) Date->SetText(ShortDate(dateVal));
    if (Moves) Moves->SetText(std::to_string(movesVal));
    if (Time) Time->SetText(ShortTime(timeVal));
    if (isSelected) {
        // The player's own row: a warm band under light text, which stays readable on the dark panel (the
        // row picture is see-through, so dark text on it would be lost).
        for (auto* label : {Number, Name, Date, Moves, Time})
            if (label) label->color = kit::colors::kCream;
        if (back) back->color = engine::Color::Hex(0xFFC000).WithAlpha(0.4f);
    }
    // Runs after the selected colours, so the player's own row still gets its place colour when it
    // ranks first to third.
    if (Number && positionVal >= 1 && positionVal <= 3)
        Number->color = positionVal == 1 ? number1 : positionVal == 2 ? number2 : number3;
}

void GameOverWindow::ShowKeys(const KeyAward& award) {
    const bool lit = award.keys > 0;
    Show(KeysActive, lit);
    Show(KeysInactive, !lit);
    if (KeysCount) KeysCount->SetText(award.badge == kKeysX4 ? "x4" : award.badge == kKeysX2 ? "x2" : "");
}

void GameOverWindow::CentreMenu() {
    Show(buttonContinue, false);
    // Buttons puts Menu at x = -90 to leave room for its neighbour; once that is hidden, 0 centres
    // it.
    if (buttonMenu) buttonMenu->layout.anchoredPosition.x = 0;
}

void GameOverWindow::InitBlock(const ResultSide& winnerData, const ResultSide& loserData) {
    // A second call would book the result and pay the keys again.
    if (booked_) return;
    booked_ = true;
    ResultBook& book = ResultBookOf(GetWorld());
    const bool network = book.IsNetwork();
    engine::LogLine(engine::LogLevel::Debug, std::string("IS NETWORK: ") + (network ? "True" : "False"));
    if (winnerName) winnerName->SetText(NameWithLevel(winnerData.name, winnerData.level));
    if (loserName) loserName->SetText(NameWithLevel(loserData.name, loserData.level));

    // Both are false when the person is on neither side, which is booked as neutral.
    const bool won = winnerData.isPerson;
    const bool lost = loserData.isPerson;
    const KeyAward award =
        KeysForCardGame(won, lost, network, book.Difficulty(), book.PlayersCount(), book.DoubleKeys());
    if (!won) {
        if (network) {
            CentreMenu();
            book.Book(lost ? Booking::NetworkLose : Booking::NetworkNeutral);
        } else {
            book.Book(lost ? Booking::SingleLose : Booking::SingleNeutral);
        }
        book.RequestProfile();
    } else if (network) {
        book.Book(Booking::NetworkWon);
        CentreMenu();
        // An id of 0 that is not the person is treated as no opponent, so caption, avatar and name
        // go together.
        if (loserData.player_id == 0 && !loserData.isPerson) Show(loserBlock, false);
    } else {
        book.Book(Booking::SingleWon);
    }
    // Stands outside the branches above because a draw at a network table of four also pays.
    if (award.keys > 0) book.ChangeKeys(award.keys);
    ShowKeys(award);
    if (winnerAvatar && !winnerData.avatar.empty()) winnerAvatar->sprite = "avatars/" + winnerData.avatar;
    if (loserAvatar && !loserData.avatar.empty()) loserAvatar->sprite = "avatars/" + loserData.avatar;
    // Comes last, once the network flag, difficulty, player count and key doubling have been read
    // from the book.
    book.ClearTournament();
}

void GameOverWindow::AddRecord(const std::string& name, int level, int position, std::int64_t date, int moves,
                               int time, bool selected) {
    if (!recordsContent) return;
    auto& row = GetWorld().Instantiate("GameOverWindow/Record", *recordsContent);
    // The new row is already among the children, so its index is the count less one; index 0 lies
    // at -4 and index 1 at -30, leaving 2 between rows 24 high.
    const int index = static_cast<int>(recordsContent->ChildCount()) - 1;
    row.Anchor({0.5f, 1}, {0.5f, 1}, {0, -4.f - 26.f * static_cast<float>(index)}, {330, 24});
    if (auto* item = row.Get<RecordItem>()) item->Init(name, level, position, date, moves, time, selected);
}

int GameOverWindow::RecordRows() const {
    if (!recordsContent) return 0;
    int rows = 0;
    for (auto& child : recordsContent->Children()) rows += child->IsAlive() ? 1 : 0;
    return rows;
}

void GameOverWindow::InitSolitaire(int movesNumber, int secondSpent) {
    if (booked_) return;
    booked_ = true;
    ResultBook& book = ResultBookOf(GetWorld());
    // Booked before the log is read below, because the returned id is what finds and marks the new
    // row there.
    const std::int32_t newId = book.SolitaireWon(movesNumber, secondSpent);
    if (auto* audio = GetWorld().GetPorts().audio.get()) audio->PlaySound("aplo", 1, false);
    CentreMenu();
    // An equal best counts too, so matching the best also lights the star.
    if (SolitaireBestImage1) SolitaireBestImage1->SetActive(book.BestMoves() >= movesNumber);
    if (SolitaireBestImage2) SolitaireBestImage2->SetActive(book.BestSeconds() >= secondSpent);
    if (SolitaireStatValue1) SolitaireStatValue1->SetText(std::to_string(movesNumber));
    if (SolitaireStatValue2) SolitaireStatValue2->SetText(ShortTime(secondSpent));
    const KeyAward award{2, kKeysX2};
    book.ChangeKeys(award.keys);
    ShowKeys(award);

    auto rows = book.SolitaireLog();
    // Stable, so games with the same time keep their order from the log.
    std::stable_sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.seconds < b.seconds; });
    if (recordsContent) recordsContent->DestroyChildren();
    int shown = 0;
    bool newShown = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool isNew = rows[i].id == newId;
        // Six rows are shown, and a seventh place is kept for the new game. If it ranks 15th, rows
        // 1 to 6 are followed by row 15 with its true position; if it ranks 3rd, rows 1 to 7
        // appear.
        if (shown >= (newShown ? 7 : 6)) {
            if (newShown) break;
            if (!isNew) continue;
        }
        AddRecord(book.PersonName(), book.PersonLevel(), static_cast<int>(i) + 1, rows[i].date, rows[i].moves,
                  rows[i].seconds, isNew);
        ++shown;
        newShown = newShown || isNew;
    }
    // The server's list replaces the local one when it comes; a failed or empty reply leaves it.
    engine::Ref<GameOverWindow> self(*this);
    const std::int64_t ownId = book.PersonId();
    book.RequestSolitaireStats(
        movesNumber, secondSpent,
        [self, ownId](const std::string& data) {
            // The reply can come after the window has gone.
            if (self) self->StatsListener(data, ownId);
        },
        this);
}

bool GameOverWindow::StatsListener(const std::string& data, std::int64_t ownId) {
    engine::LogLine(engine::LogLevel::Debug, "jsonData: " + data);
    if (data.empty()) return false;
    // With exceptions off, bad JSON comes back as a discarded value, tested next.
    auto json = nlohmann::json::parse(data, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("best_results") ||
        !json["best_results"].is_array())
        return false;
    // The checks that can reject the reply all come before this, so a refused one leaves the rows
    // alone; an empty array does clear them.
    if (recordsContent) recordsContent->DestroyChildren();
    // Accepts a field as a string or a number: "12" and 12 both read as 12.
    auto text = [](const nlohmann::json& row, const char* key) -> std::string {
        if (!row.contains(key)) return {};
        const auto& v = row[key];
        return v.is_string() ? v.get<std::string>() : v.dump();
    };
    auto number = [&](const nlohmann::json& row, const char* key) -> std::int64_t {
        try {
            // A missing or non-numeric field makes stoll throw and counts as 0.
            return std::stoll(text(row, key));
        } catch (...) {
            return 0;
        }
    };
    for (const auto& row : json["best_results"]) {
        if (!row.is_object()) continue;
        AddRecord(text(row, "name"), static_cast<int>(number(row, "level_new")),
                  static_cast<int>(number(row, "position")), number(row, "date"),
                  static_cast<int>(number(row, "moves")), static_cast<int>(number(row, "time")),
                  number(row, "player_id") == ownId);
    }
    return true;
}

void GameOverWindow::ContinueGame() {
    if (leaving_) return;
    leaving_ = true;
    ResultBookOf(GetWorld()).SendGameStat(1);
    // Copied first, since closing the window may destroy it along with this member.
    auto next = onContinue;
    CloseGameWindow(Owner());
    if (next) next();
}

void GameOverWindow::RestartGame() {
    if (leaving_) return;
    leaving_ = true;
    ResultBook& book = ResultBookOf(GetWorld());
    const std::string scene = book.GameScene();
    if (scene == "SinglePlayer") book.SendGameStat(1);
    LoadScene(scene);
}

void GameOverWindow::gotoScene(const std::string& sceneName) {
    // An empty name is ignored before leaving_ is set, so the buttons keep working.
    if (sceneName.empty() || leaving_) return;
    leaving_ = true;
    ResultBook& book = ResultBookOf(GetWorld());
    // This name is not loaded as a scene: the book is told to reopen the selection and MainMenu is
    // loaded instead.
    if (sceneName == "MainMenuSelectGameSingle") {
        book.ReopenSelection();
        book.ClearNetwork();
        LoadScene("MainMenu");
        return;
    }
    book.ClearNetwork();
    LoadScene(sceneName);
}

// --- Templates -------------------------------------------------------------------------------------

namespace {

engine::Image& Avatar(SceneObject& parent, const std::string& name, Vec2 position) {
    // Made before the picture so that the frame lies behind it; callers get the picture, whose
    // sprite InitBlock may change.
    auto& frame = kit::Picture(parent, name + " Frame", "ui/frame", {92, 70}, position);
    (void)frame;
    return kit::Picture(parent, name, "avatars/1", {62, 62}, position);
}

// A caption in the player's language, or the English one where the texts are not at hand (a window built
// on its own).
std::string Caption(const std::string& key, const char* english) {
    auto* global = G::Try();
    if (!global || !global->L10n) return english;
    // A missing text costs a warning and not the window.
    try {
        return global->L10n->GetText(key);
    } catch (const LocalizationManagerException& e) {
        engine::Warn("result window: no text '{}': {}", key, e.what());
        return english;
    }
}

GameOverWindow& Frame(SceneObject& root, const std::string& titleText, Vec2 size) {
    root.Fill();
    root.AddTag("Window");
    auto& window = root.Add<GameOverWindow>();
    auto& dim = kit::Block(root, "Dim", engine::Color(0, 0, 0, 0.6f), {10, 10});
    // Reaches 2000 past each edge and catches the pointer, so taps beside the panel do not reach
    // the table below.
    dim.Owner().Fill(-2000, -2000, -2000, -2000);
    dim.raycastTarget = true;
    auto& content = root.AddChild("Content");
    content.Add<ScaleToFit>().designSize = {784, 441};
    auto& panel = kit::Panel(content, "Panel", size);
    window.title = &kit::Title(panel, "Title", titleText, {size.x - 80, 40}, {0, size.y / 2 - 36}, 30);
    return window;
}

void KeysBlock(GameOverWindow& window, SceneObject& panel, Vec2 position) {
    auto& keys = panel.AddChild("Keys");
    keys.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, position, {120, 48});
    auto& active = keys.AddChild("KeysActive");
    active.Fill();
    kit::Picture(active, "Key", "items/key", {44, 44}, {-24, 0});
    window.KeysCount = &kit::Text(active, "KeysCount", "x2", {50, 36}, {30, 0},
                                  {.size = 26, .color = kit::colors::kAmber, .face = engine::FontFace::Bold});
    auto& inactive = keys.AddChild("KeysInactive");
    inactive.Fill();
    auto& dimKey = kit::Picture(inactive, "Key", "items/key", {44, 44}, {0, 0});
    dimKey.greyscale = true;
    dimKey.color = engine::Color(1, 1, 1, 0.5f);
    // ShowKeys switches between the two halves; until then the lit one shows.
    inactive.SetActive(false);
    window.KeysActive = &active;
    window.KeysInactive = &inactive;
}

void Buttons(GameOverWindow& window, SceneObject& panel, float y, bool solitaire) {
    // The handlers keep a bare pointer, which relies on the buttons living under the window's own
    // object.
    auto* w = &window;
    auto& menu = kit::TextButton(panel, "Menu", Caption("menu", "Menu"), {150, 44}, {-90, y},
                                 {.kind = kit::ButtonKind::Wood, .fontSize = 22});
    menu.OnTap([w] { w->gotoScene("MainMenuSelectGameSingle"); });
    auto& go =
        kit::TextButton(panel, solitaire ? "Restart" : "Continue",
                        solitaire ? Caption("play_again", "Play again") : Caption("continue", "Continue"),
                        {150, 44}, {90, y}, {.fontSize = 22});
    if (solitaire)
        go.OnTap([w] { w->RestartGame(); });
    else
        go.OnTap([w] { w->ContinueGame(); });
    window.buttonMenu = &menu.Owner();
    // Holds Restart in a solitaire and Continue otherwise, so CentreMenu hides either.
    window.buttonContinue = &go.Owner();
}

}  // namespace

void BuildRecordRow(SceneObject& row) {
    auto& item = row.Add<RecordItem>();
    item.back = &row.Add<engine::Image>(kit::sprites::kRow, engine::Color(1, 1, 1, 0.15f));
    const kit::TextStyle style{.size = 15, .color = kit::colors::kCream};
    // Offsets are from the row's centre and keep the columns apart: the number ends at -133 and
    // the name begins at -130.
    item.Number = &kit::Text(row, "Number", "", {30, 22}, {-148, 0}, style);
    item.Name = &kit::Text(row, "Name", "", {120, 22}, {-70, 0}, style);
    item.Date = &kit::Text(row, "Date", "", {80, 22}, {38, 0}, style);
    item.Moves = &kit::Text(row, "Moves", "", {40, 22}, {100, 0}, style);
    item.Time = &kit::Text(row, "Time", "", {44, 22}, {146, 0}, style);
}

void BuildGameOverWindow(SceneObject& root) {
    auto& window = Frame(root, Caption("game_result", "Game over"), {560, 330});
    // Dereferenced at once, so the path has to match the names given in Frame.
    auto& panel = *root.FindPath("Content/Panel");
    const kit::TextStyle caption{.size = 18, .color = kit::colors::kQuiet};
    auto& winner = panel.AddChild("Winner");
    winner.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {-130, 20}, {220, 170});
    kit::Text(winner, "Caption", Caption("winner", "Winner"), {200, 26}, {0, 68}, caption);
    window.winnerAvatar = &Avatar(winner, "Avatar", {0, 18});
    window.winnerName = &kit::Text(winner, "Name", "", {210, 30}, {0, -40}, {.size = 22});
    kit::Picture(winner, "Trophy", "icons/trophy", {34, 34}, {52, 44});
    auto& loser = panel.AddChild("Loser");
    loser.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {130, 20}, {220, 170});
    kit::Text(loser, "Caption", Caption("card_games", "Tarvik"), {200, 26}, {0, 68}, caption);
    window.loserAvatar = &Avatar(loser, "Avatar", {0, 18});
    window.loserName = &kit::Text(loser, "Name", "", {210, 30}, {0, -40}, {.size = 22});
    window.loserBlock = &loser;
    KeysBlock(window, panel, {0, -82});
    Buttons(window, panel, -132, false);
}

void BuildGameOverSolitaire(SceneObject& root) {
    auto& window = Frame(root, Caption("solved", "Solved!"), {560, 380});
    auto& panel = *root.FindPath("Content/Panel");
    const kit::TextStyle caption{.size = 18, .color = kit::colors::kQuiet};
    kit::Text(panel, "Moves Caption", Caption("moves", "Moves"), {120, 24}, {-190, 110}, caption);
    window.SolitaireStatValue1 = &kit::Text(panel, "Moves", "0", {120, 36}, {-190, 82}, {.size = 30});
    auto& best1 = kit::Picture(panel, "Best Moves", "icons/star", {26, 26}, {-130, 84});
    kit::Text(panel, "Time Caption", Caption("time", "Time"), {120, 24}, {-190, 40}, caption);
    window.SolitaireStatValue2 = &kit::Text(panel, "Time", "0:0", {120, 36}, {-190, 12}, {.size = 30});
    auto& best2 = kit::Picture(panel, "Best Time", "icons/star", {26, 26}, {-130, 14});
    window.SolitaireBestImage1 = &best1.Owner();
    window.SolitaireBestImage2 = &best2.Owner();
    // Hidden until InitSolitaire compares the result with the bests.
    best1.Owner().SetActive(false);
    best2.Owner().SetActive(false);
    auto& records = kit::Panel(panel, "Records", {340, 196}, {84, 30}, true);
    auto& content = records.AddChild("Content");
    // The inset of 4 leaves 332 by 188, enough for rows 330 wide and for seven of them: 4 + 6 × 26
    // + 24 = 184.
    content.Fill(4, 4, 4, 4);
    window.recordsContent = &content;
    KeysBlock(window, panel, {-190, -50});
    Buttons(window, panel, -150, true);
}

}  // namespace tarvik
