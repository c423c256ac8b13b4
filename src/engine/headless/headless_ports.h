#pragma once
// Headless twins of the ports: fixed font metrics, pictures known by name only, recorded audio, scripted
// HTTP and a fixed device. Tests and the lab drive these on the virtual clock.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/ports.h"

namespace engine::headless {

// Every picture is 64 × 64 on page 0 unless told otherwise; a path can be declared missing.
class Images : public ImagePort {
  public:
    ImageRegion Image(const std::string& path) override;
    bool Exists(const std::string& path) override { return !missing.contains(path); }
    ImageRegion Upload(const std::string& name, int width, int height, const std::uint8_t*) override;
    ImageRegion Grey(const std::string& path) override {
        grey.insert(path);
        return Image(path);
    }
    std::set<std::string> missing;
    std::set<std::string> grey;  // pictures asked for in grey
    std::map<std::string, Vec2> sizes;
    std::set<std::string> requested;
};

// Each glyph is 0.55 × the size wide (0.3 for a space), lines 1.2 × the size high.
class Fonts : public FontPort {
  public:
    GlyphInfo Glyph(FontFace face, int pixelSize, char32_t codepoint) override;
    FontMetrics Metrics(FontFace face, int pixelSize) override;
};

class Audio : public AudioPort {
  public:
    int PlaySound(const std::string& name, float volume, bool loop) override;
    void StopChannel(int channel) override;
    void PlayMusic(const std::string& name, float volume) override;
    void StopMusic() override { music.clear(); }
    bool MusicPlaying() override { return !music.empty(); }
    bool HasSound(const std::string& name) override { return !unknown.contains(name); }
    std::vector<std::string> played;  // every sound started, in order
    std::string music;
    std::set<int> loops;
    std::set<std::string> unknown;

  private:
    int next_ = 1;
};

// Answers requests from a script, or leaves them unanswered until Flush.
class Http : public HttpPort {
  public:
    using Responder = std::function<HttpResponse(const HttpRequest&)>;
    void Send(HttpRequest request, std::function<void(HttpResponse)> done) override;
    // Delivers every pending reply (the caller steps the world afterwards so listeners run on the main
    // thread).
    void Flush();
    Responder responder;  // none: every request fails with no connection
    std::vector<HttpRequest> sent;
    std::size_t Pending() const { return pending_.size(); }

  private:
    std::deque<std::pair<HttpRequest, std::function<void(HttpResponse)>>> pending_;
};

class Device : public DevicePort {
  public:
    std::string dataFolder = ".", appFolder = ".", assetFolder = "assets", language = "English";
    std::string version = "1.0.0", platform = "Linux", model = "Test device", deviceId = "test-device";
    int refreshRate = 60;
    Vec2 screen{1280, 720};
    double unixTime = 1767000000;  // moved by the caller
    int utcOffset = 0;
    std::string clipboard;
    std::string DataFolder() override { return dataFolder; }
    std::string AppFolder() override { return appFolder; }
    std::string AssetFolder() override { return assetFolder; }
    std::string Language() override { return language; }
    std::string Version() override { return version; }
    std::string Platform() override { return platform; }
    std::string Model() override { return model; }
    std::string DeviceId() override { return deviceId; }
    int RefreshRate() override { return refreshRate; }
    Vec2 ScreenSize() override { return screen; }
    double UnixTime() override { return unixTime; }
    int UtcOffsetSeconds() override { return utcOffset; }
    std::string Clipboard() override { return clipboard; }
};

class Links : public LinkPort {
  public:
    void Open(const std::string& url) override { opened.push_back(url); }
    std::vector<std::string> opened;
};

class Notifications : public NotificationPort {
  public:
    struct Entry {
        double delay;
        std::string title, text, icon;
    };
    void Schedule(double delay, const std::string& title, const std::string& text,
                  const std::string& icon) override {
        scheduled.push_back({delay, title, text, icon});
    }
    void CancelAll() override { scheduled.clear(); }
    std::vector<Entry> scheduled;
};

// Rewarded videos that finish or close when the test says so.
class Adverts : public AdvertPort {
  public:
    void Initialize(const std::string& key, std::function<void(Outcome)> report) override {
        report_ = std::move(report);
    }
    bool IsLoaded() override { return loaded; }
    void Show() override { ++shown; }
    void Report(Outcome outcome) {
        if (report_) report_(outcome);
    }
    bool loaded = true;
    int shown = 0;

  private:
    std::function<void(Outcome)> report_;
};

class Analytics : public AnalyticsPort {
  public:
    void CheckDependencies(std::function<void(bool)> done) override { done(true); }
    void SetCollectionEnabled(bool on) override { collecting = on; }
    bool collecting = false;
};

// An in-memory network: sockets that connect to a registered listener in the same process. A host name
// ending in ".invalid" does not resolve; any other without a listener refuses the connection.
class Sockets : public SocketPort {
  public:
    // A server side: called with each new connection's writer; returns what receives that connection's bytes.
    struct Connection {
        std::function<void(std::string)> toClient;
        std::function<void()> close;
    };
    using Acceptor = std::function<std::function<void(std::string)>(Connection)>;
    std::unique_ptr<Socket> Connect(const std::string& host, int port, SocketCallbacks callbacks) override;
    void Listen(const std::string& host, int port, Acceptor acceptor) {
        listeners_[{host, port}] = std::move(acceptor);
    }

  private:
    std::map<std::pair<std::string, int>, Acceptor> listeners_;
};

struct HeadlessPorts {
    std::shared_ptr<Images> images = std::make_shared<Images>();
    std::shared_ptr<Fonts> fonts = std::make_shared<Fonts>();
    std::shared_ptr<Audio> audio = std::make_shared<Audio>();
    std::shared_ptr<Http> http = std::make_shared<Http>();
    std::shared_ptr<Sockets> sockets = std::make_shared<Sockets>();
    std::shared_ptr<Device> device = std::make_shared<Device>();
    std::shared_ptr<Links> links = std::make_shared<Links>();
    std::shared_ptr<Notifications> notifications = std::make_shared<Notifications>();
    std::shared_ptr<Adverts> adverts = std::make_shared<Adverts>();
    std::shared_ptr<Analytics> analytics = std::make_shared<Analytics>();
    Ports Make() const {
        return {images, fonts, audio, http, sockets, device, links, notifications, adverts, analytics};
    }
};

}  // namespace engine::headless
