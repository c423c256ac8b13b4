#pragma once
// A headless device on the main menu with a fresh player, and helpers to reach the menus' services.

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/device.h"
#include "engine/world.h"
#include "screens/menu/services.h"

namespace menus_test {

inline std::string FreshFolder(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("tarvik-menus-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

struct Phone {
    explicit Phone(const std::string& name, engine::Vec2 screen = {1280, 720}, std::string folder = "")
        : device(std::make_unique<tarvik::Device>(tarvik::Device::Options{
              .dataFolder = folder.empty() ? FreshFolder(name) : folder, .screen = screen})) {
        device->Run(0.5);
    }
    tarvik::menus::MenuServices& S() {
        engine::World::Scope scope(device->World());
        return tarvik::menus::Services(device->World());
    }
    tarvik::Device& operator*() { return *device; }
    tarvik::Device* operator->() { return device.get(); }
    std::unique_ptr<tarvik::Device> device;
};

inline const std::string kMenu = "MainMenu/Canvas/MainMenu";

}  // namespace menus_test
