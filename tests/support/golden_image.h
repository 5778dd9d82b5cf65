// Comparing a finished screen with a golden image in tests/data. On a
// mismatch the actual picture and a difference image (white where pixels
// differ) are written to the test output folder, so a reader can look.
// AUTOKOSTEN_UPDATE_GOLDEN=1 writes the golden image anew and fails, naming
// it: a run that rewrites what it compares with has checked nothing.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/headless/png_image.h"
#include "console/screen/picture.h"

inline void expect_golden_image(const ScreenModel& screen, const std::string& name) {
  Picture actual{};
  render_picture(screen, actual);
  const std::string golden_path = std::string(AUTOKOSTEN_TEST_DATA) + "/" + name + ".png";
  if (std::getenv("AUTOKOSTEN_UPDATE_GOLDEN")) {
    ASSERT_TRUE(write_png(golden_path, actual)) << "could not write " << golden_path;
    FAIL() << "wrote a new golden image " << golden_path
           << "; look at it, then run without AUTOKOSTEN_UPDATE_GOLDEN to compare against it";
  }
  const auto golden = read_png(golden_path);
  ASSERT_TRUE(golden) << "missing or unreadable " << golden_path;
  if (*golden == actual) return;
  Picture diff{};
  int differing = 0;
  for (std::size_t p = 0; p < diff.size(); ++p) {
    diff[p] = (*golden)[p] == actual[p] ? 0 : 15;
    differing += (*golden)[p] != actual[p];
  }
  std::filesystem::create_directories(AUTOKOSTEN_TEST_OUTPUT);
  const std::string out = std::string(AUTOKOSTEN_TEST_OUTPUT) + "/" + name;
  write_png(out + ".actual.png", actual);
  write_png(out + ".diff.png", diff);
  ADD_FAILURE() << differing << " pixels differ from " << golden_path << "; see " << out
                << ".actual.png and .diff.png";
}
