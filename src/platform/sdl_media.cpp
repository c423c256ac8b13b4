/*
 * Turns picture files, font glyphs and sounds into what the engine draws and plays. Pictures and
 * glyphs end as regions of a shared atlas, and each is cached by name or key, failures included,
 * so that a file is not tried again on every use. One worker thread can decode listed pictures
 * ahead into plain memory; the atlas and the picture cache are touched only by the calling thread,
 * which takes the decoded pixels when the picture is asked for. Sound opens its device on the
 * first sound played, through functions bound at run time, and music asked for before that waits
 * for it.
 */
#include "platform/sdl_media.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <dlfcn.h>
#include <png.h>

#include <algorithm>
#include <cstdarg>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <spdlog/spdlog.h>

#include "platform/runtime_library.h"

namespace platform {

namespace {
// Takes ownership of the surface: it is freed whether or not the conversion works, so the caller
// keeps only the result. Null in gives null out, which lets a failed render be passed straight in.
SDL_Surface* ToRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    // On a little-endian machine this format lies in memory as the bytes R, G, B, A, the order the
    // atlas is given everywhere else.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    return converted;
}
}  // namespace

namespace {
// A PNG file as RGBA rows; empty when it cannot be read.
std::vector<std::uint8_t> ReadRgba(const std::string& file, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
    // The format must be set before PNG_IMAGE_SIZE, which works out the bytes from it: four a
    // pixel here, so 10 × 5 pixels need 200.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return {};
    // The size is written only on success; on failure the caller's values stay as they were.
    width = static_cast<int>(image.width), height = static_cast<int>(image.height);
    return rgba;
}
}  // namespace

engine::ImageRegion SdlImages::Decode(const std::string& file, Atlas& atlas) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
    image.format = PNG_FORMAT_RGBA;
    const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
    // The header alone has been read so far, so the size is known before any pixel is decoded and
    // the cheaper path can be chosen.
    if (width <= Atlas::kMaxSide && height <= Atlas::kMaxSide) {
        // Straight into the picture's room: no other copy of the picture is made on the way.
        Atlas::Room room = atlas.Reserve(width, height);
        // The row stride is the room's pitch, not width × 4, since the rows land among other
        // pictures' pixels.
        if (!png_image_finish_read(&image, nullptr, Atlas::Row(room, 0), room.pitch, nullptr)) return {};
        return atlas.Commit(room);
    }
    // Larger than a page: decoded whole, then scaled to fit.
    png_image_free(&image);
    // ReadRgba opens the file afresh, which is why the half-read image above is released first:
    // only a finished read would have released it by itself.
    int w = 0, h = 0;
    auto rgba = ReadRgba(file, w, h);
    if (rgba.empty()) return {};
    return atlas.Add(w, h, rgba.data(), w * 4);
}

SdlImages::SdlImages(std::shared_ptr<Atlas> atlas, std::string imageFolder)
    : atlas_(std::move(atlas)), folder_(std::move(imageFolder)) {
    std::uint8_t white[16 * 16 * 4];
    std::fill(std::begin(white), std::end(white), 0xFF);
    loaded_[""] = atlas_->Add(16, 16, white, 16 * 4);
    // Sample the middle of the white block so edges never bleed.
    auto& w = loaded_[""];
    // A quarter comes off each side, which leaves the middle half of the block. `w` is a
    // reference, so the cached entry itself shrinks.
    float du = (w.u1 - w.u0) / 4, dv = (w.v1 - w.v0) / 4;
    w.u0 += du, w.u1 -= du, w.v0 += dv, w.v1 -= dv;
}

SdlImages::~SdlImages() {
    {
        // The flag is set under the mutex so that the worker cannot miss it between testing its
        // condition and going to sleep.
        std::lock_guard lock(aheadMutex_);
        stopping_ = true;
    }
    aheadChanged_.notify_all();
    // Joined before the members go, since the worker uses them. A picture being decoded is
    // finished first; those still waiting are dropped.
    if (aheadThread_.joinable()) aheadThread_.join();
}

