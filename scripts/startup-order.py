#!/usr/bin/env python3
"""Writes app/startup-order.txt: the functions of the marvent executable that the console program runs
from its start to the main menu, in the order callgrind meets them, for lld to lay out side by side.

    scripts/startup-order.py path/to/marvent

The program runs under valgrind's callgrind on a new 80x25 terminal in a scratch folder with a question
file of 20 questions; the title screen is answered with Y, and F10 ends the program at the menu. Run it
again when the start-up changes much: a function missing from the list only lies elsewhere, and the
menu's resident memory (bench/ratios.py) grows.
"""
import fcntl
import os
import pty
import select
import struct
import subprocess
import sys
import tempfile
import termios

HEADER = """# The functions marvent runs from its start to the main menu, for lld's --symbol-ordering-file (see
# CMakeLists.txt). Written by scripts/startup-order.py; do not edit by hand.
"""


def settle(fd, quiet):
    """Reads what the terminal shows until nothing comes for `quiet` seconds or it closes."""
    while True:
        ready, _, _ = select.select([fd], [], [], quiet)
        if not ready:
            return True
        try:
            if not os.read(fd, 65536):
                return False
        except OSError:
            return False


def main():
    if len(sys.argv) != 2:
        print("usage: scripts/startup-order.py path/to/marvent", file=sys.stderr)
        return 2
    binary = os.path.realpath(sys.argv[1])
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    work = tempfile.mkdtemp(prefix="marvent-order-")
    questions = "".join(f"::Q{i}:: Question {i}? {{=yes ~no ~maybe}}\n\n" for i in range(20))
    subprocess.run([binary, "import", "gift", "-"], cwd=work, input=questions.encode(), check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    profile = os.path.join(work, "callgrind.out")
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(work)
        os.environ.update(TERM="xterm-256color", LANG="C.UTF-8")
        os.execvp("valgrind", ["valgrind", "--tool=callgrind", "--demangle=no", "--compress-strings=no",
                               "--callgrind-out-file=" + profile, binary])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    settle(fd, 5)
    os.write(fd, b"Y")
    settle(fd, 5)
    os.write(fd, b"\x1b[21~")  # F10
    settle(fd, 30)
    os.waitpid(pid, 0)
    os.close(fd)

    names, seen, inside = [], set(), False
    with open(profile, errors="replace") as f:
        for line in f:
            if line.startswith("ob="):
                inside = os.path.realpath(line[3:].strip()) == binary
            elif line.startswith("fn=") and inside:
                name = line[3:].strip()
                if name and not name.startswith("0x") and name not in seen:
                    seen.add(name)
                    names.append(name)
    subprocess.run(["rm", "-rf", work])
    if len(names) < 50:
        print(f"only {len(names)} functions were seen: the program did not reach its menu", file=sys.stderr)
        return 1
    with open(os.path.join(here, "app", "startup-order.txt"), "w") as f:
        f.write(HEADER + "\n".join(names) + "\n")
    print(f"{len(names)} functions", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
