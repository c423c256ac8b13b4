#pragma once
// Shows a companion in the interface: renders its 3D model off-screen in the current state, at the
// object's size on the screen, and hands the picture to the object's Image. It draws at a modest rate and
// only while the object can be seen, keeping the pictures of a loop, so only a companion on screen costs
// time. The pictures are drawn on a thread of the view's own, one tick ahead of the moment they are shown,
// so a frame never waits for the renderer when it keeps real time.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/component.h"
#include "engine/model/model.h"
#include "engine/model/picture_worker.h"
#include "engine/model/raster.h"

namespace engine {
class Image;
class World;
}  // namespace engine

namespace tarvik {

enum class CompanionState { Idle, Joy, Sad, Aggression };
inline constexpr std::array<CompanionState, 4> kCompanionStates = {
    CompanionState::Idle, CompanionState::Joy, CompanionState::Sad, CompanionState::Aggression};
// "Idle", "Joy", "Sad", "Aggression": the state's name in the model files.
std::string_view CompanionStateName(CompanionState state);

// The cameras every companion model names: beside a seat on the left of the table (turned towards its
// middle), beside a seat on the right, and face on, for the profile, the store and the seat across.
inline constexpr std::string_view kCameraGameLeft = "CompanionGameLeft";
inline constexpr std::string_view kCameraGameRight = "CompanionGameRight";
inline constexpr std::string_view kCameraMenuProfile = "CompanionMenuProfile";
inline constexpr std::array<std::string_view, 3> kCompanionCameras = {kCameraGameLeft, kCameraGameRight,
                                                                      kCameraMenuProfile};

// The model file of a companion ("Cat": <assets>/companions/Cat.json), and every companion in the folder.
std::string CompanionModelFile(const std::string& assetFolder, const std::string& name);
std::vector<std::string> CompanionModelNames(const std::string& assetFolder);

class CompanionView : public engine::Component {
  public:
    CompanionView() = default;
    explicit CompanionView(std::string modelName) : model_(std::move(modelName)) {}

    // The companion to show, by its content picture name ("Cat"); read from the asset folder when first
    // drawn.
    void SetModel(std::string name);
    const std::string& ModelName() const { return model_; }
    // Uses a model already loaded (tests, tools).
    void SetModel(std::shared_ptr<const engine::model::Model> model);

    // The camera to look through. When the object has children named after the cameras, the first of them
    // that is active (face on, then left, then right) wins, so a template's unused cameras can be switched
    // off.
    std::string camera{kCameraMenuProfile};
    // The name the picture is uploaded under; empty: one made from the object's place in the tree.
    std::string picture;
    float framesPerSecond = 12;
    float fadeSeconds = 0.3f;

    // Cross-fades to the state over fadeSeconds; the same state again changes nothing.
    void Play(CompanionState state);
    CompanionState State() const { return state_; }

    // Active, enabled, with a size, on the screen and not clipped away or faded out.
    bool Visible() const;
    std::string ActiveCamera() const;
    // What it has cost: pictures drawn (counted when they arrive from the worker), pictures handed to the
    // image port.
    int Renders() const { return renders_; }
    int Uploads() const { return uploads_; }
    std::size_t CachedBytes() const { return cachedBytes_; }

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    struct Key {
        int state, frame, width, height;
        std::string camera;
        auto operator<=>(const Key&) const = default;
    };
    // A picture to show: a still one is known by its key alone and kept; one of a cross-fade belongs to
    // its tick of one fade.
    struct Want {
        Key key{-1, -1, 0, 0, {}};
        long tick = -1;
        int fade = -1;  // -1: a still picture
        auto operator<=>(const Want&) const = default;
    };
    bool EnsureModel();
    std::string PictureName() const;
    Want WantAt(long tick, int width, int height, const std::string& camera) const;
    engine::model::PictureWorker::Job JobFor(const Want& want, int width, int height,
                                             const std::string& camera) const;
    std::shared_ptr<const engine::model::Picture> Find(const Want& want) const;
    void Ask(const Want& want, bool forNow, int width, int height, const std::string& camera);
    void Show(const Want& want, const engine::model::Picture& picture);
    void Forget();

    std::string model_;
    std::shared_ptr<const engine::model::Model> loaded_;
    bool loadFailed_ = false;
    engine::Image* image_ = nullptr;
    CompanionState state_ = CompanionState::Idle;
    CompanionState previous_ = CompanionState::Idle;
    double fadeStart_ = -1e9;
    int fadeSerial_ = 0;
    double tickOffset_ = 0;  // where in a tick this view steps its pictures
    Want shown_;
    Want asked_;
    bool askedForNow_ = false;
    Want aheadWant_;  // the cross-fade picture drawn ahead for the next tick
    std::shared_ptr<const engine::model::Picture> ahead_;
    std::map<Key, std::shared_ptr<const engine::model::Picture>> cache_;
    std::size_t cachedBytes_ = 0;
    std::string pictureName_;
    int renders_ = 0, uploads_ = 0;
    std::unique_ptr<engine::model::PictureWorker> worker_;
};

// The table's and the store's handle on a companion: the animation by its stored number.
class CompanionHandler : public engine::Component {
  public:
    enum class AnimationType { Sad = 0, Joy = 1, Aggression = 2 };
    // Sad, Joy or Aggression by number; any other value plays Idle.
    void SetAnimation(int animationType);
    void SetAnimation(AnimationType type) { SetAnimation(static_cast<int>(type)); }
};

// Registers a template "Companions/<name>" for every model in the asset folder: an object with an Image, a
// CompanionView of that model, a CompanionHandler, and one child object per camera.
void RegisterCompanionTemplates(engine::World& world, const std::string& assetFolder);

}  // namespace tarvik
