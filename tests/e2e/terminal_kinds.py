# The terminal front-end in the terminals people run it in, each on a
# pseudo-terminal of its own replayed through a VT emulator: a single-byte
# locale (ISO-8859-1, ASCII), a terminal that answers nothing and knows no
# UTF-8, 8-colour terminals with and without bright backgrounds, terminals
# whose type counts fewer colours than they show (mlterm, PuTTY), the cells
# beside the chart frame's thin sides, 80 x 23 (tmux in an 80 x 24
# terminal), the Linux console, a terminal that tells its cursor shape,
# terminals without cursor addressing, a cursor key and the terminal's
# answers split across a slow link, and a terminal that stops reading.
import os
import signal
import subprocess
import sys
import time

from pty_terminal import Terminal, environment, expect, run_tests

# Usage: terminal_kinds.py PROGRAM [GROUP...]   (the groups at the end)
binary = sys.argv[1]
FIGURES = ["1000", "8", "1.50", "300", "250"]
FIELD_ROW = " " * 18 + "Monatlich zur{}ckgelegte Strecke : ------ km"


def form_shown(t):
    return "Strecke" in t.row(10) and t.cursor() == (10, 53, True)


def prompt_shown(t):
    return "Neue Berechnung <J/N>?" in t.row(9)


def chart_of(t):
    t.wait_for("the form", lambda: form_shown(t))
    for figure in FIGURES:
        t.type(figure + "\r")
    t.wait_for("the chart and its prompt", lambda: prompt_shown(t), seconds=20)


def end_with(t, key, status=0):
    t.type(key)
    seen = t.wait_exit()
    expect(seen == status, f"exit status {status}", seen)


def started(**env):
    utf8 = env.pop("utf8", True)
    rows = env.pop("rows", 25)
    return Terminal(binary, environment(**env), rows=rows, utf8=utf8)


def installed(name):
    return name in subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()


def single_byte_locales():
    expect(installed("de_DE"), "locale de_DE (ISO-8859-1) installed (scripts/install-deps.sh test makes it)")
    for lang, umlaut in (("de_DE", "ü"), ("C", "u")):
        t = started(TERM="xterm", LANG=lang, utf8=False)
        try:
            t.wait_for(f"the form in LANG={lang}", lambda: form_shown(t))
            expect(t.row(10).rstrip() == FIELD_ROW.format(umlaut), f"field row in LANG={lang}", repr(t.row(10)))
            chart_of(t)
            controls = sorted({b for b in t.output if 0x80 <= b < 0xA0})
            expect(not controls, f"no C1 control byte in LANG={lang}", controls)
            if lang == "C":
                expect(max(t.output) < 0x80, "only ASCII in LANG=C")
            expect(t.row(4)[6:14] == " 2290 DM", "figures in place", repr(t.row(4)))
            expect(t.row(13)[25:45] == "─" * 20, "grid line from the line-drawing set", repr(t.row(13)))
            end_with(t, "n")
        finally:
            t.close()


# (pyte calls yellow brown.)
# What a cell shows as its colour: the ink of a full block (bold makes it
# bright on these terminals), else the background of a blank.
def visible(cell):
    if cell.data == "█":
        return ("bright" if cell.bold and not cell.fg.startswith("bright") else "") + cell.fg
    if cell.data == " ":
        return cell.bg
    return f"character {cell.data!r}"


