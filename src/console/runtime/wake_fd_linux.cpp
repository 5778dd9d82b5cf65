/*
 * Counts wakes in a non-blocking eventfd, which a single clear resets to zero however many came
 * before.
 */
#include "console/runtime/wake_fd.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

WakeFd::WakeFd() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  if (fd_ < 0) throw std::runtime_error("no eventfd");
}

WakeFd::~WakeFd() { close(fd_); }

void WakeFd::wake() const {
  const std::uint64_t one = 1;
  (void)!write(fd_, &one, sizeof one);
}

void WakeFd::clear() const {
  // With no wake pending, the read fails at once instead of blocking.
  std::uint64_t count;
  (void)!read(fd_, &count, sizeof count);
}
