// A headless world for one service, with its log lines kept.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/headless/headless_ports.h"
#include "engine/world.h"

namespace tarvik::testing {

struct ServiceWorld {
    engine::headless::HeadlessPorts ports;
    engine::World world;
    // Calls made by the test outside a step act on this world, as they would inside one.
    engine::World::Scope scope{world};
    std::vector<std::string> log;

    // `adverts` stands in for the headless advert port when given.
    explicit ServiceWorld(std::shared_ptr<engine::AdvertPort> adverts = nullptr)
        : world(WithAdverts(ports, std::move(adverts)), 11) {
        world.logSink = [this](engine::LogLevel, const std::string& line) { log.push_back(line); };
    }
    // An object at the top of the tree, asleep until Wake, so components can be configured first.
    engine::SceneObject& Object(const std::string& name) {
        auto& o = world.CreateRoot(name);
        o.SetActive(false);
        return o;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(1.0 / 60);
    }
    static engine::Ports WithAdverts(const engine::headless::HeadlessPorts& ports,
                                     std::shared_ptr<engine::AdvertPort> adverts) {
        auto made = ports.Make();
        if (adverts) made.adverts = std::move(adverts);
        return made;
    }
    long Logged(const std::string& part) const {
        return std::count_if(log.begin(), log.end(),
                             [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
};

}  // namespace tarvik::testing
