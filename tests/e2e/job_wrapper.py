#!/usr/bin/env python3
"""Runs a program as an interactive shell's foreground job, in its place.

It stops when the program stops, not before: the shell reports the stop only
once the program has given the terminal back. The shell's fg resumes both.
Once the program has ended, its status (as the shell gives it) and the
terminal's modes (stty -a) go to files before the shell can mend the modes,
as it does after a job killed by a signal; then the line "nachher".

Usage: job_wrapper.py PID_FILE STATUS_FILE MODES_FILE STDERR_FILE PROGRAM...
"""
import os
import signal
import subprocess
import sys


def main():
    pid_file, status_file, modes_file, stderr_file, *program = sys.argv[1:]
    # Ctrl+C, Ctrl+\ and Ctrl+Z reach the whole job; they are the program's
    # to act on. Handled here, they are the default again in the program.
    for number in (signal.SIGINT, signal.SIGQUIT, signal.SIGTSTP):
        signal.signal(number, lambda *_: None)
    with open(stderr_file, "wb") as stderr:
        child = subprocess.Popen(program, stderr=stderr)
    with open(pid_file, "w") as f:
        f.write(f"{child.pid}\n")
    while True:
        _, status = os.waitpid(child.pid, os.WUNTRACED)
        if not os.WIFSTOPPED(status):
            break
        os.kill(os.getpid(), signal.SIGSTOP)
    code = os.WEXITSTATUS(status) if os.WIFEXITED(status) else 128 + os.WTERMSIG(status)
    with open(modes_file, "w") as modes:
        subprocess.run(["stty", "-a"], stdout=modes, check=True)
    with open(status_file, "w") as f:
        f.write(f"{code}\n")
    print("nachher", flush=True)


if __name__ == "__main__":
    main()
