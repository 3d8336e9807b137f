#!/usr/bin/env python3
"""A remote-control client against the running program with the simulated OX 2 (run by run_mixer_e2e.sh through
scripts/run --with). It scripts the simulator's meter block, says hello (again until the mixer answers), waits for
the first type-5 meter frame that carries the scripted levels and checks it and the later ones against the
numerics model, changes a fader, a linkable send (its alias tag), the processing values the Kesh page shows for the
selected strip (an EQ gain and the compressor's threshold) and an effects parameter, and
checks that each leaves exactly the records it should in the simulator's log (waiting for them, then again two ticks
later) and comes back as a type-2 message;
meanwhile the 30 ms tick, which also feeds the page's meters, keeps the meter frames coming unchanged."""

import os
import socket
import struct
import sys
import time

_here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(_here, '..', 'numerics'))
sys.path.insert(0, os.path.join(_here, '..', '..', 'app', 'remote', 'e2e'))
import mixer_model  # noqa: E402
from zelpa_link import MAGIC, connect, frame  # noqa: E402

DEVICE = 0x1001
PORT = int(os.environ['VELTARON_REMOTE_PORT'])
CONTROL = os.environ['VELTARON_SIM_CONTROL']
LOG = os.environ['VELTARON_SIM_LOG']
SCRIPTED = {0: 1.0, 2: 0.5, 5: 0.1, 26: 0.01, 30: 1.0, 33: 0.5}     # triple index: level


def fail(text):
    print('mixer_client: FAIL: ' + text, flush=True)
    sys.exit(1)


def control(command):
    with open(CONTROL, 'w') as fifo:
        fifo.write(command + '\n')


class Client:
    def __init__(self):
        self.sock = connect(PORT, fail)
        self.buffer = b''
        self.pending = []       # frames read ahead, handed out first

    def send(self, payload):
        self.sock.sendall(frame(payload))

    def hello(self, name):
        """Says hello until the device's frames come: the mixer exists only once the plug-in's first change was
        handled, some 200 ms after the program reported "Running.", and a hello before it goes unanswered."""
        deadline = time.time() + 20
        while time.time() < deadline:
            self.send(struct.pack('<QHH32s32s', DEVICE, 3, 10, b'e2e', name))
            try:
                self.pending = [self.next(timeout=1.0)]
                return
            except socket.timeout:
                continue
        fail('no answer to the hello')

    def next(self, timeout=5.0):
        """The next payload as (type, bytes)."""
        if self.pending:
            return self.pending.pop(0)
        self.sock.settimeout(timeout)
        while True:
            if len(self.buffer) >= 8:
                magic, length = struct.unpack_from('<II', self.buffer)
                if magic != MAGIC:
                    fail('bad magic %08x' % magic)
                if len(self.buffer) >= 8 + length:
                    payload = self.buffer[8:8 + length]
                    self.buffer = self.buffer[8 + length:]
                    device, kind, version = struct.unpack_from('<QHH', payload)
                    if device != DEVICE or version != 10:
                        fail('a frame of device %x version %d' % (device, version))
                    return kind, payload
            chunk = self.sock.recv(65536)
            if not chunk:
                fail('the server closed the connection')
            self.buffer += chunk


def param_value(payload):
    _, _, _, tag, value, address = struct.unpack('<QHHHd32s', payload)
    return tag, value, address.split(b'\0')[0].decode()


def log_sets(mark, record):
    """The set lines of a record after the first mark lines, as bytes."""
    with open(LOG) as log:
        lines = log.read().splitlines()[mark:]
    result = []
    for line in lines:
        words = line.split()
        if len(words) == 5 and words[0] == 'set' and int(words[2]) == record:
            result.append(bytes.fromhex(words[4]))
    return result


def log_mark():
    with open(LOG) as log:
        return len(log.read().splitlines())


def expected_meters():
    table = mixer_model.meter_table()
    levels = [SCRIPTED.get(i, 0.0) for i in range(48)]
    inputs, outputs, effects = 6, 2, 2        # the simulated OX 2: 2A + S + D, two outputs, two units
    order = list(range(inputs)) + [30 + i for i in range(2 * outputs)] + [26 + i for i in range(2 * effects)]
    meters = [mixer_model.meter_byte(table, levels[i]) for i in order]
    return bytes(meters + [0] * (128 - len(meters)))


def meter_frames(client, count):
    """Reads frames until count more meter frames came: the 30 ms tick went on that many times."""
    seen = 0
    while seen < count:
        kind, payload = client.next()
        if kind == 5:
            seen += 1


