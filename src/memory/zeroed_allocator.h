// Tables made of fresh zero pages.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace memory {

// An allocator whose new elements are zero bytes taken from calloc, which
// hands a large table the system's fresh zero pages instead of clearing it:
// the large tables that loading fills are made this way, with room ahead
// that stays untouched until it is used.  For types whose zero bytes are
// their zero value.
template <typename T>
struct ZeroedAllocator {
  using value_type = T;
  ZeroedAllocator() = default;
  template <typename U>
  ZeroedAllocator(const ZeroedAllocator<U>& /*other*/) noexcept {
  }  // NOLINT(google-explicit-constructor)
  T* allocate(std::size_t n) {
    void* place = nullptr;
    if constexpr (alignof(T) <= alignof(std::max_align_t)) {
      place = std::calloc(n, sizeof(T));
      if (place == nullptr)
        throw std::bad_alloc();
    } else {
      place = ::operator new (n * sizeof(T), std::align_val_t{alignof(T)});
      std::memset(place, 0, n * sizeof(T));
    }
    return static_cast<T*>(place);
  }
  void deallocate(T* place, std::size_t /*n*/) noexcept {
    if constexpr (alignof(T) <= alignof(std::max_align_t)) {
      std::free(place);
    } else {
      ::operator delete (place, std::align_val_t{alignof(T)});
    }
  }
  // Leaves a new element as its bytes are, zero.
  template <typename U>
  void construct(U* place) noexcept {
    ::new (static_cast<void*>(place)) U;
  }
  template <typename U, typename... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
  friend bool operator==(const ZeroedAllocator& /*a*/, const ZeroedAllocator& /*b*/) {
    return true;
  }
};

}  // namespace memory
