/*
 * Builds a canvas with a grid of buttons and puts the DRAFT component on that same canvas; each
 * tap calls one of the component's methods. The window buttons all pass through Open, which places
 * a named template on the active scene's canvas. The remaining buttons raise a player event, print
 * a message or load a scene directly. Missing pieces are reported by throwing, not by ignoring the
 * tap.
 */
#include "app/developer_scene.h"

#include <stdexcept>

#include "core/events/events_server.h"
#include "core/global_component.h"
#include "core/windows/popups.h"
#include "engine/ports.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"
#include "kit/widgets.h"

namespace tarvik {

void DRAFT::Start() {
    auto& world = GetWorld();
    auto* device = world.GetPorts().device.get();
    print("DRAFT START");
    // The device port may be absent, in which case the path prints as empty.
    print("WORKING PATH: " + (device ? device->DataFolder() : std::string()));
    engine::Vec2 screen = world.ScreenSize();
    print("SCREEN: " + std::to_string(static_cast<int>(screen.x)), static_cast<int>(screen.y));
    print("CURRENT SCENE: " + world.ActiveScene());
}

void DRAFT::Test(const std::string& mess) {
    print("DRAFT TEST MESS: " + mess);
}

void DRAFT::Open(const std::string& path) {
    // Looked up by name, so this depends on BuildDeveloperScene calling its child "Canvas";
    // renaming it there would make every window button throw.
    auto* canvas = FindInActiveScene(GetWorld(), "Canvas");
    if (!canvas) throw std::runtime_error("the scene has no object named Canvas");
    // Tested first so that a wrong path is named in the error.
    if (!GetWorld().HasTemplate(path)) throw std::runtime_error("no window template " + path);
    OpenWindow(GetWorld(), path, *canvas);
}

void DRAFT::ShowRateWindow() {
    Open("Windows/RateWindow/RateGameWnd");
}
void DRAFT::ShowNetplayWindow() {
    Open("Windows/NetplayWnd");
}
void DRAFT::ShowAwardWindow() {
    Open("Windows/AwardWindow");
}
void DRAFT::ShowRatingsWindow() {
    Open("Windows/RatingsWindow/RatingsWindow");
}
void DRAFT::ShowAboutWindow() {
    Open("Windows/AboutWindow/AboutWindow");
}
void DRAFT::ShowLevelInDevWindow() {
    Open("Windows/GameInDevWindow");
}
void DRAFT::ShowFreeKeyWindow() {
    Open("Windows/FreeKeyWindow");
}
void DRAFT::ShowNextLevelWindow() {
    Open("Windows/NextLevelWindow");
}
void DRAFT::ShowSettingsWindow() {
    Open("Windows/SettingsWindow/SettingsWindow");
}

void DRAFT::EventPlayerLevel(int level) {
    auto* bus = G::O().EventsServer;
    if (!bus) throw std::runtime_error("the registry has no EventsServer");
    // Only announces the level. Nothing is stored here, so any change comes from whoever listens
    // to the bus.
    bus->Invoke(PlayerEvent(PlayerEvent::EventName::NewLevel, level));
}

void DRAFT::GoToScene(const std::string& sceneName) {
    GetWorld().LoadScene(sceneName);
}

void BuildDeveloperScene(engine::SceneObject& root) {
    auto& canvasObject = root.AddChild("Canvas");
    auto& canvas = canvasObject.Add<engine::Canvas>();
    canvas.referenceSize = {2560, 1440};
    canvas.matchHeight = 1;
    canvas.Fit();
    kit::Background(canvasObject);
    auto& draft = canvasObject.Add<DRAFT>();
    // The taps hold this reference instead of a plain one, and test it before use, so a button
    // that outlives the component does nothing.
    engine::Ref<DRAFT> d(draft);
    kit::Title(canvasObject, "Title", "DRAFT", {900, 110}, {0, 580}, 72);
    struct Entry {
        const char* name;
        const char* caption;
        std::function<void(DRAFT&)> run;
    };
    const Entry entries[] = {
        {"Rate", "Rate", [](DRAFT& x) { x.ShowRateWindow(); }},
        {"Netplay", "Netplay", [](DRAFT& x) { x.ShowNetplayWindow(); }},
        {"Award", "Award", [](DRAFT& x) { x.ShowAwardWindow(); }},
        {"Ratings", "Ratings", [](DRAFT& x) { x.ShowRatingsWindow(); }},
        {"About", "About", [](DRAFT& x) { x.ShowAboutWindow(); }},
        {"InDev", "In development", [](DRAFT& x) { x.ShowLevelInDevWindow(); }},
        {"FreeKey", "Free key", [](DRAFT& x) { x.ShowFreeKeyWindow(); }},
        {"NextLevel", "Next level", [](DRAFT& x) { x.ShowNextLevelWindow(); }},
        {"Settings", "Settings", [](DRAFT& x) { x.ShowSettingsWindow(); }},
        {"LevelUp", "Level 5", [](DRAFT& x) { x.EventPlayerLevel(5); }},
        {"Test", "Test", [](DRAFT& x) { x.Test("button"); }},
        {"ToMenu", "MainMenu", [](DRAFT& x) { x.GoToScene("MainMenu"); }},
    };
    int i = 0;
    for (auto& e : entries) {
        // Three columns 520 apart and rows 210 apart, filled left to right and then downwards.
        // Entry 4 lands in column 1 of row 1, at x = 0 and y = 150; the twelfth, entry 11, is at
        // 520 and -270. Buttons of 480 by 170 leave a gap of 40 both ways.
        float x = -520 + (i % 3) * 520.f;
        float y = 360 - (i / 3) * 210.f;
        auto& b = kit::TextButton(canvasObject, e.name, e.caption, {480, 170}, {x, y},
                                  {.kind = kit::ButtonKind::Wood, .fontSize = 40});
        // Copied into the tap handler, because the entries are a local array that is gone by the
        // time a button is tapped.
        auto run = e.run;
        b.OnTap([d, run] {
            if (d) run(*d.Get());
        });
        ++i;
    }
}

}  // namespace tarvik