def silent_terminal():
    # Eterm (0.9.6) answers none of the questions and prints what it does not
    # know of them, as this emulator does: nothing of them may stay on the
    # screen past the frame that asked, also while the program waits for the
    # answers in vain. It decodes no UTF-8 whatever the locale: Latin-1 goes
    # to it, the lines through its line-drawing set.
    t = started(TERM="Eterm", LANG="C.UTF-8", utf8=False)
    try:
        t.wait_for("the form's first field", lambda: "Strecke" in t.row(10))
        traces = ("Gi=", "a=q", "f=24", "AAAA", "8452", "$p", "$q")
        end = time.monotonic() + 3  # past the time the answers are waited for
        while time.monotonic() < end:
            t.pump(0.05)  # until the program has been quiet for 50 ms
            left = [row for row in t.screen.display if any(trace in row for trace in traces)]
            expect(not left, "no trace of a question on the screen", left)
        expect(t.row(10).rstrip() == FIELD_ROW.format("ü"), "field row in Latin-1", repr(t.row(10)))
        chart_of(t)
        controls = sorted({b for b in t.output if 0x80 <= b < 0xA0})
        expect(not controls, "no C1 control byte", controls)
        expect(t.row(13)[25:45] == "─" * 20, "grid line from the line-drawing set", repr(t.row(13)))
        end_with(t, "n")
    finally:
        t.close()


def eight_colours():
    # xterm's own type counts 8 colours but takes bright ones; ansi has none.
    for term in ("xterm", "ansi"):
        t = started(TERM=term, LANG="C.UTF-8")
        try:
            chart_of(t)
            faces = {"front": visible(t.cell(15, 12)), "side": visible(t.cell(15, 20)),
                     "top": t.cell(16, 30).bg, "background": visible(t.cell(12, 40))}
            expected = {"front": "brightbrown", "side": "brightblack", "top": "white", "background": "black"}
            expect(faces == expected, f"faces of the first bars with TERM={term}: {expected}", faces)
            end_with(t, "n")
        finally:
            t.close()


def under_reported_colours():
    # mlterm's type counts 8 colours, but mlterm shows 24-bit colours
    # exactly: at its default 80 x 24 the bars get the EGA's bright yellow
    # and dark grey (pyte gives them as RGB). On 24 rows the chart leaves out
    # its first row.
    t = started(TERM="mlterm", LANG="C.UTF-8", rows=24)
    try:
        t.wait_for("the form", lambda: form_shown(t))
        for figure in FIGURES:
            t.type(figure + "\r")
        t.wait_for("the chart and its prompt", lambda: "Neue Berechnung <J/N>?" in t.row(8), seconds=20)
        faces = {"front": visible(t.cell(14, 12)), "side": visible(t.cell(14, 20))}
        expected = {"front": "ffff55", "side": "555555"}
        expect(faces == expected, f"faces of the first bar with TERM=mlterm: {expected}", faces)
        end_with(t, "n")
    finally:
        t.close()


def thin_frame_sides():
    # PuTTY paints a cell's neighbour over its edge where their attributes
    # differ, and the frame's sides (one-eighth blocks at the cell's edge)
    # vanish. A blank beside them takes their attributes: only its
    # background shows.
    for term in ("xterm", "xterm-256color"):
        t = started(TERM=term, LANG="C.UTF-8")
        try:
            chart_of(t)
            sides = 0
            for r in range(1, 26):
                for c in range(1, 81):
                    cell = t.cell(r, c)
                    if cell.data not in "▏▕":
                        continue
                    sides += 1
                    for n in (c - 1, c + 1):
                        if not 1 <= n <= 80:
                            continue
                        other = t.cell(r, n)
                        if other.data == " " and other.bg == cell.bg:
                            expect((other.fg, other.bold) == (cell.fg, cell.bold),
                                   f"TERM={term}: blank at {r},{n} with the attributes of the side at {r},{c}",
                                   (other.fg, other.bold, cell.fg, cell.bold))
            expect(sides >= 40, f"TERM={term}: the frame's sides drawn", sides)
            end_with(t, "n")
        finally:
            t.close()


def chart_on_23_rows(t, where):
    # Console rows 2-24: the texts one row up, the first bar's front face.
    t.wait_for(f"the form {where}", lambda: form_shown(t))
    for figure in FIGURES:
        t.type(figure + "\r")
    t.wait_for(f"the chart and its prompt {where}", lambda: "Neue Berechnung <J/N>?" in t.row(8), seconds=20)
    expect(t.row(3)[6:14] == " 2290 DM" and "600 DM" in t.row(3), f"amounts {where}", repr(t.row(3)))
    expect(t.row(5)[6:12] == " 100 %" and "26.2 %" in t.row(5), f"shares {where}", repr(t.row(5)))
    expect(visible(t.cell(14, 12)) in ("ffff55", "ffff5f"), f"the first bar's front {where}", visible(t.cell(14, 12)))
    end_with(t, "n")


