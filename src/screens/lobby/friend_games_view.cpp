// The friend-game windows: the chooser, the create window with its PIN wheels, the list of open friend
// games and the PIN window.

#include <array>

#include "core/global.h"
#include "core/global_component.h"
#include "core/windows/popups.h"
#include "data/data_manager.h"
#include "data/dict_types.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/picker_wheel.h"
#include "engine/world.h"
#include "kit/widgets.h"
#include "screens/lobby/friend_games.h"
#include "screens/lobby/friend_games_view.h"
#include "screens/lobby/netplay_rules.h"
#include "screens/menu/frame.h"
#include "screens/menu/services.h"

namespace tarvik {

namespace {

// An empty translation gives the key itself, so a caption is never blank unless its key is.
std::string Text(engine::World& world, const std::string& key) {
    auto text = menus::T(key);
    return text.empty() ? key : text;
}

// The creator's avatar picture, or the row's own when the id names no avatar.
std::string AvatarSprite(int id) {
    // An id of 0, the value a list row has when the server sent none, skips the lookup and gets
    // the default picture.
    if (Global* global = G::Try(); global && global->Dictionary && id > 0) {
        bool found = false;
        auto row = global->Dictionary->GetRowData<DictTypes::avatars>(id, found);
        if (found && row) return "avatars/" + row->pic;
    }
    return "avatars/1";
}

// Without a popup layer the new window goes under the parent of the calling one, so that window
// must have a parent. It is not placed inside the caller, which the buttons close right
// afterwards.
void OpenOnPopupLayer(engine::SceneObject& from, const std::string& path) {
    auto& world = from.GetWorld();
    auto* layer = world.Find("PopupLayer");
    OpenWindow(world, path, layer ? *layer : *from.Parent());
}

// Three digit wheels whose items are named "digit0" to "digit9".
std::array<engine::PickerWheel*, 3> PinWheels(engine::SceneObject& parent, float y) {
    // Index 0 is the left wheel and gives the hundreds, as PinFromWheels expects: items "digit4",
    // "digit0" and "digit7" make 407.
    std::array<engine::PickerWheel*, 3> wheels{};
    for (int i = 0; i < 3; ++i) {
        auto& holder = parent.AddChild("pickerWheel" + std::to_string(i + 1));
        // The three wheels stand at x -130, 0 and 130.
        holder.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {-130 + i * 130.f, y}, {110, 200});
        // The items stand in "Content" before the wheel wakes; it lays them out when it does.
        auto& content = holder.AddChild("Content");
        content.Fill();
        // Added before the items because their height is read from the wheel.
        auto& wheel = holder.Add<engine::PickerWheel>();
        wheel.wrap = true;
        for (int d = 0; d <= 9; ++d) {
            // WheelDigit drops the first five characters of this name and reads the rest, so the
            // prefix must stay five characters long.
            auto& item = content.AddChild("digit" + std::to_string(d));
            item.layout.anchorMin = {0, 0.5f};
            item.layout.anchorMax = {1, 0.5f};
            item.layout.sizeDelta = {0, wheel.itemHeight};
            item.Add<engine::FadeGroup>();
            kit::Text(item, "Digit", std::to_string(d), {100, 60}, {0, 0}, {.size = 48, .literal = true});
        }
        wheels[static_cast<std::size_t>(i)] = &wheel;
    }
    return wheels;
}

// A wheel with nothing selected leaves its name empty, which WheelDigit reads as 0. All three
// pointers must be set and their wheels still exist.
std::array<std::string, 3> WheelNames(const std::array<engine::PickerWheel*, 3>& wheels) {
    std::array<std::string, 3> names;
    for (int i = 0; i < 3; ++i)
        if (auto* item = wheels[static_cast<std::size_t>(i)]->SelectedItem())
            names[static_cast<std::size_t>(i)] = item->Name();
    return names;
}

void Close(engine::SceneObject& window) {
    menus::CloseWindowOf(window);
}

}  // namespace

