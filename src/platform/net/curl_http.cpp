/*
 * Runs HTTP transfers on one worker thread that drives libcurl's multi handle. Send queues a
 * Transfer under the mutex and wakes the worker; Run takes the queue, Start turns each request
 * into an easy handle, and Finish builds the response once libcurl reports the end. Deliver passes
 * answers, failures included, through the dispatcher, or calls back directly when there is none.
 * All libcurl calls go through the pointers that Load fills, so none may be made before Start has
 * loaded them. On destruction the worker is joined first, and only then are the handles taken
 * apart.
 */
#include "platform/net/curl_http.h"

#include <curl/curl.h>

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <spdlog/spdlog.h>

#include "platform/net/form_encoding.h"
#include "platform/runtime_library.h"

namespace platform {

// libcurl and the libraries under it (some twenty-five: TLS, Kerberos, LDAP, SSH) are loaded when the port
// starts, not when the game does: the first screen comes sooner and they take no memory until then.
struct CurlLibrary {
    // The curl header serves only for the types here: decltype does not evaluate its operand, so
    // these members need no link to libcurl.
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_global_cleanup) global_cleanup = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;

    // Null, with the reason, when the library or one of its functions is missing. The library stays loaded
    // for the rest of the run: the TLS libraries under it keep exit handlers.
    static std::unique_ptr<CurlLibrary> Load(std::string& error) {
        RuntimeLibrary library("libcurl.so.4");
        if (!library.Opened()) {
            error = "no HTTP library (" + library.Error() + ")";
            return nullptr;
        }
        auto curl = std::make_unique<CurlLibrary>();
        // A member without its own line below stays null and would crash at its first call, so a
        // new function needs both.
        auto bind = [&](auto& function, const char* name) { library.Bind(function, name); };
        bind(curl->global_init, "curl_global_init");
        bind(curl->global_cleanup, "curl_global_cleanup");
        bind(curl->easy_init, "curl_easy_init");
        bind(curl->easy_cleanup, "curl_easy_cleanup");
        bind(curl->easy_setopt, "curl_easy_setopt");
        bind(curl->easy_getinfo, "curl_easy_getinfo");
        bind(curl->easy_strerror, "curl_easy_strerror");
        bind(curl->multi_init, "curl_multi_init");
        bind(curl->multi_cleanup, "curl_multi_cleanup");
        bind(curl->multi_add_handle, "curl_multi_add_handle");
        bind(curl->multi_remove_handle, "curl_multi_remove_handle");
        bind(curl->multi_perform, "curl_multi_perform");
        bind(curl->multi_info_read, "curl_multi_info_read");
        bind(curl->multi_poll, "curl_multi_poll");
        bind(curl->multi_wakeup, "curl_multi_wakeup");
        bind(curl->slist_append, "curl_slist_append");
        bind(curl->slist_free_all, "curl_slist_free_all");
        if (!library.Complete()) {
            error = "the HTTP library lacks a function";
            return nullptr;
        }
        return curl;
    }
};

namespace {

// Owns all that libcurl holds raw pointers into during a transfer. It lives behind a unique_ptr,
// so its address stays the same as it moves from the incoming queue to the running map.
struct Transfer {
    const CurlLibrary* curl = nullptr;
    engine::HttpRequest request;
    std::function<void(engine::HttpResponse)> done;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // libcurl does not copy the POST body, so it has to live as long as the handle.
    std::string postBody;
    std::string url;
    std::string reply;
    std::size_t maxReplyBytes = 0;
    bool replyTooLong = false;
    // libcurl writes its detailed message here; an empty text means it gave none.
    char errorText[CURL_ERROR_SIZE] = {};

    // The easy handle refers to the header list, so it goes first. A handle that was added to the
    // multi handle must have been removed from it before this runs.
    ~Transfer() {
        if (easy != nullptr) curl->easy_cleanup(easy);
        if (headers != nullptr) curl->slist_free_all(headers);
    }
};

std::size_t CollectReply(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::size_t bytes = size * count;
    // The check comes before the append, so the reply never grows past the limit. With 16777216
    // allowed and 16777000 held, 216 more bytes fit and 217 end the transfer.
    if (transfer->reply.size() + bytes > transfer->maxReplyBytes) {
        transfer->replyTooLong = true;
        return 0;  // ends the transfer with a write error
    }
    transfer->reply.append(data, bytes);
    return bytes;
}

long TimeoutMilliseconds(float seconds, float fallback) {
    // Written as a negated test so that NaN takes the fallback too, along with zero and negative
    // values.
    if (!(seconds > 0)) seconds = fallback;
    // The lower bound keeps the result at 1 ms or more, as libcurl takes 0 for no time-out at all:
    // 0.0004 s becomes 1, 2.5 s becomes 2500, and anything above a day becomes 86400000.
    return static_cast<long>(std::clamp(seconds, 0.001f, 86400.0f) * 1000.0f);
}

}  // namespace

