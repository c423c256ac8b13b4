/*
 * Builds the main menu scene and runs it. BuildMainMenu creates named objects and wires the
 * buttons to the controller, whose Awake finds those objects again by the same names, so a rename
 * must be made in both places. Start then draws the profile's values, subscribes to sound and
 * profile changes, and schedules any panel that was asked to open by itself. The canvas width,
 * measured by checkCanvas, decides the logo's scale and which of two selection panels is shown.
 */
#include "screens/menu/main_menu.h"

#include "core/global_component.h"
#include "core/sound/simple_audio_manager.h"
#include "data/data_manager.h"
#include "data/dict_types.h"
#include "engine/ports.h"
#include "engine/ui/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "kit/widgets.h"
#include "screens/menu/anims.h"
#include "screens/menu/frame.h"
#include "screens/menu/services.h"
#include "screens/prompts/prompts.h"
#include "screens/selection/selection.h"

namespace tarvik::menus {

namespace {

const engine::Color kInactiveCupCount = engine::Color::Hex(0x7A6A55);
constexpr const char* kZeroAdid = "00000000-0000-0000-0000-000000000000";

engine::SceneObject* FindIn(engine::SceneObject& root, const char* name) {
    return root.FindDescendant(name);
}

// Without a device port the name is empty, so the comparisons with "Android" take the branch for
// other platforms.
std::string Platform() {
    auto* device = engine::World::Current().GetPorts().device.get();
    return device ? device->Platform() : "";
}

// The maker's page in the platform's store: one address for Android, another for every other platform.
const std::string& OurGamesLink() {
    const auto& links = AppSettings().links;
    return Platform() == "Android" ? links.developerAndroid : links.developerOther;
}

}  // namespace

// The menu must be a direct child of the canvas: the parent serves here as the root for finding
// the background and panels, and in checkCanvas as the source of the width.
void MainMenuController::Awake() {
    auto& scene = *Owner().Parent();  // the canvas
    bgImage = FindIn(scene, "Background");
    logoImage = FindIn(Owner(), "Logo");
    ourGames = FindIn(Owner(), "OurGames");
    vkButton = FindIn(Owner(), "VK");
    soundButton = FindIn(Owner(), "Sound");
    KeyImage = FindIn(Owner(), "KeyImage");
    profileAvatar = FindIn(Owner(), "ProfileAvatar");
    profileLevel = FindIn(Owner(), "ProfileLevel");
    WindowSinglePlayer = scene.FindChild("WindowSinglePlayer");
    WindowSinglePlayerNarrow = scene.FindChild("WindowSinglePlayerNarrow");
    WindowDiffInfo = scene.FindChild("WindowDiffInfo");
    keysNumberText = FindIn(Owner(), "KeysValueMenu");
    onlineNumberText = FindIn(Owner(), "OnlineNumber");
    versionString = FindIn(Owner(), "Version");
    for (int i = 0; i < 3; ++i) {
        // Object names count from 1 while the arrays count from 0, so cup[0] holds "Cup1".
        cup[i] = FindIn(Owner(), ("Cup" + std::to_string(i + 1)).c_str());
        cupCount[i] = FindIn(Owner(), ("CupCount" + std::to_string(i + 1)).c_str());
    }
}

void MainMenuController::Start() {
    auto& p = Profile();
    Profile().updateValues();
    // Measured at 0.1 s, ahead of the automatic openings at 0.2 s, so that the width is known when
    // they choose a panel.
    Invoke("checkCanvas", 0.1f, [this] { checkCanvas(); });
    // Avatar 0, or an id with no row in the content, leaves the picture the scene was built with.
    if (p.currentAvatar != 0 && profileAvatar) {
        bool exists = false;
        auto row = Content().GetRowData<DictTypes::avatars>(p.currentAvatar, exists);
        if (exists) profileAvatar->Get<engine::Image>()->sprite = "avatars/" + row->pic;
    }
    // Raised before the starter bonus test below: a count of 0 becomes 1 and gives no bonus yet,
    // while the next opening makes it 2 and does.
    p.menuOpens += 1;
    // Each of these three requests works once. The flag is cleared before the call is scheduled,
    // so the next menu does not open the same panel again.
    if (p.autoShowSingleSelect) {
        p.autoShowSingleSelect = false;
        Invoke("buttonNewGame", 0.2f, [this] { buttonNewGame(); });
    }
    if (p.autoShow2048) {
        p.autoShow2048 = false;
        Invoke("buttonOtherGame", 0.2f, [this] { buttonOtherGame(); });
    }
    if (p.autoShowNetworkSelect) {
        p.autoShowNetworkSelect = false;
        Invoke("buttonNetworkGame", 0.2f, [this] { buttonNetworkGame(); });
    }
    // Read before the call below, which applies soundState as it stands; passing false keeps the
    // call from moving on to the next state.
    soundState = Integer("sound_state", 1);
    if (soundButton) buttonToggleSound(false);
    // The settings window changes the same stored state while the menu lies under it.
    if (auto* audio = G::O().SimpleAudioManager) {
        // The manager and the token are kept together so that OnDestroy can remove exactly this
        // subscription.
        audio_ = audio;
        // The handler only copies the state and redraws the icon. It must not change the state
        // itself, since it is the answer to such a change.
        soundToken_ = audio->onSoundState.Add([self = engine::Ref<MainMenuController>(*this)](int state) {
            if (!self) return;
            self.Get()->soundState = state;
            self.Get()->ShowSoundState();
        });
    }
    // The profile reply refreshes the user block while this menu lives.
    engine::Ref<MainMenuController> self(*this);
    // Set before getPlayerData is called, so that even a quick reply finds it. The weak reference
    // makes the hook do nothing once this menu is gone.
    p.hooks.refreshUserBlock = [self] {
        if (self) self.Get()->updateUserBlock();
    };
    Profile().getPlayerData(true);
    // Draws the values already held, without waiting for the reply.
    updateUserBlock();
    // The stored mark limits the bonus to one time. The keys are added before the block is
    // redrawn, so the new total shows at once.
    if (p.menuOpens > 1 && Integer("starter_bonus") == 0) {
        showStarterBonus();
        Profile().changeKeys(FreeKeyWindow::kStarterKeys);
        updateUserBlock();
        SetNumber("starter_bonus", 1);
    }
    if (versionString)
        SetText(versionString.Get(), "ver. " + AppSettings().appVersion + " / " + LanguageName() +
                                         "; user ID: " + std::to_string(p.id));
    Invoke("GetADID", 5, [this] { GetADID(); });
    // Set last, so an OnEnable that comes before Start has finished does nothing; Start draws the
    // keys itself.
    started_ = true;
}

// buttonNewGame switches the menu off, and the number of keys can change before it is switched on
// again, so the label is rewritten here.
void MainMenuController::OnEnable() {
    if (!started_ || !keysNumberText) return;
    SetText(keysNumberText.Get(), std::to_string(Profile().keys) + "/" + std::to_string(KeysPerChest()));
}

// A width of 2200 or less shrinks the logo and the store button to 0.85. This limit is separate
// from the one in SelectionPanel: at 2300 the logo has full size but the narrow panel is used.
void MainMenuController::checkCanvas() {
    auto& canvas = *Owner().Parent();
    sceneWidth = static_cast<int>(canvas.Size().x);
    float scale = sceneWidth <= 2200 ? 0.85f : 1.f;
    for (auto* o : {logoImage.Get(), ourGames.Get()})
        if (o) o->localScale = {scale, scale, 1};
}

// Copies the profile into the labels and changes nothing in it, so it can be called again after
// any change, as Start and the profile hook do.
void MainMenuController::updateUserBlock() {
    auto& p = Profile();
    SetText(profileLevel.Get(), "level <color=#FAD700>[" + std::to_string(p.level) + "]</color>");
    // The order must follow the cup tiles: index 0 goes to "Cup1".
    const int counts[3] = {p.cupsCount1, p.cupsCount2, p.cupsCount3};
    for (int i = 0; i < 3; ++i) {
        if (!cup[i] || !cupCount[i]) continue;
        // For the second cup, a count of 0 gives "cups/off/2" and the muted colour; a count of 3
        // gives "cups/2" and cream.
        bool won = counts[i] > 0;
        // Both states are written every time: a cup greyed at 0 lights up again when its count rises.
        cup[i]->Get<engine::Image>()->sprite =
            std::string(won ? "cups/" : "cups/off/") + std::to_string(i + 1);
        auto* label = LabelOf(cupCount[i].Get());
        label->SetText(std::to_string(counts[i]));
        label->color = won ? kit::colors::kCream : kInactiveCupCount;
    }
    SetText(keysNumberText.Get(), std::to_string(p.keys) + "/" + std::to_string(KeysPerChest()));
    SetText(onlineNumberText.Get(), std::to_string(p.netPlayersTotal));
}

// A width of 2400 already gets the wide panel. An unmeasured width of 0 would count as narrow,
// which is why buttonNewGame measures first.
engine::SceneObject* MainMenuController::SelectionPanel() const {
    return sceneWidth < 2400 ? WindowSinglePlayerNarrow.Get() : WindowSinglePlayer.Get();
}

void MainMenuController::buttonNewGame() {
    if (sceneWidth == 0) checkCanvas();
    if (auto* panel = SelectionPanel()) panel->SetActive(true);
    Owner().SetActive(false);
}

// buttonNewGame goes first because it measures the width if needed and activates the panel.
// SelectionPanel then returns that same panel, and its tab can be switched.
void MainMenuController::buttonOtherGame() {
    buttonNewGame();
    if (auto* panel = SelectionPanel())
        if (auto* select = panel->Get<SinglePlayerSelect>()) select->showTab(3);
}

void MainMenuController::buttonNetworkGame() {
    // Cleared before the window opens, so that a private game chosen earlier does not carry over
    // into this one.
    Profile().isPrivate = 0;
    OpenUnder("Windows/NetplayWnd", Owner());
}

void MainMenuController::showProfile() {
    OpenPopup("ProfileWindowNew");
}
void MainMenuController::SolWin() {
    OpenPopup("SelectSocial");
}
void MainMenuController::buttonInfo() {
    OpenPopup("Windows/AboutWindow/AboutWindow");
}
void MainMenuController::buttonSettings() {
    OpenPopup("Windows/SettingsWindow/SettingsWindow");
}
void MainMenuController::showStarterBonus() {
    OpenPopup("Windows/BonusesWindow");
}

// With true it moves to the next stored state, in the order 1, 2, 0, 1. With false it applies the
// current soundState to the audio manager and redraws the icon.
void MainMenuController::buttonToggleSound(bool needChange) {
    if (needChange) {
        // Starts from the stored value, which the settings window may have changed too. This
        // branch leaves soundState and the icon alone; the handler added in Start updates them.
        const int stored = Integer("sound_state", 1);
        ChangeSoundState(stored >= 2 ? 0 : stored + 1);
        return;
    }
    if (auto* audio = G::O().SimpleAudioManager) audio->ApplySoundState(soundState);
    ShowSoundState();
}

void MainMenuController::ShowSoundState() {
    if (!soundButton) return;
    // 0 shows sound off and 2 shows music; any other value falls to the plain sound icon.
    if (auto* icon = soundButton->FindChild("Icon"))
        icon->Get<engine::Image>()->sprite = soundState == 0   ? "icons/sound-off"
                                             : soundState == 2 ? "icons/music"
                                                               : "icons/sound";
}

void MainMenuController::OnDestroy() {
    // audio_ is set only when Start found a manager, so without one there is no subscription to
    // remove.
    if (audio_) audio_->onSoundState.Remove(soundToken_);
}

// Having exactly the price is enough: at a price of 5, a player with 5 keys opens the chest and
// keeps 0, while one with 4 sees the key shake and gets the free key window.
void MainMenuController::buttonChest() {
    if (Profile().keys < KeysPerChest()) {
        if (KeyImage)
            if (auto* animator = KeyImage->Get<engine::Animator>()) animator->Play("ErrorShake");
        OpenUnder("Windows/FreeKeyWindow", Owner());
        return;
    }
    // The keys are paid before the award window opens, and the label is rewritten by hand because
    // only the key count has changed.
    Profile().changeKeys(-KeysPerChest());
    SetText(keysNumberText.Get(), std::to_string(Profile().keys) + "/" + std::to_string(KeysPerChest()));
    OpenPopup("Windows/AwardWindow");
    Profile().recordAction(20, 1);
    SetNumber("chest_open", Number("chest_open") + 1);
}

void MainMenuController::buttonCloseDiffInfo() {
    if (WindowDiffInfo) WindowDiffInfo->SetActive(false);
}

void MainMenuController::buttonVK() {
    OpenLink(AppSettings().links.social);
}

void MainMenuController::buttonOurGames() {
    OpenLink(OurGamesLink());
}

void MainMenuController::GetADID() {
    // The advertising identifier exists only on Android; elsewhere nothing is read or sent.
    if (Platform() != "Android" || Integer("adid_sent") != 0) return;
    std::string adid;  // the platform gives none here
    if (adid.empty() || adid == kZeroAdid || Profile().id == 0) return;
    Post("user_data", {{"action", "setADID"}, {"id", std::to_string(Profile().id)}, {"new_name", adid}},
         PlayerData::dummyListener, this);
    SetNumber("adid_sent", 1);
}

// --- The scene ---

void BuildMainMenu(engine::SceneObject& root) {
    auto& canvasObject = root.AddChild("Canvas");
    auto& canvas = canvasObject.Add<engine::Canvas>();
    // The positions and sizes below are written for this reference size.
    canvas.referenceSize = {2560, 1440};
    canvas.matchHeight = 1;
    canvas.Fit();
    kit::Background(canvasObject);

    // The menu has its own object beside the background and the selection panels, so hiding it
    // leaves those in place.
    auto& menu = canvasObject.AddChild("MainMenu");
    menu.Fill();

    // The user block, top left: avatar (opens the profile), level and the three cups.
    auto& user = kit::Panel(menu, "UserBlock", {900, 230});
    user.Anchor({0, 1}, {0, 1}, {40, -40}, {900, 230});
    auto& avatar = kit::IconButton(user, "Profile", "avatars/1", 180, {0, 0});
    avatar.Owner().Anchor({0, 0.5f}, {0, 0.5f}, {26, 0}, {180, 180});
    if (auto* icon = avatar.Owner().FindChild("Icon")) {
        // The button's inner icon takes the name that Awake looks for, so Start can replace its
        // sprite with the player's avatar.
        icon->SetName("ProfileAvatar");
        icon->AddTag("AvatarImage");
        icon->Fill(8, 8, 8, 8);
    }
    kit::Text(user, "ProfileLevel", "", {560, 70}, {90, 62},
              {.size = 44, .align = engine::Label::Align::Left});
    for (int i = 0; i < 3; ++i) {
        // The cups stand at -90, 100 and 290, each with its count 82 units to the right. They are
        // built grey with 0, and updateUserBlock sets the real state.
        float x = -90 + i * 190.f;
        kit::Picture(user, "Cup" + std::to_string(i + 1), "cups/off/" + std::to_string(i + 1), {90, 90},
                     {x, -42});
        kit::Text(user, "CupCount" + std::to_string(i + 1), "0", {80, 60}, {x + 82, -42},
                  {.size = 40, .align = engine::Label::Align::Left});
    }

    // Keys and the chest, top right.
    auto& keys = kit::Panel(menu, "KeysBlock", {620, 230});
    keys.Anchor({1, 1}, {1, 1}, {-40, -40}, {620, 230});
    auto& keyImage = kit::Picture(keys, "KeyImage", "items/key", {110, 110}, {-210, 0});
    // Only added here, not played: buttonChest starts it by this name, so the two strings must
    // match.
    anims::With(keyImage.Owner(), anims::Shake("ErrorShake"));
    kit::Text(keys, "KeysValueMenu", "0/5", {170, 80}, {-70, 0}, {.size = 52, .color = kit::colors::kAmber});
    auto& chest = kit::TextButton(keys, "Chest", T("chest"), {260, 170}, {150, 0},
                                  {.kind = kit::ButtonKind::Wood, .fontSize = 34, .icon = "items/chest"});
    // As the default state, the pulse runs without being asked, where With would otherwise leave a
    // new animator in "Idle". It swells to 1.03 and back every 1.6 s.
    anims::With(chest.Owner(), anims::Pulse("Breathe", 0.03f, 1.6f)).defaultState = "Breathe";

    // The logo and the main actions, in the middle; playing against bots is the one main action.
    kit::Picture(menu, "Logo", "logo", {760, 300}, {0, 360});
    auto& play = kit::TextButton(menu, "Play", T("single_game"), {700, 160}, {0, 80}, {.fontSize = 56});
    auto& online = kit::TextButton(menu, "Online", T("online_game"), {700, 130}, {0, -100},
                                   {.kind = kit::ButtonKind::Wood, .fontSize = 44, .icon = "icons/friends"});
    kit::Text(menu, "OnlineCaption", T("players_online"), {500, 50}, {-60, -200},
              {.size = 32, .color = kit::colors::kQuiet, .align = engine::Label::Align::Right});
    kit::Text(menu, "OnlineNumber", "0", {200, 50}, {306, -200},
              {.size = 32, .color = kit::colors::kAmber, .align = engine::Label::Align::Left});
    auto& other = kit::TextButton(menu, "OtherGames", T("other_games_tab"), {700, 130}, {0, -300},
                                  {.kind = kit::ButtonKind::Wood, .fontSize = 44, .icon = "icons/cards"});

    // Small round buttons along the bottom.
    auto& bottom = menu.AddChild("BottomBar");
    // Anchor pins the bar to the bottom left corner with a token size. The next two lines override
    // that: the right anchor moves to the far edge, and the size becomes the full width by 170
    // high, so they must come after it.
    bottom.Anchor({0, 0}, {0, 0}, {0, 0}, {10, 10});
    bottom.layout.anchorMax = {1, 0};
    bottom.layout.sizeDelta = {0, 170};
    // Buttons hang from the nearer edge, so x is negative on the right. The steps of 140 leave 20
    // units between buttons 120 wide.
    auto corner = [&](const char* name, const char* icon, float x, bool right) -> engine::Button& {
        auto& b = kit::IconButton(bottom, name, icon, 120, {0, 0});
        b.Owner().Anchor({right ? 1.f : 0.f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {120, 120});
        return b;
    };
    auto& smiles = corner("Smiles", "icons/chat", 110, false);
    auto& vk = corner("VK", "icons/share", 250, false);
    auto& ourGames = corner("OurGames", "icons/store", 390, false);
    auto& settings = corner("Settings", "icons/settings", -110, true);
    auto& sound = corner("Sound", "icons/sound", -250, true);
    auto& info = corner("Info", "icons/info", -390, true);
    auto& version =
        kit::Text(bottom, "Version", "", {1000, 40}, {0, -40}, {.size = 24, .color = kit::colors::kQuiet});
    version.Owner().Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -30}, {900, 40});
    // An empty address hides its button.
    vk.Owner().SetActive(!AppSettings().links.social.empty());
    ourGames.Owner().SetActive(!OurGamesLink().empty());