def rows_23():
    # tmux in a default 80 x 24 terminal leaves 80 x 23 (its status line
    # takes a row); so does a plain terminal of 23 rows. The form never uses
    # its last two rows; the chart leaves out the upper ends of its posts and
    # the bars' feet.
    t = started(TERM="xterm-256color", LANG="C.UTF-8", rows=23)
    try:
        chart_on_23_rows(t, "in a terminal of 23 rows")
    finally:
        t.close()
    socket = f"autokosten-23-rows-{os.getpid()}"
    t = Terminal(["tmux", "-L", socket, "-f", "/dev/null", "new-session", binary],
                 environment(TERM="xterm-256color", LANG="C.UTF-8"), rows=24)
    try:
        t.wait_for("tmux's status line", lambda: "[0]" in t.row(24))
        chart_on_23_rows(t, "in tmux in a terminal of 24 rows")
    finally:
        subprocess.run(["tmux", "-L", socket, "kill-server"], capture_output=True)
        t.close()


def putty_colours():
    # PuTTY (pterm 0.78) is reached as TERM=xterm, which counts 8 colours,
    # and answers only the device attributes, the secondary ones as
    # 0;136;0: it shows 24-bit colours exactly, and gets them once it has
    # answered. The frame's brown stays brown, not its yellow.
    t = started(TERM="xterm", LANG="C.UTF-8")
    try:
        t.wait_for("the cursor shape question", lambda: b"\x1bP$q q\x1b\\" in t.output)
        t.type("\x1b[?6c")
        t.wait_for("the image question", lambda: b"\x1b_Gi=31" in t.output)
        t.type("\x1b[>0;136;0c\x1b[?6c")
        chart_of(t)
        faces = {"front": visible(t.cell(15, 12)), "side": visible(t.cell(15, 20)), "frame": t.cell(12, 2).fg}
        expected = {"front": "ffff55", "side": "555555", "frame": "aa5500"}
        expect(faces == expected, f"exact colours in PuTTY: {expected}", faces)
        end_with(t, "n")
    finally:
        t.close()


def linux_console():
    t = started(TERM="linux", LANG="C.UTF-8")
    try:
        t.wait_for("the form", lambda: form_shown(t))
        expect(b"\x1b[?2c" in t.output, "underline cursor in the console's own form")
        t.type("\x1b[2~")  # Insert
        t.wait_for("block cursor", lambda: b"\x1b[?6c" in t.output)
        t.type("\x1b[2~")
        chart_of(t)
        blocks = {c for c in t.output.decode() if "\u2580" <= c <= "\u259f"}
        expect(blocks <= set("█▀▄▌▐░▒▓"), "only code page 437's blocks", "".join(sorted(blocks)))
        expect(visible(t.cell(15, 12)) == "brightbrown", "bar front in bright yellow", visible(t.cell(15, 12)))
        end_with(t, "n")
        expect(t.output.endswith(b"\x1b[H\x1b[2J") and b"\x1b[?0c" in t.output, "cursor size given back")
        expect(b" q" not in t.output, "no DECSCUSR, whose q the console would print")
    finally:
        t.close()


def cursor_shape_given_back():
    # This terminal answers the cursor shape question (DECRQSS) with a steady
    # underline, split and late; none of the answers' digits is typed. At the
    # end, by Escape or by a signal, that shape comes back, not ESC[0 q.
    for way in ("Escape", "SIGTERM"):
        t = started(TERM="xterm-256color", LANG="C.UTF-8")
        try:
            t.wait_for("the cursor shape question", lambda: b"\x1bP$q q\x1b\\" in t.output)
            t.type("\x1bP1$r")
            time.sleep(0.3)
            t.type("4 q\x1b\\\x1b[?62;4c")
            t.wait_for("the form", lambda: form_shown(t))
            t.type("7")
            t.wait_for("7 alone in the field", lambda: t.row(10)[52:58] == "7-----")
            shown = len(t.output)
            if way == "Escape":
                end_with(t, "\x1b")
            else:
                t.process.send_signal(signal.SIGTERM)
                seen = t.wait_exit()
                expect(seen == -signal.SIGTERM, "SIGTERM ends the program", seen)
            restore = t.output[shown:]
            expect(b"\x1b[4 q" in restore and b"\x1b[0 q" not in restore,
                   f"after {way}: the terminal's steady underline given back", restore)
        finally:
            t.close()