// State shared by the owner's thread and the worker. Options, dispatch and the library are set
// before the thread starts and only read after that, so they need no lock; the queue and the stop
// flag do.
struct CurlHttp::Worker {
    Dispatch dispatch;
    Options options;
    std::unique_ptr<CurlLibrary> curl;  // null until started, and when it could not be loaded
    std::string loadError;
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::deque<std::unique_ptr<Transfer>> incoming;      // guarded by mutex
    bool stopping = false;                               // guarded by mutex
    // Keyed by handle, since that is how libcurl names a finished transfer. The destructor touches
    // it too, but only after the join.
    std::map<CURL*, std::unique_ptr<Transfer>> running;  // worker thread only
    std::thread thread;

    void Run();
    bool Start(Transfer& transfer, std::string& error);
    void Finish(std::unique_ptr<Transfer> transfer, CURLcode result);
    void Deliver(std::function<void(engine::HttpResponse)> done, engine::HttpResponse response);
};

CurlHttp::CurlHttp(Dispatch dispatch) : CurlHttp(std::move(dispatch), Options{}) {}

CurlHttp::CurlHttp(Dispatch dispatch, Options options) : worker_(std::make_unique<Worker>()) {
    worker_->dispatch = std::move(dispatch);
    worker_->options = options;
    if (!options.startLater) Start();
}

void CurlHttp::Start() {
    if (started_) return;
    // Set before loading, so a failed load is not tried again and a Send made from a callback
    // below fails at once instead of queueing.
    started_ = true;
    auto& worker = *worker_;
    worker.curl = CurlLibrary::Load(worker.loadError);
    if (!worker.curl) {
        spdlog::warn("{}; the game stays offline", worker.loadError);
        // What was asked for until now fails at once, as everything after.
        std::deque<std::unique_ptr<Transfer>> waiting;
        // No worker thread exists on this path, so the queue is taken without the mutex.
        waiting.swap(worker.incoming);
        for (auto& transfer : waiting) Fail(std::move(transfer->done));
        return;
    }
    // Reference-counted by libcurl; made here, on the owner's thread, before the worker starts.
    worker.curl->global_init(CURL_GLOBAL_DEFAULT);
    worker.multi = worker.curl->multi_init();
    // The raw pointer holds because the destructor joins the thread before worker_ is released.
    worker.thread = std::thread([w = worker_.get()] { w->Run(); });
}

// Goes through Deliver like any other answer, so with a dispatcher the callback is posted; without
// one it runs inside Send or Start, on the caller's thread.
void CurlHttp::Fail(std::function<void(engine::HttpResponse)> done) {
    engine::HttpResponse response;
    response.error = worker_->loadError;
    worker_->Deliver(std::move(done), std::move(response));
}

CurlHttp::~CurlHttp() {
    // Never started, or not loaded: there is no thread to join and no multi handle. Requests still
    // queued are freed with the worker, uncalled.
    if (!worker_->curl) return;
    {
        std::lock_guard lock(worker_->mutex);
        worker_->stopping = true;
    }
    auto& curl = *worker_->curl;
    // Without this the join could wait until the current poll runs out, up to a second.
    curl.multi_wakeup(worker_->multi);
    worker_->thread.join();
    // The order matters to libcurl: handles leave the multi handle, clearing the map cleans them
    // up, then the multi handle goes, and the global state last.
    for (auto& [easy, transfer] : worker_->running) curl.multi_remove_handle(worker_->multi, easy);
    worker_->running.clear();
    worker_->incoming.clear();
    curl.multi_cleanup(worker_->multi);
    curl.global_cleanup();
}

