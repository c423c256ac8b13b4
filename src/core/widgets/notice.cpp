/*
 * Turns a level-up event into a banner that slides in, waits and slides out. Informer makes the
 * banner from its template and calls Show; from there the banner is driven by the ends of its own
 * tweens, as the end of the slide in books the delayed Hide and the end of the slide out destroys
 * it. The flag isUsed tells those two ends apart, and a tap sets it early so that the next end is
 * the last.
 */
#include "core/widgets/notice.h"

#include "core/events/events_server.h"
#include "core/global.h"
#include "core/global_component.h"
#include "core/l10n/localization_manager.h"
#include "core/tween/transition.h"
#include "core/windows/popups.h"
#include "engine/input.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "kit/widgets.h"

namespace tarvik {

void Informer::Start() {
    auto* global = G::Try();
    if (!global || !global->EventsServer) {
        engine::Warn("the level-up notice has no event bus to listen to");
        return;
    }
    token_ =
        global->EventsServer->AddListener<PlayerEvent>([this](const PlayerEvent& e) { OnPalyerEvent(e); });
}

void Informer::OnDestroy() {
    if (auto* global = G::Try(); global && global->EventsServer && token_)
        global->EventsServer->RemoveListener<PlayerEvent>(token_);
}

void Informer::OnPalyerEvent(const PlayerEvent& event) {
    if (event.name != PlayerEvent::EventName::NewLevel) return;
    auto& world = GetWorld();
    auto* canvas = FirstCanvas(world);
    if (!canvas) {
        engine::Warn("level-up notice: the scene has no canvas");
        return;
    }
    if (!world.HasTemplate(kNoticeTemplate)) {
        engine::Warn("level-up notice: template '{}' is not registered", kNoticeTemplate);
        return;
    }
    auto& banner = world.Instantiate(kNoticeTemplate, *canvas);
    if (auto* notice = banner.Get<Notice>()) notice->Show(event.level);
}

void Notice::Start() {
    originPos = layoutRect().anchoredPosition;
    token_ = GetWorld().tweenCompleted.Add(
        [this](const std::string& name, engine::SceneObject* obj) { OnTweenCompleted(name, obj); });
}

void Notice::OnDestroy() {
    RemoveListener();
}

void Notice::RemoveListener() {
    // Zeroing the token makes a second call do nothing, as when OnDestroy follows the removal in
    // OnTweenCompleted.
    if (token_) GetWorld().tweenCompleted.Remove(std::exchange(token_, 0));
}

void Notice::Show(int number) {
    const std::string text = std::to_string(number);
    if (auto* digits = GetChild<engine::Label>("DigitsLabel")) digits->SetText(text);
    // Waits so that Localizator can put its text in first. Every capital N is then replaced, so
    // level 12 turns "level N" into "level 12", and the search goes on after the inserted digits.
    PerformWithDelay(0.1f, [this, text] {
        if (auto* info = GetChild<engine::Label>("InfoLabel")) {
            std::string s = info->Text();
            for (std::size_t at = s.find('N'); at != std::string::npos; at = s.find('N', at + text.size()))
                s.replace(at, 1, text);
            info->SetText(s);
        }
    });
    const float height = Owner().Size().y;
    // A banner 150 high goes from y 0 to -200, which leaves 50 between it and the top edge.
    StartRoutine(Transition::MoveRect(&Owner(), originPos - engine::Vec2{0, height + 50}, 0.2f));
}

void Notice::Hide() {
    // Both a tap and the delay lead here, so the banner may already be gone.
    if (!IsAlive() || !Owner().IsAlive()) return;
    StartRoutine(Transition::MoveRect(&Owner(), originPos, 0.2f));
}

void Notice::OnClick(engine::PointerData&) {
    isUsed = true;
    Hide();
}

void Notice::OnTweenCompleted(const std::string&, engine::SceneObject* obj) {
    if (!IsAlive()) {
        RemoveListener();
        return;
    }
    // The signal also carries the ends of other objects' tweens, which must not move this banner
    // on.
    if (obj != &Owner()) return;
    if (isUsed) {
        RemoveListener();
        Owner().Destroy();
        return;
    }
    isUsed = true;
    auto* global = G::Try();
    // Without a resident Informer the banner stays 3 seconds.
    const float lifeTime = global && global->Informer ? global->Informer->noticeLifeTime : 3.f;
    PerformWithDelay(lifeTime, [this] { Hide(); });
}

void BuildNotice(engine::SceneObject& root) {
    // Hangs from the top edge with its lower edge on it, so (0, 0) is just out of view.
    root.Anchor({0.5f, 1}, {0.5f, 0}, {0, 0}, {760, 150});
    auto& panel = kit::Panel(root, "Panel", {760, 150});
    panel.Fill();
    auto& badge = panel.AddChild("Digits");
    badge.Anchor({0, 0.5f}, {0.5f, 0.5f}, {90, 0}, {110, 110});
    badge.Add<engine::Image>(kit::sprites::kCircle, kit::colors::kAmber);
    // Show finds this label and InfoLabel by name, so a change of name has to be made there too.
    kit::Text(badge, "DigitsLabel", "", {90, 70}, {0, 2},
              {.size = 52, .color = kit::colors::kWalnutDark, .face = engine::FontFace::Bold});
    // The text comes from the text database when the banner starts, before the level goes into its "N".
    kit::Text(panel, "InfoLabel", "You have reached level N", {520, 100}, {70, 0},
              {.size = 40, .face = engine::FontFace::Title, .align = engine::Label::Align::Left})
        .Owner()
        .Add<Localizator>("level_reached");
    root.Add<Notice>();
}

}  // namespace tarvik
