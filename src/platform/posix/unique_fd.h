// Owns one file descriptor and closes it through the system-call seam on every path.
#pragma once

#include <utility>

#include "platform/posix/sys_calls.h"

namespace ostrel::platform::posix {

class UniqueFd {
 public:
  UniqueFd(SysCalls& sys, int fd = -1) : sys_(&sys), fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : sys_(other.sys_), fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
      Reset();
      sys_ = other.sys_;
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { Reset(); }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Gives up ownership without closing.
  int Release() { return std::exchange(fd_, -1); }
  void Reset(int fd = -1) {
    if (fd_ >= 0) sys_->Close(fd_);
    fd_ = fd;
  }

 private:
  SysCalls* sys_;
  int fd_;
};

}  // namespace ostrel::platform::posix
