#!/usr/bin/env python3
"""Beside the running program (scripts/bench-idle runs it through scripts/run --with): COUNT clients say hello,
take their full state and then only listen (meters); once every one has settled (no value or name for 0.5 s),
the program's and the plain 5 ms loop's CPU over the window, and the wake-ups of each of the program's threads.
Prints one line: program-cpu-% loop-cpu-% loop-wakeups/s then name=wakeups/s for each thread of the program.
    idle_clients.py COUNT WINDOW PORT ANNOUNCE_PORT LOOP_PID"""

import os
import select
import socket
import struct
import sys
import time

from runner_child import program_pid

MAGIC = 0xAA550011


def cpu_ticks(pid):
    with open('/proc/%d/stat' % pid) as stat:
        fields = stat.read().rsplit(')', 1)[1].split()
    return int(fields[11]) + int(fields[12])


def wakeups(pid):
    """Context switches of each thread by name (threads of one name added up)."""
    counts = {}
    for tid in os.listdir('/proc/%d/task' % pid):
        try:
            with open('/proc/%d/task/%s/comm' % (pid, tid)) as comm:
                name = comm.read().strip()
            with open('/proc/%d/task/%s/status' % (pid, tid)) as status:
                switches = sum(int(line.split(':')[1]) for line in status
                               if line.startswith(('voluntary_ctxt_switches', 'nonvoluntary_ctxt_switches')))
        except OSError:
            continue
        counts[name] = counts.get(name, 0) + switches
    return counts


class Follower:
    def __init__(self, port, device):
        self.sock = socket.create_connection(('127.0.0.1', port))
        self.hello = struct.pack('<II', MAGIC, 76) + struct.pack('<QHH32s32s', device, 3, 10, b'bench-idle', b'idle')
        self.sock.sendall(self.hello)
        self.buffer = b''
        self.named = False
        self.last_state = time.monotonic()

    def fileno(self):
        return self.sock.fileno()

    def take(self):
        self.buffer += self.sock.recv(1 << 16)
        while len(self.buffer) >= 8:
            length = struct.unpack_from('<I', self.buffer, 4)[0]
            if len(self.buffer) < 8 + length:
                break
            kind = struct.unpack_from('<H', self.buffer, 16)[0] if length >= 10 else 0
            self.buffer = self.buffer[8 + length:]
            if kind in (2, 4):
                self.last_state = time.monotonic()
                self.named = self.named or kind == 4


def main():
    count, window, port, announce_port, loop = (int(sys.argv[1]), float(sys.argv[2]), int(sys.argv[3]),
                                                int(sys.argv[4]), int(sys.argv[5]))
    program = program_pid('idle_clients')
    # The device from its announcement, which comes once it is connected; without one device 0 is followed.
    device = 0
    hearing = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    hearing.bind(('127.0.0.1', announce_port))
    hearing.settimeout(5)
    try:
        datagram = hearing.recv(2048)
        if len(datagram) == 154:
            device = struct.unpack_from('<Q', datagram, 8)[0]
    except socket.timeout:
        pass
    hearing.close()

    clients = [Follower(port, device) for _ in range(count)]
    # Settled: every client has its full state and no value or name came to any for half a second.
    deadline = time.monotonic() + 60
    while clients and time.monotonic() < deadline:
        for client in select.select(clients, [], [], 0.05)[0]:
            client.take()
        now = time.monotonic()
        if all(c.named or not device for c in clients) and all(now - c.last_state > 0.5 for c in clients):
            break
    else:
        if clients:
            sys.exit('idle_clients: the clients did not settle')

    start_program, start_loop = cpu_ticks(program), cpu_ticks(loop)
    start_wakeups, start_loop_wakeups = wakeups(program), sum(wakeups(loop).values())
    began = time.monotonic()
    while time.monotonic() - began < window:
        readable = select.select(clients, [], [], 0.5)[0] if clients else time.sleep(0.5)
        for client in readable or []:
            client.take()
    seconds = time.monotonic() - began
    ticks = os.sysconf('SC_CLK_TCK')
    used = (cpu_ticks(program) - start_program) / ticks
    loop_used = (cpu_ticks(loop) - start_loop) / ticks
    end_wakeups = wakeups(program)
    threads = ' '.join('%s=%.1f' % (name.replace(' ', '_'), (end_wakeups[name] - start_wakeups.get(name, 0)) / seconds)
                       for name in sorted(end_wakeups))
    print('%.3f %.3f %.1f %s' % (100.0 * used / seconds, 100.0 * loop_used / seconds,
                                 (sum(wakeups(loop).values()) - start_loop_wakeups) / seconds, threads), flush=True)


if __name__ == '__main__':
    main()
