#pragma once
// A list of listeners called in the order they subscribed; a listener may unsubscribe (even itself) while
// called.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Signal {
  public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Add(Handler handler) {
        entries_.push_back({++next_, std::make_shared<Handler>(std::move(handler))});
        return next_;
    }
    void Remove(Token token) {
        std::erase_if(entries_, [&](const Entry& e) { return e.token == token; });
    }
    void Clear() { entries_.clear(); }
    bool Empty() const { return entries_.empty(); }
    std::size_t Count() const { return entries_.size(); }

    void Invoke(Args... args) {
        // A copy, so listeners added or removed during the call do not disturb this round.
        auto round = entries_;
        for (auto& entry : round) {
            bool stillThere = std::any_of(entries_.begin(), entries_.end(),
                                          [&](const Entry& e) { return e.token == entry.token; });
            if (stillThere) (*entry.handler)(args...);
        }
    }

  private:
    struct Entry {
        Token token;
        std::shared_ptr<Handler> handler;
    };
    std::vector<Entry> entries_;
    Token next_ = 0;
};

}  // namespace engine
