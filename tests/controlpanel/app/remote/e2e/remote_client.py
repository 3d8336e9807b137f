#!/usr/bin/env python3
"""Hostile peers against the running program's remote-control server (run by run_remote_e2e.sh through
scripts/run --with), one scenario after the other in one run of the program:

hello      One client says hello 1,000 times, 2 ms apart, while a second one sets a fader and times each echo and
           a third one only follows. The full state answers the client that said hello and nobody else, repeated
           hellos are coalesced, and the second client's set -> echo stays near what it is without the flood.
           Prints both figures (p50 and max).
discovery  Junk floods the discovery port; the server still drains its queue round after round, and one record
           sent afterwards is taken within two rounds."""

import os
import random
import socket
import statistics
import struct
import sys
import threading
import time

from zelpa_link import MAGIC, connect, frame

DEVICE = 0x1001
PORT = int(os.environ['VELTARON_REMOTE_PORT'])
DISCOVERY_PORT = int(os.environ.get('VELTARON_DISCOVERY_PORT', '0'))
STDERR = os.environ.get('VELTARON_E2E_STDERR', '')
DISCOVERY_ROUND = 5.0       # seconds between two discovery rounds of the server
QUIET = 0.3                 # a full state is over once no value or name came for this long


def fail(text):
    print('remote_client: FAIL: ' + text, flush=True)
    os._exit(1)


def hello(name):
    return frame(struct.pack('<QHH32s32s', DEVICE, 3, 10, name.encode(), b'remote-e2e'))


def param_value(payload):
    _, _, _, tag, value, address = struct.unpack('<QHHHd32s', payload[:54])
    return tag, value, address.split(b'\0')[0].decode()


class Client:
    """One connection; a thread of its own reads every frame and counts values and names from a mark on."""

    def __init__(self, name):
        self.name = name
        self.sock = connect(PORT, fail)
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.sock.settimeout(None)
        self.lock = threading.Condition()
        self.values = 0             # type-2 frames since the mark
        self.names = 0              # type-4 frames since the mark
        self.last_state = 0.0       # when the last type-2 or type-4 frame came
        self.addresses = {}         # (tag, strip) -> the address the server writes
        self.echoes = []            # (time, tag, value, address) of every type-2 frame since the mark
        self.closed = False
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        buffer = b''
        while True:
            try:
                chunk = self.sock.recv(1 << 16)
            except OSError:
                chunk = b''
            now = time.monotonic()
            if not chunk:
                with self.lock:
                    self.closed = True
                    self.lock.notify_all()
                return
            buffer += chunk
            with self.lock:
                while len(buffer) >= 8:
                    magic, length = struct.unpack_from('<II', buffer)
                    if magic != MAGIC:
                        fail('%s: bad magic %08x' % (self.name, magic))
                    if len(buffer) < 8 + length:
                        break
                    payload, buffer = buffer[8:8 + length], buffer[8 + length:]
                    kind = struct.unpack_from('<H', payload, 8)[0]
                    if kind == 2:
                        self.values += 1
                        self.last_state = now
                        tag, value, address = param_value(payload)
                        self.addresses.setdefault((tag, address.split(',')[0]), address)
                        self.echoes.append((now, tag, value, address))
                    elif kind == 4:
                        self.names += 1
                        self.last_state = now
                self.lock.notify_all()

    def send(self, data):
        self.sock.sendall(data)

    def mark(self):
        with self.lock:
            self.values = self.names = 0
            self.echoes.clear()

    def wait_for(self, condition, seconds, what):
        deadline = time.monotonic() + seconds
        with self.lock:
            while not condition():
                if self.closed:
                    fail('%s: the server closed the connection while waiting for %s' % (self.name, what))
                left = deadline - time.monotonic()
                if left <= 0:
                    fail('%s: no %s within %g s' % (self.name, what, seconds))
                self.lock.wait(min(left, 0.05))

    def wait_for_full_state(self, seconds=20):
        """Says hello and waits until names came and then nothing more for QUIET seconds; answers (values, names).
        A hello said before the device was connected finds no mixer: it is said again each second until names
        come."""
        deadline = time.monotonic() + seconds
        with self.lock:
            names = self.names
        while True:
            self.send(hello(self.name))
            try_until = min(deadline, time.monotonic() + 1)
            with self.lock:
                while self.names == names and time.monotonic() < try_until and not self.closed:
                    self.lock.wait(0.05)
                if self.names > names:
                    break
            if time.monotonic() >= deadline:
                fail('%s: no full state within %g s' % (self.name, seconds))
        self.wait_for(lambda: time.monotonic() - self.last_state > QUIET, seconds, 'end of the full state')
        with self.lock:
            return self.values, self.names


def timed_sets(setter, address, count=None, until=None):
    """Sets the fader of strip 0 back and forth and times each echo; answers the round trips in milliseconds."""
    trips = []
    value = 0.25
    while (count is not None and len(trips) < count) or (until is not None and not until()):
        value = 0.75 if value == 0.25 else 0.25
        with setter.lock:
            seen = len(setter.echoes)
        start = time.monotonic()
        setter.send(frame(struct.pack('<QHHHd32s', DEVICE, 2, 10, 0, value, address.encode())))

        def echo():
            return next((when for when, tag, got, where in setter.echoes[seen:]
                         if tag == 0 and where == address and abs(got - value) < 1e-3), None)

        setter.wait_for(lambda: echo() is not None, 10, 'echo of the fader')
        with setter.lock:
            arrived = echo()
        trips.append((arrived - start) * 1000.0)
    return trips


