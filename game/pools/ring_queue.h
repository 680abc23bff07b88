#pragma once
// First-in first-out queue on a growable ring buffer: it keeps its capacity
// when it empties, so a pool cycling items allocates nothing once warm.

#include <cstddef>
#include <vector>

namespace Halvorn {

template <class T>
class RingQueue {
 public:
  bool Empty() const { return count_ == 0; }
  size_t Count() const { return count_; }

  void Push(T value) {
    if (count_ == items_.size()) Grow();
    items_[(head_ + count_) % items_.size()] = std::move(value);
    ++count_;
  }
  T Pop() {
    T value = std::move(items_[head_]);
    head_ = (head_ + 1) % items_.size();
    --count_;
    return value;
  }
  // i-th item from the front.
  const T& At(size_t i) const { return items_[(head_ + i) % items_.size()]; }
  void Clear() {
    head_ = 0;
    count_ = 0;
  }

 private:
  void Grow() {
    std::vector<T> bigger(items_.empty() ? 8 : items_.size() * 2);
    for (size_t i = 0; i < count_; ++i) bigger[i] = std::move(items_[(head_ + i) % items_.size()]);
    items_.swap(bigger);
    head_ = 0;
  }

  std::vector<T> items_;
  size_t head_ = 0;
  size_t count_ = 0;
};

}  // namespace Halvorn
