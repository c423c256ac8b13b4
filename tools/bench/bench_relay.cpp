// The relay under load on loopback: many four-seat tables, each making two moves a second. Every frame
// carries its table, its number and the time it was sent, so each reader can tell a lost, a reordered
// or a late frame. It measures and prints; it asserts nothing.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/net/asio_sockets.h"
#include "server/core/hub_relay.h"
#include "wire/hub_frames.h"

namespace {

using Clock = std::chrono::steady_clock;

// Both ends of a delay are read here, in the clients' process, so the difference of two readings
// is the delay. The clock is steady, so setting the system time in mid-run does not distort it.
long Nanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// The field is passed with its colon, and the number is whatever follows it: for "VmRSS:" and a
// line "VmRSS:   5120 kB", stol skips the blanks, stops before "kB" and gives 5120. A field that
// is not there gives -1.
long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    return -1;
}

// One seat's connection; its callbacks run on the sockets' io thread only.
struct Seat {
    int table = 0;
    std::unique_ptr<engine::Socket> socket;
    // One cutter to a seat, because a TCP read can end in the middle of a frame and the rest comes
    // with a later read of the same connection.
    wire::FrameCutter cutter;
    // Atomic, like the two counters below, because main polls it while the io thread writes it.
    std::atomic<bool> connected{false};
    long nextExpected = 0;  // the next move number of its table
    std::atomic<long> received{0};
    std::atomic<long> warm{0};
    long reordered = 0;
    std::vector<float> delaysMs;
};

}  // namespace

