#pragma once
// Serves the API over HTTP: "/tarvik/<method>.php" by POST (a form) or GET (a query string), and the
// country lookup at "/json/". The logic itself is the Api's; this only moves bytes.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace server {

class Api;

class HttpFront {
  public:
    // Binds at once (port 0 picks a free one); throws std::runtime_error when the address is taken.
    HttpFront(Api& api, const std::string& host, std::uint16_t port);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    std::uint16_t Port() const;
    void Start();  // serves on threads of its own until Stop
    void Stop();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Decodes an "application/x-www-form-urlencoded" text into fields; the first of repeated names wins.
void DecodeForm(const std::string& body, std::map<std::string, std::string, std::less<>>& fields);

}  // namespace server