def change(client, tag, value, address, record, check):
    """Sets a parameter, waits for its echo, then for the log to hold what check wants (check answers None or
    what is wrong); two ticks later the log must still hold exactly that."""
    mark = log_mark()
    client.send(struct.pack('<QHHHd32s', DEVICE, 2, 10, tag, value, address.encode()))
    deadline = time.time() + 5
    while time.time() < deadline:
        kind, payload = client.next()
        if kind == 2 and param_value(payload)[0] == tag and param_value(payload)[2] == address:
            break
    else:
        fail('no type-2 echo of tag %d at %s' % (tag, address))
    problem = check(log_sets(mark, record))
    while problem is not None and time.time() < deadline:
        meter_frames(client, 1)
        problem = check(log_sets(mark, record))
    if problem is not None:
        fail(problem)
    meter_frames(client, 2)
    problem = check(log_sets(mark, record))
    if problem is not None:
        fail(problem + ', two ticks later')


def main():
    control('meter #0 all 0')
    for triple, level in SCRIPTED.items():
        control('meter #0 %d %r' % (triple, level))
    client = Client()
    client.hello(b'mixer-client')

    # The plug-in's thread applies the FIFO's meter commands some time after they were written: wait for the first
    # meter frame that carries all of them, then every later one must carry the same.
    addresses = {}
    matched = False
    meters_seen = 0
    last = b''
    want = expected_meters()
    deadline = time.time() + 10
    while meters_seen < 3 and time.time() < deadline:
        kind, payload = client.next()
        if kind == 2:
            tag, _, address = param_value(payload)
            addresses.setdefault((tag, address.split(',')[0]), address)
        elif kind == 5:
            if len(payload) != 140:
                fail('a meter frame of %d bytes' % len(payload))
            last = payload[12:]
            matched = matched or last == want
            if matched:
                if last != want:
                    fail('a meter frame after the scripted levels came has %s, the model says %s'
                         % (last[:14].hex(), want[:14].hex()))
                meters_seen += 1
    if meters_seen < 3:
        fail('no 3 meter frames with the scripted levels: the last had %s, the model says %s'
             % (last[:14].hex(), want[:14].hex()))

    fader = addresses.get((0, 'in0'))
    send = addresses.get((3003, 'in4'))
    eq_gain = addresses.get((3031, 'in0'))     # "eqlmg": linkable, so its alias tag
    threshold = addresses.get((3034, 'in0'))     # "cthresh"
    if not fader or not send or not eq_gain or not threshold:
        fail('the hello brought no fader, EQ gain or compressor threshold of strip 0 or no send of computer return 0: %r'
             % sorted(addresses)[:8])

    def one_fader(sets):
        if len(sets) != 1:
            return '%d records 109 for the fader' % len(sets)
        _, number, kind, _, param = struct.unpack('<iiifi', sets[0])
        if (number, kind, param) != (0, 2, 0):
            return 'the fader record names %r' % ((number, kind, param),)
        return None

    def linked_send(sets):
        strips = sorted(struct.unpack('<iiifi', s)[1:3] + (struct.unpack('<iiifi', s)[4],) for s in sets)
        if strips != [(0, 5, 3), (1, 5, 3)]:
            return 'the linked send gave %r' % strips
        return None

    def effects(sets):
        if len(sets) != 1:
            return '%d records 157' % len(sets)
        _, unit, value, param = struct.unpack('<iifi', sets[0])
        if (unit, param) != (0, 2) or value != struct.unpack('<f', struct.pack('<f', 0.12))[0]:
            return 'record 157 was %r' % ((unit, value, param),)
        return None

    def records(expected):
        """Exactly these (number, channel type, value, id) records 109, in order."""
        def check(sets):
            got = [struct.unpack('<iiifi', s)[1:] for s in sets]
            want = [(n, k, struct.unpack('<f', struct.pack('<f', v))[0], i) for n, k, v, i in expected]
            if got != want:
                return 'records 109 %r, expected %r' % (got, want)
            return None
        return check

    change(client, 0, 0.5, fader, 109, one_fader)
    change(client, 3003, 0.25, send, 109, linked_send)
    # The page's aliases stand for strip 0 (the selection): what they show is the strip's, and a change of it
    # reaches the device once, from the strip.
    change(client, 3031, 0.75, eq_gain, 109, records([(0, 2, 0.75, 31)]))
    change(client, 3034, 0.25, threshold, 109, records([(0, 2, 0.25, 34)]))
    change(client, 2, 0.123, 'fx a', 157, effects)

    # The tick goes on with the page in the window: the meter frames still carry the simulator's block.
    frames = 0
    deadline = time.time() + 5
    while frames < 2 and time.time() < deadline:
        kind, payload = client.next()
        if kind == 5:
            if payload[12:] != want:
                fail('a later meter frame differs from the model')
            frames += 1
    if frames < 2:
        fail('the meter frames stopped')
    print('mixer_client: ok (%d meter frames, fader, linked send, EQ gain, compressor threshold, effects)' % meters_seen,
          flush=True)


if __name__ == '__main__':
    main()
