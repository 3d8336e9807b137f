#!/usr/bin/env python3
"""Beside the running program (scripts/bench-echo runs it through scripts/run --with): a remote client's set ->
echo against the program and against the plain echo server in the same run (and against the two-thread hand-off
server when its port is given), then the program's stop time after SIGTERM. Prints one table; the ratios are
to the plain server. Every wait has a deadline: a server that does not answer ends the run with a message.
    remote_echo.py PROGRAM_PORT PLAIN_PORT SETS [HANDOFF_PORT]"""

import os
import socket
import struct
import sys
import time

from runner_child import program_pid

MAGIC = 0xAA550011
DEVICE = 0x1001


def frame(payload):
    return struct.pack('<II', MAGIC, len(payload)) + payload


class Connection:
    def __init__(self, port):
        deadline = time.monotonic() + 20
        while True:
            try:
                self.sock = socket.create_connection(('127.0.0.1', port), timeout=5)
                break
            except OSError:
                if time.monotonic() > deadline:
                    sys.exit('remote_echo: no connection to port %d' % port)
                time.sleep(0.1)
        self.port = port
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.buffer = b''
        # The fader's position as this client last set or heard it.
        self.fader = None

    def next(self, deadline):
        """The next payload, or None when none came before the deadline (time.monotonic()). A deadline, not a
        time-out per read: the program's meters come every 30 ms and would restart a time-out forever."""
        while True:
            if len(self.buffer) >= 8:
                _, length = struct.unpack_from('<II', self.buffer)
                if len(self.buffer) >= 8 + length:
                    payload, self.buffer = self.buffer[8:8 + length], self.buffer[8 + length:]
                    return payload
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            self.sock.settimeout(left)
            try:
                chunk = self.sock.recv(1 << 16)
            except socket.timeout:
                return None
            if not chunk:
                sys.exit('remote_echo: the server closed the connection')
            self.buffer += chunk


def settled_address(connection):
    """Says hello and reads the full state until no value or name came for 0.3 s (meters go on); the address of
    strip 0's fader, whose position the connection keeps."""
    hello = frame(struct.pack('<QHH32s32s', DEVICE, 3, 10, b'bench', b'remote-echo'))
    address = None
    last_state = said = time.monotonic()
    connection.sock.sendall(hello)
    deadline = said + 20
    while time.monotonic() < deadline:
        payload = connection.next(time.monotonic() + 0.05)
        now = time.monotonic()
        kind = struct.unpack_from('<H', payload, 8)[0] if payload is not None else None
        if kind in (2, 4):
            last_state = now
        if kind == 2:
            tag, value = struct.unpack_from('<Hd', payload, 12)
            where = payload[22:54].split(b'\0')[0].decode()
            if tag == 0 and where.startswith('in0,'):
                address = where
                connection.fader = value
        if address and now - last_state > 0.3:
            return address
        if not address and now - said > 1:
            # Said before the device was connected, the hello found no mixer: again.
            connection.sock.sendall(hello)
            said = now
    sys.exit('remote_echo: no full state with the fader of strip 0')


def round_trips(connection, address, count):
    trips = []
    for _ in range(count):
        # Every set moves the fader: the program echoes a change, and a set to the position it holds (as the
        # first of a block may be after a block of odd length) changes nothing.
        value = 0.25 if connection.fader is not None and abs(connection.fader - 0.75) < 1e-3 else 0.75
        message = frame(struct.pack('<QHHHd32s', DEVICE, 2, 10, 0, value, address.encode()))
        start = time.perf_counter()
        deadline = time.monotonic() + 5
        connection.sock.sendall(message)
        while True:
            payload = connection.next(deadline)
            if payload is None:
                sys.exit('remote_echo: no echo of %.2f within 5 s (port %d)' % (value, connection.port))
            if struct.unpack_from('<H', payload, 8)[0] != 2:
                continue
            tag, got = struct.unpack_from('<Hd', payload, 12)
            if tag == 0 and abs(got - value) < 1e-3:
                break
        trips.append((time.perf_counter() - start) * 1000.0)
        connection.fader = value
    return sorted(trips)


def quantile(ordered, q):
    return ordered[min(len(ordered) - 1, int(q * len(ordered)))]


def stop_time(pid):
    """Milliseconds from SIGTERM until the program has ended (a zombie its runner has not reaped yet)."""
    start = time.perf_counter()
    deadline = time.monotonic() + 10
    os.kill(pid, 15)
    while True:
        if time.monotonic() > deadline:
            sys.exit('remote_echo: the program did not end within 10 s of SIGTERM')
        try:
            with open('/proc/%d/stat' % pid) as stat:
                state = stat.read().rsplit(')', 1)[1].split()[0]
        except OSError:
            break
        if state in ('Z', 'X'):
            break
        time.sleep(0.0005)
    return (time.perf_counter() - start) * 1000.0


def main():
    program_port, plain_port, count = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
    handoff_port = int(sys.argv[4]) if len(sys.argv) > 4 else None
    program = Connection(program_port)
    address = settled_address(program)
    plain = Connection(plain_port)
    handoff = Connection(handoff_port) if handoff_port else None
    # Blocks in turn, so that a change in the machine's load meets every server.
    ours, theirs, split = [], [], []
    for _ in range(4):
        theirs += round_trips(plain, address, count // 4)
        if handoff:
            split += round_trips(handoff, address, count // 4)
        ours += round_trips(program, address, count // 4)
    ours.sort()
    theirs.sort()
    split.sort()
    stop = stop_time(program_pid('remote_echo'))
    print('%-28s %9s %9s %9s' % ('set -> echo (%d sets)' % len(ours), 'p50 ms', 'p99 ms', 'max ms'))
    rows = [('plain echo server', theirs)] + ([('two-thread hand-off', split)] if split else []) + [('the program', ours)]
    for name, trips in rows:
        print('%-28s %9.3f %9.3f %9.3f' % (name, quantile(trips, 0.5), quantile(trips, 0.99), trips[-1]))
    for name, trips in [('ratio', ours)] + ([('hand-off ratio', split)] if split else []):
        print('%-28s %9.2f %9.2f' % (name, quantile(trips, 0.5) / quantile(theirs, 0.5),
                                      quantile(trips, 0.99) / quantile(theirs, 0.99)))
    print('stop after SIGTERM: %.1f ms' % stop, flush=True)


if __name__ == '__main__':
    main()