namespace {

// A whole picture in memory of its own, decoded as Decode does; no pixels when the file cannot be read.
void DecodeWhole(const std::string& file, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    // Works only on its arguments, so the worker can run it without the lock. The outputs are
    // written only once the whole picture has been read.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return;
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return;
    width = static_cast<int>(image.width), height = static_cast<int>(image.height);
    rgba = std::move(pixels);
}

}  // namespace

// Queues pictures for the worker in the order given, skipping those already queued or loaded. It
// reads `loaded_`, which the mutex does not guard elsewhere, so it belongs on the same thread as
// Image.
void SdlImages::DecodeAhead(const std::vector<std::string>& paths) {
    {
        std::lock_guard lock(aheadMutex_);
        for (const auto& path : paths) {
            const bool listed =
                std::any_of(ahead_.begin(), ahead_.end(), [&](const auto& a) { return a.first == path; });
            if (!listed && !loaded_.contains(path)) ahead_.emplace_back(path, Ahead{});
        }
        // The thread starts with the first call and then sleeps between batches until the
        // destructor stops it.
        if (!aheadThread_.joinable()) aheadThread_ = std::thread([this] { DecodeAheadInTurn(); });
    }
    aheadChanged_.notify_all();
}

void SdlImages::DecodeAheadInTurn() {
    std::unique_lock lock(aheadMutex_);
    auto waiting = [this] {
        return std::find_if(ahead_.begin(), ahead_.end(),
                            [](const auto& a) { return a.second.state == Ahead::State::Waiting; });
    };
    for (;;) {
        // The condition variable serves the worker, the taker and WaitDecodedAhead alike, so
        // changes are announced with notify_all: waking just one might wake the wrong one.
        aheadChanged_.wait(lock, [&] { return stopping_ || waiting() != ahead_.end(); });
        if (stopping_) return;
        auto next = waiting();
        // Marked before the lock is let go: TakeDecodedAhead waits on this state instead of
        // erasing the entry, so the entry is still there when the pixels come back.
        next->second.state = Ahead::State::Decoding;
        // The path is copied because the list may grow or shrink while the lock is released, and
        // `next` may then no longer be valid. The entry is looked up again by path afterwards.
        const std::string path = next->first;
        lock.unlock();
        Ahead decoded;
        DecodeWhole(folder_ + "/" + path + ".png", decoded.width, decoded.height, decoded.rgba);
        // Set even when the file could not be read; the pixels are then empty. Otherwise
        // WaitDecodedAhead would wait for that entry for ever.
        decoded.state = Ahead::State::Decoded;
        lock.lock();
        // Only the taker removes an entry, and it waits while the entry is being decoded.
        auto entry =
            std::find_if(ahead_.begin(), ahead_.end(), [&](const auto& a) { return a.first == path; });
        entry->second = std::move(decoded);
        aheadChanged_.notify_all();
    }
}

// Blocks until no entry is waiting or being decoded, or until shutdown. An empty list returns at
// once.
void SdlImages::WaitDecodedAhead() {
    std::unique_lock lock(aheadMutex_);
    aheadChanged_.wait(lock, [this] {
        return stopping_ || std::all_of(ahead_.begin(), ahead_.end(), [](const auto& a) {
                   return a.second.state == Ahead::State::Decoded;
               });
    });
}

