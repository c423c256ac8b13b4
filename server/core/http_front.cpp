#include "server/core/http_front.h"

#include <algorithm>
#include <asio.hpp>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_set>
#include <vector>

#include "server/core/accept_loop.h"
#include "server/core/api.h"

namespace server {

namespace {

constexpr std::size_t kMaxBody = 64 * 1024;

int HexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

std::string DecodeComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '+') {
            out.push_back(' ');
        } else if (ch == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

constexpr std::size_t kMaxHead = 16 * 1024;
// A client has this long to send a whole request, and this long to ask for the next one on a kept
// connection; a reply that it does not take in this long closes the connection.
constexpr auto kRequestTime = std::chrono::seconds(10);
constexpr auto kKeepAliveTime = std::chrono::seconds(5);
constexpr auto kWriteTime = std::chrono::seconds(10);
constexpr int kByteThreads = 4;
// As many as the digests that are made at a time.
constexpr std::size_t kDigestingThreads = 2;

using asio::ip::tcp;

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 413:
            return "Payload Too Large";
        case 431:
            return "Request Header Fields Too Large";
        case 501:
            return "Not Implemented";
        default:
            return "Internal Server Error";
    }
}

// The status line, the headers and the body in one buffer, so that a reply leaves in one write.
std::string Response(int status, const std::string& body, bool keepAlive) {
    std::string out = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
    if (!body.empty()) out += "Content-Type: application/json\r\n";
    out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    out += keepAlive ? "Keep-Alive: timeout=5\r\n\r\n" : "Connection: close\r\n\r\n";
    out += body;
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool ContainsNoCase(std::string_view text, std::string_view word) {
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i)
        if (EqualsNoCase(text.substr(i, word.size()), word)) return true;
    return false;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// One request's head as read off the wire.
struct Head {
    std::string method;
    std::string target;
    std::size_t contentLength = 0;
    bool keepAlive = true;
    bool expectContinue = false;
    bool formBody = false;
    int refusal = 0;  // a status to answer at once, closing the connection
};

Head ReadHead(std::string_view text) {
    Head head;
    const std::size_t lineEnd = text.find("\r\n");
    const std::string_view line = text.substr(0, lineEnd);
    const std::size_t sp1 = line.find(' ');
    const std::size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
    if (sp2 == std::string_view::npos || line.find(' ', sp2 + 1) != std::string_view::npos) {
        head.refusal = 400;
        return head;
    }
    head.method = line.substr(0, sp1);
    head.target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    const std::string_view version = line.substr(sp2 + 1);
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
        head.refusal = 400;
        return head;
    }
    head.keepAlive = version == "HTTP/1.1";
    std::optional<std::size_t> length;
    std::string_view rest = lineEnd == std::string_view::npos ? std::string_view{} : text.substr(lineEnd + 2);
    while (!rest.empty()) {
        const std::size_t end = rest.find("\r\n");
        const std::string_view field = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 2);
        const std::size_t colon = field.find(':');
        if (colon == std::string_view::npos || colon == 0) {
            head.refusal = 400;
            return head;
        }
        const std::string_view name = field.substr(0, colon);
        const std::string_view value = Trim(field.substr(colon + 1));
        if (EqualsNoCase(name, "Content-Length")) {
            std::size_t parsed = 0;
            const bool digits =
                !value.empty() && value.size() <= 12 &&
                std::all_of(value.begin(), value.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
            if (digits) parsed = std::stoull(std::string(value));
            if (!digits || (length && *length != parsed)) {
                head.refusal = 400;
                return head;
            }
            length = parsed;
        } else if (EqualsNoCase(name, "Transfer-Encoding")) {
            head.refusal = 501;  // the game sends every body with its length
            return head;
        } else if (EqualsNoCase(name, "Connection")) {
            if (ContainsNoCase(value, "close")) head.keepAlive = false;
            if (ContainsNoCase(value, "keep-alive")) head.keepAlive = true;
        } else if (EqualsNoCase(name, "Expect")) {
            head.expectContinue = EqualsNoCase(value, "100-continue");
        } else if (EqualsNoCase(name, "Content-Type")) {
            head.formBody = value.rfind("application/x-www-form-urlencoded", 0) == 0;
        }
    }
    head.contentLength = length.value_or(0);
    if (head.contentLength > kMaxBody) head.refusal = 413;
    return head;
}

// The API method named by a path "/tarvik/<method>.php", or nothing.
std::optional<std::string> ApiMethod(std::string_view path) {
    constexpr std::string_view kPrefix = "/tarvik/";
    constexpr std::string_view kSuffix = ".php";
    if (path.size() <= kPrefix.size() + kSuffix.size() || path.substr(0, kPrefix.size()) != kPrefix ||
        path.substr(path.size() - kSuffix.size()) != kSuffix)
        return std::nullopt;
    const std::string_view name = path.substr(kPrefix.size(), path.size() - kPrefix.size() - kSuffix.size());
    const bool plain =
        std::all_of(name.begin(), name.end(), [](unsigned char ch) { return std::isalnum(ch) || ch == '_'; });
    if (!plain) return std::nullopt;
    return std::string(name);
}

}  // namespace

