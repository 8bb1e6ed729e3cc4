// Notifier: a list of handlers, called in the order they subscribed. Used for the started,
// performed and canceled notifications of input actions and for raw touch events. Handlers may
// subscribe and unsubscribe (themselves or others) while it is being raised: a handler removed
// then is not called afterwards, one added then is first called at the next raise.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace tr {

template <class... Args>
class Notifier {
 public:
  using Handler = std::function<void(Args...)>;

  // Names one subscription, for unsubscribe(). Zero is "none".
  struct Token {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(Token, Token) = default;
  };

  // `owner` identifies the handler's receiver, so all of its handlers can be removed at once
  // without keeping tokens (nullptr: anonymous, removable by token only).
  Token subscribe(Handler handler, const void* owner = nullptr) {
    const Token token{next_id_++};
    entries_.push_back({token.id, owner, std::move(handler)});
    return token;
  }
  // False if the token was not (or no longer) subscribed.
  bool unsubscribe(Token token) {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& e) { return e.id == token.id; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
  }
  // Removes every handler subscribed with `owner`; returns how many.
  int unsubscribe(const void* owner) {
    if (!owner) return 0;
    const auto before = entries_.size();
    std::erase_if(entries_, [&](const Entry& e) { return e.owner == owner; });
    return static_cast<int>(before - entries_.size());
  }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  // Calls every handler with `args`. `keep_going()` is asked before each call; once it says
  // false (the notifier's owner went away or was switched off) nothing more is called and this
  // notifier is not touched again.
  template <class KeepGoing>
  void raise(KeepGoing&& keep_going, Args... args) {
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
      if (!keep_going()) return;
      if (!subscribed(e.id)) continue;
      e.handler(args...);
    }
  }

 private:
  struct Entry {
    std::uint64_t id;
    const void* owner;
    Handler handler;
  };
  bool subscribed(std::uint64_t id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.id == id; });
  }

  std::vector<Entry> entries_;
  std::uint64_t next_id_ = 1;
};

}  // namespace tr
