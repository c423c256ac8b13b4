// The server under slow, hostile and growing load on loopback: the profile request against a grown
// database, on fresh and on kept-alive connections; a small request while clients trickle their headers
// and others log in; the relay when descriptors run out. It measures and prints; it asserts nothing.
//
//   bench_server [--db FILE] [--players N] [--reports N] [--seconds S] [--clients N] [--logins N]
//                [--only PART]
//
// The database is grown through the API itself (N players, then the score reports) and kept in FILE for
// the next run; then the server program built beside the bench serves it, and a SIGTERM ends it. The
// relay runs in a child process of its own, with its descriptor limit.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/core/api.h"
#include "server/core/hub_relay.h"
#include "server/core/store.h"
#include "wire/hub_frames.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The defaults make a full run; each can be replaced by its flag in main.
struct Options {
    std::string db = (std::filesystem::temp_directory_path() / "tarvik-bench-server.db").string();
    int players = 100000;
    int reports = 1000000;
    int seconds = 10;
    int clients = 64;
    int logins = 8;    // clients logging in beside the trickling ones
    std::string only;  // "profile", "slow" or "relay": those figures alone
};

// --- The database -------------------------------------------------------------------------------------

void Grow(const Options& options) {
    // The store lives only as long as this function, so it is closed again before main starts the
    // server program on the same file.
    server::Store store(options.db);
    server::Api api(store, {.passwordCost = server::PasswordCost::Minimal});
    const auto have = server::QueryInt(store.Db(), "SELECT COUNT(*) FROM players");
    const auto start = Clock::now();
    // Starts from the rows already there, so a smaller database is topped up and not rebuilt.
    for (auto i = have; i < options.players; ++i) api.Handle("user_data", {{"action", "registerUser"}});
    // A database that was already big enough returns here, so the score reports are added only in
    // a run that also added players.
    if (have >= options.players) {
        std::printf("database: %s already holds %lld players\n", options.db.c_str(),
                    static_cast<long long>(have));
        return;
    }
    // A fixed seed, so that each growth with the same options draws the same reports.
    std::mt19937 random(7);
    // Ids start at 2 here and in ProfileLoad: 100000 players are drawn from 2 to 100001.
    std::uniform_int_distribution<int> player(2, options.players + 1), size(1, 4), score(0, 200000);
    // Even turns report a 2048 score and odd turns a Blocks score, so the two kinds share the
    // reports equally.
    for (int i = 0; i < options.reports; ++i)
        api.Handle("user_data", {{"action", i % 2 == 0 ? "send2048stat" : "sendBlocksStat"},
                                 {"id", std::to_string(player(random))},
                                 {"diff", std::to_string(size(random))},
                                 {"score", std::to_string(score(random))}});
    std::printf("database: %d players and %d score reports through the API in %.1f s; %lld rows kept\n",
                options.players, options.reports, MsSince(start) / 1000,
                static_cast<long long>(server::QueryInt(store.Db(), "SELECT COUNT(*) FROM side_bests")));
}

// --- HTTP by hand ---------------------------------------------------------------------------------------

