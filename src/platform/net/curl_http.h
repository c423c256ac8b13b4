#pragma once
// The HTTP port on libcurl's multi interface: one worker thread runs every transfer, so the frame never
// waits for a server or for name resolution. Certificates are verified, redirects are reported and not
// followed, and each reply is handed to the dispatcher (the world's main thread) for its callback.
// Request fields are never logged: they carry passwords.

#include <cstddef>
#include <functional>
#include <memory>

#include "engine/ports.h"

namespace platform {

class CurlHttp : public engine::HttpPort {
  public:
    using Dispatch = std::function<void(std::function<void()>)>;
    struct Options {
        std::size_t maxReplyBytes = 16 << 20;  // a longer reply fails instead of filling memory
        float defaultTimeoutSeconds = 30;      // for a request that names no positive time-out
        // Requests wait until Start, which loads the library and starts the worker: the game starts it
        // once its first screen is up.
        bool startLater = false;
    };

    // The game passes World::MainThread().Post. Without a dispatcher callbacks run on the worker thread.
    explicit CurlHttp(Dispatch dispatch);
    CurlHttp(Dispatch dispatch, Options options);
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;
    // Abandons the transfers still running; their callbacks are not called.
    ~CurlHttp() override;

    void Send(engine::HttpRequest request, std::function<void(engine::HttpResponse)> done) override;
    // Loads the library and starts the worker, which then sends what was asked for until now; only the
    // first call does anything. Without the library every request fails at once.
    void Start();

  private:
    struct Worker;
    void Fail(std::function<void(engine::HttpResponse)> done);
    std::unique_ptr<Worker> worker_;
    bool started_ = false;  // the owner's thread only
};

}  // namespace platform