def figures(trips):
    ordered = sorted(trips)
    return statistics.median(ordered), ordered[-1]


def hello_flood():
    setter, follower, flooder = Client('setter'), Client('follower'), Client('flooder')
    state_values, state_names = setter.wait_for_full_state()
    follower.wait_for_full_state()
    with setter.lock:
        extra = setter.names - state_names
    if extra:
        fail("the follower's hello sent %d channel names to the setter" % extra)
    address = setter.addresses.get((0, 'in0'))
    if not address:
        fail('the full state brought no fader of strip 0')
    flooder.wait_for_full_state()

    for client in (setter, follower, flooder):
        client.mark()
    quiet = timed_sets(setter, address, count=200)

    hellos = 1000
    done = threading.Event()

    def flood():
        try:
            for _ in range(hellos):
                flooder.send(hello('flooder'))
                time.sleep(0.002)
        except OSError as error:
            print('remote_client: the flooder could not send: %s' % error, flush=True)
        finally:
            done.set()

    threading.Thread(target=flood, daemon=True).start()
    flooded = timed_sets(setter, address, until=done.is_set)
    flooder.wait_for(lambda: time.monotonic() - flooder.last_state > QUIET, 30, 'end of the full states')

    quiet_p50, quiet_max = figures(quiet)
    flood_p50, flood_max = figures(flooded)
    print('remote_client: set -> echo of a second client, p50/max in ms: %.2f/%.2f without the flood, '
          '%.2f/%.2f during %d hellos of another client (%d and %d sets)'
          % (quiet_p50, quiet_max, flood_p50, flood_max, hellos, len(quiet), len(flooded)), flush=True)

    sets = len(quiet) + len(flooded)
    for client in (setter, follower):
        with client.lock:
            names, values = client.names, client.values
        if names:
            fail('%s got %d channel names while another client said hello: a full state that was not its own'
                 % (client.name, names))
        if values > sets:
            fail('%s got %d values for %d sets' % (client.name, values, sets))
    with flooder.lock:
        states = flooder.names / state_names
    if states < 1 or states >= hellos:
        fail('the flooder got %.1f full states for %d hellos' % (states, hellos))
    if flood_p50 > max(3 * quiet_p50, quiet_p50 + 10):
        fail('the echo took %.2f ms (p50) during the flood, %.2f ms without' % (flood_p50, quiet_p50))
    print('remote_client: hello ok (a full state is %d values and %d names; the flooder got %.1f of them)'
          % (state_values, state_names, states), flush=True)


def receive_queue(port):
    """Bytes waiting in the receive queue of the UDP socket bound to the port, or None when there is none."""
    with open('/proc/net/udp') as table:
        for line in table.readlines()[1:]:
            fields = line.split()
            if int(fields[1].split(':')[1], 16) == port:
                return int(fields[4].split(':')[1], 16)
    return None


def discovery_flood():
    if not DISCOVERY_PORT or not STDERR:
        fail('the driver names no discovery port or diagnostics file')
    peer = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    peer.bind(('127.0.0.1', 0))
    target = ('127.0.0.1', DISCOVERY_PORT)
    if receive_queue(DISCOVERY_PORT) is None:
        fail('no socket on the discovery port %d' % DISCOVERY_PORT)
    junk = random.Random(7)
    for i in range(5000):
        size = 137 if i % 3 == 0 else junk.randrange(1, 400)
        peer.sendto(bytes(junk.getrandbits(8) for _ in range(size)) if i % 50 == 0 else b'\xA5' * size, target)
    flooded = receive_queue(DISCOVERY_PORT)
    # The queue drains round by round; a server that ends its round at the first junk never empties it.
    deadline = time.monotonic() + 4 * DISCOVERY_ROUND + 2
    while receive_queue(DISCOVERY_PORT):
        if time.monotonic() > deadline:
            fail('the discovery queue still holds %d bytes %g s after the flood (%d right after it)'
                 % (receive_queue(DISCOVERY_PORT), 4 * DISCOVERY_ROUND + 2, flooded))
        time.sleep(0.05)
    name = 'e2e-after-junk-%d' % os.getpid()
    record = struct.pack('<QHH114sI', 0x77, 10, 10, name.encode(), 0)
    sent = time.monotonic()
    peer.sendto(frame(record), target)
    wanted = ('"%s"' % name).encode()
    while True:
        with open(STDERR, 'rb') as diagnostics:
            if wanted in diagnostics.read():
                break
        if time.monotonic() - sent > 2 * DISCOVERY_ROUND + 1:
            fail('the record sent after the junk was not taken within two rounds')
        time.sleep(0.05)
    print('remote_client: discovery ok (%d bytes of junk queued, drained; the record taken after %.1f s)'
          % (flooded, time.monotonic() - sent), flush=True)


def main():
    scenarios = sys.argv[1:] or ['hello', 'discovery']
    for scenario in scenarios:
        {'hello': hello_flood, 'discovery': discovery_flood}[scenario]()
    print('remote_client: ok (%s)' % ', '.join(scenarios), flush=True)


if __name__ == '__main__':
    main()
