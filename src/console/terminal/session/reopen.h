// The terminal behind a descriptor, opened once more: a file description of
// our own, whose non-blocking mode the shell, which shares the original, never
// sees.
#pragma once

// `access` is O_RDONLY or O_WRONLY; the result is non-blocking and closed on
// exec, or -1 where the terminal cannot be opened again.
int open_terminal_again(int fd, int access);
