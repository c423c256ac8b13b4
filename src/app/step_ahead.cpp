#include "app/step_ahead.h"

#include <algorithm>
#include <chrono>

#include "app/frame_limit.h"
#include "engine/draw.h"
#include "engine/world.h"

namespace app {

void WindowReady::Set() {
    {
        std::lock_guard lock(mutex_);
        set_ = true;
    }
    changed_.notify_all();
}

bool WindowReady::IsSet() {
    std::lock_guard lock(mutex_);
    return set_;
}

bool WindowReady::WaitFor(double seconds) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return set_; });
}

bool StepAhead(engine::World& world, const FirstSceneFrames& first, WindowReady& windowReady) {
    using Clock = std::chrono::steady_clock;
    auto& device = world.GetPorts().device;
    const double frameTime = 1.0 / std::max(1, device ? device->RefreshRate() : 60);
    auto last = Clock::now();
    while (!windowReady.IsSet() && !world.QuitRequested()) {
        const auto now = Clock::now();
        world.Step(std::min(std::chrono::duration<double>(now - last).count(), 0.1));
        last = now;
        // A scene loads at the end of a frame; it is drawn first after its own first frame, once its
        // components have started (and put in their texts and pictures).
        if (first.Count() > 0) {
            engine::DrawList list;
            world.Draw(list);
            return true;
        }
        if (first.Loaded()) continue;
        // The window's loop would wait for the screen here; this one waits out the frame, or for the window.
        const double left = frameTime - std::chrono::duration<double>(Clock::now() - now).count();
        if (left > 0 && windowReady.WaitFor(left)) return false;
    }
    return false;
}

}  // namespace app
