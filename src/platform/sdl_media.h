#pragma once
// The picture, font and sound ports on SDL_image, SDL_ttf and SDL_mixer. They need no display.

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

#include "engine/ports.h"
#include "platform/atlas.h"

struct _TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name
struct Mix_Chunk;

namespace platform {

class SdlImages : public engine::ImagePort {
  public:
    SdlImages(std::shared_ptr<Atlas> atlas, std::string imageFolder);
    engine::ImageRegion Image(const std::string& path) override;
    bool Exists(const std::string& path) override;
    engine::ImageRegion Upload(const std::string& name, int width, int height,
                               const std::uint8_t* rgba) override;
    // Paths asked for that had no picture, for the lab's fault list.
    const std::map<std::string, int>& Missing() const { return missing_; }

  private:
    std::shared_ptr<Atlas> atlas_;
    std::string folder_;
    std::unordered_map<std::string, engine::ImageRegion> loaded_;
    std::map<std::string, int> missing_;
};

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

// Sound effects and music; without a sound device everything is silent and nothing fails.
class SdlAudio : public engine::AudioPort {
  public:
    explicit SdlAudio(std::string soundFolder, std::string musicFolder, bool enabled = true);
    ~SdlAudio() override;
    int PlaySound(const std::string& name, float volume, bool loop) override;
    void StopChannel(int channel) override;
    void PlayMusic(const std::string& name, float volume) override;
    void StopMusic() override;
    bool MusicPlaying() override;
    bool HasSound(const std::string& name) override;
    bool Open() const { return open_; }

  private:
    Mix_Chunk* Chunk(const std::string& name);
    std::string soundFolder_, musicFolder_;
    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    void* music_ = nullptr;
};

}  // namespace platform
