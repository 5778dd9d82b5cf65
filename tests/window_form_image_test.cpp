// The entry form as the headless console draws it: the golden image that the
// window test compares its screenshots of the waiting form with.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/headless/headless_run.h"
#include "console/headless/png_image.h"
#include "console/picture.h"
#include "flow/program.h"

namespace {

TEST(WindowFormImage, WaitingFormMatchesTheGoldenImage) {
  HeadlessRun run(run_program);
  run.wait_until_idle();
  Picture actual{};
  render_picture(run.screen(), actual);
  const std::string golden_path = std::string(AUTOKOSTEN_TEST_DATA) + "/entry_form.png";
  if (std::getenv("AUTOKOSTEN_UPDATE_GOLDEN")) {
    ASSERT_TRUE(write_png(golden_path, actual));
  }
  const auto golden = read_png(golden_path);
  ASSERT_TRUE(golden) << "missing or unreadable " << golden_path;
  if (*golden == actual) return;
  std::filesystem::create_directories(AUTOKOSTEN_TEST_OUTPUT);
  const std::string out = std::string(AUTOKOSTEN_TEST_OUTPUT) + "/entry_form.actual.png";
  write_png(out, actual);
  ADD_FAILURE() << "the form differs from " << golden_path << "; see " << out;
}

}  // namespace
