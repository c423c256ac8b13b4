// tarvik-server: the stand-in for the game's HTTP API and its hub relay, over one SQLite file.

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>

#include "server/core/api.h"
#include "server/core/http_front.h"
#include "server/core/hub_relay.h"
#include "server/core/store.h"

int main(int argc, char** argv) {
    CLI::App app{"Tarvik API and hub relay"};
    std::string dbPath;
    std::string bind = "127.0.0.1";
    std::uint16_t apiPort = 8137;
    std::uint16_t hubPort = 1337;
    server::ApiOptions options;
    app.add_option("--db", dbPath, "SQLite file that holds the server's state")->required();
    app.add_option("--bind", bind, "address to listen on (loopback unless another is given)");
    app.add_option("--api-port", apiPort, "HTTP port of the API and the country lookup");
    app.add_option("--hub-port", hubPort, "TCP port of the hub relay");
    app.add_option("--country", options.countryCode, "country code that the country lookup answers");
    app.add_option("--node", options.node, "hub host that \"getNode\" names (none by default)");
    app.add_option("--ru-proxy", options.ruProxy, "proxy base that \"checkRuProxy\" names (none by default)");
    // Returns from main on a bad option or a request for help, before the database is opened.
    CLI11_PARSE(app, argc, argv);

    // The signals are taken by sigwait below; block them before any thread starts so none receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // A new thread inherits the mask of its creator, so every thread started below has both
    // signals blocked. Unblocked, their default action would end the process without running the
    // destructors.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        // Locals are destroyed in reverse, so the store outlives the API built on it, and the API
        // outlives the HTTP front.
        server::Store store(dbPath);
        server::Api api(store, options);
        server::HttpFront http(api, bind, apiPort);
        server::HubRelay relay(bind, hubPort);
        http.Start();
        relay.Start();
        // Printed only after both have started, and flushed at once so that a program reading the
        // output through a pipe can wait for this line.
        std::cout << "listening api=http://" << bind << ':' << http.Port() << "/tarvik/ hub=" << bind << ':'
                  << relay.Port() << std::endl;
        int received = 0;
        // The main thread sleeps here until either signal arrives; both lead to the same orderly
        // stop.
        sigwait(&stopSignals, &received);
        relay.Stop();
        http.Stop();
    } catch (const std::exception& error) {
        std::cerr << "tarvik-server: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
