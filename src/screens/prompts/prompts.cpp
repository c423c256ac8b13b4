/*
 * Builds the menu's small prompts and runs them while they are open. RegisterPromptTemplates ties
 * each template path to a builder, which lays out named children and binds the buttons; the
 * window's Start then looks the children up by name and fills them from stored values, so a name
 * changed in a builder must change in the lookups too. The three kinds of free-key window share
 * one class: its payments go through Grant, where granted_ allows a single one, while adsToken_
 * marks a video whose outcome is still awaited. The settings and about windows act directly on
 * each press.
 */
#include "screens/prompts/prompts.h"

#include "core/global_component.h"
#include "core/sound/simple_audio_manager.h"
#include "core/tween/transition.h"
#include "data/data_manager.h"
#include "data/dict_types.h"
#include "data/l10n_types.h"
#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/world.h"
#include "kit/widgets.h"
#include "screens/menu/anims.h"
#include "screens/menu/frame.h"
#include "screens/menu/services.h"

namespace tarvik::menus {

namespace {

AdsAgent* Ads() {
    return G::O().AdsAgent;
}

}  // namespace

// --- Free keys ---

void FreeKeyWindow::Start() {
    // isStarter and isDaily are set by BuildFreeKey once the component exists, so the choices that
    // depend on them are made here and not at construction.
    Initialize();
    // The key pulses for the window's life.
    if (auto* key = Owner().FindDescendant("Key")) StartRoutine(Transition::Pulse(key, 0.5f, 0.06f, 0.06f));
    if (isDaily) {
        // One daily bonus per date and one daily window at a time, however many profile replies ask.
        bool another = false;
        // Starter and ordinary free-key windows are the same class and are collected as well; the
        // isDaily test below leaves them out, and the two IsAlive tests drop a daily window that
        // is already on its way out.
        std::vector<FreeKeyWindow*> windows;
        for (auto& root : GetWorld().Roots()) root->GetAllInChildren(windows);
        for (auto* w : windows)
            if (w != this && w->isDaily && w->IsAlive() && w->Owner().IsAlive()) another = true;
        if (another || TextVar("last_daily_bonus") == Today()) {
            // Set before Close so that a press arriving while the window goes away pays nothing:
            // the video request, the plain bonus and Grant each return at once when granted_ is
            // true.
            granted_ = true;
            Close();
            return;
        }
    }
    if (isStarter || isDaily) PlaySound("aplo");
}

// The listener on the agent must go with the window, even when the window is destroyed while a
// video is still awaited.
void FreeKeyWindow::OnDestroy() {
    Window::OnDestroy();
    Unsubscribe();
}

// Can be called repeatedly: token 0 means no subscription, and it is set back to 0 even when the
// agent is gone. Clearing it also lets OnButtonShowPress ask for a video again.
void FreeKeyWindow::Unsubscribe() {
    if (adsToken_)
        if (auto* ads = Ads()) ads->OnAdsEvent.Remove(adsToken_);
    adsToken_ = 0;
}

void FreeKeyWindow::OnButtonShowPress() {
    // One request at a time: a non-zero token means a video is already awaited, and after a
    // watched one the player should take the key instead of starting another.
    if (granted_ || adsToken_ || videoWatched_) return;
    auto* ads = Ads();
    if (!ads) {
        engine::Warn("no advertising agent; no video");
        return;
    }
    // The agent can outlive the window, so the listener holds a Ref and checks it before the call
    // instead of keeping a bare this.
    engine::Ref<FreeKeyWindow> ref(*this);
    adsToken_ = ads->OnAdsEvent.Add([ref](AdsStatus status) {
        if (ref) ref.Get()->OnAdsCallback(status);
    });
    // Asked for after subscribing, so that a status raised from inside this call is heard too.
    ads->ShowRewardedVideo();
}

// Settles the video by the kind of window. Starter and daily pay at once for a finished video and
// otherwise stay open with the button usable again. The ordinary window pays later, through
// ButtonGet, and closes itself when the video did not finish.
void FreeKeyWindow::OnAdsCallback(AdsStatus status) {
    // The first status after the request decides; later ones are not heard.
    Unsubscribe();
    const auto& ads = AppSettings().ads;
    bool finished = status == AdsStatus::RewardVideoFinished;
    if (isStarter) {
        if (finished) Grant(kStarterVideoKeys);
    } else if (isDaily) {
        if (finished && !granted_) {
            // The date is stored before the payment, so a daily window started later the same day
            // finds today's date and closes itself.
            SetTextVar("last_daily_bonus", Today());
            Grant(12);
        }
    } else if (finished) {
        // Nothing is paid yet: this flag is what lets OnButtonGetPress through, and the two
        // buttons swap places on the same spot.
        videoWatched_ = true;
        Show(Owner().FindDescendant("ButtonShow"), false);
        Show(Owner().FindDescendant("ButtonGet"), true);
        SetNumber("repeat_reward_video", ads.firstRepetRewardVideo);
    } else {
        SetNumber("repeat_reward_video", ads.secondRepetRewardVideo);
        // Closes without keys; the flag blocks further requests and payments during the closing.
        granted_ = true;
        Close();
    }
}

void FreeKeyWindow::OnButtonGetPress() {
    if (!videoWatched_) return;
    Grant(1);
}

// The bonus without a video: 3 keys against the video's 12. It may be pressed while a video is
// awaited; Grant then drops the subscription, so that video's finish is no longer heard and the
// day pays 3, not 15.
void FreeKeyWindow::getOrdinaryDailyBonus() {
    if (granted_) return;
    SetTextVar("last_daily_bonus", Today());
    Grant(3);
}

// Records the repeat value for a window dismissed by its close button; the starter window leaves
// that value alone. The closing itself is not done here.
void FreeKeyWindow::OnButtonClosePress() {
    if (isStarter) return;
    SetNumber("repeat_reward_video", AppSettings().ads.secondRepetRewardVideo);
}

void FreeKeyWindow::Grant(int keys) {
    if (granted_) return;
    // Raised before the profile and its hook are touched, so a call that comes back here meanwhile
    // finds the grant already made.
    granted_ = true;
    Unsubscribe();
    auto& profile = Profile();
    profile.changeKeys(keys);
    if (profile.hooks.refreshUserBlock) profile.hooks.refreshUserBlock();
    engine::Ref<FreeKeyWindow> ref(*this);
    // The short delay leaves the window up for a moment after the payment. By then the player may
    // have closed it or it may be destroyed, hence both checks.
    Invoke("close-window", 0.3f, [ref] {
        if (ref && !ref->IsClosing()) ref.Get()->Close();
    });
}

namespace {

void BuildFreeKey(engine::SceneObject& root, bool starter, bool daily) {
    std::string title = T(starter ? "starter_bonus" : daily ? "daily_bonus" : "free_keys");
    auto built = MakeWindow<FreeKeyWindow>(root, {.size = {1200, 820}, .title = title});
    auto& w = built.window;
    auto& body = built.body();
    // Start reads these two flags, so they have to be set before it runs.
    w.isStarter = starter;
    w.isDaily = daily;
    if (daily) root.AddTag("DailyBonusWindow");
    kit::Picture(body, "Key", "items/key", {240, 240}, {0, 150});
    // The starter window shows the keys its opening gave and offers the video's as more; the others show
    // what the video gives.
    int shownKeys = starter ? FreeKeyWindow::kStarterKeys : daily ? 12 : 1;
    kit::Text(body, "Reward", "+" + std::to_string(shownKeys), {300, 90}, {190, 120},
              {.size = 64, .color = kit::colors::kAmber, .face = engine::FontFace::Bold});
    std::string note = starter
                           ? T("video_more_keys") + ": +" + std::to_string(FreeKeyWindow::kStarterVideoKeys)
                           : T("watch_video");
    kit::Text(body, "Note", note, {1000, 70}, {0, -30}, {.size = 36, .color = kit::colors::kQuiet});
    // The daily bonus without a video sits beside the video's, as the quieter choice; the video's button is
    // made at its final size so that its icon sits inside it.
    const engine::Vec2 showSize = daily ? engine::Vec2{440, 120} : engine::Vec2{560, 120};
    const engine::Vec2 showAt = daily ? engine::Vec2{-230, -170} : engine::Vec2{0, -170};
    auto& show = kit::TextButton(body, "ButtonShow", T("watch_video"), showSize, showAt,
                                 {.fontSize = 40, .icon = "icons/play"});
    Bind(show, w, [](FreeKeyWindow& f) { f.OnButtonShowPress(); });
    // Made on the same spot and at the same size as the ordinary window's video button, and hidden
    // until OnAdsCallback swaps them. In the starter and daily windows it stays hidden, as their
    // videos pay directly.
    auto& get = kit::TextButton(body, "ButtonGet", T("get_key"), {560, 120}, {0, -170}, {.fontSize = 40});
    get.Owner().SetActive(false);
    Bind(get, w, [](FreeKeyWindow& f) { f.OnButtonGetPress(); });
    if (daily) {
        auto& plain = kit::TextButton(body, "ButtonPlain", "+3 " + T("keys"), {400, 120}, {250, -170},
                                      {.kind = kit::ButtonKind::Wood, .fontSize = 40});
        Bind(plain, w, [](FreeKeyWindow& f) { f.getOrdinaryDailyBonus(); });
    }
    if (built.frame.close) Bind(*built.frame.close, w, [](FreeKeyWindow& f) { f.OnButtonClosePress(); });
}

}  // namespace

// --- Next level ---

void NextLevelWindow::Start() {
    // The title given by the template is replaced here. The translated text carries "00" as the
    // place for the level: at level 7, "Level 00" becomes "Level 7". Only the first "00" is
    // replaced, and a text without one is shown as it is.
    Initialize();
    std::string title = T("current_level_text");
    if (auto pos = title.find("00"); pos != std::string::npos)
        title.replace(pos, 2, std::to_string(Profile().level));
    SetText(Owner().FindDescendant("Title"), title);
    UpdateTaskData();
}

void NextLevelWindow::UpdateTaskData() {
    // The quest of the stored level, as the ladder itself reads it; past the last quest there is none.
    const auto quest = Profile().getCurrentQuest();
    // Both groups were built hidden, so returning here leaves the window without a quest block.
    if (quest.id == 0) return;
    auto* group1 = Owner().FindDescendant("TaskText1");
    auto* group2 = Owner().FindDescendant("TaskText2");
    std::string text = RowText<L10nTypes::achievements>(quest.id);
    // A quest without a translated row falls back to the text it carries itself.
    if (text.empty()) text = quest.text;
    // Types up to 3 and 12 to 14 show progress; 4 to 11 and 15 upward show the description alone.
    // Type 13 thus fills TaskText1 with a line such as "4 from 10", while type 7 fills TaskText2,
    // which has no TaskData label.
    bool onlyDescription = quest.type > 3 && (quest.type < 12 || quest.type > 14);
    if (onlyDescription && group2) {
        SetText(group2->FindChild("TaskInfo"), text);
        group2->SetActive(true);
    } else if (group1) {
        SetText(group1->FindChild("TaskInfo"), text);
        SetText(group1->FindChild("TaskData"), std::to_string(Integer("level_progress")) + " " + T("from") +
                                                   " " + std::to_string(quest.number));
        group1->SetActive(true);
    }
}

// --- Settings ---

namespace {
// Indexed by item number, 1 to 3, with a blank at 0. The order must match the captions in the
// template and the test for item 3 below.
const char* kSettingKeys[] = {"", "highlight_cards", "bot_replicas", "sound_state"};
}

void SettingsWindow::Start() {
    Initialize();
    for (int i = 1; i <= 3; ++i)
        if (auto* item = Owner().FindDescendant("SettingItem" + std::to_string(i)))
            kit::SetTick(*item, Integer(kSettingKeys[i], 1) == 1);
}

// The tick on screen is the state being flipped: a visible one turns the setting off, a hidden or
// missing one turns it on. An index without a row, such as 4, returns before kSettingKeys is read.
void SettingsWindow::onSelectSettingItem(int i) {
    auto* item = Owner().FindDescendant("SettingItem" + std::to_string(i));
    if (!item) return;
    auto* tick = item->FindDescendant("Tick");
    bool on = !(tick && tick->ActiveSelf());
    kit::SetTick(*item, on);
    // Sound goes through its own function instead of a plain stored number. The press sound
    // follows the change, so it is requested under the new sound state.
    if (i == 3)
        ChangeSoundState(on ? 1 : 0);
    else
        SetNumber(kSettingKeys[i], on ? 1 : 0);
    PlaySound("button-press");
}

// --- About ---

void AboutWindow::OnSiteButtonPress() {
    OpenLink(AppSettings().links.site);
}
// An empty address opens nothing. The %20 is the encoded space that a mailto subject needs.
void AboutWindow::OnMailButtonPress() {
    if (auto mail = AppSettings().links.supportMail; !mail.empty())
        OpenLink("mailto:" + mail + "?subject=Tarvik%20Game");
}
void AboutWindow::OnPolicyButtonPress() {
    OpenLink(AppSettings().links.privacy);
}

// Registers the builders under their paths. The three free-key paths share BuildFreeKey and differ
// in its two flags, with both false for the ordinary window.
void RegisterPromptTemplates(engine::World& world) {
    world.RegisterTemplate("Windows/FreeKeyWindow",
                           [](engine::SceneObject& r) { BuildFreeKey(r, false, false); });
    world.RegisterTemplate("Windows/BonusesWindow",
                           [](engine::SceneObject& r) { BuildFreeKey(r, true, false); });
    world.RegisterTemplate("Windows/DailyBonusesWindow",
                           [](engine::SceneObject& r) { BuildFreeKey(r, false, true); });
    world.RegisterTemplate("Windows/NextLevelWindow", [](engine::SceneObject& root) {
        auto built = MakeWindow<NextLevelWindow>(root, {.size = {1200, 760}, .title = T("next_level")});
        auto& body = built.body();
        auto& star = kit::Picture(body, "Star", "icons/star", {160, 160}, {0, 200});
        anims::With(star.Owner(), anims::Appear("Appear")).defaultState = "Appear";
        // Two versions of the quest block, both hidden; UpdateTaskData turns on the one that fits
        // the quest's type. Just the first has a progress line.
        for (int g = 1; g <= 2; ++g) {
            auto& group = body.AddChild("TaskText" + std::to_string(g));
            group.Fill();
            kit::Text(group, "Caption", T("current_quest"), {1000, 60}, {0, 70},
                      {.size = 34, .color = kit::colors::kQuiet});
            kit::Text(group, "TaskInfo", "", {1000, 150}, {0, -40}, {.size = 40});
            if (g == 1)
                kit::Text(group, "TaskData", "", {600, 70}, {0, -150},
                          {.size = 40, .color = kit::colors::kAmber});
            group.SetActive(false);
        }
        auto& ok = kit::TextButton(body, "Ok", T("ok"), {360, 110}, {0, -250});
        Bind(ok, built.window, [](NextLevelWindow& w) { w.Close(); });
    });
    world.RegisterTemplate("Windows/SettingsWindow/SettingsWindow", [](engine::SceneObject& root) {
        auto built = MakeWindow<SettingsWindow>(root, {.size = {1200, 760}, .title = T("settings")});
        const char* captions[] = {"", "highlight_cards_setting", "bot_replicas_setting", "sound_setting"};
        // Rows stand 170 apart, at 190, 20 and -150. Each is built ticked, and
        // SettingsWindow::Start then sets the tick from the stored value.
        for (int i = 1; i <= 3; ++i) {
            auto& row = kit::TickRow(built.body(), "SettingItem" + std::to_string(i), T(captions[i]),
                                     {1000, 130}, {0, 190 - (i - 1) * 170.f}, true);
            row.tapSound = false;  // the window sounds every press itself
            Bind(row, built.window, [i](SettingsWindow& sw) { sw.onSelectSettingItem(i); });
        }
    });
    world.RegisterTemplate("Windows/AboutWindow/AboutWindow", [](engine::SceneObject& root) {
        auto built = MakeWindow<AboutWindow>(root, {.size = {1200, 800}, .title = T("about")});
        auto& body = built.body();
        auto& w = built.window;
        const auto& settings = AppSettings();
        kit::Picture(body, "Logo", "logo", {560, 220}, {0, 210});
        kit::Text(body, "Version", "ver. " + settings.appVersion, {800, 60}, {0, 60},
                  {.size = 32, .color = kit::colors::kQuiet});
        struct Link {
            const char* name;
            const std::string& address;
            const char* icon;
            const char* caption;
            void (AboutWindow::*fn)();
        };
        const Link links[] = {
            {"Site", settings.links.site, "icons/share", "about_site", &AboutWindow::OnSiteButtonPress},
            {"Mail", settings.links.supportMail, "icons/mail", "about_mail", &AboutWindow::OnMailButtonPress},
            {"Policy", settings.links.privacy, "icons/rules", "about_policy",
             &AboutWindow::OnPolicyButtonPress}};
        // The three links in a row under the version; one without an address stays in its place, greyed
        // and still.
        float x = -370;
        for (auto& l : links) {
            auto& b = kit::TextButton(body, l.name, T(l.caption), {340, 120}, {x, -170},
                                      {.kind = kit::ButtonKind::Wood, .fontSize = 32, .icon = l.icon});
            x += 370;
            // Copied out because the handler runs long after this builder returns, when the links
            // array no longer exists.
            auto fn = l.fn;
            Bind(b, w, [fn](AboutWindow& a) { (a.*fn)(); });
            if (l.address.empty()) {
                b.interactable = false;
                b.Owner().Add<engine::Greyscale>();
                b.Owner().GetOrAdd<engine::FadeGroup>().alpha = 0.6f;
            }
        }
    });
}

}  // namespace tarvik::menus