def no_cursor_addressing():
    for term in ("dumb", None):
        t = started(TERM=term, LANG="C.UTF-8")
        try:
            status = t.wait_exit()
            expect(status == 2, f"status 2 with TERM={term}", status)
            expect(b"\x1b" not in t.output, "no escape codes", t.output)
            error = t.error_text().decode()
            expect(error.count("\n") == 1 and error.startswith("autokosten: ") and "Cursor" in error,
                   "one German line on stderr", error)
        finally:
            t.close()


def start_up_messages():
    # A display that cannot be opened (and a Wayland one whose runtime
    # directory is missing), then a terminal the program cannot use: the
    # program's own lines only, German, one style.
    t = started(TERM="dumb", LANG="de_DE", DISPLAY=":987", WAYLAND_DISPLAY="wayland-9", XDG_RUNTIME_DIR=None)
    try:
        expect(t.wait_exit() == 2, "status 2")
        lines = t.error_text().decode("latin-1").splitlines()
        expect(len(lines) in (1, 2) and all(line.startswith("autokosten: ") and line.endswith(".") for line in lines),
               "only the program's own lines, each a sentence", lines)
        expect(not any(word in " ".join(lines) for word in ("XDG_RUNTIME_DIR", "error", "not available", "running")),
               "no library's text and no English", lines)
        if len(lines) == 2:
            expect("Kein Fenster" in lines[0] and "DISPLAY=:987" in lines[0] and "läuft im Terminal" in lines[0],
                   "why there is no window, in German and in the locale's character set", lines[0])
    finally:
        t.close()


def split_cursor_key(answers_over=False, **changes):
    # ESC and the rest of a cursor key 35 ms apart, as over a slow link. A
    # run where the pause came out longer than 45 ms does not count.
    for _ in range(5):
        t = started(TERM="xterm-256color", LANG="C.UTF-8", **changes)
        try:
            t.wait_for("the form", lambda: form_shown(t))
            if answers_over:
                # This terminal answers nothing: the screen drawn again once
                # the program stops waiting for answers.
                t.wait_for("the redraw after the answers' time", lambda: t.output.count(b"\x1b[0m\x1b[2J") >= 2)
            t.type("4")
            t.wait_for("4 typed", lambda: t.row(10)[52:58] == "4-----")
            t.type("\x1b")
            sent = time.monotonic()
            time.sleep(0.035)
            t.type("[D")
            if time.monotonic() - sent > 0.045:
                continue
            t.wait_for("cursor moved left", lambda: t.cursor() == (10, 53, True))
            expect(t.process.poll() is None, "still running after a split cursor key")
            # Split by far more (a second, so that even a busy machine reads
            # the two apart): Escape.
            t.type("\x1b")
            time.sleep(1.0)
            t.type("[D")
            status = t.wait_exit()
            expect(status == 0, "Escape ends with status 0", status)
            return
        finally:
            t.close()
    expect(False, "a pause of at most 45 ms in five tries (machine too busy)")


def split_cursor_key_read_late():
    # The same with a main loop that runs late, as on a busy machine: it
    # wakes from poll() 30 ms late and comes back from reading the ESC 60 ms
    # late, past the key's time limit; the rest is read after that, but it
    # came within it.
    # Timed by the answer filter while answers are awaited, then by the key
    # decoder alone.
    asan = os.environ.get("ASAN_OPTIONS")
    for answers_over in (False, True):
        split_cursor_key(answers_over=answers_over, LD_PRELOAD=os.environ["AUTOKOSTEN_LATE_WAKE"],
                         ASAN_OPTIONS=asan and asan + ":verify_asan_link_order=0")


