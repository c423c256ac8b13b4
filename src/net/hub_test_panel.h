#pragma once
// A developer panel for trying the relay by hand: two hub clients of its own, each with a button that
// connects it to the channel "ololo" and one that publishes "{}". No player screen uses it.

#include <vector>

#include "engine/component.h"

namespace engine {
class SceneObject;
}

namespace tarvik {

class HubClient;

class HubTest : public engine::Component {
  public:
    std::vector<HubClient*> clients;
    void Connect(int k);
    void TestRequest(int k);

  protected:
    void Awake() override;
};

// The template "HubTestPanel": a box titled "Hub" with the four buttons, centred on its parent.
void BuildHubTestPanel(engine::SceneObject& root);

}  // namespace tarvik
