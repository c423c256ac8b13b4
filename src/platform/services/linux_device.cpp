/*
 * Answers questions about the machine from environment variables, the system clock and two small
 * files. The constructor settles folders, language and model once, so later changes to the
 * environment do not show. The device id is read or created at the first DeviceId call and then
 * kept in memory, while the time and the UTC offset are worked out afresh on each call.
 */
#include "platform/services/linux_device.h"

#include <openssl/rand.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace platform {

namespace {

std::string Trim(std::string text) {
    const char* blanks = " \t\r\n";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// "/data//" becomes "/data", while a lone "/" stays as it is.
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Matches what NewDeviceId writes: 16 bytes as two lower-case hex digits each, so 32 characters.
// Upper-case digits are refused.
bool IsDeviceId(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string NewDeviceId() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        // The system's entropy source, when OpenSSL's generator cannot be seeded.
        std::random_device device;
        for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(device());
    }
    std::string id;
    for (unsigned char byte : bytes) id += fmt::format("{:02x}", byte);
    return id;
}

}  // namespace

// The first value that is set and not empty decides alone: LC_ALL "C" with LANG "ru_RU.UTF-8"
// gives English, because LANG is never looked at.
std::string LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value == nullptr || *value == '\0') continue;
        std::string locale(value);
        return locale.rfind("ru", 0) == 0 ? "Russian" : "English";
    }
    return "English";
}

// A relative XDG_DATA_HOME is ignored, as if unset. HOME "/home/a/" then gives
// "/home/a/.local/share/tarvik"; without HOME the folder lies under the working directory.
std::string DataFolderFromEnvironment(const char* xdgDataHome, const char* home) {
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') return WithoutTrailingSlash(xdgDataHome) + "/tarvik";
    std::string base = home != nullptr && home[0] != '\0' ? WithoutTrailingSlash(home) : std::string(".");
    return base + "/.local/share/tarvik";
}

std::string DefaultDataFolder() {
    return DataFolderFromEnvironment(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

// A file that cannot be opened leaves `line` empty, so it ends as "PC" just like a blank first
// line.
std::string ModelFromFile(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    line = Trim(line);
    return line.empty() ? "PC" : line;
}

LinuxDevice::LinuxDevice(Options options) : options_(std::move(options)) {
    options_.dataFolder = WithoutTrailingSlash(options_.dataFolder);
    options_.appFolder = WithoutTrailingSlash(options_.appFolder);
    options_.assetFolder = WithoutTrailingSlash(options_.assetFolder);
    language_ = LanguageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    model_ = ModelFromFile(options_.modelFile);
}

// The lock is held through the file work, so threads that make the first call together all get the
// same id.
std::string LinuxDevice::DeviceId() {
    std::lock_guard lock(idMutex_);
    if (!deviceId_.empty()) return deviceId_;
    namespace fs = std::filesystem;
    fs::path file = fs::path(options_.dataFolder) / "device-id";
    {
        std::ifstream in(file);
        std::string stored;
        // A stored line that is not a valid id falls through and is replaced by a new one.
        if (in && std::getline(in, stored) && IsDeviceId(Trim(stored))) return deviceId_ = Trim(stored);
    }
    deviceId_ = NewDeviceId();
    // Written whole under another name first, so a crash never leaves half an id behind.
    fs::path temporary = file;
    temporary += ".new";
    std::error_code error;
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << deviceId_ << '\n';
        // Flushing brings out write errors before the rename, so a failed write never replaces the
        // existing file. A file that could not be opened fails here too.
        if (!out.flush()) error = std::make_error_code(std::errc::io_error);
    }
    if (!error) fs::rename(temporary, file, error);
    if (error) {
        fs::remove(temporary, error);
        spdlog::warn("the device id could not be stored in the data folder; it lasts for this run only");
    }
    return deviceId_;
}

double LinuxDevice::UnixTime() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

int LinuxDevice::UtcOffsetSeconds() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return 0;
    // Seconds east of UTC, with any daylight saving in force now: 10800 for UTC+3.
    return static_cast<int>(local.tm_gmtoff);
}

}  // namespace platform
