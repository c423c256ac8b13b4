#include "screens/prompts/prompts.h"

#include "data/data_manager.h"
#include "data/dict_types.h"
#include "engine/ui/image.h"
#include "engine/world.h"
#include "kit/widgets.h"
#include "screens/menu/anims.h"
#include "screens/menu/services.h"
#include "screens/menu/window_frame.h"

namespace tarvik::menus {

namespace {

template <class T, class Fn>
void Bind(engine::Button& b, T& component, Fn fn) {
    engine::Ref<T> ref(component);
    b.OnTap([ref, fn] {
        if (ref) fn(*ref.Get());
    });
}

}  // namespace

// --- Free keys ---

void FreeKeyWindow::Start() {
    auto& s = Services(GetWorld());
    if (auto* key = Owner().FindDescendant("Key"))
        if (auto* a = key->Get<engine::Animator>()) a->Play("Pulse");
    if (isDaily) {
        // One daily bonus per date and one daily window at a time, however many profile replies ask.
        bool another = false;
        std::vector<FreeKeyWindow*> windows;
        for (auto& root : GetWorld().Roots()) root->GetAllInChildren(windows);
        for (auto* w : windows)
            if (w != this && w->isDaily && w->IsAlive() && w->Owner().IsAlive()) another = true;
        if (another || s.TextVar("last_daily_bonus") == s.today()) {
            granted_ = true;
            s.closeWindow(Owner());
            return;
        }
    }
    if (isStarter || isDaily) s.playSound("aplo");
}

void FreeKeyWindow::OnDestroy() {
    Unsubscribe();
}

void FreeKeyWindow::Unsubscribe() {
    if (adsToken_) Services(GetWorld()).videoEvents.Remove(adsToken_);
    adsToken_ = 0;
}

void FreeKeyWindow::OnButtonShowPress() {
    if (granted_ || adsToken_ || videoWatched_) return;
    auto& s = Services(GetWorld());
    engine::Ref<FreeKeyWindow> ref(*this);
    adsToken_ = s.videoEvents.Add([ref](VideoStatus status) {
        if (ref) ref.Get()->OnAdsCallback(status);
    });
    s.showRewardedVideo();
}

void FreeKeyWindow::OnAdsCallback(VideoStatus status) {
    // The first status after the request decides; later ones are not heard.
    Unsubscribe();
    auto& s = Services(GetWorld());
    bool finished = status == VideoStatus::RewardVideoFinished;
    if (isStarter) {
        if (finished) Grant(20);
    } else if (isDaily) {
        if (finished && !granted_) {
            s.SetTextVar("last_daily_bonus", s.today());
            Grant(12);
        }
    } else if (finished) {
        videoWatched_ = true;
        Show(Owner().FindDescendant("ButtonShow"), false);
        Show(Owner().FindDescendant("ButtonGet"), true);
        s.SetNumber("repeat_reward_video", s.firstRepeatRewardVideo);
    } else {
        s.SetNumber("repeat_reward_video", s.secondRepeatRewardVideo);
        granted_ = true;
        s.closeWindow(Owner());
    }
}

void FreeKeyWindow::OnButtonGetPress() {
    if (!videoWatched_) return;
    Grant(1);
}

void FreeKeyWindow::getOrdinaryDailyBonus() {
    if (granted_) return;
    auto& s = Services(GetWorld());
    s.SetTextVar("last_daily_bonus", s.today());
    Grant(3);
}

void FreeKeyWindow::OnButtonClosePress() {
    if (isStarter) return;
    auto& s = Services(GetWorld());
    s.SetNumber("repeat_reward_video", s.secondRepeatRewardVideo);
}

void FreeKeyWindow::Grant(int keys) {
    if (granted_) return;
    granted_ = true;
    Unsubscribe();
    auto& s = Services(GetWorld());
    s.changeKeys(keys);
    s.profileChanged.Invoke();
    CloseLater(*this, Owner(), 0.3f);
}

namespace {

void BuildFreeKey(engine::SceneObject& root, bool starter, bool daily) {
    auto& s = Services(root.GetWorld());
    std::string title = s.T(starter ? "starter_bonus" : daily ? "daily_bonus" : "free_keys");
    auto parts = WindowFrame(root, {.size = {1200, 820}, .title = title});
    auto& w = root.Add<FreeKeyWindow>();
    w.isStarter = starter;
    w.isDaily = daily;
    if (daily) root.AddTag("DailyBonusWindow");
    auto& key = kit::Picture(parts.body, "Key", "items/key", {240, 240}, {0, 150});
    anims::With(key.Owner(), anims::Pulse("Pulse", 0.06f, 1.0f));
    int videoKeys = starter ? 20 : daily ? 12 : 1;
    kit::Text(parts.body, "Reward", "+" + std::to_string(videoKeys), {300, 90}, {190, 120},
              {.size = 64, .color = kit::colors::kAmber, .face = engine::FontFace::Title});
    std::string note = starter ? s.T("starter_bonus") + ": +10 " + s.T("keys") : s.T("watch_video");
    kit::Text(parts.body, "Note", note, {1000, 70}, {0, -30}, {.size = 36, .color = kit::colors::kQuiet});
    auto& show = kit::TextButton(parts.body, "ButtonShow", s.T("watch_video"), {560, 120}, {0, -170},
                                 {.fontSize = 40, .icon = "icons/play"});
    Bind(show, w, [](FreeKeyWindow& f) { f.OnButtonShowPress(); });
    auto& get =
        kit::TextButton(parts.body, "ButtonGet", s.T("get_key"), {560, 120}, {0, -170}, {.fontSize = 40});
    get.Owner().SetActive(false);
    Bind(get, w, [](FreeKeyWindow& f) { f.OnButtonGetPress(); });
    if (daily) {
        // The bonus without a video sits beside the video's, as the quieter choice.
        show.Owner().layout.anchoredPosition = {-230, -170};
        show.Owner().SetSize({440, 120});
        auto& plain = kit::TextButton(parts.body, "ButtonPlain", "+3 " + s.T("keys"), {400, 120}, {250, -170},
                                      {.kind = kit::ButtonKind::Wood, .fontSize = 40});
        Bind(plain, w, [](FreeKeyWindow& f) { f.getOrdinaryDailyBonus(); });
    }
    if (parts.close) Bind(*parts.close, w, [](FreeKeyWindow& f) { f.OnButtonClosePress(); });
}

}  // namespace

// --- Next level ---

void NextLevelWindow::Start() {
    auto& s = Services(GetWorld());
    std::string title = s.T("current_level_text");
    if (auto pos = title.find("00"); pos != std::string::npos)
        title.replace(pos, 2, std::to_string(s.profile.level));
    SetText(Owner().FindDescendant("Title"), title);
    UpdateTaskData();
}

void NextLevelWindow::UpdateTaskData() {
    auto& s = Services(GetWorld());
    bool exists = false;
    auto quest = s.content().GetRowData<DictTypes::achievements>(s.profile.level, exists);
    if (!exists) return;
    auto* group1 = Owner().FindDescendant("TaskText1");
    auto* group2 = Owner().FindDescendant("TaskText2");
    std::string text = s.rowText("achievements", quest->id);
    if (text.empty()) text = quest->text;
    bool onlyDescription = quest->type > 3 && (quest->type < 12 || quest->type > 14);
    if (onlyDescription && group2) {
        SetText(group2->FindChild("TaskInfo"), text);
        group2->SetActive(true);
    } else if (group1) {
        SetText(group1->FindChild("TaskInfo"), text);
        SetText(group1->FindChild("TaskData"), std::to_string(s.Integer("level_progress")) + " " +
                                                   s.T("from") + " " + std::to_string(quest->number));
        group1->SetActive(true);
    }
}

// --- Settings ---

namespace {
const char* kSettingKeys[] = {"", "highlight_cards", "bot_replicas", "sound_state"};
}

void SettingsWindow::Start() {
    auto& s = Services(GetWorld());
    for (int i = 1; i <= 3; ++i)
        if (auto* item = Owner().FindDescendant("SettingItem" + std::to_string(i)))
            kit::SetTick(*item, s.Integer(kSettingKeys[i], 1) == 1);
}

void SettingsWindow::onSelectSettingItem(int i) {
    auto& s = Services(GetWorld());
    auto* item = Owner().FindDescendant("SettingItem" + std::to_string(i));
    if (!item) return;
    auto* tick = item->FindDescendant("Tick");
    bool on = !(tick && tick->ActiveSelf());
    kit::SetTick(*item, on);
    s.SetNumber(kSettingKeys[i], on ? 1 : 0);
    if (i == 3) s.setSound(on, on);
    s.playSound("button-press");
}

// --- About ---

void AboutWindow::OnSiteButtonPress() {
    auto& s = Services(GetWorld());
    if (auto url = s.Link("site"); !url.empty()) s.openLink(url);
}
void AboutWindow::OnMailButtonPress() {
    auto& s = Services(GetWorld());
    if (auto mail = s.Link("mail"); !mail.empty()) s.openLink("mailto:" + mail + "?subject=Tarvik%20Game");
}
void AboutWindow::OnPolicyButtonPress() {
    auto& s = Services(GetWorld());
    if (auto url = s.Link("policy"); !url.empty()) s.openLink(url);
}

void RegisterPromptTemplates(engine::World& world) {
    world.RegisterTemplate("Windows/FreeKeyWindow",
                           [](engine::SceneObject& r) { BuildFreeKey(r, false, false); });
    world.RegisterTemplate("Windows/BonusesWindow",
                           [](engine::SceneObject& r) { BuildFreeKey(r, true, false); });
    world.RegisterTemplate("Windows/DailyBonusesWindow",
                           [](engine::SceneObject& r) { BuildFreeKey(r, false, true); });
    world.RegisterTemplate("Windows/NextLevelWindow", [](engine::SceneObject& root) {
        auto& s = Services(root.GetWorld());
        auto parts = WindowFrame(root, {.size = {1200, 760}, .title = s.T("next_level")});
        parts.panel.FindDescendant("Title")->SetName("Title");
        auto& star = kit::Picture(parts.body, "Star", "icons/star", {160, 160}, {0, 200});
        anims::With(star.Owner(), anims::Appear("Appear")).defaultState = "Appear";
        for (int g = 1; g <= 2; ++g) {
            auto& group = parts.body.AddChild("TaskText" + std::to_string(g));
            group.Fill();
            kit::Text(group, "Caption", s.T("current_quest"), {1000, 60}, {0, 70},
                      {.size = 34, .color = kit::colors::kQuiet});
            kit::Text(group, "TaskInfo", "", {1000, 150}, {0, -40}, {.size = 40});
            if (g == 1)
                kit::Text(group, "TaskData", "", {600, 70}, {0, -150},
                          {.size = 40, .color = kit::colors::kAmber});
            group.SetActive(false);
        }
        auto& ok = kit::TextButton(parts.body, "Ok", s.T("ok"), {360, 110}, {0, -250});
        engine::Ref<engine::SceneObject> w(root);
        ok.OnTap([w] {
            if (w) Services(w->GetWorld()).closeWindow(*w.Get());
        });
        root.Add<NextLevelWindow>();
    });
    world.RegisterTemplate("Windows/SettingsWindow/SettingsWindow", [](engine::SceneObject& root) {
        auto& s = Services(root.GetWorld());
        auto parts = WindowFrame(root, {.size = {1200, 760}, .title = s.T("settings")});
        auto& w = root.Add<SettingsWindow>();
        const char* captions[] = {"", "highlight_cards_setting", "bot_replicas_setting", "sound_setting"};
        for (int i = 1; i <= 3; ++i) {
            auto& row = kit::TickRow(parts.body, "SettingItem" + std::to_string(i), s.T(captions[i]),
                                     {1000, 130}, {0, 190 - (i - 1) * 170.f}, true);
            Bind(row, w, [i](SettingsWindow& sw) { sw.onSelectSettingItem(i); });
        }
    });
    world.RegisterTemplate("Windows/AboutWindow/AboutWindow", [](engine::SceneObject& root) {
        auto& s = Services(root.GetWorld());
        auto parts = WindowFrame(root, {.size = {1200, 800}, .title = s.T("about")});
        auto& w = root.Add<AboutWindow>();
        kit::Picture(parts.body, "Logo", "logo", {560, 220}, {0, 210});
        kit::Text(parts.body, "Version", "ver. " + s.appVersion(), {800, 60}, {0, 60},
                  {.size = 32, .color = kit::colors::kQuiet});
        struct Link {
            const char* name;
            const char* setting;
            const char* icon;
            void (AboutWindow::*fn)();
        };
        const Link links[] = {{"Site", "site", "icons/share", &AboutWindow::OnSiteButtonPress},
                              {"Mail", "mail", "icons/mail", &AboutWindow::OnMailButtonPress},
                              {"Policy", "policy", "icons/rules", &AboutWindow::OnPolicyButtonPress}};
        int shown = 0;
        for (auto& l : links)
            if (!s.Link(l.setting).empty()) ++shown;
        int at = 0;
        for (auto& l : links) {
            auto& b =
                kit::IconButton(parts.body, l.name, l.icon, 140, {(at - (shown - 1) / 2.f) * 220.f, -150});
            auto fn = l.fn;
            Bind(b, w, [fn](AboutWindow& a) { (a.*fn)(); });
            // An empty address hides its button.
            if (s.Link(l.setting).empty())
                b.Owner().SetActive(false);
            else
                ++at;
        }
        if (shown == 0)
            kit::Text(parts.body, "Thanks", "Tarvik", {800, 80}, {0, -150},
                      {.size = 44, .face = engine::FontFace::Title});
    });
}

}  // namespace tarvik::menus
