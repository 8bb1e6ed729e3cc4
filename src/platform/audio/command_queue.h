// CommandQueue: a fixed-size queue from one producer thread (the game) to one consumer (the
// audio callback), without locks, so the audio thread never waits on the game. Full: a push
// is refused and the caller drops the command.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace tr {

template <class T, std::size_t N>
class CommandQueue {
  static_assert((N & (N - 1)) == 0, "the capacity is a power of two");

 public:
  // Producer side.
  bool push(const T& item) {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head - tail_.load(std::memory_order_acquire) == N) return false;
    items_[head & (N - 1)] = item;
    head_.store(head + 1, std::memory_order_release);
    return true;
  }
  // Consumer side.
  bool pop(T& item) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load(std::memory_order_acquire)) return false;
    item = items_[tail & (N - 1)];
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }
  // Empties the queue; only while no other thread uses it.
  void clear() { tail_.store(head_.load()); }

 private:
  std::array<T, N> items_{};
  std::atomic<std::size_t> head_{0};
  std::atomic<std::size_t> tail_{0};
};

}  // namespace tr