// Builds the chooser between creating and joining a game; each button replaces this window with
// the next one.
void BuildFriendJoinOrCreate(engine::SceneObject& root) {
    auto& world = root.GetWorld();
    // The menu button's caption sets its first word small; a title shows it plainly.
    auto parts = menus::MakeWindow(
        root, {.size = {1100, 560}, .title = engine::Label::StripTags(Text(world, "with_friends"))});
    engine::SceneObject* self = &root;
    kit::TextButton(parts.body(), "ShowCreate", Text(world, "create_game"), {440, 130}, {-240, 0})
        .OnTap([self] {
            // The next window is opened first, since finding its place needs this window's world
            // and, without a popup layer, its parent.
            OpenOnPopupLayer(*self, "Windows/GameWithFriends");
            Close(*self);
        });
    kit::TextButton(parts.body(), "ShowJoin", Text(world, "join_game"), {440, 130}, {240, 0},
                    {.kind = kit::ButtonKind::Wood})
        .OnTap([self] {
            OpenOnPopupLayer(*self, "Windows/FriendJoin");
            Close(*self);
        });
}

// Builds the create window and hands its parts to FriendGameCreate, which from then on decides
// what is marked, dimmed or blocked. The part pointers have to be set before that component
// starts, because its Start already uses them to show 2 players and an open game.
void BuildGameWithFriends(engine::SceneObject& root) {
    auto& world = root.GetWorld();
    auto parts = menus::MakeWindow(root, {.size = {1200, 900}, .title = Text(world, "create_game")});
    auto& create = root.Add<FriendGameCreate>();
    // The taps hold a Ref and check it, so one that arrives after the component is gone does
    // nothing.
    engine::Ref<FriendGameCreate> ref(create);
    for (int n : {2, 4}) {
        auto& button =
            kit::TextButton(parts.body(), "button" + std::to_string(n),
                            SearchCaption(Text(world, std::to_string(n) + "_players"), 48), {400, 110},
                            {n == 2 ? -230.f : 230.f, 280}, {.kind = kit::ButtonKind::Wood});
        button.OnTap([ref, n] {
            if (ref) ref->selectNumber(n);
        });
        // The chosen count's mark, at the button's right end.
        auto& check = kit::Picture(button.Owner(), "button" + std::to_string(n) + "check",
                                   kit::sprites::kTick, {56, 56}, {160, 0});
        check.color = kit::colors::kAmber;
        (n == 2 ? create.button2 : create.button4) = &button.Owner();
        (n == 2 ? create.button2check : create.button4check) = &check.Owner();
    }
    // Drawn unticked to agree with isPrivate, which starts at 0.
    auto& privacy =
        kit::TickRow(parts.body(), "privateToggle", Text(world, "pin_code"), {700, 90}, {0, 150}, false);
    privacy.OnTap([ref] {
        if (ref) ref->togglePrivate();
    });
    // The tick is found by the name it has inside TickRow; ShowPrivacy shows it while the game is
    // closed by a PIN.
    create.checkImage = privacy.Owner().FindDescendant("Tick");
    // The wheels and the blocker share this parent, so the alpha that ShowPrivacy sets on it dims
    // the whole PIN part at once.
    auto& pinBlock = parts.body().AddChild("privateBlock");
    pinBlock.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -50}, {420, 220});
    auto wheels = PinWheels(pinBlock, 0);
    // Over the wheels and last among their siblings, so that it is hit first: an open game has no PIN.
    auto& blocker = kit::Block(pinBlock, "clickBlocker", {0, 0, 0, 0}, {420, 220});
    // The blocker is invisible but must still catch touches. Its 420 by 220 covers the wheels,
    // which reach from -185 to 185 and are 200 high.
    blocker.raycastTarget = true;
    create.privateBlock = &pinBlock;
    create.clickBlocker = &blocker.Owner();
    kit::TextButton(parts.body(), "StartGame", Text(world, "play"), {420, 120}, {0, -300})
        .OnTap([ref, wheels] {
            // The wheels are read at the moment of the tap; StartGame ignores them for an open
            // game and uses PIN 0.
            if (ref) ref->StartGame(WheelNames(wheels));
        });
}