// Removes the picture from the queue and hands over its pixels if they are ready. Nothing comes
// back when it was never queued or not yet begun; when it is being decoded right now, the call
// waits for it rather than decode it twice.
std::optional<SdlImages::Ahead> SdlImages::TakeDecodedAhead(const std::string& path) {
    std::unique_lock lock(aheadMutex_);
    auto find = [&] {
        return std::find_if(ahead_.begin(), ahead_.end(), [&](const auto& a) { return a.first == path; });
    };
    if (find() == ahead_.end()) return std::nullopt;
    // The entry is looked up anew at each wake, as the list may have changed. It must still be
    // there, so only one thread may take pictures.
    aheadChanged_.wait(lock, [&] { return find()->second.state != Ahead::State::Decoding; });
    auto entry = find();
    std::optional<Ahead> taken;
    // Not begun yet: decoded now, as any other picture.
    if (entry->second.state == Ahead::State::Decoded) taken = std::move(entry->second);
    // Erasing an entry that was still waiting also keeps the worker from decoding it later.
    ahead_.erase(entry);
    // Wakes WaitDecodedAhead: with A decoded and B waiting, taking B leaves only decoded entries,
    // and its wait is over.
    aheadChanged_.notify_all();
    return taken;
}

// The cache answers first, so a picture uploaded under a name exists without a file, and one that
// failed to load stays absent.
bool SdlImages::Exists(const std::string& path) {
    if (loaded_.contains(path)) return loaded_[path].found;
    return std::filesystem::exists(folder_ + "/" + path + ".png");
}

// Gives a picture's region from the cache, from the pixels decoded ahead, or from the file, in
// that order. A miss is cached too: it is logged once but counted at every request.
engine::ImageRegion SdlImages::Image(const std::string& path) {
    if (auto it = loaded_.find(path); it != loaded_.end()) {
        if (!it->second.found) ++missing_[path];
        return it->second;
    }
    engine::ImageRegion region;
    // Empty pixels mean the worker could not read the file; Decode then tries it again, and its
    // failure is reported below.
    if (auto ahead = TakeDecodedAhead(path); ahead && !ahead->rgba.empty()) {
        region = atlas_->Add(ahead->width, ahead->height, ahead->rgba.data(), ahead->width * 4);
    } else {
        region = Decode(folder_ + "/" + path + ".png", *atlas_);
    }
    if (!region.found) {
        spdlog::warn("missing picture '{}'", path);
        ++missing_[path];
    }
    loaded_[path] = region;
    return region;
}

// Puts pixels made at run time under a name that Image and Exists then answer for. The rows must
// be tightly packed, four bytes a pixel.
engine::ImageRegion SdlImages::Upload(const std::string& name, int width, int height,
                                      const std::uint8_t* rgba) {
    // A picture drawn again at the same size keeps its room; only a new size takes new room.
    if (auto it = loaded_.find(name);
        it != loaded_.end() && it->second.found && it->second.size == engine::Vec2(width, height)) {
        atlas_->Replace(it->second, rgba, width * 4);
        return it->second;
    }
    auto region = atlas_->Add(width, height, rgba, width * 4);
    loaded_[name] = region;
    return region;
}

engine::ImageRegion SdlImages::Grey(const std::string& path) {
    const std::string key = "grey:" + path;  // no picture path holds a colon
    if (auto it = loaded_.find(key); it != loaded_.end()) return it->second;
    int width = 0, height = 0;
    auto rgba = ReadRgba(folder_ + "/" + path + ".png", width, height);
    if (rgba.empty()) return Image(path);  // made at run time, or missing: as it is
    // Weighted brightness, rounded, with alpha left alone. For (100, 200, 40): 30 + 118 + 4.4 =
    // 152.4, plus 0.5 and cut to 152. The weights add up to 1, so white would reach 255.5 and is
    // held at 255.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const float y = 0.3f * rgba[i] + 0.59f * rgba[i + 1] + 0.11f * rgba[i + 2];
        const auto grey = static_cast<std::uint8_t>(std::min(255.f, y + 0.5f));
        rgba[i] = rgba[i + 1] = rgba[i + 2] = grey;
    }
    auto region = atlas_->Add(width, height, rgba.data(), width * 4);
    loaded_[key] = region;
    return region;
}

