/*
 * Builds the online play window and the waiting window, and fills the first from the player's
 * profile. The builder creates named objects and the component finds them again by those names, so
 * a name changed on one side must change on the other. On start the profile's figures are copied
 * once, and the texts, gauge and tournament block are drawn from that copy. The search buttons
 * edit the shared online choice between a pull from the profile and a push back to it, and then
 * open the next window, which reads the choice anew.
 */
#include "screens/lobby/netplay_wnd.h"

#include <fmt/format.h>
#include "core/windows/popups.h"

#include "core/global.h"
#include "core/global_component.h"
#include "data/data_manager.h"
#include "data/dict_types.h"
#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "kit/widgets.h"
#include "net/online.h"
#include "net/online_context.h"
#include "profile/player_data.h"
#include "screens/lobby/netplay_rules.h"
#include "screens/lobby/online_profile_link.h"
#include "screens/lobby/waiting_for_players.h"
#include "screens/menu/frame.h"
#include "screens/menu/services.h"

namespace tarvik {

namespace {

// A key without a text is shown as the key itself, so a caption is not left blank.
std::string Text(engine::World& world, const std::string& key) {
    auto text = menus::T(key);
    return text.empty() ? key : text;
}

// Takes null, so the result of a failed lookup can be passed straight in; the caller tests one
// pointer for both a missing object and a missing image.
engine::Image* ImageOf(engine::SceneObject* object) {
    return object ? object->Get<engine::Image>() : nullptr;
}

}  // namespace

// Copies the profile before anything is drawn, because ShowTournament and ShowDivisionGauge read
// the figures and not the profile. Without a registry or profile the defaults of ProfileFigures
// are shown.
void NetplayWnd::Start() {
    std::string avatar;
    if (auto* global = G::Try(); global && global->PlayerData) {
        const PlayerData& p = *global->PlayerData;
        // The values are matched to the fields of ProfileFigures by position, so this list must
        // keep the order in which that struct declares them. Several neighbours are plain
        // integers, and a swap among them would still compile.
        figures = {p.division,     p.divisionGames,
                   p.divisionWins, {p.divisionThreshold1, p.divisionThreshold2, p.divisionThreshold3},
                   p.cupCurrent,   p.cupStage,
                   p.cupEnd,       p.netplayGames,
                   p.netplayWins,  p.tournamentWins,
                   p.level,        p.username};
        // With no avatar chosen, or no row for it, the name stays empty and the picture set by the
        // builder remains.
        if (global->Dictionary && p.currentAvatar > 0) {
            bool found = false;
            auto row = global->Dictionary->GetRowData<DictTypes::avatars>(p.currentAvatar, found);
            if (found && row) avatar = row->pic;
        }
    }
    auto& root = Owner();

    // The search captions: a missing text leaves the caption as it is.
    const struct {
        // These are the names that BuildNetplayWnd gives to the buttons' inner text objects: the
        // button's name with "Name" added.
        const char* caption;
        const char* key;
        bool friends;
    } captions[] = {{"2PlayerGameBtnName", "2_players", false},
                    {"4PlayersGameBtnName", "4_players", false},
                    {"FriedsGameBtnName", "with_friends", true}};
    for (const auto& c : captions) {
        const std::string text = menus::T(c.key);
        // A lookup may hand back the key itself, which counts as missing just as an empty text
        // does.
        if (text.empty() || text == c.key) continue;
        // The sizes 52 and 55 are the ones in the builder's own table, so a caption written here
        // keeps the look it was built with.
        menus::SetText(root.FindDescendant(c.caption), SearchCaption(text, c.friends ? 52 : 55));
    }

    ShowTournament();

    // The player block.
    if (!avatar.empty())
        if (auto* image = ImageOf(root.FindDescendant("AvatarImage"))) image->sprite = "avatars/" + avatar;
    menus::SetText(root.FindDescendant("UserName"), figures.username);
    menus::SetText(root.FindDescendant("UserRate"), std::to_string(figures.level));
    menus::SetText(root.FindDescendant("GamesNumberValue"), std::to_string(figures.netplayGames));
    menus::SetText(root.FindDescendant("WinsNumberValue"), std::to_string(figures.netplayWins));
    menus::SetText(root.FindDescendant("TourWinsNumberValue"), std::to_string(figures.tournamentWins));

    ShowDivisionGauge();
}

// Writes the numbers first and then places the marks, so the numbers are filled in even when an
// end of the gauge is missing. The two end objects define the scale: their heights are read here,
// and LayOutDivisionGauge spreads the wins between them.
void NetplayWnd::ShowDivisionGauge() {
    auto& root = Owner();
    for (int i = 0; i < 3; ++i)
        menus::SetText(root.FindDescendant("ThresholdValue" + std::to_string(i + 1)),
                       std::to_string(figures.thresholds[i]));
    menus::SetText(root.FindDescendant("YourResultValue"), std::to_string(figures.divisionWins));
    menus::SetText(
        root.FindDescendant("gamesCounter"),
        fmt::format("<color=#FDC15F>{}</color>/10 {}", figures.divisionGames, menus::T("games_var1")));
    auto* min = root.FindDescendant("GaugeMin");
    auto* max = root.FindDescendant("GaugeMax");
    if (!min || !max) return;
    // The builder puts the ends at -250 and 250, which gives a span of 500.
    const float bottom = min->LocalPosition().y, top = max->LocalPosition().y;
    // Heights grow upward here: the gauge rises from its lower end by a step per win.
    const auto gauge = LayOutDivisionGauge(
        bottom, top, {figures.thresholds[0], figures.thresholds[1], figures.thresholds[2]},
        figures.divisionWins);
    engine::Debug("gaudgeDelta: {}", bottom - top);
    engine::Debug("gaudgeStep: {}", gauge.step);
    // The marks all take the horizontal position of the first one, so moving "ThresholdObject1" in
    // the builder moves the whole column.
    const float markX = root.FindDescendant("ThresholdObject1")
                            ? root.FindDescendant("ThresholdObject1")->LocalPosition().x
                            : 0;
    for (int i = 3; i >= 1; --i)
        if (auto* mark = root.FindDescendant("ThresholdObject" + std::to_string(i)))
            mark->SetLocalPosition({markX, gauge.marks.at(static_cast<std::size_t>(i - 1))});
    // Just the height changes; the mark keeps its own place beside the bar.
    if (auto* result = root.FindDescendant("YourResultObject"))
        result->SetLocalPosition({result->LocalPosition().x, gauge.result});
    // The bar's height is its share of the span: 4 wins of 10 fill 0.4 of 500, which is 200. The
    // share is held between 0 and 1, so wins beyond the third threshold leave the bar at full
    // height.
    if (auto* fill = root.FindDescendant("GaugeFill"))
        fill->SetSize({fill->Size().x, std::max(0.f, (top - bottom) * std::clamp(gauge.fill, 0.f, 1.f))});
}

// A stage above 0 means that a cup is running. That one test picks the visible section and also
// the label that the countdown writes to, so both must follow the same flag.
void NetplayWnd::ShowTournament() {
    auto& world = GetWorld();
    auto& root = Owner();
    engine::Debug("TOURNAMENT STATE {} {} {}", figures.cupCurrent, figures.cupEnd, figures.cupStage);
    const bool running = figures.cupStage > 0;
    menus::Show(root.FindDescendant("TournamentActiveSection"), running);
    menus::Show(root.FindDescendant("TournamentInactiveSection"), !running);
    const std::string titleKey = CupTitleKey(figures.cupCurrent);
    // Both sections hold a child called "TournamentTitle", so each is searched from its own
    // section; a search from the root would not tell the two apart.
    for (const char* section : {"TournamentActiveSection", "TournamentInactiveSection"})
        if (auto* s = root.FindDescendant(section))
            menus::SetText(s->FindDescendant("TournamentTitle"),
                           titleKey.empty() ? "" : Text(world, titleKey));
    // StageName uses the looked-up text when the stage has a key and otherwise builds a fraction,
    // so an empty text is passed when there is no key to look up.
    if (running) {
        const std::string key = StageNameKey(figures.cupStage);
        menus::SetText(root.FindDescendant("StageName"),
                       StageName(figures.cupStage, key.empty() ? "" : Text(world, key)));
    }
    // The award: the cup's own picture in the window's collection.
    if (figures.cupCurrent >= 1 && figures.cupCurrent <= static_cast<int>(awardSprites.size()))
        if (auto* award = root.FindDescendant("Award"))
            if (auto* image = ImageOf(award->FindDescendant("AwardCup")))
                image->sprite = awardSprites.at(static_cast<std::size_t>(figures.cupCurrent - 1));
    // The two name labels lie on the same spot, so one must be hidden; every language other than
    // Russian gets the English one.
    const bool russian = menus::LanguageName() == "Russian";
    menus::Show(root.FindDescendant("AwardNameRU"), russian);
    menus::Show(root.FindDescendant("AwardNameEN"), !russian);
    // Kept for the timer, so that the label is not searched for each second. It is null when the
    // object is missing, which UpdateTimer tests for.
    countdown_ = menus::LabelOf(root.FindDescendant(running ? "FinishTimeValue" : "StartTimeValue"));
    // The end is a Unix time in seconds, compared with the device's clock. An end already past
    // gives a negative value, for which UpdateTimer writes nothing.
    secondsLeft =
        static_cast<long>(figures.cupEnd - static_cast<long long>(world.GetPorts().device->UnixTime()));
    // Called once directly so that the time shows at once; the repeated calls begin a second
    // later.
    UpdateTimer();
    InvokeRepeating("timer", 1, 1, [this] { UpdateTimer(); });
}

// Counts down by one per call and does not read the clock again, so it relies on being called once
// a second. From 1 it writes the last second and drops to 0; after that the text is empty, the
// label keeps what it shows and the count stops.
void NetplayWnd::UpdateTimer() {
    const std::string text = CountdownText(secondsLeft, Text(GetWorld(), "days"));
    if (text.empty()) return;
    if (countdown_) countdown_->SetText(text);
    --secondsLeft;
}

// Popups go on the shared layer when the world has one, and otherwise become children of this
// window.
void NetplayWnd::OpenPopup(const std::string& path) {
    auto& world = GetWorld();
    if (auto* layer = world.Find("PopupLayer"))
        OpenWindow(world, path, *layer);
    else
        OpenWindow(world, path, Owner());
}

// The pull comes first because it overwrites the choice with the profile's values and would undo
// any edit made before it. The push must come before the popup opens, since WaitingForPlayers
// pulls the choice again when it starts. Without an online context the tap does nothing.
void NetplayWnd::SearchForPlayers(int playerNumber) {
    auto* context = OnlineContext::Find(GetWorld());
    if (!context) return;
    context->Pull();
    context->choice.is_tournament = false;
    if (playerNumber == 2 || playerNumber == 4) {
        context->choice.playersCount = playerNumber;
        // Follows the pull, which would otherwise bring back the game type that was last stored in
        // the profile.
        ChooseOnlineVariant(context->choice);
        context->choice.isPrivate = 0;
        context->Push();
        OpenPopup("AwaitingPlayers");
    } else {
        context->Push();
        OpenPopup("Windows/FriendJoinOrCreate");
    }
}

// The number of players is not set here: WaitingForPlayers derives it from the cup once it sees
// the tournament flag.
void NetplayWnd::OnPlayButtonPress() {
    auto* context = OnlineContext::Find(GetWorld());
    if (!context) return;
    context->Pull();
    ChooseOnlineVariant(context->choice);
    context->choice.is_tournament = true;
    context->Push();
    OpenPopup("AwaitingPlayers");
}

void NetplayWnd::OpenRatingsWindow() {
    OpenPopup("Windows/RatingsWindow/RatingsWindow");
}

// Creates the objects with placeholder values and leaves the real figures to NetplayWnd::Start.
// The names used here are the ones that the component searches for.
void BuildNetplayWnd(engine::SceneObject& root) {
    auto& world = root.GetWorld();
    auto parts = menus::MakeWindow(root, {.size = {1800, 1100}, .title = Text(world, "online_game")});
    auto& window = root.Add<NetplayWnd>();
    // The tap handlers hold this reference and test it before use, so a tap that comes after the
    // component is gone does nothing.
    engine::Ref<NetplayWnd> ref(window);
    auto& body = parts.body();

    auto& player = kit::Panel(body, "PlayerBlock", {560, 420}, {-560, 180}, true);
    kit::Picture(player, "AvatarImage", "avatars/1", {120, 120}, {-190, 130});
    kit::Text(player, "UserName", "", {360, 60}, {70, 155},
              {.size = 40, .align = engine::Label::Align::Left, .literal = true});
    kit::Text(
        player, "UserRate", "", {360, 50}, {70, 100},
        {.size = 32, .color = kit::colors::kAmber, .align = engine::Label::Align::Left, .literal = true});
    const char* figures[] = {"GamesNumberValue", "WinsNumberValue", "TourWinsNumberValue"};
    const char* captions[] = {"games", "wins", "tournament_wins"};
    // The caption and value of each figure share a row, at heights 10, -60 and -130.
    for (int i = 0; i < 3; ++i) {
        kit::Text(player, std::string("Caption") + figures[i], Text(world, captions[i]), {340, 50},
                  {-90, 10 - i * 70.f},
                  {.size = 30, .color = kit::colors::kQuiet, .align = engine::Label::Align::Left});
        kit::Text(player, figures[i], "0", {140, 50}, {190, 10 - i * 70.f}, {.size = 34, .literal = true});
    }
    kit::TextButton(body, "RatingsBtn", Text(world, "leaderboards"), {400, 100}, {-560, -170},
                    {.kind = kit::ButtonKind::Wood})
        .OnTap([ref] {
            if (ref) ref->OpenRatingsWindow();
        });

    // The division gauge: a bar that fills upward from GaugeMin to GaugeMax, with a mark at each threshold
    // and one at the player's wins; the window places the marks when it starts.
    auto& gauge = kit::Panel(body, "DivisionGauge", {300, 620}, {-120, 80}, true);
    // These two objects draw nothing and serve as measuring points. Their distance of 500 equals
    // the track's height, so the two have to change together.
    gauge.AddChild("GaugeMin").Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -250}, {10, 10});
    gauge.AddChild("GaugeMax").Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 250}, {10, 10});
    kit::Block(gauge, "GaugeTrack", engine::Color{0, 0, 0, 0.35f}, {60, 500}, {0, 0});
    auto& fill = kit::Block(gauge, "GaugeFill", engine::Color{1, 0.75f, 0, 1}, {60, 0}, {0, -250});
    // With the pivot on its lower edge the bar stays at -250 and grows upward when
    // ShowDivisionGauge sets its height; a centred pivot would make it grow both ways.
    fill.Owner().layout.pivot = {0.5f, 0};
    for (int i = 1; i <= 3; ++i) {
        auto& mark = gauge.AddChild("ThresholdObject" + std::to_string(i));
        // Every mark starts at the bottom. Its line and number are children, so moving the mark
        // carries both.
        mark.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {40, -250}, {160, 40});
        kit::Block(mark, "Line", engine::Color{0.98f, 0.95f, 0.89f, 1}, {80, 4}, {-40, 0});
        kit::Text(mark, "ThresholdValue" + std::to_string(i), "0", {70, 40}, {45, 0},
                  {.size = 28, .literal = true});
    }
    auto& result = gauge.AddChild("YourResultObject");
    result.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {-90, -250}, {90, 50});
    kit::Text(result, "YourResultValue", "0", {90, 50}, {0, 0},
              {.size = 34, .color = kit::colors::kAmber, .literal = true});
    kit::Text(body, "gamesCounter", "", {300, 44}, {-120, -265}, {.size = 28});

    auto& cup = kit::Panel(body, "Tournament", {760, 420}, {480, 180}, true);
    // Both sections fill the same panel and overlap until ShowTournament hides one of them.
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
    // The button belongs to the panel and not to a section, so it stays visible whether or not a
    // cup is running.
    kit::TextButton(cup, "TournamentBtn", Text(world, "play"), {360, 100}, {0, -130}).OnTap([ref] {
        if (ref) ref->OnPlayButtonPress();
    });

    struct Search {
        const char* name;
        const char* key;
        // This number goes to SearchForPlayers as it is; 0 is neither 2 nor 4 and so opens the
        // friend games.
        int players;
        float x;
        int bigSize;
    } searches[] = {{"2PlayerGameBtn", "2_players", 2, -560, 55},
                    {"4PlayersGameBtn", "4_players", 4, 0, 55},
                    {"FriedsGameBtn", "with_friends", 0, 560, 52}};
    for (const Search& s : searches) {
        auto& button = kit::TextButton(body, s.name, SearchCaption(Text(world, s.key), s.bigSize), {500, 130},
                                       {s.x, -380}, {.kind = kit::ButtonKind::Wood});
        // The inner text gets a name of its own, such as "2PlayerGameBtnName", so that Start can
        // find each caption from the root.
        if (auto* caption = button.Owner().FindDescendant("Text"))
            caption->SetName(std::string(s.name) + "Name");
        // The number is copied into the handler, because the table it comes from is gone once the
        // builder returns.
        button.OnTap([ref, n = s.players] {
            if (ref) ref->SearchForPlayers(n);
        });
    }
}

// Puts the hub component and the search on the same object, where WaitingForPlayers::Start looks
// for the hub. The texts and the tile container are found by the names given here,
// "UsersCountainer" included, and the tiles themselves are made by RefreshView.
void BuildAwaitingPlayers(engine::SceneObject& root) {
    auto& world = root.GetWorld();
    auto parts = menus::MakeWindow(root, {.size = {1500, 800}, .title = Text(world, "online_game")});
    root.Add<Online>();
    root.Add<WaitingForPlayers>();
    kit::Text(parts.body(), "searchInfo", Text(world, "searching"), {1300, 60}, {0, 250}, {.size = 36});
    kit::Text(parts.body(), "timerText", "0:00", {300, 60}, {0, 170}, {.size = 40, .literal = true});
    auto& tiles = parts.body().AddChild("UsersCountainer");
    tiles.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {1300, 340});
}

}  // namespace tarvik