void CurlHttp::Send(engine::HttpRequest request, std::function<void(engine::HttpResponse)> done) {
    if (started_ && !worker_->curl) {
        Fail(std::move(done));
        return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->done = std::move(done);
    {
        std::lock_guard lock(worker_->mutex);
        worker_->incoming.push_back(std::move(transfer));
    }
    // Before Start there is nothing to wake; the worker finds the queue on its first pass.
    if (started_) worker_->curl->multi_wakeup(worker_->multi);
}

// Each pass takes new requests, lets libcurl move all transfers on without blocking, hands out the
// finished ones and sleeps. A wake-up sent between taking the queue and the poll is not lost: it
// makes that poll return at once.
void CurlHttp::Worker::Run() {
    for (;;) {
        std::deque<std::unique_ptr<Transfer>> fresh;
        {
            std::lock_guard lock(mutex);
            if (stopping) return;
            // Swapped out so that the lock is not held while transfers start or callbacks run.
            fresh.swap(incoming);
        }
        for (auto& transfer : fresh) {
            std::string error;
            // A transfer that cannot start is answered here and never enters the running map; its
            // handle, if made, is freed with the queue.
            if (!Start(*transfer, error)) {
                engine::HttpResponse response;
                response.error = error;
                Deliver(std::move(transfer->done), std::move(response));
                continue;
            }
            CURL* easy = transfer->easy;
            running.emplace(easy, std::move(transfer));
        }
        int active = 0;
        curl->multi_perform(multi, &active);
        int left = 0;
        while (CURLMsg* message = curl->multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            // Both values are copied first, because removing the handle invalidates the message.
            CURL* easy = message->easy_handle;
            CURLcode result = message->data.result;
            curl->multi_remove_handle(multi, easy);
            auto it = running.find(easy);
            if (it == running.end()) continue;
            auto transfer = std::move(it->second);
            running.erase(it);
            Finish(std::move(transfer), result);
        }
        // Sleeps until a socket is ready, a time-out is due, or Send or the destructor wakes it.
        curl->multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

// Fills in the easy handle and adds it to the multi handle. False, with the reason in `error`,
// leaves the callback for Run to answer. Method names are matched exactly, so "get" is refused.
bool CurlHttp::Worker::Start(Transfer& transfer, std::string& error) {
    const engine::HttpRequest& request = transfer.request;
    bool post = request.method == "POST";
    if (!post && request.method != "GET") {
        error = "unsupported method " + request.method;
        return false;
    }
    transfer.curl = curl.get();
    transfer.easy = curl->easy_init();
    if (transfer.easy == nullptr) {
        error = "the HTTP transfer could not be made";
        return false;
    }
    CURL* easy = transfer.easy;
    transfer.maxReplyBytes = options.maxReplyBytes;
    // GET carries the fields in the address; POST leaves the address alone and sends them as the
    // body.
    transfer.url = post ? request.url : WithQuery(request.url, request.fields);
    // The function is variadic, so nothing converts its arguments: number options need a long (0L,
    // not 0) and the large size a curl_off_t.
    curl->easy_setopt(easy, CURLOPT_URL, transfer.url.c_str());
    curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for time-outs, which do not suit a process with several
    // threads.
    curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    long timeout = TimeoutMilliseconds(request.timeoutSeconds, options.defaultTimeoutSeconds);
    curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout);
    // The connection phase has a limit of its own in libcurl, so a long request time-out needs
    // this one raised with it.
    curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeout);
    curl->easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl->easy_setopt(easy, CURLOPT_USERAGENT, "Tarvik");
    curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CollectReply);
    curl->easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
    curl->easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    if (post) {
        transfer.postBody = FormEncode(request.fields);
        transfer.headers =
            curl->slist_append(transfer.headers, "Content-Type: application/x-www-form-urlencoded");
        // A name with nothing after the colon removes the header, so a larger body is not held
        // back waiting for a "100 Continue".
        transfer.headers = curl->slist_append(transfer.headers, "Expect:");
        curl->easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
        curl->easy_setopt(easy, CURLOPT_POST, 1L);
        curl->easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                          static_cast<curl_off_t>(transfer.postBody.size()));
        curl->easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.postBody.c_str());
    } else {
        curl->easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    if (curl->multi_add_handle(multi, easy) != CURLM_OK) {
        error = "the HTTP transfer could not be started";
        return false;
    }
    return true;
}

// Runs after the handle has left the multi handle but before it is cleaned up, since the status
// and redirect address are read from it.
void CurlHttp::Worker::Finish(std::unique_ptr<Transfer> transfer, CURLcode result) {
    engine::HttpResponse response;
    long code = 0;
    curl->easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &code);
    response.code = code;
    // The code stays 0 until a status line arrives, so a transfer that times out halfway through
    // its body counts as connected and still carries an error. A partial body is not passed on.
    response.connected = code > 0;
    if (result == CURLE_OK) {
        response.body = std::move(transfer->reply);
        char* location = nullptr;
        curl->easy_getinfo(transfer->easy, CURLINFO_REDIRECT_URL, &location);
        // Needs a target address as well: a 304 without one stays a plain reply.
        if (code >= 300 && code < 400 && location != nullptr) {
            response.redirected = true;
            response.error = "redirect not followed";
        }
    } else if (transfer->replyTooLong) {
        response.error = "reply longer than " + std::to_string(transfer->maxReplyBytes) + " bytes";
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
        response.error = "timed out";
    } else {
        response.error = transfer->errorText[0] != '\0' ? transfer->errorText : curl->easy_strerror(result);
    }
    Deliver(std::move(transfer->done), std::move(response));
}

void CurlHttp::Worker::Deliver(std::function<void(engine::HttpResponse)> done,
                               engine::HttpResponse response) {
    // A request without a callback is still sent; its answer is dropped.
    if (!done) return;
    // An exception leaving the worker thread would end the program. With a dispatcher this covers
    // the posting only, not a callback that runs later.
    try {
        if (dispatch) {
            // Mutable, so that the response can be moved out when the callback runs.
            dispatch([done = std::move(done), response = std::move(response)]() mutable {
                done(std::move(response));
            });
        } else {
            done(std::move(response));
        }
    } catch (const std::exception& error) {
        spdlog::error("HTTP reply could not be handed on: {}", error.what());
    }
}

}  // namespace platform
