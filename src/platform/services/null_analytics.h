#pragma once
// Analytics on the desktop: the dependency check passes and nothing is ever collected or sent. The
// desktop has no advertising identifier.

#include <functional>
#include <string>

#include "engine/ports.h"

namespace platform {

class NullAnalytics : public engine::AnalyticsPort {
  public:
    // Answers at once, on the caller's thread (the main thread, where the check is asked for).
    void CheckDependencies(std::function<void(bool ok)> done) override {
        if (done) done(true);
    }
    // Remembered only, so the switch can be shown; no event is collected either way.
    void SetCollectionEnabled(bool on) override { enabled_ = on; }
    bool CollectionEnabled() const { return enabled_; }
    std::string AdvertisingId() const { return {}; }

  private:
    bool enabled_ = false;
};

}  // namespace platform
