#include "engine/component.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

Component::~Component() = default;

World& Component::GetWorld() const {
    return owner_->GetWorld();
}
const std::string& Component::Name() const {
    return owner_->Name();
}

bool Component::ActiveAndEnabled() const {
    return enabled_ && IsAlive() && owner_ && owner_->IsAlive() && owner_->ActiveInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!owner_ || !owner_->ActiveInHierarchy() || !awoken_) return;
    auto& world = GetWorld();
    if (on && !enabledCalled_) {
        enabledCalled_ = true;
        world.Guard(this, [&] { OnEnable(); });
    } else if (!on && enabledCalled_) {
        enabledCalled_ = false;
        world.Guard(this, [&] { OnDisable(); });
    }
}

Component::RoutineHandle Component::StartRoutine(Routine routine) {
    auto runner = std::make_shared<RoutineRunner>(std::move(routine));
    routines_.push_back(runner);
    auto& world = GetWorld();
    // The routine runs to its first wait now, within the caller's step; an exception ends it alone.
    try {
        if (!runner->Step(world.Time(), world.Frame())) std::erase(routines_, runner);
    } catch (const std::exception& e) {
        std::erase(routines_, runner);
        world.ReportException(Owner().Path(), e.what());
    }
    return {runner};
}

void Component::StopRoutine(const RoutineHandle& handle) {
    auto runner = handle.runner.lock();
    if (!runner) return;
    runner->Stop();
    std::erase(routines_, runner);
}

void Component::StopAllRoutines() {
    auto stopping = std::exchange(routines_, {});
    for (auto& r : stopping) r->Stop();
}

std::size_t Component::RoutineCount() const {
    return routines_.size();
}

void Component::StepRoutines(double now, long frame) {
    if (routines_.empty()) return;
    auto round = routines_;
    for (auto& runner : round) {
        if (!IsAlive()) return;
        if (std::find(routines_.begin(), routines_.end(), runner) == routines_.end()) continue;
        bool running = true;
        try {
            running = runner->Step(now, frame);
        } catch (const std::exception& e) {
            running = false;
            GetWorld().ReportException(Owner().Path(), e.what());
        }
        if (!running) std::erase(routines_, runner);
    }
}

void Component::Invoke(const std::string& name, float delaySeconds, std::function<void()> action) {
    delayed_.push_back(
        std::make_shared<Delayed>(Delayed{name, GetWorld().Time() + delaySeconds, 0, std::move(action)}));
}

void Component::InvokeRepeating(const std::string& name, float delaySeconds, float rateSeconds,
                                std::function<void()> action) {
    delayed_.push_back(std::make_shared<Delayed>(
        Delayed{name, GetWorld().Time() + delaySeconds, std::max(rateSeconds, 0.001f), std::move(action)}));
}

void Component::CancelInvoke(const std::string& name) {
    for (auto& d : delayed_)
        if (d->name == name) d->cancelled = true;
    std::erase_if(delayed_, [&](const auto& d) { return d->name == name; });
}

void Component::CancelInvoke() {
    for (auto& d : delayed_) d->cancelled = true;
    delayed_.clear();
}

bool Component::IsInvoking(const std::string& name) const {
    return std::any_of(delayed_.begin(), delayed_.end(), [&](const auto& d) { return d->name == name; });
}

void Component::StepDelayed(double now) {
    if (delayed_.empty()) return;
    auto round = delayed_;
    for (auto& d : round) {
        if (!IsAlive()) return;
        if (d->cancelled || d->at > now) continue;
        if (d->rate > 0)
            d->at += d->rate;
        else
            std::erase(delayed_, d);
        GetWorld().Guard(this, d->action);
    }
}

}  // namespace engine
