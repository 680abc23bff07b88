#pragma once
// Event<A...>: an ordered multicast list of delegates.
//
// Invoke walks a snapshot: handlers added during a raise run from the next
// raise on, handlers removed during a raise still run in it if not yet
// reached. Raises nest freely. An exception from a handler stops the walk and
// reaches the raiser.
//
// The list is copy-on-write with recycled blocks: a raise only pins the
// current block (a counter), Add/Remove edit it in place unless a raise holds
// it, in which case they take a recycled block. Once blocks have grown to the
// sizes a game uses, neither raising nor subscribing allocates.

#include <cstddef>
#include <vector>

#include "platform/core/delegate.h"

namespace platform {

namespace detail {
template <class D>
struct HandlerBlock {
  int refs = 0;
  std::vector<D> items;
};

template <class D>
class HandlerBlockPool {
 public:
  static HandlerBlock<D>* Acquire() {
    auto& free = Free();
    if (free.empty()) return new HandlerBlock<D>();
    HandlerBlock<D>* b = free.back();
    free.pop_back();
    return b;
  }
  static void Release(HandlerBlock<D>* b) {
    if (--b->refs > 0) return;
    b->items.clear();
    Free().push_back(b);
  }

 private:
  // Never freed: events with static storage may release blocks during exit.
  static std::vector<HandlerBlock<D>*>& Free() {
    static auto* blocks = new std::vector<HandlerBlock<D>*>();
    return *blocks;
  }
};
}  // namespace detail

template <class... A>
class Event {
 public:
  using Handler = Delegate<void(A...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() {
    if (block_) Pool::Release(block_);
  }

  // Appends the handler; a null handler is ignored.
  void Add(const Handler& h) {
    if (!h) return;
    Writable()->items.push_back(h);
  }

  // Removes the most recently added entry equal to h; no change if none.
  void Remove(const Handler& h) {
    if (!h || !block_) return;
    auto& items = block_->items;
    for (size_t i = items.size(); i-- > 0;) {
      if (items[i] == h) {
        if (items.size() == 1) {
          // The last one: let the block go (a raise in progress keeps it
          // alive) instead of copying it, so that one-shot handlers that
          // leave during their own raise draw on recycled blocks only.
          Clear();
          return;
        }
        auto& w = Writable()->items;
        w.erase(w.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }

  void Clear() {
    if (block_) {
      Pool::Release(block_);
      block_ = nullptr;
    }
  }

  template <class... Args>
  void Invoke(Args&&... args) const {
    Block* b = block_;
    if (!b || b->items.empty()) return;
    ++b->refs;
    Pin pin{b};
    const size_t n = b->items.size();
    for (size_t i = 0; i < n; ++i) b->items[i](args...);
  }

  size_t Count() const { return block_ ? block_->items.size() : 0; }
  bool Empty() const { return Count() == 0; }
  bool Contains(const Handler& h) const {
    if (!block_) return false;
    for (const auto& item : block_->items)
      if (item == h) return true;
    return false;
  }

 private:
  using Block = detail::HandlerBlock<Handler>;
  using Pool = detail::HandlerBlockPool<Handler>;

  struct Pin {
    Block* b;
    ~Pin() { Pool::Release(b); }
  };

  // The current block if only this event holds it, else a private copy.
  Block* Writable() {
    if (!block_) {
      block_ = Pool::Acquire();
      block_->refs = 1;
      return block_;
    }
    if (block_->refs == 1) return block_;
    Block* copy = Pool::Acquire();
    copy->refs = 1;
    copy->items.assign(block_->items.begin(), block_->items.end());
    Pool::Release(block_);
    block_ = copy;
    return block_;
  }

  Block* block_ = nullptr;
};

}  // namespace platform
