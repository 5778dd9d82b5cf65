// Key texts for a headless run, written as the keys a user types.
#pragma once

#include <string>
#include <vector>

// One key text for each character typed.
inline std::vector<std::string> typed(const std::string& characters) {
  std::vector<std::string> keys;
  for (char c : characters) keys.emplace_back(1, c);
  return keys;
}

// One list of keys after the other.
inline std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
