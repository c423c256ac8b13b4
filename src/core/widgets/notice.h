#pragma once
// The level-up notice. Informer, a resident service, listens for the level-up event and puts a Notice banner
// under the active scene's first canvas; the banner slides down into view, names the new level, stays
// noticeLifeTime seconds and slides away; a tap sends it away at once.

#include <cstdint>
#include <string>

#include "core/base/vexa_behavior.h"
#include "core/events/game_events.h"

namespace tarvik {

class Informer : public engine::Component {
  public:
    static constexpr const char* kNoticeTemplate = "Notice";
    float noticeLifeTime = 3;
    void AddListener() {}
    void OnPalyerEvent(const PlayerEvent& event);

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    std::uint64_t token_ = 0;
};

class Notice : public VexaObject {
  public:
    Notice() { pointerEvents = engine::kPointerClick; }

    engine::Vec2 originPos{0, 0};
    bool isUsed = false;

    void Show(int number);
    void Hide();
    void OnClick(engine::PointerData& pointer);
    void OnPointerClick(engine::PointerData& pointer) override { OnClick(pointer); }

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void OnTweenCompleted(const std::string& name, engine::SceneObject* obj);
    void RemoveListener();
    std::uint64_t token_ = 0;
};

// The "Notice" template: a banner hanging from the top edge, just out of view until it slides down.
void BuildNotice(engine::SceneObject& root);

}  // namespace tarvik
