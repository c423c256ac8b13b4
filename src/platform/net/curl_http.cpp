#include "platform/net/curl_http.h"

#include <curl/curl.h>

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include <spdlog/spdlog.h>

#include "platform/net/form_encoding.h"

namespace platform {

namespace {

struct Transfer {
    engine::HttpRequest request;
    std::function<void(engine::HttpResponse)> done;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string postBody;
    std::string url;
    std::string reply;
    std::size_t maxReplyBytes = 0;
    bool replyTooLong = false;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy != nullptr) curl_easy_cleanup(easy);
        if (headers != nullptr) curl_slist_free_all(headers);
    }
};

std::size_t CollectReply(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::size_t bytes = size * count;
    if (transfer->reply.size() + bytes > transfer->maxReplyBytes) {
        transfer->replyTooLong = true;
        return 0;  // ends the transfer with a write error
    }
    transfer->reply.append(data, bytes);
    return bytes;
}

long TimeoutMilliseconds(float seconds, float fallback) {
    if (!(seconds > 0)) seconds = fallback;
    return static_cast<long>(std::clamp(seconds, 0.001f, 86400.0f) * 1000.0f);
}

}  // namespace

struct CurlHttp::Worker {
    Dispatch dispatch;
    Options options;
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::deque<std::unique_ptr<Transfer>> incoming;      // guarded by mutex
    bool stopping = false;                               // guarded by mutex
    std::map<CURL*, std::unique_ptr<Transfer>> running;  // worker thread only
    std::thread thread;

    void Run();
    bool Start(Transfer& transfer, std::string& error);
    void Finish(std::unique_ptr<Transfer> transfer, CURLcode result);
    void Deliver(std::function<void(engine::HttpResponse)> done, engine::HttpResponse response);
};

CurlHttp::CurlHttp(Dispatch dispatch) : CurlHttp(std::move(dispatch), Options{}) {}

CurlHttp::CurlHttp(Dispatch dispatch, Options options) : worker_(std::make_unique<Worker>()) {
    // Reference-counted by libcurl; made here, on the owner's thread, before the worker starts.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    worker_->dispatch = std::move(dispatch);
    worker_->options = options;
    worker_->multi = curl_multi_init();
    worker_->thread = std::thread([worker = worker_.get()] { worker->Run(); });
}

CurlHttp::~CurlHttp() {
    {
        std::lock_guard lock(worker_->mutex);
        worker_->stopping = true;
    }
    curl_multi_wakeup(worker_->multi);
    worker_->thread.join();
    for (auto& [easy, transfer] : worker_->running) curl_multi_remove_handle(worker_->multi, easy);
    worker_->running.clear();
    curl_multi_cleanup(worker_->multi);
    curl_global_cleanup();
}

void CurlHttp::Send(engine::HttpRequest request, std::function<void(engine::HttpResponse)> done) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->done = std::move(done);
    {
        std::lock_guard lock(worker_->mutex);
        worker_->incoming.push_back(std::move(transfer));
    }
    curl_multi_wakeup(worker_->multi);
}

void CurlHttp::Worker::Run() {
    for (;;) {
        std::deque<std::unique_ptr<Transfer>> fresh;
        {
            std::lock_guard lock(mutex);
            if (stopping) return;
            fresh.swap(incoming);
        }
        for (auto& transfer : fresh) {
            std::string error;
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
        curl_multi_perform(multi, &active);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            CURLcode result = message->data.result;
            curl_multi_remove_handle(multi, easy);
            auto it = running.find(easy);
            if (it == running.end()) continue;
            auto transfer = std::move(it->second);
            running.erase(it);
            Finish(std::move(transfer), result);
        }
        // Sleeps until a socket is ready, a time-out is due, or Send or the destructor wakes it.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

bool CurlHttp::Worker::Start(Transfer& transfer, std::string& error) {
    const engine::HttpRequest& request = transfer.request;
    bool post = request.method == "POST";
    if (!post && request.method != "GET") {
        error = "unsupported method " + request.method;
        return false;
    }
    transfer.easy = curl_easy_init();
    if (transfer.easy == nullptr) {
        error = "the HTTP transfer could not be made";
        return false;
    }
    CURL* easy = transfer.easy;
    transfer.maxReplyBytes = options.maxReplyBytes;
    transfer.url = post ? request.url : WithQuery(request.url, request.fields);
    curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    long timeout = TimeoutMilliseconds(request.timeoutSeconds, options.defaultTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeout);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Tarvik");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CollectReply);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    if (post) {
        transfer.postBody = FormEncode(request.fields);
        transfer.headers =
            curl_slist_append(transfer.headers, "Content-Type: application/x-www-form-urlencoded");
        transfer.headers = curl_slist_append(transfer.headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(transfer.postBody.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.postBody.c_str());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        error = "the HTTP transfer could not be started";
        return false;
    }
    return true;
}

void CurlHttp::Worker::Finish(std::unique_ptr<Transfer> transfer, CURLcode result) {
    engine::HttpResponse response;
    long code = 0;
    curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &code);
    response.code = code;
    response.connected = code > 0;
    if (result == CURLE_OK) {
        response.body = std::move(transfer->reply);
        char* location = nullptr;
        curl_easy_getinfo(transfer->easy, CURLINFO_REDIRECT_URL, &location);
        if (code >= 300 && code < 400 && location != nullptr) {
            response.redirected = true;
            response.error = "redirect not followed";
        }
    } else if (transfer->replyTooLong) {
        response.error = "reply longer than " + std::to_string(transfer->maxReplyBytes) + " bytes";
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
        response.error = "timed out";
    } else {
        response.error = transfer->errorText[0] != '\0' ? transfer->errorText : curl_easy_strerror(result);
    }
    Deliver(std::move(transfer->done), std::move(response));
}

void CurlHttp::Worker::Deliver(std::function<void(engine::HttpResponse)> done,
                               engine::HttpResponse response) {
    if (!done) return;
    try {
        if (dispatch) {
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
