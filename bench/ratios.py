#!/usr/bin/env python3
"""Every speed and memory ratio of MARVENT against its floor, measured in one run, printed as a table.

    bench/ratios.py [--runs N] [--quick] [--before OLD_BINARY] [--only WORDS] [--sizes N,...] path/to/marvent

Each figure is the median of N interleaved runs (the command, then its floor, N times), so that a busy
machine slows both alike. The floor of a command is a process (bench/floor.c) that reads the same input
once and writes an output of the same size with the same syncs; of the title screen, a process that
writes the same bytes to the same terminal; of --version, /bin/true. Peak memory is the largest resident
set of the process and its helpers (wait4). With --before, the same figures of an older binary stand
beside them. --quick measures only 1,000 and 8,000 questions, --sizes the numbers given; --only WORDS only
the rows whose name begins with WORDS (the PDF rows when they name versions or print; the console figures
only without --only).
"""
import argparse
import os
import pty
import select
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time
import fcntl

FORMATS = ["gift", "aiken", "moodle-xml", "csv", "json"]
EXTENSION = {"gift": "gift", "aiken": "txt", "moodle-xml": "xml", "csv": "csv", "json": "json"}


def run(argv, cwd, stdout=subprocess.DEVNULL):
    """Seconds and peak resident kilobytes of one process (its helpers included), and its status. The
    peak is GNU time's: a child forked from this Python process would count Python's own pages."""
    report = os.path.join(cwd, ".peak")
    start = time.perf_counter()
    status = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report] + argv, cwd=cwd, stdout=stdout,
                            stderr=subprocess.DEVNULL).returncode
    elapsed = time.perf_counter() - start
    with open(report) as f:
        lines = f.read().split()
    os.remove(report)
    return elapsed, int(lines[-1]) if lines else 0, status


def gift_text(n, start=0):
    words = ["capital", "river", "planet", "number", "colour", "author", "element", "language"]
    out = []
    for i in range(start, start + n):
        w = words[i % len(words)]
        out.append(f"::Q{i}:: Which {w} goes with item {i} of the list, and why is it the one? "
                   f"{{={w} {i} ~{w} {i + 1} ~{w} {i + 2} ~{w} {i + 3}}}\n\n")
    return "".join(out)


class Bench:
    def __init__(self, binary, floor, runs, work):
        self.binary, self.floor, self.runs, self.work = binary, floor, runs, work

    def pair(self, command, floor, cwd, setup=None):
        """Medians of the command and its floor, interleaved, and the command's peak memory."""
        times, floors, peaks, status = [], [], [], 0
        for _ in range(self.runs):
            if setup:
                setup()
            t, kb, status = run(command, cwd)
            times.append(t)
            peaks.append(kb)
            if setup:
                setup()
            floors.append(run(floor, cwd)[0])
            if t > 20:  # one run of a command this slow tells enough
                break
        return statistics.median(times), statistics.median(floors), max(peaks), status


def median_of(argv, cwd, runs, stdout=subprocess.DEVNULL):
    return statistics.median(run(argv, cwd, stdout)[0] for _ in range(runs))


def on_terminal(argv, cwd):
    """`argv` started on a new 80x25 terminal: its process and the terminal's other end."""
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(cwd)
        os.environ.update(TERM="xterm-256color", LANG="C.UTF-8")
        os.execv(argv[0], argv)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    return pid, fd


def read_until(fd, enough, wait):
    """What the terminal shows until `enough` of it has come or nothing more comes within `wait` seconds,
    and when the last of it came."""
    got, last = b"", time.perf_counter()
    while not enough(got):
        ready, _, _ = select.select([fd], [], [], wait)
        try:
            chunk = os.read(fd, 65536) if ready else b""
        except OSError:
            chunk = b""
        if not chunk:
            break
        got += chunk
        last = time.perf_counter()
    return got, last


