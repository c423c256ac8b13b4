/*
 * Keeps entries with absolute due times; Poll moves the due ones out under the mutex and starts
 * notify-send for them after releasing it, so a slow start never blocks Schedule or CancelAll. The
 * mutex guards only the list: launcher_ has no lock of its own, so Poll calls must not overlap.
 */
#include "platform/services/desktop_notifications.h"

#include <algorithm>
#include <chrono>

#include <spdlog/spdlog.h>

namespace platform {

std::vector<std::string> NotifySendArguments(const DesktopNotifications::Entry& entry) {
    std::vector<std::string> argv{"notify-send", "--app-name=Tarvik"};
    if (!entry.icon.empty()) argv.push_back("--icon=" + entry.icon);
    argv.push_back("--");
    argv.push_back(entry.title);
    if (!entry.text.empty()) argv.push_back(entry.text);
    return argv;
}

DesktopNotifications::DesktopNotifications(Clock now, Start start)
    : now_(std::move(now)), start_(std::move(start)) {
    if (!now_) {
        now_ = [] {
            return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        };
    }
    if (!start_) start_ = [this](const std::vector<std::string>& argv) { return launcher_.Start(argv); };
}

void DesktopNotifications::Schedule(double delaySeconds, const std::string& title, const std::string& text,
                                    const std::string& icon) {
    // A negative delay counts as zero: with the clock at 1000, a delay of 60 is due at 1060 and
    // one of -5 at 1000.
    double due = now_() + std::max(0.0, delaySeconds);
    std::lock_guard lock(mutex_);
    entries_.push_back({due, title, text, icon});
}

void DesktopNotifications::CancelAll() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

void DesktopNotifications::Poll(double now) {
    launcher_.Reap();
    std::vector<Entry> due;
    {
        std::lock_guard lock(mutex_);
        // Moves the due entries to the front and keeps the order within both groups: at now = 10,
        // dues 12, 9, 10 become 9, 10, 12 and firstLater points at the 12.
        auto firstLater = std::stable_partition(entries_.begin(), entries_.end(),
                                                [now](const Entry& entry) { return entry.due <= now; });
        due.assign(std::make_move_iterator(entries_.begin()), std::make_move_iterator(firstLater));
        entries_.erase(entries_.begin(), firstLater);
    }
    // The list is in order of scheduling, not of time; a stable sort leaves entries with equal due
    // times in the order they were scheduled.
    std::stable_sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) { return a.due < b.due; });
    // Pointers into `due` stay valid because the loop never changes it. The icon is not compared,
    // so the earliest entry's icon is the one shown.
    std::vector<const Entry*> shown;
    for (const Entry& entry : due) {
        bool repeat = std::any_of(shown.begin(), shown.end(), [&](const Entry* other) {
            return other->title == entry.title && other->text == entry.text;
        });
        if (repeat) continue;
        shown.push_back(&entry);
        // A desktop without notify-send simply shows nothing.
        if (!start_(NotifySendArguments(entry))) spdlog::debug("notification not shown: notify-send missing");
    }
}

std::vector<DesktopNotifications::Entry> DesktopNotifications::Scheduled() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

}  // namespace platform
