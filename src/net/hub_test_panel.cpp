#include "net/hub_test_panel.h"

#include <string>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "kit/widgets.h"
#include "net/hub_client.h"

namespace tarvik {

void HubTest::Awake() {
    // Each runs the hub client's creation step: a reseed and its own owner id. They have no wrapper,
    // so their connect outcomes are only logged.
    for (int k = 0; k < 2; ++k) clients.push_back(&Owner().Add<HubClient>());
}

void HubTest::Connect(int k) {
    clients.at(static_cast<std::size_t>(k - 1))->ConnectToTheServer("ololo");
}

void HubTest::TestRequest(int k) {
    clients.at(static_cast<std::size_t>(k - 1))->Publish("{}");
    engine::Debug("SENT");
}

void BuildHubTestPanel(engine::SceneObject& root) {
    auto& test = root.Add<HubTest>();
    // The panel's layout doubled, so that every button keeps the smallest size a finger can hit.
    auto& box = kit::Panel(root, "Hub", {800, 220});
    kit::Text(box, "Title", "Hub", {200, 40}, {0, 80}, {.size = 28, .literal = true});
    for (int k = 1; k <= 2; ++k) {
        const float y = k == 1 ? 20.f : -60.f;
        kit::TextButton(box, "Connect" + std::to_string(k), "Connect " + std::to_string(k), {200, 56},
                        {-200, y}, {.kind = kit::ButtonKind::Wood, .fontSize = 26})
            .OnTap([&test, k] { test.Connect(k); });
        kit::TextButton(box, "TestRequest" + std::to_string(k), "Test Request " + std::to_string(k),
                        {280, 56}, {160, y}, {.kind = kit::ButtonKind::Wood, .fontSize = 26})
            .OnTap([&test, k] { test.TestRequest(k); });
    }
}

}  // namespace tarvik
