#pragma once
// Accepts connections on a listening socket one after another. A failed accept (most often because the
// process has run out of descriptors) is retried after a pause rather than at once, so that the error
// cannot spin the thread while the connections already open are served.

#include <asio.hpp>
#include <chrono>
#include <functional>

namespace server {

class AcceptLoop {
  public:
    using OnSocket = std::function<void(asio::ip::tcp::socket)>;
    static constexpr std::chrono::milliseconds kPause{100};

    AcceptLoop(asio::ip::tcp::acceptor& acceptor, OnSocket onSocket)
        : acceptor_(acceptor), pause_(acceptor.get_executor()), onSocket_(std::move(onSocket)) {}

    void Next() {
        acceptor_.async_accept([this](std::error_code error, asio::ip::tcp::socket socket) {
            if (!error) {
                onSocket_(std::move(socket));
                return Next();
            }
            if (error == asio::error::operation_aborted || !acceptor_.is_open()) return;
            pause_.expires_after(kPause);
            pause_.async_wait([this](std::error_code waited) {
                if (!waited) Next();
            });
        });
    }

  private:
    asio::ip::tcp::acceptor& acceptor_;
    asio::steady_timer pause_;
    OnSocket onSocket_;
};

// Opens a listening socket. Without SO_REUSEPORT a port that another process listens on is refused:
// throws std::runtime_error naming `what` ("the API") and the address.
inline void Listen(asio::ip::tcp::acceptor& acceptor, const std::string& host, std::uint16_t port,
                   const char* what) {
    try {
        const asio::ip::tcp::endpoint endpoint(asio::ip::make_address(host), port);
        acceptor.open(endpoint.protocol());
        acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true));
        acceptor.bind(endpoint);
        acceptor.listen(asio::socket_base::max_listen_connections);
    } catch (const std::system_error& error) {
        throw std::runtime_error(std::string("cannot listen for ") + what + " on " + host + ":" +
                                 std::to_string(port) + ": " + error.code().message());
    }
}

}  // namespace server
