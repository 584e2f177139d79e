// A random-access iterator over a list whose operator[] hands out its elements as views (the
// compact lists hold no element objects to point at).
#pragma once

#include <compare>
#include <cstddef>
#include <iterator>

namespace ostrel::platform {

// Every access returns Value by value, so reference is Value too; each dereference calls the
// list's operator[] again and builds a fresh view.
template <typename List, typename Value>
class IndexIterator {
 public:
  using iterator_category = std::random_access_iterator_tag;
  using value_type = Value;
  using difference_type = std::ptrdiff_t;
  using reference = Value;
  // operator-> has to return something that has its own operator->. This holder keeps the view
  // alive until the end of the full expression, so it->member reads from that copy.
  struct pointer {
    Value value;
    const Value* operator->() const { return &value; }
  };

  IndexIterator() = default;
  IndexIterator(const List* list, std::size_t index) : list_(list), index_(index) {}
  Value operator*() const { return (*list_)[index_]; }
  pointer operator->() const { return {**this}; }
  // A negative n converts to a huge size_t, but unsigned addition wraps, so index 5 with n = -2
  // still reads element 3.
  Value operator[](difference_type n) const {
    return (*list_)[index_ + static_cast<std::size_t>(n)];
  }
  IndexIterator& operator++() { return ++index_, *this; }
  IndexIterator operator++(int) { return {list_, index_++}; }
  IndexIterator& operator--() { return --index_, *this; }
  IndexIterator operator--(int) { return {list_, index_--}; }
  IndexIterator& operator+=(difference_type n) { return index_ += n, *this; }
  IndexIterator& operator-=(difference_type n) { return index_ -= n, *this; }
  friend IndexIterator operator+(IndexIterator it, difference_type n) { return it += n; }
  friend IndexIterator operator+(difference_type n, IndexIterator it) { return it += n; }
  friend IndexIterator operator-(IndexIterator it, difference_type n) { return it -= n; }
  friend difference_type operator-(const IndexIterator& a, const IndexIterator& b) {
    return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
  }
  // Only positions are compared and list_ is ignored, so these results mean something only for
  // iterators over the same list.
  friend bool operator==(const IndexIterator& a, const IndexIterator& b) {
    return a.index_ == b.index_;
  }
  friend auto operator<=>(const IndexIterator& a, const IndexIterator& b) {
    return a.index_ <=> b.index_;
  }

 private:
  const List* list_ = nullptr;
  std::size_t index_ = 0;
};

}  // namespace ostrel::platform
