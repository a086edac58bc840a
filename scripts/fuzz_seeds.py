#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into tests/fuzz/corpus/<target>/: the question files of the
bad-file session tests with the key scripts of the session tests, record routine runs over them, and the
key sequences that terminals send. Run it again after changing it; the seeds are kept in the repository."""
import os
import struct

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WIDTHS = [79] * 8 + [1, 3, 3, 1]


def text(value, width):
    return (value + b" " * width)[:width]


def integer(value, width):
    return struct.pack("<h", value) + b" " * (width - 2)


def record(fields):
    out = b"".join(f if isinstance(f, bytes) and len(f) == w else text(f, w) for f, w in zip(fields, WIDTHS))
    assert len(out) == 640
    return out


def header(end, grade_count=0, name=b"", grade_value=0, header_text=b"     "):
    return record([b"", integer(end, 79), text(header_text, 5) + b" " * 74, integer(grade_value, 79),
                   text(name, 25) + b" " * 54, integer(grade_count, 79), b"", b"", b"", b"", b"", b""])


def question(n, lines=None, answer=b"A"):
    lines = lines or [b"QUESTION %d" % n, b"CHOICE A", b"CHOICE B"]
    lines = lines + [b""] * (8 - len(lines))
    return record(lines + [answer, b"R%d" % n, integer(n, 3), b"a"])


def end_record(n):
    return record([b"0", integer(n + 1, 79)] + [b""] * 10)


def three(named=5, grade_count=0, name=b""):
    return header(named, grade_count, name, 9) + question(1) + question(2, answer=b"B") + question(3) + end_record(5)


def every_byte():
    def rec(backwards):
        allb = bytes(255 - i if backwards else i for i in range(256))
        lines = [allb[k * 79:(k + 1) * 79] for k in range(4)]
        lines = [l if len(l) == 79 else text(l, 79) for l in lines]
        fields = lines + [b"LINE\r\nFIVE\x1b[2J\x1bc", b"", b"", b"", b"\x07", b"\x1b\r\n", b"\r\n\t", b"\x0c"]
        return record(fields)
    return header(4, 1, b"NAME\x1b[31m\r\n\x07\x00X", 3, b"\x1b\r\n\x00\xff") + rec(False) + rec(True) + end_record(4)


FILES = {
    "empty": b"",
    "partial": header(2) + question(1)[:60],
    "named0": three(0),
    "named1": three(1),
    "named2": three(2),
    "named32767": three(32767),
    "beyond": three(9),
    "namedquestion": three(3),
    "noend": header(0) + b"".join(question(n) for n in range(1, 5)),
    "everybyte": every_byte(),
    "graded": three(5, 32767, b"MAXIMUM"),
    "grademinus": three(5, -1, b"MINUS ONE"),
}

# Keys of the session target: a byte below 0xF0 is that character, 0xF1 Down, 0xFB F10, 0xFF F10 while busy.
DOWN, F5, F10_BUSY = b"\xf1", b"\xfa", b"\xff"
SCRIPTS = {
    "append": b"Y\r" + b"NEW QUESTION\r" + b"\r" * 7 + b"a\r" + b"SECOND\r" + b"\r" * 7 + b"E\r\r",
    "append-f5": b"Y\rLINE\r\r\r" + F5 + b"\rAGAIN\r" + b"\r" * 7 + b"b\r\r",
    "edit": b"Y" + DOWN + b"\r1\r2CHANGED\r9c\r\r\r",
    "browse": b"Y" + DOWN + b"\rb\r\r\r\r\r0\r",
    "reset": b"Y" + DOWN * 2 + b"\r",
    "print": b"Y" + DOWN * 3 + b"\rBAD FILES\r \r",
    "sort": b"Y" + DOWN * 4 + b"\r",
    "end": b"N" + DOWN * 5 + b"\r",
    "f10": b"Y\rTYPED\r" + F10_BUSY + b"\r",
}


def write(target, name, data):
    directory = os.path.join(TOP, "tests", "fuzz", "corpus", target)
    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, name), "wb") as f:
        f.write(data)


def main():
    for fname, data in FILES.items():
        prefix = struct.pack("<H", len(data)) + data
        # Every script over the three-question file, and each file under the scripts that read it all.
        scripts = SCRIPTS if fname == "named32767" else {k: SCRIPTS[k] for k in ("append", "browse", "print", "sort")}
        for sname, keys in scripts.items():
            write("session_fuzz", "%s-%s" % (fname, sname), prefix + keys)
        # Record routines: reads of every record, writes, an end record, a header, a replacement, Q.DAT.
        ops = b"".join(bytes([0, n + 3, 0]) for n in range(1, 8))
        ops += bytes([6, 5, 65, 2, 2 + 3, 0, 3, 6 + 3, 0, 4, 6 + 3, 0, 5, 9 + 3, 0])
        ops += bytes([7, 0, 0, 8, 4, 0, 7, 4, 0, 10, 0, 0, 10, 3 + 3, 0, 11, 0, 0, 0, 3 + 3, 0, 12, 4 + 3, 0])
        write("record_access_fuzz", fname, prefix + ops)
        write("record_layout_fuzz", fname, data[640:1280] if len(data) >= 1280 else data)
    keys = {
        "arrows-csi": b"\x1b[A\x1b[B\x1b[C\x1b[D\x1b[H\x1b[F",
        "arrows-ss3": b"\x1bOA\x1bOB\x1bOC\x1bOD\x1bOH\x1bOF",
        "editing": b"\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~\x1b[7~\x1b[8~",
        "function": b"\x1bOP\x1bOQ\x1b[15~\x1b[17~\x1b[21~\x1b[[E\x1b[[A",
        "modified": b"\x1b[15;2~\x1b[21;5~\x1b[1;5D\x1b[1;3C",
        "utf8": "é─│☺ñ€".encode("utf-8") + b"\xff\xc3",
        "lone-escape": b"\x1b",
        "typing": b"HELLO\r\x7f\b\t\x03\x00",
    }
    for name, data in keys.items():
        write("key_decoder_fuzz", name, b"\x05" + data)
    # The lines typed at the prompts of the session tests.
    for n, line in enumerate([b"", b"0", b"00", b"1", b"0.5", b"2.5", b"-1", b"-0.5", b"b", b"BROWSE", b"X", b"0.3",
                              b"32767.5", b"-32768.6", b"&HFF", b"&O17", b"&7", b"1E3", b"1D-2", b"  12  ", b"1,2",
                              b"+", b"99999999999999999999"]):
        write("value_parser_fuzz", "line%02d" % n, line)


if __name__ == "__main__":
    main()