int main(int argc, char** argv) {
    const int tables = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
    constexpr std::size_t seatsPerTable = 4;
    const long rssBefore = StatusKb("VmRSS:");

    // The relay runs in a process of its own, so that its memory is measured apart from the clients'.
    int toParent[2], toChild[2];
    if (pipe(toParent) != 0 || pipe(toChild) != 0) return 1;
    // The fork comes before the client sockets exist: a fork carries over only the calling thread,
    // so an io thread started earlier would be missing in the child.
    const pid_t child = fork();
    if (child == 0) {
        server::HubRelay relay("127.0.0.1", 0);
        relay.Start();
        const long rssStart = StatusKb("VmRSS:");
        const std::uint16_t port = relay.Port();
        // Port 0 let the kernel choose a free port; sending the choice also tells the parent that
        // the relay has started.
        if (write(toParent[1], &port, sizeof port) != sizeof port) _exit(1);
        char stop = 0;
        // Parks the child's main thread until the parent's single byte arrives, once the load is
        // over.
        if (read(toChild[0], &stop, 1) != 1) _exit(1);
        const long figures[4] = {rssStart, StatusKb("VmHWM:"), static_cast<long>(relay.Connections()),
                                 static_cast<long>(relay.Dropped())};
        if (write(toParent[1], figures, sizeof figures) != sizeof figures) _exit(1);
        relay.Stop();
        // _exit leaves out the exit handlers and stdio buffers that the child inherited from the
        // parent.
        _exit(0);
    }
    std::uint16_t relayPort = 0;
    if (read(toParent[0], &relayPort, sizeof relayPort) != sizeof relayPort) return 1;
    platform::AsioSockets sockets;

    std::vector<std::unique_ptr<Seat>> seats;
    for (int t = 0; t < tables; ++t)
        for (std::size_t s = 0; s < seatsPerTable; ++s) {
            auto seat = std::make_unique<Seat>();
            seat->table = t;
            // Room for two moves a second plus a few spare, so that the vector need not grow while
            // delays are being taken: 10 seconds reserve 28 places for 20 moves.
            seat->delaysMs.reserve(static_cast<std::size_t>(seconds) * 2 + 8);
            // The callbacks keep this pointer. It stays good when the vector of seats grows, since
            // only the unique_ptr moves and not the Seat.
            Seat* raw = seat.get();
            engine::SocketCallbacks callbacks;
            callbacks.connected = [raw](bool ok, std::string) { raw->connected = ok; };
            callbacks.received = [raw](std::string bytes) {
                // Taken once before the cutting, so frames that arrive in one read share one
                // arrival time and parsing does not add to their delay.
                const long now = Nanos();
                for (auto& frame : raw->cutter.Feed(bytes).frames) {
                    if (frame.body == "{}") {
                        ++raw->warm;
                        continue;
                    }
                    long table = 0, number = 0, sent = 0;
                    // The pattern must match the body the move loop builds, field for field; a
                    // body that does not yield all three numbers is not counted as received.
                    if (std::sscanf(frame.body.c_str(), "{\"t\":%ld,\"n\":%ld,\"at\":%ld}", &table, &number,
                                    &sent) != 3)
                        continue;
                    ++raw->received;
                    // Counts breaks in the sequence, not frames out of place. After 0, 1, 3, 4 it
                    // stands at 1, because the expectation restarts from the number just seen;
                    // after 0, 2, 1, 3 it stands at 3.
                    if (number != raw->nextExpected) ++raw->reordered;
                    raw->nextExpected = number + 1;
                    raw->delaysMs.push_back(static_cast<float>(now - sent) / 1e6f);
                }
            };
            seat->socket = sockets.Connect("127.0.0.1", relayPort, std::move(callbacks));
            seat->socket->Send(wire::SubscribeFrame("qz" + std::to_string(t)));
            seats.push_back(std::move(seat));
        }
    auto wait = [&](auto done) {
        // The condition is tested every 20 ms for at most 30 seconds, and once more for the
        // result.
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (!done() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return done();
    };
    if (!wait([&] {
            return std::all_of(seats.begin(), seats.end(), [](auto& s) { return s->connected.load(); });
        })) {
        std::printf("not every seat connected\n");
        return 1;
    }
    // Every seat is a member once a warm-up frame of its table has come back to it.
    auto seatAt = [&](int table, std::size_t seat) -> Seat& {
        // Relies on the seats having been pushed table by table: table 3, seat 2 is entry 14.
        return *seats[static_cast<std::size_t>(table) * seatsPerTable + seat];
    };
    for (int t = 0; t < tables; ++t) seatAt(t, 0).socket->Send(wire::PublishFrame("{}"));
    if (!wait([&] {
            return std::all_of(seats.begin(), seats.end(), [](auto& s) { return s->warm.load() > 0; });
        })) {
        std::printf("not every seat joined its channel\n");
        return 1;
    }

    // Two moves a second per table, spread evenly over the half second; the mover goes round the seats.
    const auto start = Clock::now();
    long sent = 0;
    const int rounds = seconds * 2;
    for (int round = 0; round < rounds; ++round) {
        for (int t = 0; t < tables; ++t) {
            // Times are counted from the common start, so a late send does not push back the later
            // ones. With 1000 tables, table 1 sends 500 microseconds after table 0. Multiplying
            // before dividing matters: t / tables alone would be 0.
            const auto at = start + std::chrono::microseconds(500000L * round + 500000L * t / tables);
            std::this_thread::sleep_until(at);
            auto& mover = seatAt(t, static_cast<std::size_t>(round) % seatsPerTable);
            mover.socket->Send(wire::PublishFrame("{\"t\":" + std::to_string(t) +
                                                  ",\"n\":" + std::to_string(round) +
                                                  ",\"at\":" + std::to_string(Nanos()) + "}"));
            ++sent;
        }
    }
    // The mover gets its own frame back too, hence four deliveries to a move: 1000 tables over 10
    // seconds send 20000 moves and expect 80000 deliveries.
    const long expected = sent * seatsPerTable;
    // The result is ignored on purpose: if the wait times out, the shortfall is printed as lost.
    wait([&] {
        long got = 0;
        for (auto& s : seats) got += s->received;
        return got >= expected;
    });
    // Read before the delays are gathered into one vector, which would otherwise raise the peak.
    const long clientsPeak = StatusKb("VmHWM:");
    long relayFigures[4] = {};
    // Asked while the seats are still open, so the relay's connection count includes them.
    if (write(toChild[1], "x", 1) != 1 ||
        read(toParent[0], relayFigures, sizeof relayFigures) != sizeof relayFigures)
        return 1;

    long received = 0, reordered = 0;
    std::vector<float> delays;
    for (auto& s : seats) {
        received += s->received;
        reordered += s->reordered;
        delays.insert(delays.end(), s->delaysMs.begin(), s->delaysMs.end());
    }
    std::sort(delays.begin(), delays.end());
    auto pct = [&](double p) {
        // The clamp keeps the index inside the vector for p up to 1; for 80000 delays p99 is entry
        // 79200.
        return delays.empty()
                   ? 0.f
                   : delays[std::min(delays.size() - 1, static_cast<std::size_t>(p * delays.size()))];
    };
    std::printf("tables %d, seats %zu, seconds %d\n", tables,
                static_cast<std::size_t>(tables) * seatsPerTable, seconds);
    std::printf("moves sent %ld, deliveries expected %ld, received %ld, lost %ld, reordered %ld\n", sent,
                expected, received, expected - received, reordered);
    std::printf("delay ms: median %.3f, p99 %.3f, max %.3f\n", pct(0.5), pct(0.99),
                delays.empty() ? 0.f : delays.back());
    std::printf("relay memory: resident at start %ld kB, peak %ld kB\n", relayFigures[0], relayFigures[1]);
    std::printf("clients' process: resident before %ld kB, peak %ld kB\n", rssBefore, clientsPeak);
    std::printf("relay connections %ld, dropped %ld\n", relayFigures[2], relayFigures[3]);
    for (auto& s : seats) s->socket->Close();
    int status = 0;
    waitpid(child, &status, 0);
    return 0;
}