def slow_link():
    # The terminal's answers as a slow link relays them: each split right
    # after an ESC, the rest 60 ms later, longer than a key's rest may take.
    # None of it is a key: the program stays, and the form takes typing.
    t = started(TERM="xterm-256color", LANG="C.UTF-8")
    try:
        t.wait_for("the cursor shape question", lambda: b"\x1bP$q q\x1b\\" in t.output)
        for part in ("\x1b", "P1$r4 q\x1b\\\x1b", "[?62;4c"):
            t.type(part)
            time.sleep(0.06)
        # Asked once the form is shown.
        t.wait_for("the image question", lambda: b"\x1b_Gi=31" in t.output)
        t.type("\x1b")
        time.sleep(0.06)
        t.type("[?62;4c")
        t.wait_for("the form", lambda: form_shown(t))
        t.type("7")
        t.wait_for("7 alone in the field", lambda: t.row(10)[52:58] == "7-----")
        expect(t.process.poll() is None, "still running after answers split behind their ESC")
        end_with(t, "\x1b")
    finally:
        t.close()
    # Escape typed 20 ms before the answer, itself split after its ESC:
    # Escape ends the program.
    t = started(TERM="xterm-256color", LANG="C.UTF-8")
    try:
        t.wait_for("the cursor shape question", lambda: b"\x1bP$q q\x1b\\" in t.output)
        t.type("\x1bP1$r4 q\x1b\\\x1b[?62;4c")
        t.wait_for("the image question", lambda: b"\x1b_Gi=31" in t.output)
        for part in ("\x1b", "\x1b", "[?62;4c"):
            t.type(part)
            time.sleep(0.02)
        seen = t.wait_exit()
        expect(seen == 0, "Escape typed just before the answer ends with status 0", seen)
    finally:
        t.close()


def terminal_that_stops_reading():
    # The chart's animation fills the terminal's buffer while nobody reads
    # it; a signal must still end the program at once.
    for way, status in (("SIGTERM", -signal.SIGTERM), ("Ctrl+C", 130)):
        t = started(TERM="xterm-256color", LANG="C.UTF-8")
        try:
            t.wait_for("the form", lambda: form_shown(t))
            for figure in FIGURES:
                t.type(figure + "\r")
            time.sleep(2)  # unread: the program cannot write more
            expect(t.process.poll() is None, "still running with its output stalled")
            if way == "SIGTERM":
                t.process.send_signal(signal.SIGTERM)
            else:
                t.type("\x03")
            seen = t.wait_exit_unread(1.0)
            expect(seen == status, f"{way} ends the program within a second with status {status}", seen)
        finally:
            t.close()


# In groups of about the same time, which can run side by side.
GROUPS = {
    "colours": [
        ("single-byte locales", single_byte_locales),
        ("8 colours", eight_colours),
        ("colours a terminal type under-reports", under_reported_colours),
        ("PuTTY's colours", putty_colours),
    ],
    "screens": [
        ("thin frame sides", thin_frame_sides),
        ("80 x 23", rows_23),
        ("Linux console", linux_console),
    ],
    "answers": [
        ("a terminal that answers nothing", silent_terminal),
        ("cursor shape given back", cursor_shape_given_back),
        ("no cursor addressing", no_cursor_addressing),
        ("start-up messages", start_up_messages),
        ("split cursor key", split_cursor_key),
        ("split cursor key read late", split_cursor_key_read_late),
        ("answers over a slow link", slow_link),
        ("terminal that stops reading", terminal_that_stops_reading),
    ],
}
chosen = sys.argv[2:] or list(GROUPS)
unknown = [name for name in chosen if name not in GROUPS]
if unknown:
    sys.exit(f"no such group: {', '.join(unknown)} (groups: {', '.join(GROUPS)})")
sys.exit(run_tests([test for name in chosen for test in GROUPS[name]]))