    auto& controller = menu.Add<MainMenuController>();
    engine::Ref<MainMenuController> c(controller);
    // The tap holds a weak reference, so a tap after the controller is gone does nothing. It takes
    // only members without arguments, which is why the sound button is wired separately below.
    auto bind = [c](engine::Button& b, void (MainMenuController::*fn)()) {
        b.OnTap([c, fn] {
            if (c) (c.Get()->*fn)();
        });
    };
    bind(avatar, &MainMenuController::showProfile);
    bind(chest, &MainMenuController::buttonChest);
    bind(play, &MainMenuController::buttonNewGame);
    bind(online, &MainMenuController::buttonNetworkGame);
    bind(other, &MainMenuController::buttonOtherGame);
    bind(smiles, &MainMenuController::SolWin);
    bind(vk, &MainMenuController::buttonVK);
    bind(ourGames, &MainMenuController::buttonOurGames);
    bind(settings, &MainMenuController::buttonSettings);
    bind(info, &MainMenuController::buttonInfo);
    sound.OnTap([c] {
        if (c) c->buttonToggleSound(true);
    });

    // The two selection layouts, hidden until asked for, and the layer that windows open in.
    auto& wide = BuildSelectionPanel(canvasObject, "WindowSinglePlayer", true, menu);
    auto& narrow = BuildSelectionPanel(canvasObject, "WindowSinglePlayerNarrow", false, menu);
    // Both layouts are built in advance and start hidden, because the width that chooses between
    // them is measured only later.
    wide.SetActive(false);
    narrow.SetActive(false);
    auto& popups = canvasObject.AddChild("PopupLayer");
    popups.Fill();
}

}  // namespace tarvik::menus
