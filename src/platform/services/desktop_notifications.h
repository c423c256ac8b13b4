#pragma once
// Local notifications on the desktop: a schedule of absolute wall times, shown through notify-send when
// they fall due while the game runs (Poll, once a frame). Nothing is shown once the game has quit.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/ports.h"
#include "platform/services/launcher.h"

namespace platform {

class DesktopNotifications : public engine::NotificationPort {
  public:
    struct Entry {
        double due = 0;  // Unix seconds
        std::string title, text, icon;
    };
    using Clock = std::function<double()>;  // wall clock, Unix seconds
    using Start = std::function<bool(const std::vector<std::string>& argv)>;

    // The clock turns a delay into a due time (the device's wall clock; the system clock without one).
    // Without a starter the notifications go to notify-send through a launcher of its own.
    explicit DesktopNotifications(Clock now = {}, Start start = {});

    void Schedule(double delaySeconds, const std::string& title, const std::string& text,
                  const std::string& icon) override;
    void CancelAll() override;
    // Shows every entry due at `now` and drops it from the schedule. Entries with the same title and text
    // that fell due together (the game was not running, the machine slept) are shown once.
    void Poll(double now);
    std::vector<Entry> Scheduled() const;

  private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    Clock now_;
    Launcher launcher_;
    Start start_;
};

// The notify-send argument vector for one entry; "--" keeps a title that starts with "-" a title.
std::vector<std::string> NotifySendArguments(const DesktopNotifications::Entry& entry);

}  // namespace platform
