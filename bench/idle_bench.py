#!/usr/bin/env python3
"""What the calculator costs while it waits for a key, next to `dialog --inputbox`.

Starts the real binary in tmux (terminal) and under a virtual X server of its
own (window), lets it wait at the form and at the prompt, and prints for each:
CPU of one core and wake-ups per second (voluntary plus involuntary context
switches of all its threads, from /proc) over a measuring time, resident
memory, and the time from exec to the complete form. dialog is measured the
same way in the same run, and the ratios are printed.

Usage: bench/idle_bench.py BINARY [--seconds N] [--starts N]
Needs tmux, Xvfb, xdotool, dialog, ImageMagick (for the golden form image).
"""
import argparse
import ctypes
import fcntl
import glob
import os
import pty
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

HERE = os.path.dirname(os.path.abspath(__file__))
GOLDEN_FORM = os.path.join(HERE, "..", "tests", "data", "entry_form.png")
DIALOG = ["dialog", "--inputbox", "Monatlich zurückgelegte Strecke (km)", "8", "50"]
WORKED_EXAMPLE = ["1000", "8", "1.50", "300", "250"]


# --- Measuring a process -----------------------------------------------------

def task_files(pid, name):
    return glob.glob(f"/proc/{pid}/task/*/{name}")


def cpu_ns(pid):
    total = 0
    for path in task_files(pid, "schedstat"):
        try:
            with open(path) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError):
            pass  # a thread that just ended
    return total


def switches(pid):
    total = 0
    for path in task_files(pid, "status"):
        try:
            with open(path) as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def measure(pid, seconds):
    """CPU % of one core, wake-ups per second and resident MB over `seconds`."""
    cpu0, sw0, t0 = cpu_ns(pid), switches(pid), time.monotonic()
    time.sleep(seconds)
    cpu1, sw1, t1 = cpu_ns(pid), switches(pid), time.monotonic()
    elapsed = t1 - t0
    return {"cpu": 100 * (cpu1 - cpu0) / 1e9 / elapsed, "wakeups": (sw1 - sw0) / elapsed, "rss": resident_mb(pid)}


# --- Terminal: tmux ----------------------------------------------------------

class Tmux:
    def __init__(self, command, env):
        self.socket = f"idle_bench_{os.getpid()}_{time.monotonic_ns()}"
        self.run("-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25",
                 "env " + " ".join(f"{k}={v}" for k, v in env.items()) + " " + command)
        self.pid = int(self.run("display", "-p", "#{pane_pid}").strip())

    def run(self, *args):
        return subprocess.run(["tmux", "-L", self.socket, *args], check=True, capture_output=True,
                              text=True, timeout=10).stdout

    def screen(self):
        return self.run("capture-pane", "-p")

    def wait_for(self, text, seconds=15):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if text in self.screen():
                return
            time.sleep(0.05)
        raise RuntimeError(f"tmux: no '{text}' after {seconds} s:\n{self.screen()}")

    def keys(self, *keys):
        self.run("send-keys", *keys)

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True, timeout=10)


def shell_quote(words):
    return " ".join("'" + w.replace("'", "'\\''") + "'" for w in words)


def terminal_runs(binary, seconds):
    env = {"TERM": "tmux-256color", "LC_ALL": "C.UTF-8"}
    results = {}
    session = Tmux(f"{shell_quote([binary])}", env)
    try:
        session.wait_for("Kraftfahrzeugsteuer")
        time.sleep(1)
        results["terminal, form"] = measure(session.pid, seconds)
        for figure in WORKED_EXAMPLE:
            session.keys(figure, "Enter")
        session.wait_for("Neue Berechnung")
        time.sleep(1)
        results["terminal, prompt"] = measure(session.pid, seconds)
    finally:
        session.close()
    session = Tmux(shell_quote(DIALOG), env)
    try:
        session.wait_for("Cancel")
        time.sleep(1)
        results["dialog --inputbox"] = measure(session.pid, seconds)
    finally:
        session.close()
    return results


# --- Terminal: exec to the complete form, on a pseudo-terminal of our own ---

def time_to_output(command, markers, env, timeout=5):
    """Seconds from fork+exec to the moment every marker has been written."""
    start = time.monotonic()
    pid, fd = pty.fork()
    if pid == 0:
        os.execvpe(command[0], command, env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    seen = b""
    found = None
    deadline = start + timeout
    while found is None and time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], 0.05)
        if not ready:
            continue
        try:
            seen += os.read(fd, 65536)
        except OSError:
            break
        if all(m in seen for m in markers):
            found = time.monotonic() - start
    os.kill(pid, signal.SIGTERM)
    try:
        while os.read(fd, 65536):
            pass
    except OSError:
        pass
    os.waitpid(pid, 0)
    os.close(fd)
    if found is None:
        raise RuntimeError(f"{command[0]}: no complete form within {timeout} s")
    return found


def start_times(binary, starts):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "TMUX")}
    env.update(TERM="xterm-256color", LC_ALL="C.UTF-8")
    # The form is complete when its last row is there and the cursor is shown
    # in the first field, which the program does once it waits for a key.
    ours = [time_to_output([binary], [b"Kraftfahrzeugsteuer", b"\x1b[?25h"], env) for _ in range(starts)]
    # dialog: its text, its buttons and the move into the input field, its last.
    theirs = [time_to_output(DIALOG, [b"Strecke", b"ancel", b"\x1b[12;18H"], env) for _ in range(starts)]
    return ours, theirs


# --- Window: Xvfb ------------------------------------------------------------

