/*
 * Reads each new screen version once, then passes its text on by two paths: the description when
 * its wording differs, the announcement only at rest.
 */
#include "console/web/page_mirror.h"

#include "console/web/page_bridge.h"
#include "console/web/reading_text.h"

void PageMirror::follow(const ScreenModel& screen, bool at_rest) {
  if (screen.version != read_version_) {
    read_version_ = screen.version;
    reading_ = read_screen(screen);
    std::string description = page_description(screen.mode, reading_);
    if (description != description_) {
      description_ = std::move(description);
      page_show_reading(description_);
    }
  }
  if (!at_rest || screen.version == said_version_) return;
  said_version_ = screen.version;
  const std::string said = announcement(reading_, said_);
  // Stored even when nothing was said, so the next rest is compared with this one.
  said_ = reading_;
  if (!said.empty()) page_announce(said);
}
