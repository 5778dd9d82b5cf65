#include "console/screen/screen_feed.h"
#include "console/runtime/wake_fd.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "console/graphics.h"
#include "console/keyboard.h"
#include "console/program_runner.h"
#include "console/testing.h"
#include "console/text_screen.h"
#include "support/screen_text.h"

namespace {

// Long enough never to end a wait that should be woken, short enough that a
// fault fails the test instead of hanging it.
constexpr int woken_within_ms = 10'000;
// How long a presenter is left to sleep to show that nothing woke it.
constexpr int left_asleep_ms = 100;

bool woken(const WakeFd& fd, int timeout_ms) {
  pollfd watched{fd.fd(), POLLIN, 0};
  return poll(&watched, 1, timeout_ms) == 1 && (watched.revents & POLLIN);
}

// Changes the screen on a thread of its own, as the program does.
void on_program_thread(const std::function<void()>& change) { std::thread(change).join(); }

// Wake-ups counted since the last call: the descriptor's counter.
std::uint64_t wake_ups(const WakeFd& fd) {
  std::uint64_t count = 0;
  return read(fd.fd(), &count, sizeof count) == sizeof count ? count : 0;
}

class ScreenFeedTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_console_for_test(); }
  void TearDown() override { reset_console_for_test(); }

  WakeFd changed_;
  ScreenFeed feed_{[this] { changed_.wake(); }};
  std::unique_ptr<ScreenModel> copy_ = std::make_unique<ScreenModel>();
};

TEST_F(ScreenFeedTest, AChangeOnTheProgramThreadWakesASleepingPresenterWithTheChangedScreen) {
  std::thread program([] {
    locate(5, 10);
    print_text("Hallo");
  });
  // The presenter sleeps before, during or after the change: it is woken in
  // every case.
  ASSERT_TRUE(woken(changed_, woken_within_ms));
  program.join();
  changed_.clear();
  ASSERT_TRUE(feed_.take_if_changed(*copy_));
  EXPECT_EQ(row_text(*copy_, 5, 10, 5), "Hallo");
}

TEST_F(ScreenFeedTest, NoChangeLeavesThePresenterAsleepAndTheTakeEmpty) {
  on_program_thread([] { print_text("x"); });
  ASSERT_TRUE(woken(changed_, woken_within_ms));
  changed_.clear();
  ASSERT_TRUE(feed_.take_if_changed(*copy_));

  EXPECT_FALSE(woken(changed_, left_asleep_ms));
  copy_->cell(1, 1).character = '#';
  EXPECT_FALSE(feed_.take_if_changed(*copy_));
  EXPECT_EQ(copy_->cell(1, 1).character, '#') << "a take without a change leaves the copy alone";
}

TEST_F(ScreenFeedTest, ManyChangesBeforeATakeWakeOnceAndTheTakeArmsTheNextWake) {
  on_program_thread([] {
    for (int i = 0; i < 50; ++i) print_text("ab");
  });
  EXPECT_EQ(wake_ups(changed_), 1u);
  ASSERT_TRUE(feed_.take_if_changed(*copy_));
  EXPECT_EQ(copy_->row, 2) << "the copy holds all 100 characters";

  on_program_thread([] { end_line(); });
  EXPECT_TRUE(woken(changed_, woken_within_ms));
  EXPECT_EQ(wake_ups(changed_), 1u);
}

TEST_F(ScreenFeedTest, AServiceThatChangesNothingWakesNobody) {
  set_screen_mode(ScreenMode::GraphicsMode);
  draw_line(0, 0, 9, 0, 15);
  set_color(15);
  changed_.clear();
  ASSERT_TRUE(feed_.take_if_changed(*copy_));
  // A fill started on a pixel of the border colour paints nothing.
  on_program_thread([] { flood_fill(3, 0); });
  EXPECT_FALSE(woken(changed_, left_asleep_ms));
  EXPECT_FALSE(feed_.take_if_changed(*copy_));
}

TEST_F(ScreenFeedTest, AFeedMadeLaterReportsOnlyChangesFromThenOn) {
  print_text("before");
  WakeFd later_changed;
  ScreenFeed later([&later_changed] { later_changed.wake(); });
  EXPECT_FALSE(later.take_if_changed(*copy_));
  later.take(*copy_);
  EXPECT_EQ(row_text(*copy_, 1, 1, 6), "before") << "take copies the screen as it is";
  print_text("!");
  EXPECT_TRUE(woken(later_changed, woken_within_ms));
  EXPECT_TRUE(later.take_if_changed(*copy_));
}

// A front-end holding a frame back after a change shows it as soon as the
// program waits for a key: the feed is woken once more then.
TEST_F(ScreenFeedTest, TheProgramComingToRestWakesAFeedWithAChangeNotYetTaken) {
  EXPECT_FALSE(feed_.at_rest());
  ProgramRunner program([] {
    print_text("Form");
    poll_key();
  });
  std::uint64_t wakes = 0;
  while (wakes < 2 && woken(changed_, woken_within_ms)) wakes += wake_ups(changed_);
  EXPECT_EQ(wakes, 2u) << "the change, then the rest";
  EXPECT_TRUE(feed_.at_rest());
  ASSERT_TRUE(feed_.take_if_changed(*copy_));
  EXPECT_EQ(row_text(*copy_, 1, 1, 4), "Form");
  EXPECT_FALSE(woken(changed_, left_asleep_ms)) << "nothing new while it stays at rest";
  program.stop();
  EXPECT_EQ(program.wait(), std::nullopt);
}

}  // namespace
