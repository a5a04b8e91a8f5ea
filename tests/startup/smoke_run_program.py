#!/usr/bin/env python3
"""The program that the run command builds, used as a new user would: started
with the back end's stand-in in a sandbox of its own, its screen looked at
and clicked through Qt's VNC platform (the users' program has no test
channel), "Watch demo" found on the first screen by reading it, the demo
signed in (this device its main one), and the program asked to end as a logout would (SIGTERM), which
must close it cleanly.

Usage: smoke_run_program.py PROGRAM STAND_IN SANDBOX"""

import json
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import zlib

WIDTH, HEIGHT = 1280, 800
TAB, SPACE = 0xff09, 0x0020   # X keysyms


def free_port():
    with socket.socket() as probe:
        probe.bind(('127.0.0.1', 0))
        return probe.getsockname()[1]


def wait_for(what, check, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = check()
        if found:
            return found
        time.sleep(0.2)
    raise AssertionError(f'timed out waiting for {what}')


class Screen:
    """A minimal RFB 3.8 client: security "None", raw pixels, pointer events."""

    def __init__(self, port):
        self.sock = wait_for('the VNC screen', lambda: self._connect(port), 60)
        self.sock.settimeout(30)
        version = self._read(12)
        assert version.startswith(b'RFB '), version
        if version < b'RFB 003.008\n':
            # 3.3 (Qt's server): the server names the one security type.
            self.sock.sendall(b'RFB 003.003\n')
            kind = struct.unpack('>I', self._read(4))[0]
            assert kind == 1, f'security type {kind}, not "None"'
        else:
            self.sock.sendall(b'RFB 003.008\n')
            types = self._read(self._read(1)[0])
            assert 1 in types, f'no "None" security offered: {list(types)}'
            self.sock.sendall(b'\x01')
            assert struct.unpack('>I', self._read(4))[0] == 0, 'security refused'
        self.sock.sendall(b'\x01')   # shared
        self.width, self.height = struct.unpack('>HH', self._read(4))
        self._read(16)
        self._read(struct.unpack('>I', self._read(4))[0])
        # 32 bits a pixel, little endian, red at bit 16: bytes B, G, R, X.
        pixel = struct.pack('>BBBBHHHBBB3x', 32, 24, 0, 1, 255, 255, 255, 16, 8, 0)
        self.sock.sendall(b'\x00\x00\x00\x00' + pixel)
        self.sock.sendall(struct.pack('>BxHi', 2, 1, 0))   # raw only
        self.frame = bytearray(self.width * self.height * 4)

    @staticmethod
    def _connect(port):
        try:
            return socket.create_connection(('127.0.0.1', port), timeout=1)
        except OSError:
            return None

    def _read(self, count):
        data = bytearray()
        while len(data) < count:
            chunk = self.sock.recv(count - len(data))
            if not chunk:
                raise AssertionError('the VNC screen closed')
            data += chunk
        return bytes(data)

    def grab(self):
        """The whole screen as it is now, as RGB bytes."""
        self.sock.sendall(struct.pack('>BBHHHH', 3, 0, 0, 0, self.width, self.height))
        while True:
            kind = self._read(1)[0]
            if kind == 0:
                break
            if kind == 2:
                continue   # bell
            if kind == 3:
                self._read(3)
                self._read(struct.unpack('>I', self._read(4))[0])
                continue
            if kind == 1:
                _, _, count = struct.unpack('>xHH', self._read(5))
                self._read(6 * count)
                continue
            raise AssertionError(f'unknown VNC message {kind}')
        rects = struct.unpack('>xH', self._read(3))[0]
        for _ in range(rects):
            x, y, w, h, encoding = struct.unpack('>HHHHi', self._read(12))
            assert encoding == 0, f'encoding {encoding}'
            data = self._read(w * h * 4)
            for row in range(h):
                at = ((y + row) * self.width + x) * 4
                self.frame[at:at + w * 4] = data[row * w * 4:(row + 1) * w * 4]
        rgb = bytearray(self.width * self.height * 3)
        rgb[0::3] = self.frame[2::4]
        rgb[1::3] = self.frame[1::4]
        rgb[2::3] = self.frame[0::4]
        return bytes(rgb)

    def key(self, keysym):
        for down in (1, 0):
            self.sock.sendall(struct.pack('>BBxxI', 4, down, keysym))
            time.sleep(0.05)

    def click(self, x, y):
        for mask in (0, 1, 0):
            self.sock.sendall(struct.pack('>BBHH', 5, mask, x, y))
            time.sleep(0.05)


def twice_as_large(rgb, width, height):
    """The picture at twice its size: tesseract reads a screen's words far
    more reliably so (at its own size it drops whole buttons)."""
    rows = []
    for y in range(height):
        row = rgb[y * width * 3:(y + 1) * width * 3]
        wide = bytearray(len(row) * 2)
        for channel in range(3):
            wide[channel::6] = row[channel::3]
            wide[channel + 3::6] = row[channel::3]
        rows += [bytes(wide), bytes(wide)]
    return b''.join(rows)


def words(screen, folder):
    """The words on the screen with their middles, as tesseract reads them."""
    image = os.path.join(folder, 'screen.ppm')
    with open(image, 'wb') as out:
        out.write(b'P6 %d %d 255\n' % (screen.width * 2, screen.height * 2)
                  + twice_as_large(screen.grab(), screen.width, screen.height))
    done = subprocess.run(['tesseract', image, 'stdout', 'tsv'], capture_output=True, text=True,
                          env=dict(os.environ, OMP_THREAD_LIMIT='1'))
    found = []
    for line in done.stdout.splitlines()[1:]:
        cells = line.split('\t')
        if len(cells) == 12 and cells[11].strip():
            x, y, w, h = map(int, cells[6:10])
            found.append((cells[11].strip(), (x + w // 2) // 2, (y + h // 2) // 2, tuple(cells[1:5])))
    return found


def save_png(screen, path):
    """The screen as a PNG, for a failed run's reader."""
    rgb = screen.grab()
    row = screen.width * 3
    raw = b''.join(b'\x00' + rgb[y * row:(y + 1) * row] for y in range(screen.height))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    header = struct.pack('>IIBBBBB', screen.width, screen.height, 8, 2, 0, 0, 0)
    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))


def find_phrase(found, first, second):
    """Where the two words stand side by side on one line, as a label gives
    them (case kept: "Main device" is a button, "the main device" a question)."""
    for i in range(len(found) - 1):
        if found[i][0] == first and found[i + 1][0].startswith(second) and found[i][3] == found[i + 1][3]:
            return found[i][1], found[i][2]
    return None


def main(argv):
    program, stand_in, sandbox = argv[1:4]
    if not shutil.which('tesseract'):
        print('smoke: tesseract is missing (scripts/setup installs it)')
        return 1
    os.makedirs(sandbox, exist_ok=True)
    home = tempfile.mkdtemp(prefix='smoke-', dir=sandbox)
    api, push, screen_port = free_port(), free_port(), free_port()
    stub_log = open(os.path.join(home, 'stand-in.log'), 'w+')
    stub = subprocess.Popen([stand_in, '--port', str(api), '--push-port', str(push), '--store',
                             os.path.join(home, 'stand-in.sqlite')], stdout=stub_log, stderr=subprocess.STDOUT)
    app = None
    screen = None
    try:
        wait_for('the stand-in', lambda: open(stub_log.name).read().count('listening') > 0, 30)
        prefs = os.path.join(home, 'prefs.json')
        base = f'http://127.0.0.1:{api}'
        env = dict(os.environ)
        env.update({
            'QT_QPA_PLATFORM': f'vnc:size={WIDTH}x{HEIGHT}:port={screen_port}',
            'HOME': home, 'XDG_CONFIG_HOME': os.path.join(home, '.config'),
            'XDG_DATA_HOME': os.path.join(home, '.local/share'), 'XDG_RUNTIME_DIR': home,
            'TABLORIX_PREFS_FILE': prefs, 'TABLORIX_HOST_PROBE': '1',
            'TABLORIX_API_URL': base, 'TABLORIX_ADMIN_URL': base, 'TABLORIX_WEB_URL': base,
            'TABLORIX_PUSH_ORDER_URL': f'http://127.0.0.1:{push}', 'TABLORIX_PUSH_KDS_URL': f'http://127.0.0.1:{push}',
        })
        app_log = open(os.path.join(home, 'program.log'), 'w+')
        app = subprocess.Popen([program], env=env, stdout=app_log, stderr=subprocess.STDOUT)
        wait_for('the first frame', lambda: 'first-frame' in open(app_log.name).read() or app.poll() is not None, 60)
        assert app.poll() is None, 'the program ended at its start'
        screen = Screen(screen_port)

        def stored():
            try:
                with open(prefs) as values:
                    return json.load(values)
            except (OSError, ValueError):
                return {}

        def signed_in():
            values = stored()
            return values.get('isDemoMode') is True and values.get('isUserLogin') is True

        def role():
            return stored().get('lan_role')

        # The first usable screen: the landing page with its "Watch demo" card.
        # A first start asks before anything else what this device is ("Set up
        # this device"): the restaurant's main one; then "Watch demo" is pressed
        # again.
        wait_for('"Watch demo" on the screen', lambda: find_phrase(words(screen, home), 'Watch', 'demo'), 90)
        deadline = time.monotonic() + 120
        pressed = 0.0
        while not signed_in():
            assert time.monotonic() < deadline, 'timed out signing in to the demo'
            found = words(screen, home)
            question = find_phrase(found, 'up', 'this')   # "Set up this device"
            demo = find_phrase(found, 'Watch', 'demo')
            if question:
                # Its buttons' light words on the accent colour do not read
                # reliably, so the keyboard answers, as a user may: the focus
                # starts on "POS terminal"; Tab moves it on to "Main device".
                print('smoke: "Set up this device": Tab, Space')
                screen.key(TAB)
                screen.key(SPACE)
                wait_for('the question to close', lambda: role() is not None, 30)
                assert role() == 'main', f'the device was set up as "{role()}"'
            elif demo and time.monotonic() - pressed > 10:
                print(f'smoke: "Watch demo" at {demo}')
                screen.click(*demo)
                pressed = time.monotonic()
            time.sleep(1)
        # The demo's first screen has replaced the landing page.
        wait_for('the landing page to go', lambda: not find_phrase(words(screen, home), 'Watch', 'demo'), 60)
        print('smoke: signed in to the demo')

        app.send_signal(signal.SIGTERM)
        status = app.wait(60)
        assert status == 0, f'the program ended with status {status}'
        print('smoke: the program closed cleanly')
        return 0
    except BaseException:
        if screen:
            try:
                save_png(screen, os.path.join(home, 'last-screen.png'))
                print(f'--- the last screen: {os.path.join(home, "last-screen.png")}')
            except (OSError, AssertionError):
                pass
        for name in ('program.log', 'stand-in.log'):
            path = os.path.join(home, name)
            if os.path.exists(path):
                print(f'--- {name}\n' + open(path, errors='replace').read()[-6000:])
        raise
    finally:
        if app and app.poll() is None:
            app.kill()
        stub.terminate()
        try:
            stub.wait(10)
        except subprocess.TimeoutExpired:
            stub.kill()


if __name__ == '__main__':
    sys.exit(main(sys.argv))