def title_screen(argv, cwd, settle=0.6):
    """The bytes a program writes to an 80x25 terminal until it waits, the time to the last of them."""
    pid, fd = on_terminal(argv, cwd)
    start = time.perf_counter()
    got, last = read_until(fd, lambda got: False, settle)
    return pid, fd, got, last - start


def time_to_bytes(argv, cwd, count):
    """Seconds from starting `argv` on a terminal until it has written `count` bytes."""
    start = time.perf_counter()
    pid, fd = on_terminal(argv, cwd)
    _, last = read_until(fd, lambda got: len(got) >= count, 5)
    stop(pid, fd)
    return last - start


def stop(pid, fd):
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    try:
        os.waitpid(pid, 0)
    except ChildProcessError:
        pass
    os.close(fd)


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def console_figures(binary, runs, work):
    """Title screen against its spawn floor, --version against /bin/true, the menu's resident memory."""
    d = tempfile.mkdtemp(dir=work)
    subprocess.run([binary, "import", "gift", "-"], cwd=d, input=gift_text(20).encode(),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    pid, fd, screen, _ = title_screen([binary], d)
    os.write(fd, b"Y")
    time.sleep(0.8)
    menu = resident_kb(pid)
    stop(pid, fd)
    screen_file = os.path.join(d, "screen.bin")
    with open(screen_file, "wb") as f:
        f.write(screen)
    cat = ["/bin/cat", screen_file]
    title, floor = [], []
    for _ in range(runs):
        title.append(time_to_bytes([binary], d, len(screen)))
        floor.append(time_to_bytes(cat + ["-"], d, len(screen)))  # cat then waits, as the program does
    version, true = [], []
    for _ in range(runs * 5):
        version.append(run([binary, "--version"], d)[0])
        true.append(run(["/bin/true"], d)[0])
    peer = None
    dialog = "/usr/bin/dialog"
    if os.path.exists(dialog):
        ppid, pfd, _, _ = title_screen([dialog, "--menu", "MARVENT", "20", "60", "6", "1", "Enter",
                                        "2", "Review", "3", "Print", "4", "Sort", "5", "End"], d)
        peer = resident_kb(ppid)
        stop(ppid, pfd)
    return {
        "title": (statistics.median(title), statistics.median(floor)),
        "version": (statistics.median(version), statistics.median(true)),
        "menu_kb": menu,
        "peer_kb": peer,
    }


def fresh_target(work):
    """A folder for an import, its QUIZ.DAT, and what removes that file before each run."""
    folder = tempfile.mkdtemp(dir=work)
    target = os.path.join(folder, "QUIZ.DAT")

    def clean():
        if os.path.exists(target):
            os.remove(target)

    return folder, target, clean


def quiz_of(binary, n, work):
    """A folder with a QUIZ.DAT of `n` questions, imported from GIFT."""
    d = tempfile.mkdtemp(dir=work)
    src = os.path.join(d, "in.gift")
    with open(src, "w") as f:
        f.write(gift_text(n))
    subprocess.run([binary, "import", "gift", src], cwd=d, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=True)
    return d


def wanted(only, name):
    """Whether the row `name` is measured: every row without --only, else those it begins."""
    return not only or name.startswith(only)


def command_figures(binary, floor, runs, work, sizes, only=None):
    rows = []
    b = Bench(binary, floor, runs, work)
    names = [f"{c} {fmt}" for c in ("export", "import") for fmt in FORMATS] + ["check"]
    for n in sizes if any(wanted(only, name) for name in names) else []:
        d = quiz_of(binary, n, work)
        quiz = os.path.join(d, "QUIZ.DAT")
        quiz_size = os.path.getsize(quiz)
        for fmt in FORMATS:
            out = os.path.join(d, "out." + EXTENSION[fmt])
            subprocess.run([binary, "export", fmt, "-o", out], cwd=d, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            size = os.path.getsize(out)
            if wanted(only, f"export {fmt}"):
                rows.append((f"export {fmt}", n) + b.pair([binary, "export", fmt, "-o", out],
                                                          [floor, quiz, str(size), out + ".floor"], d))
        for fmt in FORMATS:
            if not wanted(only, f"import {fmt}"):
                continue
            inp = os.path.join(d, "out." + EXTENSION[fmt])
            e, target, clean = fresh_target(work)
            rows.append((f"import {fmt}", n) + b.pair([binary, "import", fmt, inp],
                                                      [floor, inp, str(quiz_size), target], e, clean))
        if wanted(only, "check"):
            report = subprocess.run([binary, "check"], cwd=d, stdout=subprocess.PIPE,
                                    stderr=subprocess.DEVNULL).stdout
            rows.append(("check", n) + b.pair([binary, "check"], [floor, quiz, str(len(report)), "-"], d))
    n = sizes[-1]
    d = quiz_of(binary, n, work) if wanted(only, "import") else None
    for fmt in ("json", "moodle-xml"):
        if not wanted(only, f"import {fmt}, one line"):
            continue
        out = os.path.join(d, "out." + EXTENSION[fmt])
        subprocess.run([binary, "export", fmt, "-o", out], cwd=d, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(out, "rb") as f:
            text = f.read()
        one = os.path.join(d, "one-line." + EXTENSION[fmt])
        with open(one, "wb") as f:
            f.write(text.replace(b"\n", b"") + b"\n")
        e, target, clean = fresh_target(work)
        rows.append((f"import {fmt}, one line", n) + b.pair(
            [binary, "import", fmt, one], [floor, one, str(os.path.getsize(os.path.join(d, "QUIZ.DAT"))),
                                           target], e, clean))
    if wanted(only, "import gift, 1,000,000") and d:
        big = os.path.join(d, "million.gift")
        with open(big, "w") as f:
            for i in range(1000000):
                f.write(f"::Q{i}:: {i}+1? {{={i + 1} ~{i} ~{i + 2}}}\n\n")
        e = tempfile.mkdtemp(dir=work)
        rows.append(("import gift, 1,000,000 (refused)", 1000000) +
                    b.pair([binary, "import", "gift", big], [floor, big, "0", "-"], e))
    return rows


def pdf_figures(binary, floor, runs, work):
    rows = []
    d = tempfile.mkdtemp(dir=work)
    subprocess.run([binary, "import", "gift", "-"], cwd=d, input=gift_text(200).encode(),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    quiz = os.path.join(d, "QUIZ.DAT")
    out, same = os.path.join(d, "vv"), os.path.join(d, "floor")
    command = [binary, "versions", "99", "--pdf", "--seed", "1", "--output-dir", out]
    subprocess.run(command, cwd=d, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.makedirs(same, exist_ok=True)
    outputs = []
    for name in sorted(os.listdir(out)) if os.path.isdir(out) else []:
        outputs += [str(os.path.getsize(os.path.join(out, name))), os.path.join(same, name)]
    rows.append(("versions 99 --pdf", 200) + Bench(binary, floor, runs, work).pair(
        command, [floor, quiz] + (outputs or ["0", "-"]), d))
    e = tempfile.mkdtemp(dir=work)
    subprocess.run([binary, "import", "gift", "-"], cwd=e, input=gift_text(2000).encode(),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    pdf = os.path.join(e, "print.pdf")
    command = [binary, "print", "-o", pdf]
    subprocess.run(command, cwd=e, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    outputs = []
    for name in ("print.pdf", "print-KEY.pdf"):
        if os.path.exists(os.path.join(e, name)):
            outputs += [str(os.path.getsize(os.path.join(e, name))), os.path.join(e, "floor-" + name)]
    rows.append(("print -o T.pdf (test and key)", 2000) + Bench(binary, floor, runs, work).pair(
        command, [floor, os.path.join(e, "QUIZ.DAT")] + (outputs or ["0", "-"]), e))
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--before")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("--only", metavar="WORDS",
                        help="measure only the rows whose name begins with WORDS (say 'export', 'import json' "
                        "or 'check'); the PDF and console figures are left out unless named ('versions' or "
                        "'print' for the PDFs, 'title', '--version' or 'resident' for the console program)")
    parser.add_argument("--sizes", metavar="N,N,...", help="the numbers of questions (1000,8000,32765)")
    a = parser.parse_args()
    here = os.path.dirname(os.path.abspath(__file__))
    work = tempfile.mkdtemp(prefix="marvent-ratios-")
    floor = os.path.join(work, "floor")
    subprocess.run(["cc", "-O2", "-o", floor, os.path.join(here, "floor.c")], check=True)
    sizes = [1000, 8000] if a.quick else [1000, 8000, 32765]
    if a.sizes:
        sizes = [int(n) for n in a.sizes.split(",")]
    binaries = [("after", os.path.abspath(a.binary))]
    if a.before:
        binaries.insert(0, ("before", os.path.abspath(a.before)))
    results = {}
    for name, binary in binaries:
        rows = command_figures(binary, floor, a.runs, work, sizes, a.only)
        if wanted(a.only, "versions") or wanted(a.only, "print"):
            rows += pdf_figures(binary, floor, a.runs, work)
        console = any(wanted(a.only, label) for label in ("title screen", "--version", "resident memory"))
        results[name] = (rows, console_figures(binary, a.runs, work) if console else None)
    cols = [name for name, _ in binaries]
    print("| measure | questions | " + " | ".join(f"{c}: ratio | {c}: peak MB" for c in cols) + " |")
    print("|---|---:|" + "---:|---:|" * len(cols))
    first = results[cols[-1]][0]
    for i, row in enumerate(first):
        cells = []
        for c in cols:
            r = results[c][0][i]
            ratio = r[2] / r[3] if r[3] > 0 else float("nan")
            cells.append(f"{ratio:.2f}x ({r[2]:.3f} s)" + ("" if r[5] == 0 else f", exit {r[5]}"))
            cells.append(f"{r[4] / 1024:.1f}")
        print(f"| {row[0]} | {row[1]:,} | " + " | ".join(cells) + " |")
    for label, key in (("title screen vs spawn floor", "title"), ("--version vs /bin/true", "version")):
        if not results[cols[-1]][1]:
            break
        cells = []
        for c in cols:
            t, f = results[c][1][key]
            cells += [f"{t / f:.2f}x ({t * 1000:.1f} ms)", ""]
        print(f"| {label} | | " + " | ".join(cells) + " |")
    cells = []
    for c in cols if results[cols[-1]][1] else []:
        con = results[c][1]
        peer = con["peer_kb"]
        ratio = f"{con['menu_kb'] / peer:.2f}x of dialog ({peer / 1024:.1f} MB)" if peer else "no peer"
        cells += [ratio, f"{con['menu_kb'] / 1024:.1f}"]
    if cells:
        print("| resident memory in the menu | | " + " | ".join(cells) + " |")
    # Peak memory against the number of questions: the middle size off the line through the others.
    for c in cols:
        peaks = {}
        for r in results[c][0]:
            if r[1] in sizes:
                peaks.setdefault(r[0], {})[r[1]] = r[4] / 1024
        print(f"\n{c}: peak MB at " + ", ".join(f"{n:,}" for n in sizes) + " questions, and how far the "
              "middle one lies off the straight line through the others\n")
        print("| command | " + " | ".join(f"{n:,}" for n in sizes) + " | off the line |")
        print("|---|" + "---:|" * (len(sizes) + 1))
        for name, p in peaks.items():
            if len(p) < len(sizes):
                continue
            lo, mid, hi = sizes[0], sizes[len(sizes) // 2], sizes[-1]
            line = p[lo] + (p[hi] - p[lo]) * (mid - lo) / (hi - lo) if hi != lo else p[lo]
            off = (p[mid] - line) / line * 100 if line else 0
            print(f"| {name} | " + " | ".join(f"{p[n]:.1f}" for n in sizes) + f" | {off:+.0f} % |")
    subprocess.run(["rm", "-rf", work])


if __name__ == "__main__":
    sys.exit(main())
