/*
 * Runs the small interface components: dragging, picture lookup, label text from stored values,
 * and timed motion. The components do not call one another; pointer events or the engine's Start
 * and Update drive them, and they reach their object through Owner(). Timed motion is scaled by
 * the world's frame time, so its speed does not hang on the frame rate. The movers keep
 * velocities, delays and directions in fields between frames.
 */
#include "core/widgets/widgets.h"

#include <cmath>
#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "core/base/utils.h"
#include "core/global.h"
#include "core/global_component.h"
#include "core/windows/popups.h"
#include "data/data_manager.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/world.h"

namespace tarvik {

void Draggable::OnBeginDrag(engine::PointerData&) {
    if (auto* group = Owner().Get<engine::FadeGroup>()) group->blocksRaycasts = false;
}

void Draggable::OnDrag(engine::PointerData& d) {
    Owner().SetPosition(Owner().Position() + d.delta);
    Owner().SetAsLastSibling();
}

// Without this the object would go on letting the pointer through after the drop. A window that
// opens during a drag calls CancelDrag, so that this end still comes.
void Draggable::OnEndDrag(engine::PointerData&) {
    if (auto* group = Owner().Get<engine::FadeGroup>()) group->blocksRaycasts = true;
}

std::optional<std::string> SpritesCollection::GetSprite(int index) const {
    if (index < 0 || index >= static_cast<int>(sprites.size())) return std::nullopt;
    return sprites[index];
}

// Compares only what follows the last slash: "avatars/new/a1" answers to "a1". When two folders
// hold the same name, the first entry in the list wins.
std::optional<std::string> SpritesCollection::GetSprite(const std::string& name) const {
    for (const auto& sprite : sprites) {
        auto slash = sprite.rfind('/');
        if ((slash == std::string::npos ? sprite : sprite.substr(slash + 1)) == name) return sprite;
    }
    return std::nullopt;
}

namespace {
// A whole number with every digit (ids and balances pass 2^24); a fraction in the shortest form of a float,
// as it was stored.
std::string NumberText(double number) {
    // Below 9.0e15 a double holds whole numbers exactly and the cast cannot overflow. So 16777217
    // prints in full, where a float would give 16777216.
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 9.0e15)
        return std::to_string(static_cast<std::int64_t>(number));
    return fmt::format("{}", static_cast<float>(number));
}
}  // namespace

void SimpleTextFill::forceUpdate() {
    if (VariablesKey.empty()) return;
    auto* label = Owner().Get<engine::Label>();
    auto* global = G::Try();
    if (!label || !global || !global->Metrics) return;
    auto variable = global->Metrics->GetVariable(VariablesKey);
    const std::string text = variable.text.value_or("");
    // An empty or absent text falls back to the number; with Number the number is shown even where
    // a text is stored.
    if (text.empty() || VariableType == varType::Number)
        label->SetText(prefix + NumberText(variable.number) + postfix);
    else
        label->SetText(prefix + text + postfix);
}

float SimpleObjectMove::SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    // A frame without time leaves position and velocity alone; the division by dt below also
    // relies on this.
    if (dt <= 0) return current;
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x). With smoothTime 0.2 and dt 0.02, omega is 10, x is 0.2 and decay about
    // 0.819: from rest at 0 toward 100, the first step gives about 1.7 and a velocity near 164.
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never past the target.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = (output - target) / dt;
    }
    return output;
}

// True tells the step to clear its targets. With self-destruction on, the targets stay set, so the
// check repeats each frame: in the first frame at the target the last count is still 1, and only a
// matching type destroys the object; a frame later, if nothing else moved, the count is 0 and it
// goes.
bool SimpleObjectMove::Complete(const std::string& type) {
    if (selfDestroyOnComplete) {
        if (actionsCompletedLast == 0 || selfDestroyType == type) Owner().Destroy();
        return false;
    }
    return true;
}

