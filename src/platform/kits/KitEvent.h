#pragma once
// Handlers a kit calls when something happens to it (an ad closed, a day claimed). Handlers
// are named by the id subscribe gave, so a component removes exactly its own.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace pw {

template <class... Args>
class KitEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Id = uint64_t;

    Id subscribe(Handler handler) {
        handlers_.push_back({++lastId_, std::move(handler)});
        return lastId_;
    }
    // False when no handler had that id.
    bool unsubscribe(Id id) {
        auto it = std::find_if(handlers_.begin(), handlers_.end(), [id](const Entry& e) { return e.id == id; });
        if (it == handlers_.end()) return false;
        handlers_.erase(it);
        return true;
    }
    size_t size() const { return handlers_.size(); }

    // A handler may subscribe or unsubscribe others: one removed during the call is skipped,
    // one added during the call first hears the next one.
    void emit(const Args&... args) const {
        const std::vector<Entry> snapshot = handlers_;
        for (const Entry& e : snapshot)
            if (contains(e.id) && e.handler) e.handler(args...);
    }

private:
    struct Entry {
        Id id;
        Handler handler;
    };
    bool contains(Id id) const {
        return std::any_of(handlers_.begin(), handlers_.end(), [id](const Entry& e) { return e.id == id; });
    }
    std::vector<Entry> handlers_;
    Id lastId_ = 0;
};

}  // namespace pw