void DecodeForm(const std::string& body, std::map<std::string, std::string, std::less<>>& fields) {
    std::string_view rest = body;
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
        if (pair.empty()) continue;
        const std::size_t eq = pair.find('=');
        const std::string name = DecodeComponent(pair.substr(0, eq));
        const std::string value =
            eq == std::string_view::npos ? std::string{} : DecodeComponent(pair.substr(eq + 1));
        fields.emplace(name, value);
    }
}

// A pool of threads that run the API's requests, apart from the thread that moves the bytes: a slow
// client costs a socket and a buffer, never a thread.
class Workers {
  public:
    explicit Workers(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) threads_.emplace_back([this] { Run(); });
    }
    ~Workers() { Stop(); }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    void Submit(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

    // Jobs not yet begun are dropped; the ones running finish.
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& thread : threads_)
            if (thread.joinable()) thread.join();
        std::deque<std::function<void()>> dropped;
        std::lock_guard lock(mutex_);
        dropped.swap(jobs_);
    }

  private:
    void Run() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (stopping_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

struct HttpFront::Impl {
    struct Connection;

    Api& api;
    asio::io_context io;
    tcp::acceptor acceptor{io};
    AcceptLoop accepting;
    Workers workers;
    // The requests that make or check a password digest, on threads of their own: however many clients
    // log in, they wait here for their turn and the other requests keep every worker.
    Workers digesting;
    std::vector<std::thread> threads;
    std::uint16_t port = 0;
    std::mutex openMutex;
    std::unordered_set<Connection*> open;

    explicit Impl(Api& owner)
        : api(owner),
          accepting(acceptor, [this](tcp::socket socket) { Open(std::move(socket)); }),
          workers(std::max<std::size_t>(16, 2 * std::thread::hardware_concurrency())),
          digesting(kDigestingThreads) {}

    // Each connection gets a strand of its own: its handlers run one at a time on whichever of the
    // byte-moving threads is free.
    void Open(tcp::socket accepted) {
        std::error_code ignored;
        accepted.set_option(tcp::no_delay(true), ignored);
        const auto strand = asio::make_strand(io);
        const auto protocol = accepted.local_endpoint(ignored).protocol();
        tcp::socket socket(strand);
        socket.assign(protocol, accepted.release(ignored), ignored);
        auto connection = std::make_shared<Connection>(*this, std::move(socket));
        asio::dispatch(strand, [connection] { connection->Start(); });
    }

    // A whole request as the API takes it: the method named by the path and the form's fields.
    struct Request {
        bool keepAlive = true;
        int refusal = 0;  // 404 for a path that is no API method, else 0
        bool countryLookup = false;
        std::string method;
        Fields fields;
    };

    static Request Decode(const Head& head, const std::string& body) {
        Request request;
        request.keepAlive = head.keepAlive;
        const std::size_t question = head.target.find('?');
        const std::string path = head.target.substr(0, question);
        if (head.method != "GET" && head.method != "POST") {
            request.refusal = 404;
            return request;
        }
        if (path == "/json/" || path == "/json") {
            request.countryLookup = true;
            return request;
        }
        const auto method = ApiMethod(path);
        if (!method) {
            request.refusal = 404;
            return request;
        }
        request.method = *method;
        if (question != std::string::npos) DecodeForm(head.target.substr(question + 1), request.fields);
        if (head.method == "POST" && head.formBody) DecodeForm(body, request.fields);
        return request;
    }

    // Runs on a worker: the reply's status and body.
    std::pair<int, std::string> Answer(const Request& request) {
        if (request.refusal != 0) return {request.refusal, {}};
        if (request.countryLookup) return {200, api.CountryLookupBody()};
        try {
            const Reply reply = api.Handle(request.method, request.fields);
            return {reply.status, reply.Body()};
        } catch (const std::exception&) {
            return {500, wire::WriteEnvelope({-1, std::nullopt})};
        }
    }

    struct Connection : std::enable_shared_from_this<Connection> {
        Impl& front;
        tcp::socket socket;
        asio::steady_timer deadline;
        std::string in;
        std::array<char, 8192> chunk{};
        bool continued = false;  // "100 Continue" sent for the request being read
        std::chrono::steady_clock::time_point requestDue{};
        bool closed = false;

        Connection(Impl& owner, tcp::socket accepted)
            : front(owner), socket(std::move(accepted)), deadline(socket.get_executor()) {
            std::lock_guard lock(front.openMutex);
            front.open.insert(this);
        }
        ~Connection() {
            std::lock_guard lock(front.openMutex);
            front.open.erase(this);
        }
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;

        void Start() {
            Arm(kKeepAliveTime);
            Read();
        }

        void Arm(std::chrono::steady_clock::duration within) {
            ArmUntil(std::chrono::steady_clock::now() + within);
        }

        // The request being read must be whole by a time fixed at its first byte.
        void ArmRequest() {
            requestDue = std::chrono::steady_clock::now() + kRequestTime;
            ArmUntil(requestDue);
        }

        void ArmUntil(std::chrono::steady_clock::time_point due) {
            deadline.expires_at(due);
            deadline.async_wait([self = shared_from_this()](std::error_code error) {
                if (!error) self->Close();
            });
        }

        void Read() {
            socket.async_read_some(asio::buffer(chunk),
                                   [self = shared_from_this()](std::error_code error, std::size_t count) {
                                       if (self->closed) return;
                                       if (error) return self->Close();
                                       // The whole request must arrive within its time, however slowly its
                                       // bytes trickle.
                                       if (self->in.empty()) self->ArmRequest();
                                       self->in.append(self->chunk.data(), count);
                                       self->Parse();
                                   });
        }

        void Parse() {
            const std::size_t headEnd = in.find("\r\n\r\n");
            if (headEnd == std::string::npos) {
                if (in.size() > kMaxHead) return Refuse(431);
                return Read();
            }
            if (headEnd > kMaxHead) return Refuse(431);
            Head head = ReadHead(std::string_view(in).substr(0, headEnd));
            if (head.refusal != 0) return Refuse(head.refusal);
            const std::size_t whole = headEnd + 4 + head.contentLength;
            if (in.size() < whole) {
                if (head.expectContinue && !continued) {
                    continued = true;
                    return Send(std::make_shared<std::string>("HTTP/1.1 100 Continue\r\n\r\n"), true, false);
                }
                return Read();
            }
            std::string body = in.substr(headEnd + 4, head.contentLength);
            in.erase(0, whole);
            continued = false;
            deadline.cancel();  // the time the API takes is not the client's
            Request request = Decode(head, body);
            Workers& lane =
                Api::DigestsPassword(request.method, request.fields) ? front.digesting : front.workers;
            lane.Submit([self = shared_from_this(), request = std::move(request)] {
                auto [status, reply] = self->front.Answer(request);
                auto bytes = std::make_shared<std::string>(Response(status, reply, request.keepAlive));
                asio::post(self->socket.get_executor(),
                           [self, bytes, keep = request.keepAlive] { self->Send(bytes, keep, true); });
            });
        }

        void Refuse(int status) {
            Send(std::make_shared<std::string>(Response(status, {}, false)), false, true);
        }

        // `finished`: the reply ends a request, and the next one is read after it.
        void Send(const std::shared_ptr<std::string>& bytes, bool keepAlive, bool finished) {
            if (closed) return;
            Arm(kWriteTime);
            asio::async_write(
                socket, asio::buffer(*bytes),
                [self = shared_from_this(), bytes, keepAlive, finished](std::error_code error, std::size_t) {
                    if (self->closed) return;
                    if (error || !keepAlive) return self->Close();
                    // After "100 Continue" the body is still due by the request's own time.
                    if (!finished) {
                        self->ArmUntil(self->requestDue);
                        return self->Read();
                    }
                    if (self->in.empty())
                        self->Arm(kKeepAliveTime);
                    else
                        self->ArmRequest();
                    self->Parse();
                });
        }

        void Close() {
            if (closed) return;
            closed = true;
            deadline.cancel();
            std::error_code ignored;
            socket.shutdown(tcp::socket::shutdown_both, ignored);
            socket.close(ignored);
        }
    };
};

HttpFront::HttpFront(Api& api, const std::string& host, std::uint16_t port)
    : impl_(std::make_unique<Impl>(api)) {
    Listen(impl_->acceptor, host, port, "the API");
    impl_->port = impl_->acceptor.local_endpoint().port();
    impl_->accepting.Next();
}

HttpFront::~HttpFront() {
    Stop();
}

std::uint16_t HttpFront::Port() const {
    return impl_->port;
}

void HttpFront::Start() {
    // A few threads, so that one a busy machine holds back does not hold back every connection.
    for (int i = 0; i < kByteThreads; ++i) impl_->threads.emplace_back([this] { impl_->io.run(); });
}

// Stops at once however many clients are connected: the byte-moving thread ends, the requests under
// way on the workers finish and their replies are dropped.
void HttpFront::Stop() {
    if (impl_->threads.empty()) return;
    impl_->io.stop();
    for (auto& thread : impl_->threads) thread.join();
    impl_->threads.clear();
    impl_->workers.Stop();
    impl_->digesting.Stop();
    std::error_code ignored;
    impl_->acceptor.close(ignored);
    for (Impl::Connection* connection : impl_->open) connection->Close();
}

}  // namespace server