void SimpleObjectMove::Update() {
    needMove = 0;
    actionsCompleted = 0;
    const float dt = GetWorld().DeltaTime();
    auto step = [&](engine::Vec2 current, engine::Vec2 target, bool approximate, engine::Vec2& velocity,
                    float time, const std::string& type, auto set, auto clear) {
        // Positions are compared rounded, so 99.6 counts as arrived at 100 and stays at 99.6;
        // scales are too small for that and use Approximately.
        engine::Vec2 rounded =
            approximate ? current : engine::Vec2{std::nearbyint(current.x), std::nearbyint(current.y)};
        auto same = [&](float a, float b) { return approximate ? engine::Approximately(a, b) : a == b; };
        if (target.x != 0 && !same(rounded.x, target.x)) ++needMove;
        if (target.y != 0 && !same(rounded.y, target.y)) ++needMove;
        if (needMove > 0) {
            set(engine::Vec2{SmoothDamp(current.x, target.x, velocity.x, time, dt),
                             SmoothDamp(current.y, target.y, velocity.y, time, dt)});
            ++actionsCompleted;
        }
        if (target.x != 0 && target.y != 0 && same(rounded.x, target.x) && same(rounded.y, target.y) &&
            Complete(type))
            clear();
    };
    auto& o = Owner();
    if (targetX != 0 || targetY != 0) {
        // The count starts again for each kind of motion, or an unfinished one would keep the next
        // one moving.
        needMove = 0;
        step(
            o.layout.anchoredPosition, {static_cast<float>(targetX), static_cast<float>(targetY)}, false,
            anchoredVelocity_, smoothTime, "XY", [&](engine::Vec2 p) { o.layout.anchoredPosition = p; },
            [&] { targetX = targetY = 0; });
    }
    // The step before may have destroyed the object through Complete.
    if (o.IsAlive() && (targetLocalX != 0 || targetLocalY != 0)) {
        needMove = 0;
        step(
            o.LocalPosition(), {static_cast<float>(targetLocalX), static_cast<float>(targetLocalY)}, false,
            localVelocity_, smoothTime, "XY", [&](engine::Vec2 p) { o.SetLocalPosition(p); },
            [&] { targetLocalX = targetLocalY = 0; });
    }
    if (o.IsAlive() && (targetLocalScaleX != 0 || targetLocalScaleY != 0)) {
        needMove = 0;
        step(
            {o.localScale.x, o.localScale.y}, {targetLocalScaleX, targetLocalScaleY}, true, scaleVelocity_,
            smoothTimeScale, "scale",
            [&](engine::Vec2 s) {
                o.localScale.x = s.x;
                o.localScale.y = s.y;
            },
            [&] { targetLocalScaleX = targetLocalScaleY = 0; });
    }
    actionsCompletedLast = actionsCompleted;
}

void Spinner::Update() {
    Owner().localRotation -= 180.f * GetWorld().DeltaTime();
}

void GlareAnimator::Start() {
    startRotation = Owner().localRotation;
    auto& random = GetWorld().Rand();
    startDelay = random.Value();
    if (random.Range(0, 2) == 1) direction = -1;
}

void GlareAnimator::Update() {
    // The delay ends below zero and stays there, so this branch is not taken again.
    if (startDelay >= 0) {
        startDelay -= GetWorld().DeltaTime();
        return;
    }
    float& r = Owner().localRotation;
    r += 5.f * static_cast<float>(direction) * GetWorld().DeltaTime();
    // The direction is set, not flipped, so a step beyond the limit cannot make it jitter there.
    // At 5 degrees a second, 90 degrees take 18 seconds.
    if (r >= startRotation + 90) direction = -1;
    if (r <= startRotation - 90) direction = 1;
}

void OptionTouch::OnPointerEnter(engine::PointerData&) {
    if (GetWorld().Input().Pressed()) touchEvent.Invoke();
}

void ImageScaler::Start() {
    auto& world = GetWorld();
    auto* layer = FindInActiveScene(world, "GUI Layer");
    if (!layer) layer = FirstCanvas(world);
    Utils::adjustImageSize(&Owner(), layer);
}

}  // namespace tarvik
