/*
 * Looks up the device path of a descriptor's terminal and opens that path anew, without making it
 * the controlling terminal.
 */
#include "console/terminal/session/reopen.h"

#include <fcntl.h>
#include <unistd.h>

int open_terminal_again(int fd, int access) {
  char path[256];
  if (ttyname_r(fd, path, sizeof path) != 0) return -1;
  return open(path, access | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}
