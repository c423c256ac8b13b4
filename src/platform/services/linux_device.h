#pragma once
// Facts about this Linux desktop for the game: its folders, language, model, a device id of its data
// folder, the clocks, and what the window code learns (refresh rate, screen size, clipboard).

#include <functional>
#include <mutex>
#include <string>

#include "engine/ports.h"

namespace platform {

class LinuxDevice : public engine::DevicePort {
  public:
    struct Options {
        std::string dataFolder;  // made by the caller; see DefaultDataFolder
        std::string appFolder;
        std::string assetFolder;
        std::string version = "1.0.0";
        std::string modelFile = "/sys/devices/virtual/dmi/id/product_name";
    };
    explicit LinuxDevice(Options options);

    std::string DataFolder() override { return options_.dataFolder; }
    std::string AppFolder() override { return options_.appFolder; }
    std::string AssetFolder() override { return options_.assetFolder; }
    std::string Language() override { return language_; }
    std::string Version() override { return options_.version; }
    std::string Platform() override { return "Linux"; }
    std::string Model() override { return model_; }
    // Made once per data folder and kept in its file "device-id".
    std::string DeviceId() override;
    int RefreshRate() override { return refreshRate_; }
    engine::Vec2 ScreenSize() override { return screen_; }
    double UnixTime() override;
    int UtcOffsetSeconds() override;
    std::string Clipboard() override { return clipboard_ ? clipboard_() : std::string(); }

    // Set by the window code once it knows them.
    void SetRefreshRate(int hertz) { refreshRate_ = hertz > 0 ? hertz : 60; }
    void SetScreenSize(engine::Vec2 size) { screen_ = size; }
    void SetClipboardReader(std::function<std::string()> read) { clipboard_ = std::move(read); }

  private:
    Options options_;
    std::string language_, model_;
    int refreshRate_ = 60;
    engine::Vec2 screen_{1280, 720};
    std::function<std::string()> clipboard_;
    std::mutex idMutex_;
    std::string deviceId_;
};

// "Russian" for a locale beginning with "ru", else "English"; the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty decides, as for the C library's messages. Null stands for unset.
std::string LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);
// The XDG data home (XDG_DATA_HOME when absolute, else HOME + "/.local/share") + "/tarvik".
std::string DataFolderFromEnvironment(const char* xdgDataHome, const char* home);
std::string DefaultDataFolder();
// The first line of the file, trimmed; "PC" when it is missing or blank.
std::string ModelFromFile(const std::string& path);

}  // namespace platform