int Connect(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Without TCP_NODELAY the kernel may hold back a small write until earlier data is
    // acknowledged, and that wait would show in the latencies.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // A server that stays silent makes recv fail after 30 seconds; ReadReply then gives 0, and the
    // client thread can go on to its end.
    timeval timeout{.tv_sec = 30, .tv_usec = 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Loops because send may take only part of the bytes. MSG_NOSIGNAL turns a write to a closed
// connection into an error instead of a SIGPIPE that would end the bench. For a descriptor of -1
// send fails as well, so callers that pass on Connect's result unchecked just get false.
bool SendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// HTTP/1.1 keeps a connection open unless told otherwise, so only the one-request form needs a
// Connection header.
std::string Post(const std::string& body, bool keepAlive) {
    return "POST /tarvik/user_data.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + (keepAlive ? "\r\n\r\n" : "\r\nConnection: close\r\n\r\n") + body;
}

// Reads one reply; its status, or 0 when the connection failed.
int ReadReply(int fd, std::string& pending, std::string* body = nullptr) {
    char buffer[16384];
    for (;;) {
        // Looks at the bytes in hand before receiving more; whatever came in beyond one reply
        // stays in pending for the next call.
        const std::size_t headEnd = pending.find("\r\n\r\n");
        if (headEnd != std::string::npos) {
            const std::size_t at = pending.find("Content-Length: ");
            // When the header is absent, find gives npos, which is not below headEnd, so the
            // length is 0. The 16 is the length of "Content-Length: ".
            const std::size_t length = at < headEnd ? std::stoul(pending.substr(at + 16)) : 0;
            if (pending.size() >= headEnd + 4 + length) {
                // Skips the nine characters of "HTTP/1.1 ": from "HTTP/1.1 200 OK" atoi reads 200.
                const int status = std::atoi(pending.c_str() + 9);
                if (body != nullptr) *body = pending.substr(headEnd + 4, length);
                pending.erase(0, headEnd + 4 + length);
                return status;
            }
        }
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return 0;
        pending.append(buffer, static_cast<std::size_t>(n));
    }
}

// One request on a connection of its own.
int Fresh(std::uint16_t port, const std::string& body, std::string* reply = nullptr) {
    // The connect is part of the call, so a caller that times it measures the connection's set-up
    // too.
    const int fd = Connect(port);
    if (fd < 0) return 0;
    std::string pending;
    const int status = SendAll(fd, Post(body, false)) ? ReadReply(fd, pending, reply) : 0;
    ::close(fd);
    return status;
}

// Each client thread collects into a vector of its own and hands it over once with Add, so the
// lock is not taken between requests. Pct sorts in place without the lock and is therefore called
// only after the threads have been joined.
struct Latencies {
    std::mutex mutex;
    std::vector<double> ms;
    long failed = 0;
    void Add(const std::vector<double>& more, long fails) {
        std::lock_guard lock(mutex);
        ms.insert(ms.end(), more.begin(), more.end());
        failed += fails;
    }
    double Pct(double p) {
        if (ms.empty()) return 0;
        std::sort(ms.begin(), ms.end());
        // Entry p * size, held to the last one: with 200 samples 0.99 gives entry 198, and 1.0
        // gives the largest.
        return ms[std::min(ms.size() - 1, static_cast<std::size_t>(p * static_cast<double>(ms.size())))];
    }
};

void ProfileLoad(std::uint16_t port, const Options& options, bool keepAlive) {
    const int kClients = options.clients;
    Latencies all;
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(options.seconds);
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            // Seeded by the client's number: the clients ask for different players, and the fresh
            // and kept-alive runs use the same seeds.
            std::mt19937 random(static_cast<unsigned>(c));
            std::uniform_int_distribution<int> player(2, options.players + 1);
            std::vector<double> ms;
            long failed = 0;
            int fd = -1;
            std::string pending;
            while (Clock::now() < end) {
                const std::string body = "action=getUserData&id=" + std::to_string(player(random)) +
                                         "&avatar=1&level=3&platform=Linux&version=1.0.0";
                // The clock starts before any connect, so a kept-alive client's first request, and
                // one after a broken connection, include the connecting.
                const auto sent = Clock::now();
                int status = 0;
                if (keepAlive) {
                    if (fd < 0) fd = Connect(port);
                    status = fd >= 0 && SendAll(fd, Post(body, true)) ? ReadReply(fd, pending) : 0;
                    // Status 0 means that the connection failed. It is dropped together with its
                    // buffered bytes, since half a reply left in pending would be read as the
                    // start of the next connection's first reply. Any other status keeps the
                    // connection.
                    if (status == 0 && fd >= 0) {
                        ::close(fd);
                        fd = -1;
                        pending.clear();
                    }
                } else {
                    status = Fresh(port, body);
                }
                if (status == 200)
                    ms.push_back(MsSince(sent));
                else
                    ++failed;
            }
            if (fd >= 0) ::close(fd);
            all.Add(ms, failed);
        });
    for (auto& client : clients) client.join();
    // Measured up to the last join, not taken from the options, because a request begun just
    // before the end still finishes and is counted.
    const double seconds = MsSince(start) / 1000;
    std::printf("getUserData %s, %d clients: %.0f requests/s, p50 %.2f ms, p99 %.2f ms, failed %ld\n",
                keepAlive ? "kept-alive" : "fresh connections", kClients,
                static_cast<double>(all.ms.size()) / seconds, all.Pct(0.5), all.Pct(0.99), all.failed);
}