// Builds the list window. It starts without rows: the controller requests the games in its Start,
// and ListListener calls onListChanged once they are read.
void BuildFriendJoin(engine::SceneObject& root) {
    auto& world = root.GetWorld();
    auto parts = menus::MakeWindow(root, {.size = {1300, 1000}, .title = Text(world, "join_game")});
    auto& list = root.Add<FriendGamesController>();
    auto& container = parts.body().AddChild("listContainer");
    container.Fill();
    engine::Ref<FriendGamesController> ref(list);
    engine::SceneObject* containerObject = &container;
    // Rows are laid out again whenever the list has been read.
    list.onListChanged = [ref, containerObject] {
        if (!ref) return;
        // The old rows go first, or a second reading would lay the new ones over them.
        containerObject->DestroyChildren();
        for (std::size_t i = 0; i < ref->rows.size(); ++i) {
            // A copy, because the join button keeps it for later taps while the controller clears
            // and refills its rows on each reading.
            const GameListItem row = ref->rows[i];
            // Row i is centred at 380 - 100 × i, so the first three are at 380, 280 and 180; at a
            // height of 90 they stand 10 apart.
            auto& item = kit::Panel(*containerObject, "GameListItem" + std::to_string(i + 1), {1160, 90},
                                    {0, 380 - static_cast<float>(i) * 100}, true);
            kit::Picture(item, "avatarImage", AvatarSprite(row.avatar), {70, 70}, {-525, 0});
            kit::Text(item, "playerName", row.ownerName, {520, 60}, {-230, 0},
                      {.size = 30, .align = engine::Label::Align::Left, .literal = true});
            kit::Text(item, "playerCount", row.CountText(), {140, 60}, {170, 0},
                      {.size = 30, .literal = true});
            kit::Text(item, row.pinCode ? "closedGame" : "openGame", row.pinCode ? "PIN" : "", {100, 60},
                      {290, 0}, {.size = 26, .literal = true});
            engine::SceneObject* itemObject = &item;
            kit::TextButton(item, "joinButton", "", {140, 70}, {490, 0}, {.icon = "icons/play"})
                .OnTap([ref, row, itemObject] {
                    // True means the open game is already being joined. False means the game has a
                    // PIN, and the code below opens the window that asks for it.
                    if (!ref || ref->JoinGameButton(row)) return;
                    auto& world = itemObject->GetWorld();
                    auto* layer = world.Find("PopupLayer");
                    auto& pin =
                        *OpenWindow(world, "Windows/FriendJoinCheckPin", layer ? *layer : ref->Owner());
                    if (auto* popup = pin.Get<FriendGamePopup>()) {
                        // The PIN window learns here which game it is for and who carries out the
                        // join; until JoinController is set, its button does nothing.
                        popup->row = row;
                        popup->JoinController = ref;
                    }
                });
        }
    };
}

// Builds the PIN window. One press gives one answer: a right PIN lets the controller join, a wrong
// one closes the window.
void BuildFriendJoinCheckPin(engine::SceneObject& root) {
    auto& world = root.GetWorld();
    auto parts = menus::MakeWindow(root, {.size = {900, 720}, .title = Text(world, "pin_code")});
    auto& popup = root.Add<FriendGamePopup>();
    engine::Ref<FriendGamePopup> ref(popup);
    auto wheels = PinWheels(parts.body(), 60);
    // The tick and the cross share one place and both start hidden; a press shows exactly one of
    // them.
    auto& ok = kit::Picture(parts.body(), "pinOK", "icons/tick", {80, 80}, {300, 60});
    ok.color = kit::colors::kAmber;
    auto& notOk = kit::Picture(parts.body(), "pinNOTOK", "icons/close", {80, 80}, {300, 60});
    notOk.color = kit::colors::kRed;
    ok.Owner().SetActive(false);
    notOk.Owner().SetActive(false);
    auto& join = kit::TextButton(parts.body(), "JoinButton", Text(world, "join_game"), {420, 120}, {0, -220});
    engine::SceneObject* okObject = &ok.Owner();
    engine::SceneObject* notOkObject = &notOk.Owner();
    engine::Button* joinButton = &join;
    join.OnTap([ref, wheels, okObject, notOkObject, joinButton] {
        // Checked before the button is switched off, so a press without a controller does not use
        // up the only try.
        if (!ref || !ref->JoinController) return;
        // Pressed once: the button dims and stops reacting while the answer shows.
        joinButton->interactable = false;
        joinButton->Owner().GetOrAdd<engine::FadeGroup>().alpha = 0.5f;
        joinButton->Owner().localScale = {1, 1, 1};
        // A match also makes the controller start the join after its delay. Leading zeros drop out
        // of the number: wheels at 0, 4 and 2 give 42 and match a PIN of 42.
        const bool right = ref->JoinController->CheckPin(ref->row, PinFromWheels(WheelNames(wheels)));
        (right ? okObject : notOkObject)->SetActive(true);
        // The cross stays visible for a second before the window closes. The button is not
        // switched on again, so another try begins at the row's join button.
        if (!right)
            ref->Invoke("close", 1, [r = ref] {
                // The player may have closed the window during that second, so the Ref is checked
                // once more.
                if (r) Close(r->Owner());
            });
    });
}

}  // namespace tarvik