// Lists the manifest's pictures as Image wants them, without folder prefix and ending:
// "images/ui/a.png" becomes "ui/a". Only the first field of a line counts. A manifest that cannot
// be opened gives an empty list.
std::vector<std::string> PicturesIn(const std::string& manifest, std::string_view folder) {
    std::vector<std::string> paths;
    std::ifstream in(manifest);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string file;
        if (!(fields >> file)) continue;
        constexpr std::string_view prefix = "images/", suffix = ".png";
        // The length is tested first so that something is left between prefix and suffix:
        // "images/.png" has exactly their 11 characters and is skipped.
        if (file.size() <= prefix.size() + suffix.size() || !file.starts_with(prefix) ||
            !file.ends_with(suffix))
            continue;
        std::string path = file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
        // A plain comparison of leading characters: "ui" also takes "uix/a", while "ui/" does not.
        if (path.starts_with(folder)) paths.push_back(std::move(path));
    }
    return paths;
}

SdlFonts::SdlFonts(std::shared_ptr<Atlas> atlas) : atlas_(std::move(atlas)) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        spdlog::error("fonts: {}", TTF_GetError());
        return;
    }
    ready_ = std::filesystem::exists(FontFile(engine::FontFace::Body)) &&
             std::filesystem::exists(FontFile(engine::FontFace::Title));
}