// Three loads run side by side: one thread feeding the tricklers, the login threads, and this
// thread, which sends the small request and times it. The first two run until the running flag
// falls.
void SlowClients(std::uint16_t port, const Options& options) {
    constexpr int kTricklers = 200;
    const int loginClients = options.logins;
    // Accounts to log in to, each with its own digest.
    for (int i = 0; i < loginClients; ++i)
        Fresh(port, "action=authorizeUser&id=" + std::to_string(2 + i) + "&email=bench" + std::to_string(i) +
                        "%40example.org&username=Bench&password=0123456789abcdef0123456789abcdef");
    std::atomic<bool> running{true};
    std::atomic<long> reconnects{0}, logins{0};
    std::thread trickle([&] {
        const std::string head = "POST /tarvik/user_data.php HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
        std::vector<int> fds(kTricklers, -1);
        // Each pass gives every open connection one more byte and then sleeps 250 ms. The blank
        // line that would end the headers is not sent, so the requests stay unfinished.
        while (running) {
            for (int& fd : fds) {
                if (fd < 0) {
                    fd = Connect(port);
                    if (fd >= 0 && !SendAll(fd, head.substr(0, 20))) {
                        ::close(fd);
                        fd = -1;
                    }
                    // Counts attempts, including the first connect of each trickler, so a run in
                    // which the server closes nobody still shows 200.
                    ++reconnects;
                    continue;
                }
                if (!SendAll(fd, "a")) {  // closed by the server once its time for the request ran out
                    ::close(fd);
                    fd = -1;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        for (int fd : fds)
            if (fd >= 0) ::close(fd);
    });
    std::vector<std::thread> loggers;
    for (int i = 0; i < loginClients; ++i)
        loggers.emplace_back([&, i] {
            while (running) {
                Fresh(port, "action=loginUser&id=2&email=bench" + std::to_string(i) +
                                "%40example.org&password=0123456789abcdef0123456789abcdef");
                ++logins;
            }
        });
    std::this_thread::sleep_for(std::chrono::seconds(1));  // every trickler connected, every login under way
    Latencies nodes;
    std::vector<double> ms;
    long failed = 0;
    const auto end = Clock::now() + std::chrono::seconds(options.seconds);
    while (Clock::now() < end) {
        const auto sent = Clock::now();
        if (Fresh(port, "action=getNode&id=1") == 200)
            ms.push_back(MsSince(sent));
        else
            ++failed;
        // The pause keeps the probe light: at most about 50 requests a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The flag must fall before the joins, as both kinds of thread loop on it; the counters are
    // read only after the joins and are final by then.
    running = false;
    for (auto& logger : loggers) logger.join();
    trickle.join();
    nodes.Add(ms, failed);
    const double worst = nodes.Pct(1.0);
    std::printf(
        "getNode beside %d trickling connections and %d clients logging in: %zu answered, p99 %.2f ms, "
        "max %.2f ms, failed %ld; %ld logins, %ld trickler connects\n",
        kTricklers, loginClients, nodes.ms.size(), nodes.Pct(0.99), worst, nodes.failed, logins.load(),
        reconnects.load());
}

// --- The relay when descriptors run out -----------------------------------------------------------------

long CpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The program's name stands in parentheses and may itself hold blanks or parentheses, so the
    // fields are counted from behind the last one. The first field there is number 3, hence the
    // loop's start; 14 and 15 are the user and system time in clock ticks.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return utime + stime;
}

void RelayOutOfDescriptors(const Options& options) {
    constexpr int kLimit = 1024;
    constexpr int kConnections = 1100;
    constexpr int kTables = 50;  // two seats each, opened first
    int toParent[2], toChild[2];
    if (pipe(toParent) != 0 || pipe(toChild) != 0) return;
    const pid_t child = fork();
    if (child == 0) {
        // Set in the child alone and before the relay opens anything. Standard streams and pipes
        // count against the limit too, so fewer than 1024 connections can be accepted.
        const rlimit limit{kLimit, kLimit};
        setrlimit(RLIMIT_NOFILE, &limit);
        server::HubRelay relay("127.0.0.1", 0);
        relay.Start();
        const std::uint16_t port = relay.Port();
        if (write(toParent[1], &port, sizeof port) != sizeof port) _exit(1);
        char ask = 0;
        if (read(toChild[0], &ask, 1) != 1) _exit(1);
        const auto open = static_cast<long>(relay.Connections());
        if (write(toParent[1], &open, sizeof open) != sizeof open) _exit(1);
        // The relay serves on its own threads; this one only has to keep the process alive until
        // the SIGTERM.
        for (;;) pause();
    }
    std::uint16_t port = 0;
    if (read(toParent[0], &port, sizeof port) != sizeof port) return;
    rlimit own{};
    getrlimit(RLIMIT_NOFILE, &own);
    // The bench holds all 1100 client ends itself, so it raises its own soft limit as far as the
    // hard one allows. The child was forked earlier and keeps its lower limit.
    own.rlim_cur = own.rlim_max;
    setrlimit(RLIMIT_NOFILE, &own);

    std::vector<int> seats;
    for (int i = 0; i < 2 * kTables; ++i) {
        seats.push_back(Connect(port));
        // Two neighbouring seats share a table: 0 and 1 join qz0, 2 and 3 join qz1.
        SendAll(seats.back(), wire::SubscribeFrame("qz" + std::to_string(i / 2)));
    }
    // Lets the relay take in the seats before the crowd uses up its descriptors.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::vector<int> crowd;
    for (int i = 2 * kTables; i < kConnections; ++i) {
        const int fd = Connect(port);  // completes in the kernel's queue even when the relay cannot accept
        if (fd >= 0) crowd.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    // Each table's first seat publishes ten times a second; its partner must receive every frame.
    std::vector<wire::FrameCutter> cutters(seats.size());
    std::vector<double> delays;
    long sent = 0, received = 0;
    const auto start = Clock::now();
    // Read once the crowd is in place, so the CPU figure covers only the time in which connections
    // wait that cannot be accepted; a relay that spun on them would show here.
    const long ticksBefore = CpuTicks(child);
    const auto end = start + std::chrono::seconds(options.seconds);
    auto nextSend = start;
    std::vector<pollfd> polls;
    for (int fd : seats) polls.push_back({fd, POLLIN, 0});
    while (Clock::now() < end) {
        if (Clock::now() >= nextSend) {
            for (int t = 0; t < kTables; ++t) {
                const double at = MsSince(start);
                SendAll(seats[2 * static_cast<std::size_t>(t)],
                        wire::PublishFrame("{\"at\":" + std::to_string(at) + "}"));
                ++sent;
            }
            // Steps from the planned time, not from now, so a late pass is made up for and the
            // rate stays at ten a second.
            nextSend += std::chrono::milliseconds(100);
        }
        // The 10 ms limit brings the loop back in time for the next sending even when nothing
        // arrives.
        if (::poll(polls.data(), polls.size(), 10) <= 0) continue;
        for (std::size_t i = 0; i < polls.size(); ++i) {
            if ((polls[i].revents & POLLIN) == 0) continue;
            char buffer[8192];
            const ssize_t n = ::recv(polls[i].fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n <= 0) continue;
            for (auto& frame :
                 cutters[i].Feed(std::string_view(buffer, static_cast<std::size_t>(n))).frames) {
                // Skipped only after the cutter has been fed, so that the writer's socket is
                // drained as well. Odd entries are the partners.
                if (i % 2 == 0) continue;  // the writer's own copy
                ++received;
                // The six characters skipped are {"at": and stod stops at the closing brace. Both
                // times count from the same start, so {"at":1200.000000} read at 1203.5 gives 3.5
                // ms.
                delays.push_back(MsSince(start) - std::stod(frame.body.substr(6)));
            }
        }
    }
    const double wall = MsSince(start) / 1000;
    // Ticks over ticks per second gives CPU seconds: 50 ticks at 100 a second are 0.5 s, which
    // over a 10 s run is 5 % of a core.
    const double cpu =
        static_cast<double>(CpuTicks(child) - ticksBefore) / static_cast<double>(sysconf(_SC_CLK_TCK));
    std::sort(delays.begin(), delays.end());
    const double p99 = delays.empty() ? 0 : delays[std::min(delays.size() - 1, delays.size() * 99 / 100)];
    long accepted = 0;
    // The child counts its connections while all of them are still open; -1 is printed if the
    // exchange fails.
    if (write(toChild[1], "x", 1) != 1 || read(toParent[0], &accepted, sizeof accepted) != sizeof accepted)
        accepted = -1;
    std::printf(
        "relay, %zu connections under a limit of %d descriptors (%ld accepted, the rest queued): %d "
        "tables relayed %ld of %ld frames, p99 %.2f ms; relay CPU %.1f %% of a core\n",
        seats.size() + crowd.size(), kLimit, accepted, kTables, received, sent, p99, 100 * cpu / wall);
    for (int fd : seats) ::close(fd);
    for (int fd : crowd) ::close(fd);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // Flags are read in pairs with their values; a last flag without a value is passed over.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--db") options.db = argv[i + 1];
        if (flag == "--players") options.players = std::atoi(argv[i + 1]);
        if (flag == "--reports") options.reports = std::atoi(argv[i + 1]);
        if (flag == "--seconds") options.seconds = std::atoi(argv[i + 1]);
        if (flag == "--clients") options.clients = std::atoi(argv[i + 1]);
        if (flag == "--logins") options.logins = std::atoi(argv[i + 1]);
        if (flag == "--only") options.only = argv[i + 1];
    }
    Grow(options);

    // The server program itself, as a player starts it; its port is read from the line it prints.
    const std::string program =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tarvik-server").string();
    int fromServer[2];
    if (pipe(fromServer) != 0) return 1;
    const pid_t child = fork();
    if (child == 0) {
        dup2(fromServer[1], STDOUT_FILENO);
        execl(program.c_str(), program.c_str(), "--db", options.db.c_str(), "--api-port", "0", "--hub-port",
              "0", static_cast<char*>(nullptr));
        // Reached only when execl fails, for instance because the server was not built.
        _exit(127);
    }
    // With the parent's copy of the writing end closed, a child that dies early gives end of file
    // below; otherwise the read would wait for ever.
    close(fromServer[1]);
    std::string line;
    // One byte at a time, so that nothing beyond the first line is taken from the pipe.
    for (char ch = 0; read(fromServer[0], &ch, 1) == 1 && ch != '\n';) line += ch;
    constexpr std::string_view kApi = "api=http://127.0.0.1:";
    const std::size_t at = line.find(kApi);
    if (at == std::string::npos) {
        std::fprintf(stderr, "%s did not start\n", program.c_str());
        return 1;
    }
    // stoi stops at the first character that is not a digit, so text after the port does no harm.
    const auto port = static_cast<std::uint16_t>(std::stoi(line.substr(at + kApi.size())));
    const auto wanted = [&](const char* part) { return options.only.empty() || options.only == part; };
    if (wanted("profile")) {
        ProfileLoad(port, options, false);
        ProfileLoad(port, options, true);
    }
    if (wanted("slow")) SlowClients(port, options);

    // A stop while clients hang mid-request.
    std::vector<int> hanging;
    // This part runs whatever --only names, since it is also what ends the server.
    for (int i = 0; i < 200; ++i) {
        hanging.push_back(Connect(port));
        SendAll(hanging.back(), "POST /tarvik/user_data.php HTTP/1.1\r\n");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto stopping = Clock::now();
    kill(child, SIGTERM);
    int status = -1;
    waitpid(child, &status, 0);
    const double stopMs = MsSince(stopping);
    // Closed only after the server has ended, so the time measured is that of a stop with these
    // connections still open.
    for (int fd : hanging) ::close(fd);
    std::printf(
        "SIGTERM to the end of tarvik-server with %zu clients hanging mid-request: %.1f ms, status %d\n",
        hanging.size(), stopMs, WIFEXITED(status) ? WEXITSTATUS(status) : -1);

    if (wanted("relay")) RelayOutOfDescriptors(options);
    return 0;
}
