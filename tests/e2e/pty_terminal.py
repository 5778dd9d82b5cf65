# The real program on a pseudo-terminal of the test's own, with the
# environment a test chooses (TERM, locale, no TMUX), its output replayed
# through a VT emulator (pyte) as a plain terminal would show it. Unlike a
# tmux pane this shows what a terminal of that kind makes of the bytes: a
# single-byte locale's terminal decodes no UTF-8 and executes C1 controls.
import fcntl
import os
import select
import struct
import subprocess
import tempfile
import termios
import time

import pyte
import pyte.graphics

# pyte gives the bright colours of SGR 90-97 and 100-107 the names of the
# dark ones (with bold set); tests need to tell them apart.
for table in (pyte.graphics.FG_AIXTERM, pyte.graphics.BG_AIXTERM):
    for code, name in list(table.items()):
        if not name.startswith("bright"):
            table[code] = "bright" + name


class Failure(Exception):
    pass


def expect(condition, what, seen=""):
    if not condition:
        raise Failure(f"{what}" + (f"\n    seen: {seen}" if seen != "" else ""))


class Terminal:
    # `binary`: the program, or a command line (a list) that runs it.
    def __init__(self, binary, env, rows=25, columns=80, utf8=True):
        self.rows, self.columns = rows, columns
        self.screen = pyte.Screen(columns, rows)
        self.stream = pyte.ByteStream(self.screen)
        self.stream.use_utf8 = utf8
        self.output = b""
        self.master, slave = os.openpty()
        self._set_size(slave, rows, columns)
        err_fd, self.stderr_path = tempfile.mkstemp(prefix="pty_terminal_")
        with os.fdopen(err_fd, "wb") as err:
            self.process = subprocess.Popen(
                binary if isinstance(binary, list) else [binary], stdin=slave, stdout=slave, stderr=err, env=env,
                preexec_fn=self._take_terminal, close_fds=True)
        os.close(slave)

    @staticmethod
    def _take_terminal():
        os.setsid()
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    @staticmethod
    def _set_size(fd, rows, columns):
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))

    def pump(self, seconds=0.0):
        """Reads what the program wrote, for up to `seconds`."""
        end = time.monotonic() + seconds
        while True:
            left = max(0.0, end - time.monotonic())
            ready, _, _ = select.select([self.master], [], [], left)
            if not ready:
                return
            try:
                data = os.read(self.master, 65536)
            except OSError:  # the program closed the terminal
                return
            if not data:
                return
            self.output += data
            self.stream.feed(data)

    def wait_for(self, what, predicate, seconds=10.0):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.pump(0.02)
            if predicate():
                return
        raise Failure(f"timed out waiting for {what}\n--- screen:\n" + "\n".join(self.screen.display))

    def type(self, data):
        try:
            os.write(self.master, data.encode() if isinstance(data, str) else data)
        except OSError:  # the program has ended and closed its side
            pass

    def resize(self, rows, columns):
        self._set_size(self.master, rows, columns)
        self.screen.resize(rows, columns)

    def row(self, r):
        """Row r (1-based) as text."""
        return self.screen.display[r - 1]

    def cell(self, r, c):
        return self.screen.buffer[r - 1][c - 1]

    def cursor(self):
        return (self.screen.cursor.y + 1, self.screen.cursor.x + 1, not self.screen.cursor.hidden)

    def wait_exit(self, seconds=5.0):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.pump(0.02)
            if self.process.poll() is not None:
                self.pump(0.05)
                return self.process.returncode
        raise Failure("the program did not end\n--- screen:\n" + "\n".join(self.screen.display))

    def wait_exit_unread(self, seconds):
        """Waits for the end without reading the program's output, as a
        terminal that stopped reading would; None if it did not end."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if self.process.poll() is not None:
                return self.process.returncode
            time.sleep(0.01)
        return None

    def error_text(self):
        with open(self.stderr_path, "rb") as err:
            return err.read()

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        os.close(self.master)
        os.unlink(self.stderr_path)


def environment(**changes):
    """A clean environment (no display, no multiplexer, no COLORTERM) with
    the given changes; a variable given as None is left out."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "TMUX", "STY", "COLORTERM", "LC_ALL", "LC_CTYPE", "LANG")}
    env.update(changes)
    return {k: v for k, v in env.items() if v is not None}


def run_tests(tests):
    """Runs each (name, function) and reports; returns the exit status."""
    failed = 0
    for name, test in tests:
        try:
            test()
            print(f"ok   {name}")
        except Failure as failure:
            failed += 1
            print(f"FAIL {name}: {failure}")
    return 1 if failed else 0