SdlFonts::~SdlFonts() {
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

std::string SdlFonts::FontFile(engine::FontFace face) {
    switch (face) {
        case engine::FontFace::Body:
            return "/usr/share/fonts/truetype/paratype/PTS55F.ttf";
        case engine::FontFace::Bold:
            return "/usr/share/fonts/truetype/paratype/PTS75F.ttf";
        case engine::FontFace::Title:
            return "/usr/share/fonts/truetype/vollkorn/Vollkorn-Bold.ttf";
    }
    return {};
}

_TTF_Font* SdlFonts::Font(engine::FontFace face, int pixelSize) {
    // Clamped before the key is made, so sizes 2 and 4 share one font.
    pixelSize = std::clamp(pixelSize, 4, 400);
    auto key = std::make_pair(static_cast<int>(face), pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(FontFile(face).c_str(), pixelSize);
    if (!font) spdlog::error("font {}: {}", FontFile(face), TTF_GetError());
    if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // A font that failed to open is stored as null, so the error is logged once for each face and
    // size.
    fonts_[key] = font;
    return font;
}

engine::FontMetrics SdlFonts::Metrics(engine::FontFace face, int pixelSize) {
    TTF_Font* font = Font(face, pixelSize);
    // Without a font the layout still gets plausible numbers: at size 20 an ascent of 18, a
    // descent of 6 and a line of 24.
    if (!font) return {0.9f * pixelSize, 0.3f * pixelSize, 1.2f * pixelSize};
    // SDL_ttf gives the descent as a negative number below the baseline; here it is a positive
    // distance, as in the fallback.
    return {static_cast<float>(TTF_FontAscent(font)), static_cast<float>(-TTF_FontDescent(font)),
            static_cast<float>(TTF_FontLineSkip(font))};
}

engine::GlyphInfo SdlFonts::Glyph(engine::FontFace face, int pixelSize, char32_t codepoint) {
    // The key holds the character asked for, before '?' may replace it, so a character the font
    // lacks is found in the cache next time.
    auto key = std::make_tuple(static_cast<int>(face), pixelSize, codepoint);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    engine::GlyphInfo info;
    TTF_Font* font = Font(face, pixelSize);
    if (font) {
        if (!TTF_GlyphIsProvided32(font, codepoint)) codepoint = U'?';
        int minx, maxx, miny, maxy, advance;
        if (TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance) == 0) {
            info.advance = static_cast<float>(advance);
            // A space, or a glyph with no width, gets its advance but takes no room in the atlas.
            if (codepoint != U' ' && maxx > minx) {
                SDL_Color white{255, 255, 255, 255};
                SDL_Surface* s = ToRgba(TTF_RenderGlyph32_Blended(font, codepoint, white));
                if (s) {
                    SDL_LockSurface(s);
                    info.region =
                        atlas_->Add(s->w, s->h, static_cast<const std::uint8_t*>(s->pixels), s->pitch);
                    SDL_UnlockSurface(s);
                    // The rendered surface spans the font's full height with the pen at x = 0.
                    info.bearing = {0, static_cast<float>(TTF_FontAscent(font))};
                    SDL_FreeSurface(s);
                }
            }
        }
    }
    // Stored even when the font or the rendering failed, so the attempt is not repeated for each
    // letter drawn.
    glyphs_[key] = info;
    return info;
}

namespace {
void IgnoreAlsa(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes its own complaints to standard error when there is no sound card; one warning of ours says it.
void QuietAlsa() {
    // The first call only finds a copy that is already loaded; the second loads it. The handle is
    // never closed, so the library keeps the handler set here.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!alsa) alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&IgnoreAlsa);
}
}  // namespace

// SDL_mixer and the sound libraries it brings with it (some thirty) are loaded when the device opens, not
// when the game starts: the first screen comes sooner and the libraries take no memory until then.
struct MixerLibrary {
    // `decltype` takes each type from the header without using the function, so these members need
    // no linking against SDL_mixer.
    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_LoadMUS) LoadMUS = nullptr;
    decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;
    decltype(&Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&Mix_PlayingMusic) PlayingMusic = nullptr;

    // Null when the library or one of its functions is missing. The library stays loaded for the rest of
    // the run: the libraries under it may have left exit handlers behind.
    static std::unique_ptr<MixerLibrary> Load() {
        // RuntimeLibrary does not close its handle when it goes out of scope, so the pointers
        // bound below outlive this local.
        RuntimeLibrary library("libSDL2_mixer-2.0.so.0");
        if (!library.Opened()) {
            spdlog::warn("no sound library ({}); the game plays silently", library.Error());
            return nullptr;
        }
        auto mixer = std::make_unique<MixerLibrary>();
        auto bind = [&](auto& function, const char* name) { library.Bind(function, name); };
        bind(mixer->Init, "Mix_Init");
        bind(mixer->OpenAudio, "Mix_OpenAudio");
        bind(mixer->AllocateChannels, "Mix_AllocateChannels");
        bind(mixer->HaltChannel, "Mix_HaltChannel");
        bind(mixer->HaltMusic, "Mix_HaltMusic");
        bind(mixer->FreeMusic, "Mix_FreeMusic");
        bind(mixer->FreeChunk, "Mix_FreeChunk");
        bind(mixer->CloseAudio, "Mix_CloseAudio");
        bind(mixer->LoadWAV_RW, "Mix_LoadWAV_RW");
        bind(mixer->PlayChannelTimed, "Mix_PlayChannelTimed");
        bind(mixer->Volume, "Mix_Volume");
        bind(mixer->LoadMUS, "Mix_LoadMUS");
        bind(mixer->VolumeMusic, "Mix_VolumeMusic");
        bind(mixer->PlayMusic, "Mix_PlayMusic");
        bind(mixer->PlayingMusic, "Mix_PlayingMusic");
        if (!library.Complete()) {
            spdlog::warn("the sound library lacks a function; the game plays silently");
            return nullptr;
        }
        return mixer;
    }
};

// With sound disabled the device counts as tried already: it is never opened, and music requests
// are dropped instead of kept.
SdlAudio::SdlAudio(std::string soundFolder, std::string musicFolder, bool enabled)
    : soundFolder_(std::move(soundFolder)), musicFolder_(std::move(musicFolder)), tried_(!enabled) {}

// Tries the device once, whatever comes of it, then starts the music that was waiting. `tried_`
// must be set first, or PlayMusic would only put the request back.
void SdlAudio::OpenDevice() {
    if (tried_) return;
    tried_ = true;
    OpenNow();
    if (auto music = std::exchange(pendingMusic_, std::nullopt)) PlayMusic(music->first, music->second);
}

void SdlAudio::OpenNow() {
    // Must come before the device is opened, as that is when ALSA would complain.
    QuietAlsa();
    mixer_ = MixerLibrary::Load();
    if (!mixer_) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        spdlog::warn("no sound device ({}); the game plays silently", SDL_GetError());
        return;
    }
    mixer_->Init(MIX_INIT_OGG);
    // A buffer of 1024 frames at 44100 a second is about 23 ms of sound.
    if (mixer_->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        spdlog::warn("no sound device ({}); the game plays silently", SDL_GetError());
        return;
    }
    mixer_->AllocateChannels(24);
    // Set last, after every step that can fail. The other methods test `open_` before they use
    // `mixer_`, which may be null or have no device until then.
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    // Playback stops before anything is freed, and chunks and music are freed before the device
    // closes.
    mixer_->HaltChannel(-1);
    mixer_->HaltMusic();
    if (music_) mixer_->FreeMusic(static_cast<Mix_Music*>(music_));
    for (auto& [name, chunk] : chunks_)
        if (chunk) mixer_->FreeChunk(chunk);
    mixer_->CloseAudio();
}