class Xvfb:
    def __init__(self, width, height):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            self.display = ":" + f.readline().strip()
        self.x = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.c_void_p
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.connection = self.x.XOpenDisplay(self.display.encode())
        self.root = self.x.XDefaultRootWindow(self.connection)

    def pixel(self, x, y):
        """The root window's pixel as 0xRRGGBB."""
        image = self.x.XGetImage(self.connection, self.root, x, y, 1, 1, 0xFFFFFFFF, 2)  # ZPixmap
        data = ctypes.c_void_p.from_address(image + 16).value  # XImage.data
        value = ctypes.c_uint32.from_address(data).value & 0xFFFFFF
        self.x.XFree(ctypes.c_void_p(data))
        self.x.XFree(ctypes.c_void_p(image))
        return value

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def picture_line(at, lines, shown):
    return ((2 * at + 1) * lines - 1) // (2 * shown)


def form_probe(screen_width, screen_height):
    """A window pixel (and its colour) that only the complete form has lit: a
    dash of the first entry field, which is drawn after every label."""
    # The first window: the largest 4:3 size within 7/8 of the screen.
    steps = min(screen_width * 7 // 8 // 4, screen_height * 7 // 8 // 3)
    width, height = 4 * steps, 3 * steps
    left, top = (screen_width - width) // 2, (screen_height - height) // 2
    # Row 10, column 53 is the cell of picture pixels x 416-423, y 126-139.
    text = subprocess.run(["convert", GOLDEN_FORM, "-crop", "8x14+416+126", "+repage", "txt:-"],
                          check=True, capture_output=True, text=True).stdout
    for line in text.splitlines()[1:]:
        where, _, rest = line.partition(":")
        colour = rest.split("#")[1][:6]
        if colour.lower() != "000000":
            px, py = (int(v) for v in where.split(","))
            px, py = 416 + px, 126 + py
            break
    else:
        raise RuntimeError("no lit pixel in the first field of the golden form")
    # The window pixel at the centre of those showing that picture pixel.
    wx = next(x for x in range(width) if picture_line(x, 640, width) == px)
    wy = next(y for y in range(height) if picture_line(y, 350, height) == py)
    return left + wx, top + wy, int(colour, 16)


def window_start(binary, xvfb, probe, env):
    x, y, colour = probe
    start = time.monotonic()
    process = subprocess.Popen([binary], env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shown = None
    while shown is None and time.monotonic() - start < 5:
        if xvfb.pixel(x, y) == colour:
            shown = time.monotonic() - start
        else:
            time.sleep(0.0005)
    return process, shown


def window_runs(binary, seconds, starts):
    width, height = 1600, 1200
    xvfb = Xvfb(width, height)
    env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY",)}
    env["DISPLAY"] = xvfb.display
    probe = form_probe(width, height)
    results, first_frames = {}, []
    try:
        for _ in range(starts):
            process, shown = window_start(binary, xvfb, probe, env)
            process.terminate()
            process.wait(timeout=10)
            if shown is None:
                raise RuntimeError("window: the form never appeared")
            first_frames.append(shown)
            # The last window must be gone before the next one is measured.
            time.sleep(0.2)
        process, shown = window_start(binary, xvfb, probe, env)
        try:
            time.sleep(1)
            results["window, form"] = measure(process.pid, seconds)
            xdotool = ["xdotool"]
            for figure in WORKED_EXAMPLE:
                subprocess.run(xdotool + ["type", "--delay", "20", figure], env=env, check=True, timeout=10)
                subprocess.run(xdotool + ["key", "Return"], env=env, check=True, timeout=10)
            # Enter to prompt is about 4.8 s.
            time.sleep(7)
            results["window, prompt"] = measure(process.pid, seconds)
        finally:
            process.terminate()
            process.wait(timeout=10)
    finally:
        xvfb.close()
    return results, first_frames


# --- Report ------------------------------------------------------------------

def ratio(a, b):
    return "-" if b == 0 else f"{a / b:.2f}x"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--starts", type=int, default=20)
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    for tool in ("tmux", "Xvfb", "xdotool", "dialog", "convert"):
        if not shutil.which(tool):
            sys.exit(f"idle_bench: {tool} is needed")

    results = terminal_runs(binary, args.seconds)
    ours, theirs = start_times(binary, args.starts)
    window, first_frames = window_runs(binary, args.seconds, max(5, args.starts // 2))
    results.update(window)

    print(f"Waiting for a key, {args.seconds:g} s each (CPU of one core; wake-ups = context switches of all threads):")
    print(f"{'':22} {'CPU %':>7} {'wake-ups/s':>11} {'RSS MB':>8}")
    for name in ("terminal, form", "terminal, prompt", "window, form", "window, prompt", "dialog --inputbox"):
        r = results[name]
        print(f"{name:22} {r['cpu']:7.3f} {r['wakeups']:11.2f} {r['rss']:8.1f}")
    base = results["dialog --inputbox"]
    print("Against dialog --inputbox (ours / dialog's):")
    for name in ("terminal, form", "terminal, prompt", "window, form", "window, prompt"):
        r = results[name]
        print(f"{name:22} CPU {ratio(r['cpu'], base['cpu'])}, wake-ups {ratio(r['wakeups'], base['wakeups'])}, "
              f"RSS {ratio(r['rss'], base['rss'])}")
    ms = lambda values: f"median {1000 * statistics.median(values):.1f} ms (min {1000 * min(values):.1f}, max {1000 * max(values):.1f}, {len(values)} starts)"
    print(f"exec to complete form, terminal: {ms(ours)}")
    print(f"exec to complete form, dialog:   {ms(theirs)}")
    print(f"  ratio of medians: {statistics.median(ours) / statistics.median(theirs):.2f}")
    print(f"exec to first frame with the complete form, window (1400x1050 under Xvfb): {ms(first_frames)}")


if __name__ == "__main__":
    main()
