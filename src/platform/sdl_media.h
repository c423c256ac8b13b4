#pragma once
// The picture, font and sound ports on SDL_image, SDL_ttf and SDL_mixer. They need no display.

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/ports.h"
#include "platform/atlas.h"

struct _TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name
struct Mix_Chunk;

namespace platform {

struct MixerLibrary;

class SdlImages : public engine::ImagePort {
  public:
    SdlImages(std::shared_ptr<Atlas> atlas, std::string imageFolder);
    // Waits for a picture being decoded ahead, if any; the ones not yet begun are dropped.
    ~SdlImages() override;
    SdlImages(const SdlImages&) = delete;
    SdlImages& operator=(const SdlImages&) = delete;
    // Decodes these pictures on a thread of their own, in turn, each into memory of its own, so that the
    // first use of one only copies it into the atlas: for the largest pictures (the scenes' backgrounds,
    // 20-50 ms each), which would otherwise hold up the scene change that first shows them. A picture asked
    // for before its turn is decoded then as usual; one asked for while it is being decoded is waited for.
    void DecodeAhead(const std::vector<std::string>& paths);
    // Waits until every picture given to DecodeAhead is decoded or taken.
    void WaitDecodedAhead();
    engine::ImageRegion Image(const std::string& path) override;
    bool Exists(const std::string& path) override;
    engine::ImageRegion Upload(const std::string& name, int width, int height,
                               const std::uint8_t* rgba) override;
    // Decoded again and turned grey by its luminance, then kept beside the picture in colour.
    engine::ImageRegion Grey(const std::string& path) override;
    // Paths asked for that had no picture, for the lab's fault list.
    const std::map<std::string, int>& Missing() const { return missing_; }
    // A PNG file decoded into the atlas; not found when it cannot be read.
    static engine::ImageRegion Decode(const std::string& file, Atlas& atlas);

  private:
    struct Ahead {
        enum class State { Waiting, Decoding, Decoded } state = State::Waiting;
        int width = 0, height = 0;  // no pixels: the file could not be read
        std::vector<std::uint8_t> rgba;
    };
    void DecodeAheadInTurn();
    // The picture decoded ahead, waited for while it is being decoded; nullopt when it is not (or no longer)
    // on the list, or its turn has not come.
    std::optional<Ahead> TakeDecodedAhead(const std::string& path);

    std::shared_ptr<Atlas> atlas_;
    std::string folder_;
    std::unordered_map<std::string, engine::ImageRegion> loaded_;
    std::map<std::string, int> missing_;
    std::mutex aheadMutex_;
    std::condition_variable aheadChanged_;
    std::vector<std::pair<std::string, Ahead>> ahead_;  // in turn; taken ones are removed
    bool stopping_ = false;
    std::thread aheadThread_;
};

// The scenes' backgrounds, the largest pictures that a scene change decodes, are decoded ahead once the first
// screen is up.
inline constexpr const char* kDecodeAheadFolder = "backgrounds/";

// The pictures of the manifest (images.txt: "images/<path>.png width height" a line) whose paths begin with
// `folder`, as picture paths; none when the manifest cannot be read.
std::vector<std::string> PicturesIn(const std::string& manifest, std::string_view folder);

class SdlFonts : public engine::FontPort {
  public:
    SdlFonts(std::shared_ptr<Atlas> atlas);
    ~SdlFonts() override;
    engine::GlyphInfo Glyph(engine::FontFace face, int pixelSize, char32_t codepoint) override;
    engine::FontMetrics Metrics(engine::FontFace face, int pixelSize) override;
    // False when a font file could not be opened.
    bool Ready() const { return ready_; }
    static std::string FontFile(engine::FontFace face);

  private:
    _TTF_Font* Font(engine::FontFace face, int pixelSize);
    std::shared_ptr<Atlas> atlas_;
    std::map<std::pair<int, int>, _TTF_Font*> fonts_;
    std::map<std::tuple<int, int, char32_t>, engine::GlyphInfo> glyphs_;
    bool ready_ = false;
};

// Sound effects and music; without a sound device everything is silent and nothing fails. The device is
// opened by OpenDevice (the game calls it once its first screen is up) or by the first sound, whichever
// comes first: opening it, and decoding the music asked for before, would otherwise delay that screen.
class SdlAudio : public engine::AudioPort {
  public:
    explicit SdlAudio(std::string soundFolder, std::string musicFolder, bool enabled = true);
    // Opens the device and starts the music asked for until now; only the first call does anything.
    void OpenDevice();
    ~SdlAudio() override;
    int PlaySound(const std::string& name, float volume, bool loop) override;
    void StopChannel(int channel) override;
    void PlayMusic(const std::string& name, float volume) override;
    void StopMusic() override;
    bool MusicPlaying() override;
    bool HasSound(const std::string& name) override;
    bool Open() const { return open_; }

  private:
    void OpenNow();
    Mix_Chunk* Chunk(const std::string& name);
    std::string soundFolder_, musicFolder_;
    bool tried_ = false, open_ = false;
    // Music asked for before the device was opened: its name and volume.
    std::optional<std::pair<std::string, float>> pendingMusic_;
    std::unique_ptr<MixerLibrary> mixer_;
    std::map<std::string, Mix_Chunk*> chunks_;
    void* music_ = nullptr;
};

}  // namespace platform