Mix_Chunk* SdlAudio::Chunk(const std::string& name) {
    if (auto it = chunks_.find(name); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    for (const char* ext : {".ogg", ".wav"}) {
        std::string file = soundFolder_ + "/" + name + ext;
        if (std::filesystem::exists(file)) {
            // The final 1 has the mixer close the file stream itself.
            chunk = mixer_->LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1);
            break;
        }
    }
    if (!chunk) spdlog::warn("missing sound '{}'", name);
    chunks_[name] = chunk;
    return chunk;
}

bool SdlAudio::HasSound(const std::string& name) {
    return std::filesystem::exists(soundFolder_ + "/" + name + ".ogg") ||
           std::filesystem::exists(soundFolder_ + "/" + name + ".wav");
}

// Gives the channel for StopChannel, or -1 when nothing plays: no device, no such sound, or no
// free channel.
int SdlAudio::PlaySound(const std::string& name, float volume, bool loop) {
    OpenDevice();
    if (!open_) return -1;
    Mix_Chunk* chunk = Chunk(name);
    if (!chunk) return -1;
    int channel = mixer_->PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    // The channel is known only after the start, and it keeps the volume of its last sound, so the
    // volume is set each time: 0.5 gives 64 of 128.
    if (channel >= 0)
        mixer_->Volume(channel, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
    return channel;
}

void SdlAudio::StopChannel(int channel) {
    // A negative channel must not get through: to the mixer, -1 means all channels, so stopping a
    // sound that never started would silence the rest.
    if (open_ && channel >= 0) mixer_->HaltChannel(channel);
}

void SdlAudio::PlayMusic(const std::string& name, float volume) {
    if (!tried_) {
        // Only the latest request is kept; a second one before the device opens replaces the
        // first.
        pendingMusic_.emplace(name, volume);
        return;
    }
    if (!open_) return;
    mixer_->HaltMusic();
    if (music_) mixer_->FreeMusic(static_cast<Mix_Music*>(music_));
    // Cleared at once, so that if the new track fails to load, neither the destructor nor the next
    // call frees the old one twice.
    music_ = nullptr;
    std::string file = musicFolder_ + "/" + name + ".ogg";
    Mix_Music* music = mixer_->LoadMUS(file.c_str());
    if (!music) {
        spdlog::warn("missing music '{}'", name);
        return;
    }
    music_ = music;
    mixer_->VolumeMusic(static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
    // The track is not repeated; when it ends, MusicPlaying turns false.
    mixer_->PlayMusic(music, 0);
}

void SdlAudio::StopMusic() {
    // Forgets a waiting track too, or it would start when the device opens later.
    pendingMusic_.reset();
    if (open_) mixer_->HaltMusic();
}

bool SdlAudio::MusicPlaying() {
    // Music waiting for the device counts as playing: it starts as soon as the device is open.
    if (!tried_) return pendingMusic_.has_value();
    return open_ && mixer_->PlayingMusic();
}

}  // namespace platform
