// The entry form as the headless console draws it: the golden image that the
// window test compares its screenshots of the waiting form with.
#include <gtest/gtest.h>

#include "console/headless/headless_run.h"
#include "flow/program.h"
#include "support/golden_image.h"

namespace {

TEST(WindowFormImage, WaitingFormMatchesTheGoldenImage) {
  HeadlessRun run(run_program);
  run.wait_until_idle();
  expect_golden_image(run.screen(), "entry_form");
}

}  // namespace
