// Tables made of fresh zero pages, and tables left unset.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace memory {

// How both allocators below make an element: a new one is left as its
// bytes are, one from values is made from them.
struct LeftAsTheyAre {
  template <typename U>
  void construct(U* place) noexcept {
    ::new (static_cast<void*>(place)) U;
  }
  template <typename U, typename... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
};

// An allocator whose new elements are zero bytes taken from calloc, which
// hands a large table the system's fresh zero pages instead of clearing it:
// the large tables that loading fills are made this way, with room ahead
// that stays untouched until it is used.  For types whose zero bytes are
// their zero value.
template <typename T>
struct ZeroedAllocator : LeftAsTheyAre {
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
  friend bool operator==(const ZeroedAllocator& /*a*/, const ZeroedAllocator& /*b*/) {
    return true;
  }
};

// An allocator that leaves new elements unset, for the tables that are
// written entry by entry before they are read.
template <typename T>
struct UnsetAllocator : std::allocator<T>, LeftAsTheyAre {
  template <typename U>
  struct rebind {
    using other = UnsetAllocator<U>;
  };
  UnsetAllocator() = default;
  template <typename U>
  UnsetAllocator(const UnsetAllocator<U>& /*other*/) noexcept {
  }  // NOLINT(google-explicit-constructor)
};

}  // namespace memory
