#pragma once
// The ports through which time-independent outside things reach a world: pictures, fonts, sound, HTTP,
// sockets, device facts, links, notifications, adverts and analytics. The platform provides the real
// ones; engine/headless provides twins that tests and the lab drive.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

// Where a picture sits in an atlas page: uv from (u0, v0) to (u1, v1), v growing downward in the page.
struct ImageRegion {
    int page = -1;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    Vec2 size{0, 0};  // pixels
    bool found = false;
    // Every pixel fully covers what lies under it (a background), so it can be drawn without blending.
    bool opaque = false;
};

class ImagePort {
  public:
    virtual ~ImagePort() = default;
    // A picture by resource path ("covers/Cards/1-a"); loaded on first use.
    virtual ImageRegion Image(const std::string& path) = 0;
    virtual bool Exists(const std::string& path) = 0;
    // A picture made at run time (a companion's render), replaced when the name is used again.
    virtual ImageRegion Upload(const std::string& name, int width, int height, const std::uint8_t* rgba) = 0;
    // The same picture in shades of grey, for what is locked or may not be pressed; one made at run time
    // keeps its colours.
    virtual ImageRegion Grey(const std::string& path) { return Image(path); }
};

enum class FontFace { Body, Bold, Title };

struct GlyphInfo {
    ImageRegion region;  // region.size is the bitmap size in pixels; page -1 for blanks
    float advance = 0;   // pixels
    Vec2 bearing{0, 0};  // from the pen position on the baseline to the bitmap's top left, y up
};

struct FontMetrics {
    float ascent = 0, descent = 0, lineHeight = 0;  // pixels; descent is positive below the baseline
};

class FontPort {
  public:
    virtual ~FontPort() = default;
    virtual GlyphInfo Glyph(FontFace face, int pixelSize, char32_t codepoint) = 0;
    virtual FontMetrics Metrics(FontFace face, int pixelSize) = 0;
};

class AudioPort {
  public:
    virtual ~AudioPort() = default;
    // Returns a channel for loops, -1 when nothing plays.
    virtual int PlaySound(const std::string& name, float volume, bool loop) = 0;
    virtual void StopChannel(int channel) = 0;
    virtual void PlayMusic(const std::string& name, float volume) = 0;
    virtual void StopMusic() = 0;
    virtual bool MusicPlaying() = 0;
    virtual bool HasSound(const std::string& name) = 0;
};

struct HttpRequest {
    std::string method = "POST";  // "POST": form fields in the body; "GET": the same fields as a query
    std::string url;
    std::vector<std::pair<std::string, std::string>> fields;
    float timeoutSeconds = 10;
};

struct HttpResponse {
    long code = 0;  // HTTP status; 0 when no answer came
    std::string body;
    bool connected = false;  // an answer of any kind came from the server
    bool redirected = false;
    std::string error;
};

class HttpPort {
  public:
    virtual ~HttpPort() = default;
    // The callback runs later on the world's main thread, never inside Send.
    virtual void Send(HttpRequest request, std::function<void(HttpResponse)> done) = 0;
};

// One TCP connection. Callbacks come on the socket's own thread; the user hands work to the main thread.
class Socket {
  public:
    virtual ~Socket() = default;
    virtual void Send(std::string bytes) = 0;
    // As Send; then `written` runs on the socket's thread, with "" once the bytes are all written or with
    // the reason when they never will be (the socket closed or failed first).
    virtual void Send(std::string bytes, std::function<void(const std::string& error)> written) = 0;
    // Closes after what was already sent has been written.
    virtual void Close() = 0;
    virtual bool Connected() const = 0;
};

struct SocketCallbacks {
    std::function<void(bool ok, std::string error)> connected;
    std::function<void(std::string bytes)> received;
    std::function<void(std::string reason)> closed;
    // When set, called instead of `connected` when the host name does not resolve.
    std::function<void(std::string error)> unresolved;
};

class SocketPort {
  public:
    virtual ~SocketPort() = default;
    // Resolves and connects without blocking the frame.
    virtual std::unique_ptr<Socket> Connect(const std::string& host, int port, SocketCallbacks callbacks) = 0;
};

class DevicePort {
  public:
    virtual ~DevicePort() = default;
    virtual std::string DataFolder() = 0;  // the persistent data folder, without a trailing "/"
    virtual std::string AppFolder() = 0;   // the installed package's own folder
    virtual std::string AssetFolder() = 0;
    virtual std::string Language() = 0;  // "English", "Russian", …
    virtual std::string Version() = 0;
    virtual std::string Platform() = 0;
    virtual std::string Model() = 0;
    virtual std::string DeviceId() = 0;  // differs between data folders
    virtual int RefreshRate() = 0;
    virtual Vec2 ScreenSize() = 0;
    virtual double UnixTime() = 0;  // wall clock, seconds
    virtual int UtcOffsetSeconds() = 0;
    virtual std::string Clipboard() { return {}; }
};

class LinkPort {
  public:
    virtual ~LinkPort() = default;
    // Hands the address to the desktop as data, never through a shell.
    virtual void Open(const std::string& url) = 0;
};

class NotificationPort {
  public:
    virtual ~NotificationPort() = default;
    virtual void Schedule(double delaySeconds, const std::string& title, const std::string& text,
                          const std::string& icon) = 0;
    virtual void CancelAll() = 0;
};

// Rewarded videos. Outcomes are reported from a thread of the port's own, in the order they happen.
class AdvertPort {
  public:
    enum class Outcome { Finished, Closed, FailedToLoad, FailedToShow, Expired };
    virtual ~AdvertPort() = default;
    virtual void Initialize(const std::string& appKey, std::function<void(Outcome)> report) = 0;
    virtual bool IsLoaded() = 0;
    virtual void Show() = 0;
};

class AnalyticsPort {
  public:
    virtual ~AnalyticsPort() = default;
    virtual void CheckDependencies(std::function<void(bool ok)> done) = 0;
    virtual void SetCollectionEnabled(bool on) = 0;
};

struct Ports {
    std::shared_ptr<ImagePort> images;
    std::shared_ptr<FontPort> fonts;
    std::shared_ptr<AudioPort> audio;
    std::shared_ptr<HttpPort> http;
    std::shared_ptr<SocketPort> sockets;
    std::shared_ptr<DevicePort> device;
    std::shared_ptr<LinkPort> links;
    std::shared_ptr<NotificationPort> notifications;
    std::shared_ptr<AdvertPort> adverts;
    std::shared_ptr<AnalyticsPort> analytics;
};

}  // namespace engine
