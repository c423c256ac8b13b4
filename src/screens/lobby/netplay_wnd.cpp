#include "screens/lobby/netplay_wnd.h"

#include <fmt/format.h>
#include "core/windows/popups.h"

#include "core/global.h"
#include "core/global_component.h"
#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "kit/widgets.h"
#include "net/online.h"
#include "net/online_context.h"
#include "profile/player_data.h"
#include "screens/lobby/netplay_rules.h"
#include "screens/lobby/waiting_for_players.h"
#include "screens/menu/frame.h"
#include "screens/menu/services.h"

namespace tarvik {

namespace {

std::string Text(engine::World& world, const std::string& key) {
    auto text = menus::T(key);
    return text.empty() ? key : text;
}

}  // namespace

void NetplayWnd::Start() {
    auto& world = GetWorld();
    if (auto* global = G::Try(); global && global->PlayerData) {
        const PlayerData& p = *global->PlayerData;
        figures = {p.division,     p.divisionGames,
                   p.divisionWins, {p.divisionThreshold1, p.divisionThreshold2, p.divisionThreshold3},
                   p.cupCurrent,   p.cupStage,
                   p.cupEnd,       p.netplayGames,
                   p.netplayWins,  p.tournamentWins,
                   p.level,        p.username};
    }
    auto& root = Owner();
    menus::SetText(root.FindDescendant("UserName"), figures.username);
    menus::SetText(root.FindDescendant("UserRate"), std::to_string(figures.level));
    menus::SetText(root.FindDescendant("GamesNumberValue"), std::to_string(figures.netplayGames));
    menus::SetText(root.FindDescendant("WinsNumberValue"), std::to_string(figures.netplayWins));
    menus::SetText(root.FindDescendant("TourWinsNumberValue"), std::to_string(figures.tournamentWins));
    menus::SetText(root.FindDescendant("YourResultValue"), std::to_string(figures.divisionWins));
    for (int i = 0; i < 3; ++i)
        menus::SetText(root.FindDescendant("Threshold" + std::to_string(i + 1)),
                       std::to_string(figures.thresholds[i]));

    // The gauge: a bar that fills upward from GaugeMin to GaugeMax.
    if (auto* min = root.FindDescendant("GaugeMin"); min)
        if (auto* max = root.FindDescendant("GaugeMax"); max) {
            const auto gauge = LayOutDivisionGauge(
                min->LocalPosition().y, max->LocalPosition().y,
                {figures.thresholds[0], figures.thresholds[1], figures.thresholds[2]}, figures.divisionWins);
            if (auto* fill = root.FindDescendant("GaugeFill")) {
                const float full = max->LocalPosition().y - min->LocalPosition().y;
                fill->SetSize({fill->Size().x, std::max(0.f, full * std::min(gauge.fill, 1.f))});
            }
        }

    // The search captions: a missing text leaves the caption as it is.
    const struct {
        const char* button;
        const char* key;
        bool friends;
    } captions[] = {{"2PlayerGameBtn", "2_players", false},
                    {"4PlayersGameBtn", "4_players", false},
                    {"FriedsGameBtn", "with_friends", true}};
    for (const auto& c : captions) {
        const std::string text = menus::T(c.key);
        if (text.empty() || text == c.key) continue;
        if (auto* button = root.FindDescendant(c.button))
            menus::SetText(button->FindDescendant("Text"), SearchCaption(text, c.friends));
    }

    const bool running = figures.cupStage > 0;
    menus::Show(root.FindDescendant("TournamentActiveSection"), running);
    menus::Show(root.FindDescendant("TournamentInactiveSection"), !running);
    engine::Debug("TOURNAMENT STATE {} {} {}", figures.cupCurrent, figures.cupEnd, figures.cupStage);
    const std::string titleKey = CupTitleKey(figures.cupCurrent);
    for (const char* section : {"TournamentActiveSection", "TournamentInactiveSection"})
        if (auto* s = root.FindDescendant(section))
            menus::SetText(s->FindDescendant("TournamentTitle"),
                           titleKey.empty() ? "" : Text(world, titleKey));
    if (running) {
        const std::string key = StageNameKey(figures.cupStage);
        menus::SetText(root.FindDescendant("StageName"),
                       StageName(figures.cupStage, key.empty() ? "" : Text(world, key)));
    }
    if (figures.cupCurrent >= 1 && figures.cupCurrent <= 3)
        if (auto* award = root.FindDescendant("AwardCup"))
            if (auto* image = award->Get<engine::Image>())
                image->sprite = "cups/" + std::to_string(figures.cupCurrent);
    const bool russian = menus::LanguageName() == "Russian";
    menus::Show(root.FindDescendant("AwardNameRU"), russian);
    menus::Show(root.FindDescendant("AwardNameEN"), !russian);
    countdown_ = menus::LabelOf(root.FindDescendant(running ? "FinishTimeValue" : "StartTimeValue"));
    secondsLeft =
        static_cast<long>(figures.cupEnd - static_cast<long long>(world.GetPorts().device->UnixTime()));
    UpdateTimer();
    InvokeRepeating("timer", 1, 1, [this] { UpdateTimer(); });
}

void NetplayWnd::UpdateTimer() {
    const std::string text = CountdownText(secondsLeft, Text(GetWorld(), "days"));
    if (text.empty()) return;
    if (countdown_) countdown_->SetText(text);
    --secondsLeft;
}

void NetplayWnd::OpenPopup(const std::string& path) {
    auto& world = GetWorld();
    if (auto* layer = world.Find("PopupLayer"))
        OpenWindow(world, path, *layer);
    else
        OpenWindow(world, path, Owner());
}

void NetplayWnd::SearchForPlayers(int playerNumber) {
    auto* context = OnlineContext::Find(GetWorld());
    if (!context) return;
    context->Pull();
    context->choice.is_tournament = false;
    if (playerNumber == 2 || playerNumber == 4) {
        context->choice.playersCount = playerNumber;
        context->choice.gameTypeID = 2;
        context->choice.isPrivate = 0;
        context->Push();
        OpenPopup("AwaitingPlayers");
    } else {
        context->Push();
        OpenPopup("Windows/FriendJoinOrCreate");
    }
}

void NetplayWnd::OnPlayButtonPress() {
    auto* context = OnlineContext::Find(GetWorld());
    if (!context) return;
    context->Pull();
    context->choice.gameTypeID = 2;
    context->choice.is_tournament = true;
    context->Push();
    OpenPopup("AwaitingPlayers");
}

void BuildNetplayWnd(engine::SceneObject& root) {
    auto& world = root.GetWorld();
    auto parts = menus::MakeWindow(root, {.size = {1800, 1100}, .title = Text(world, "online_game")});
    auto& window = root.Add<NetplayWnd>();
    engine::Ref<NetplayWnd> ref(window);
    auto& body = parts.body();

    auto& player = kit::Panel(body, "PlayerBlock", {560, 420}, {-560, 180}, true);
    kit::Text(player, "UserName", "", {500, 60}, {0, 150}, {.size = 40, .literal = true});
    kit::Text(player, "UserRate", "", {500, 50}, {0, 90}, {.size = 32, .literal = true});
    const char* figures[] = {"GamesNumberValue", "WinsNumberValue", "TourWinsNumberValue"};
    const char* captions[] = {"games", "wins", "tournament_wins"};
    for (int i = 0; i < 3; ++i) {
        kit::Text(player, std::string("Caption") + figures[i], Text(world, captions[i]), {340, 50},
                  {-90, 10 - i * 70.f},
                  {.size = 30, .color = kit::colors::kQuiet, .align = engine::Label::Align::Left});
        kit::Text(player, figures[i], "0", {140, 50}, {190, 10 - i * 70.f}, {.size = 34, .literal = true});
    }

    auto& gauge = kit::Panel(body, "DivisionGauge", {300, 620}, {-120, 80}, true);
    gauge.AddChild("GaugeMin").Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -260}, {10, 10});
    gauge.AddChild("GaugeMax").Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 260}, {10, 10});
    auto& fill = kit::Block(gauge, "GaugeFill", engine::Color{1, 0.75f, 0, 1}, {60, 0}, {0, -260});
    fill.Owner().layout.pivot = {0.5f, 0};
    for (int i = 1; i <= 3; ++i)
        kit::Text(gauge, "Threshold" + std::to_string(i), "0", {100, 40}, {100, -260 + i * 160.f},
                  {.size = 28, .literal = true});
    kit::Text(gauge, "YourResultValue", "0", {100, 50}, {-100, 0}, {.size = 34, .literal = true});

    auto& cup = kit::Panel(body, "Tournament", {760, 420}, {480, 180}, true);
    auto& active = cup.AddChild("TournamentActiveSection");
    active.Fill();
    kit::Text(active, "TournamentTitle", "", {700, 60}, {0, 150}, {.size = 40});
    kit::Text(active, "StageName", "", {700, 50}, {0, 95}, {.size = 32, .color = kit::colors::kAmber});
    auto& award = active.AddChild("Award");
    award.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {-290, 40}, {120, 120});
    kit::Picture(award, "AwardCup", "cups/1", {110, 110}, {0, 0});
    kit::Text(active, "AwardNameRU", "Кубок", {300, 40}, {-290, -40}, {.size = 24});
    kit::Text(active, "AwardNameEN", "Cup", {300, 40}, {-290, -40}, {.size = 24});
    kit::Text(active, "FinishTimeValue", "", {700, 60}, {0, 40}, {.size = 36, .literal = true});
    auto& inactive = cup.AddChild("TournamentInactiveSection");
    inactive.Fill();
    kit::Text(inactive, "TournamentTitle", "", {700, 60}, {0, 150}, {.size = 40});
    kit::Text(inactive, "StartTimeValue", "", {700, 60}, {0, 40}, {.size = 36, .literal = true});
    kit::TextButton(cup, "TournamentBtn", Text(world, "play"), {360, 100}, {0, -130}).OnTap([ref] {
        if (ref) ref->OnPlayButtonPress();
    });

    struct Search {
        const char* name;
        const char* key;
        int players;
        float x;
    } searches[] = {{"2PlayerGameBtn", "2_players", 2, -560},
                    {"4PlayersGameBtn", "4_players", 4, 0},
                    {"FriedsGameBtn", "with_friends", 0, 560}};
    for (const Search& s : searches)
        kit::TextButton(body, s.name, Text(world, s.key), {500, 130}, {s.x, -380},
                        {.kind = kit::ButtonKind::Wood})
            .OnTap([ref, n = s.players] {
                if (ref) ref->SearchForPlayers(n);
            });
}

void BuildAwaitingPlayers(engine::SceneObject& root) {
    auto& world = root.GetWorld();
    auto parts = menus::MakeWindow(root, {.size = {1500, 800}, .title = Text(world, "search_players")});
    root.Add<Online>();
    root.Add<WaitingForPlayers>();
    kit::Text(parts.body(), "searchInfo", Text(world, "search_players"), {1300, 60}, {0, 250}, {.size = 36});
    kit::Text(parts.body(), "timerText", "0:00", {300, 60}, {0, 170}, {.size = 40, .literal = true});
    auto& tiles = parts.body().AddChild("UsersCountainer");
    tiles.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {1300, 340});
}

}  // namespace tarvik
