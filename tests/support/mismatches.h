// Counts mismatches over many random cases and reports the first few, each
// with the case that led there, so a broken rule fails once, readably.
#pragma once

#include <gtest/gtest.h>

class Mismatches {
 public:
  template <typename Describe>
  void check(bool same, Describe describe) {
    ++checks_;
    if (!same && ++count_ <= 10) ADD_FAILURE() << describe();
  }
  int count() const { return count_; }
  long checks() const { return checks_; }

 private:
  int count_ = 0;
  long checks_ = 0;
};
