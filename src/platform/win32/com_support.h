// What the shell calls need from COM: the calling thread's apartment for the length of one call,
// and interface pointers released on every path.
//
// The shell services are called from the window thread and from a scan's worker alike, and
// nothing in the program initialises COM for a thread once and for all; so each call that needs
// it joins a single-threaded apartment for its own length. On a thread that already has an
// apartment (the window thread of a toolkit that called OleInitialize) the join only counts up
// and the matching leave counts down again; on a thread that chose the multi-threaded apartment
// the join is refused and the call runs in that apartment, which the shell objects also serve.
#pragma once

#include <utility>

#include "platform/win32/windows_api.h"

namespace ostrel::platform::win32 {

class ComApartmentScope {
 public:
  ComApartmentScope()
      : joined_(
            SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {
  }
  ~ComApartmentScope() {
    if (joined_) CoUninitialize();
  }
  ComApartmentScope(const ComApartmentScope&) = delete;
  ComApartmentScope& operator=(const ComApartmentScope&) = delete;

 private:
  bool joined_;
};

// Owns one reference to a COM interface.
template <typename Interface>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() { Reset(); }
  ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      Reset();
      pointer_ = std::exchange(other.pointer_, nullptr);
    }
    return *this;
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;

  Interface* operator->() const { return pointer_; }
  Interface* Get() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

  // For the out-parameter of CoCreateInstance and QueryInterface; releases what was held.
  void** OutPointer() {
    Reset();
    return reinterpret_cast<void**>(&pointer_);
  }

  void Reset() {
    if (pointer_ != nullptr) std::exchange(pointer_, nullptr)->Release();
  }

 private:
  Interface* pointer_ = nullptr;
};

}  // namespace ostrel::platform::win32
