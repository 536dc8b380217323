"""End-to-end harness: runs a program in its own Xvfb display, sends it real keys with xdotool,
reads the screen back from screenshots (ImageMagick's import) as an 80x25 grid of characters by
matching the glyphs of our own font, and closes its window with WM_DELETE_WINDOW.

Only the Python standard library is used. Typical use:

    with SESSION(font="terminal.png", wmclose="e2e_wmclose") as s:
        s.launch(["./orbelline"])
        s.wait_for("-- MORE --")
        s.keys("space")
        s.type("Hello")
        assert s.close_window() == 0
"""

import argparse
import os
import re
import select
import signal
import struct
import subprocess
import sys
import time
import zlib

COLUMNS, ROWS = 80, 25
# How long any wait for a state (a screen, a window, a program's end) may take before it
# fails. Waits end as soon as the state shows, so this only bounds a fault; it is generous
# because a loaded machine makes every step of a program and of the X server slow.
PATIENCE = 120


def read_png(path):
    """Decodes an 8-bit, non-interlaced PNG; returns (width, height, channels, rows of bytes)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(colour)
    if depth != 8 or interlace or channels is None:
        raise ValueError(f"{path}: only 8-bit, non-interlaced, non-palette PNG is read")
    raw, stride = zlib.decompress(idat), width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


class FONT:
    """The glyphs of a libtcod font laid out in columns (16 x 16 characters), as bit masks."""

    def __init__(self, path):
        width, height, channels, rows = read_png(path)
        self.cell_w, self.cell_h = width // 16, height // 16
        self.masks = {}
        for code in range(256):
            gx, gy = (code // 16) * self.cell_w, (code % 16) * self.cell_h
            mask = 0
            for y in range(self.cell_h):
                row = rows[gy + y]
                for x in range(self.cell_w):
                    pixel = row[(gx + x) * channels:(gx + x + 1) * channels]
                    ink = pixel[-1] if channels in (2, 4) else sum(pixel[:3]) // len(pixel[:3])
                    mask = mask << 1 | (ink > 127)
            self.masks[code] = mask
        self.full = (1 << (self.cell_w * self.cell_h)) - 1
        # Printable ASCII first, so that look-alike glyphs read as plain text.
        order = list(range(32, 127)) + [c for c in range(256) if not 32 <= c < 127]
        self.exact = {}
        for code in reversed(order):
            self.exact[self.masks[code]] = code
            self.exact.setdefault(self.masks[code] ^ self.full, code)
        self.order = order

    def match(self, mask):
        """The character whose glyph (or its inverse) is nearest to the mask."""
        if mask in self.exact:
            return self.exact[mask]
        best, best_code = None, 32
        for code in self.order:
            glyph = self.masks[code]
            distance = min((glyph ^ mask).bit_count(), (glyph ^ mask ^ self.full).bit_count())
            if best is None or distance < best:
                best, best_code = distance, code
        return best_code


def read_ppm(data):
    """Parses a binary 8-bit PPM (P6); returns (width, height, pixel bytes)."""
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise ValueError("screenshot is not an 8-bit binary PPM")
    return int(fields[1]), int(fields[2]), data[pos + 1:]


def decode_cell(font, pixels, stride, left, top):
    """The character shown in one cell: its pixels split into the two colours of the cell."""
    w, h = font.cell_w, font.cell_h
    lines = [pixels[(top + y) * stride + left * 3:(top + y) * stride + (left + w) * 3]
             for y in range(h)]
    first = lines[0][:3]
    if all(line == first * w for line in lines):
        return " "
    colours = {}
    for line in lines:
        for x in range(0, w * 3, 3):
            colours[line[x:x + 3]] = colours.get(line[x:x + 3], 0) + 1
    back = max(colours, key=colours.get)
    def distance(c):
        return sum(abs(c[i] - back[i]) for i in range(3))
    far = max(distance(c) for c in colours)
    mask = 0
    for line in lines:
        for x in range(0, w * 3, 3):
            mask = mask << 1 | (2 * distance(line[x:x + 3]) > far)
    return chr(font.match(mask))


def decode_screen(font, ppm):
    """The screen as ROWS strings of COLUMNS characters (CP437 codes as Latin-1 characters)."""
    width, height, pixels = read_ppm(ppm)
    if width < COLUMNS * font.cell_w or height < ROWS * font.cell_h:
        raise ValueError(f"screenshot of {width}x{height} is smaller than the console")
    stride = width * 3
    return ["".join(decode_cell(font, pixels, stride, x * font.cell_w, y * font.cell_h)
                    for x in range(COLUMNS)) for y in range(ROWS)]


class E2EFAILURE(Exception):
    pass


class SESSION:
    """One Xvfb display with one program under test."""

    def __init__(self, font, wmclose, artifacts="e2e-artifacts"):
        self.font = FONT(font)
        self.wmclose = wmclose
        self.artifacts = artifacts
        self.xvfb = self.program = self.window = None
        self.env = dict(os.environ)
        # What runs the program: nothing, or an emulator such as Wine with its arguments.
        self.runner = []
        self.last_screen = None
        self.shots = 0
        self.stderr_seen = ""

    def __enter__(self):
        self.start_display()
        return self

    def __exit__(self, kind, value, trace):
        # The last screen read (and a fresh screenshot) help to see what went wrong.
        if kind is not None and self.last_screen is not None:
            self.save_screen("failure")
        self.stop()
        return False

    def start_display(self, timeout=PATIENCE):
        read_end, write_end = os.pipe()
        width, height = COLUMNS * self.font.cell_w, ROWS * self.font.cell_h
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp",
             "-screen", "0", f"{width + 64}x{height + 64}x24"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + timeout
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(deadline - time.monotonic(), 0))
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                os.close(read_end)
                raise E2EFAILURE("Xvfb did not start")
            number += chunk
        os.close(read_end)
        self.env["DISPLAY"] = ":" + number.decode().strip()
        # No sound device and no accelerated graphics under Xvfb.
        self.env.setdefault("SDL_AUDIODRIVER", "dummy")
        self.env.setdefault("LIBGL_ALWAYS_SOFTWARE", "1")

    def run(self, argv, timeout=PATIENCE):
        result = subprocess.run(argv, env=self.env, capture_output=True, text=True,
                                timeout=timeout)
        if result.returncode != 0:
            raise E2EFAILURE(f"{argv[0]} failed: {result.stderr.strip()}")
        return result.stdout

    def launch(self, argv, cwd=None, title="Orbelline", timeout=PATIENCE):
        """Starts the program and waits until its window exists and has the keyboard focus."""
        self.program = subprocess.Popen(self.runner + list(argv), cwd=cwd, env=self.env,
                                        stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)
        self.stderr_seen = ""
        self.find_window(title, timeout)

    def new_stderr(self):
        """What the running program wrote on stderr since the last call, without waiting; it
        is kept for stderr_all."""
        fd = self.program.stderr.fileno()
        os.set_blocking(fd, False)
        chunks = []
        try:
            while chunk := os.read(fd, 65536):
                chunks.append(chunk)
        except BlockingIOError:
            pass
        finally:
            os.set_blocking(fd, True)
        new = b"".join(chunks).decode(errors="replace")
        self.stderr_seen += new
        return new

    def stderr_all(self):
        """Everything the program wrote on stderr, once it has ended."""
        return self.stderr_seen + self.program.stderr.read()

    def find_named(self, title, program, timeout=PATIENCE):
        """Waits for a mapped window of the title while the program runs; its id. By
        xwininfo, which reads a UTF-8 title too (SDL's message box has one; xdotool misses
        it)."""
        deadline = time.monotonic() + timeout
        pattern = re.compile(r'^\s*(0x[0-9a-f]+) "' + re.escape(title) + '":', re.M)
        while True:
            tree = self.run(["xwininfo", "-root", "-tree"], timeout=timeout)
            for window in pattern.findall(tree):
                state = subprocess.run(["xwininfo", "-id", window], env=self.env,
                                       capture_output=True, text=True, timeout=timeout)
                if "IsViewable" in state.stdout:
                    return window
            if time.monotonic() > deadline or program.poll() is not None:
                raise E2EFAILURE(f"no window titled {title!r}")
            time.sleep(0.05)

    def find_window(self, title="Orbelline", timeout=PATIENCE):
        """Waits for the running program's window and focuses it. The game first makes a
        short-lived window of the same title, and a screenshot of a window being destroyed
        can hang the X server: only a mapped window counts, the newest one, and the search
        starts again when the window is gone before it takes the focus."""
        deadline = time.monotonic() + timeout
        self.window = None
        while self.window is None:
            if self.program.poll() is not None:
                raise E2EFAILURE(f"program ended early: {self.program.stderr.read().strip()}")
            if time.monotonic() > deadline:
                raise E2EFAILURE(f"no window titled {title!r}")
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                                   env=self.env, capture_output=True, text=True, timeout=timeout)
            ids = [int(i) for i in found.stdout.split()]
            if not ids:
                time.sleep(0.05)
                continue
            window = str(max(ids))
            focused = subprocess.run(["xdotool", "windowfocus", "--sync", window], env=self.env,
                                     capture_output=True, text=True, timeout=timeout)
            if focused.returncode == 0:
                self.window = window
            else:
                time.sleep(0.05)
        return self.window

    def screenshot(self):
        """The window's pixels as a binary PPM."""
        result = subprocess.run(["import", "-silent", "-window", self.window, "-depth", "8",
                                 "ppm:-"], env=self.env, capture_output=True, timeout=PATIENCE)
        if result.returncode != 0:
            raise E2EFAILURE("import failed: " + result.stderr.decode(errors="replace"))
        return result.stdout

    def screen(self):
        """The screen as 25 strings of 80 characters."""
        self.last_screen = decode_screen(self.font, self.screenshot())
        return self.last_screen

    def save_screen(self, name):
        os.makedirs(self.artifacts, exist_ok=True)
        self.shots += 1
        base = os.path.join(self.artifacts, f"{self.shots:02d}-{name}")
        with open(base + ".txt", "w", encoding="latin-1") as f:
            f.write("\n".join(self.last_screen) + "\n")
        if self.window is not None and self.program and self.program.poll() is None:
            with open(base + ".ppm", "wb") as f:
                f.write(self.screenshot())

    def wait_for(self, expected, timeout=PATIENCE):
        """Waits until a text shows on screen (or a test on the rows holds); returns the rows."""
        test = expected if callable(expected) else lambda rows: any(expected in r for r in rows)
        deadline = time.monotonic() + timeout
        while True:
            rows = self.screen()
            if test(rows):
                return rows
            if time.monotonic() > deadline or self.program.poll() is not None:
                shown = "\n".join(r.rstrip() for r in rows)
                raise E2EFAILURE(f"screen never showed {expected!r}:\n{shown}")
            time.sleep(0.1)

    def wait_change(self, before, part=lambda rows: rows, timeout=PATIENCE):
        """Waits until part(rows) of the screen differs from `before` (an earlier part);
        returns the rows, or None when it stayed the same for `timeout` seconds."""
        deadline = time.monotonic() + timeout
        while True:
            rows = self.screen()
            if part(rows) != before:
                return rows
            if time.monotonic() > deadline or self.program.poll() is not None:
                return None
            time.sleep(0.05)

    def wait_rest(self, part=lambda rows: rows, still=1.5, timeout=PATIENCE):
        """Waits until part(rows) of the screen has stayed the same for `still` seconds (the
        keys sent have been handled and nothing moves); returns the rows. Fails when that
        never happens within `timeout` seconds."""
        deadline = time.monotonic() + timeout
        rows, since = self.screen(), time.monotonic()
        while True:
            time.sleep(0.1)
            if self.program.poll() is not None:
                raise E2EFAILURE("the program ended while the screen was awaited")
            now_rows, now = self.screen(), time.monotonic()
            if part(now_rows) != part(rows):
                rows, since = now_rows, now
            elif now - since >= still:
                return now_rows
            if now > deadline:
                shown = "\n".join(r.rstrip() for r in now_rows)
                raise E2EFAILURE(f"the screen never came to rest:\n{shown}")

    def wait_exit(self, timeout=PATIENCE):
        """Waits until the program has ended; its exit code. Fails after `timeout` seconds."""
        try:
            code = self.program.wait(timeout)
        except subprocess.TimeoutExpired:
            raise E2EFAILURE(f"the program was still running after {timeout} s")
        self.window = None
        return code

    def keys(self, *keysyms, delay=40):
        """Presses keys by X keysym name ("Return", "KP_8", "shift+w")."""
        self.run(["xdotool", "key", "--delay", str(delay), *keysyms])

    def type(self, text, delay=40):
        self.run(["xdotool", "type", "--delay", str(delay), text])

    def close_window(self, timeout=PATIENCE):
        """Sends WM_DELETE_WINDOW; returns the program's exit code once it has ended."""
        self.run([self.wmclose, self.window])
        try:
            code = self.program.wait(timeout)
        except subprocess.TimeoutExpired:
            raise E2EFAILURE("program did not end after WM_DELETE_WINDOW")
        self.window = None
        return code

    def stop(self):
        for proc in (self.program, self.xvfb):
            if proc and proc.poll() is None:
                proc.send_signal(signal.SIGTERM)
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()


def arguments(description):
    """The command line that CMake gives every end-to-end script."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--font", required=True, help="the shipped terminal.png")
    parser.add_argument("--wmclose", required=True, help="the WM_DELETE_WINDOW helper")
    parser.add_argument("--program", help="the program under test")
    return parser


def check(condition, message, rows=None):
    if not condition:
        text = "\n".join(rows) if rows else ""
        raise E2EFAILURE(message + ("\n" + text if text else ""))


def run(test, args):
    """Runs test(session, args) in a new session and reports like a test program: 0 on
    success, 1 after the failure's message."""
    try:
        with SESSION(args.font, args.wmclose) as session:
            test(session, args)
    except (E2EFAILURE, subprocess.TimeoutExpired) as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    print("passed")
    return 0


def parse(parser):
    """The parsed command line, its paths made absolute (the programs run elsewhere)."""
    args = parser.parse_args()
    for name in ("font", "wmclose", "program"):
        if getattr(args, name):
            setattr(args, name, os.path.abspath(getattr(args, name)))
    return args


def main(test, description):
    """run() on the common command line."""
    return run(test, parse(arguments(description)))
