#!/usr/bin/env python3
"""The program's first start and a later stop, with the simulated OX 2 (scripts/bench-start-stop runs it).

First start, under strace: the syncs (fsync, fdatasync, syncfs) that the GUI thread makes before the device's
mixer is up, and the longest stretch of them with less than 5 ms between one and the next (the GUI thread's longest
wait on the disk). Later runs, without strace: the milliseconds from SIGTERM to the end with nothing changed
since the last run, beside the same for a plain C loop (the baseline: a process that only has to die), and, under
strace again, the syncs made after the SIGTERM. Prints one "name value" line per figure.
    start_stop.py PROGRAM PLAIN_LOOP ROUNDS"""

import os
import re
import signal
import subprocess
import sys
import tempfile
import time


def run_until(command, text, timeout=60):
    """Starts the command and reads its output until the text came; the process and what it printed."""
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = b''
    end = time.monotonic() + timeout
    os.set_blocking(process.stdout.fileno(), False)
    while text not in out:
        if time.monotonic() > end or process.poll() is not None:
            process.kill()
            sys.exit('start_stop.py: %r never came: %s' % (text, out.decode(errors='replace')))
        chunk = process.stdout.read()
        if chunk:
            out += chunk
        else:
            time.sleep(0.005)
    return process, out


def wait_for_file(name, timeout=30):
    """Waits until a file of that name is somewhere below HOME (the factory presets' last one marks their end)."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        for _, _, files in os.walk(os.environ['HOME']):
            if name in files:
                return
        time.sleep(0.05)
    sys.exit('start_stop.py: %s never came' % name)


def traced_pid(strace):
    """The program that strace started (its first child)."""
    with open('/proc/%d/task/%d/children' % (strace.pid, strace.pid)) as children:
        return int(children.read().split()[0])


def stop_traced(strace):
    """SIGTERM to the program itself (strace would kill it instead of passing the signal on); waits for both.
    The time it was sent, on the clock of strace's -ttt stamps: the program takes its signals through a
    signalfd, so strace logs no arrival."""
    sent = time.time()
    os.kill(traced_pid(strace), signal.SIGTERM)
    strace.wait()
    return sent


def stop_milliseconds(process):
    start = time.monotonic()
    process.send_signal(signal.SIGTERM)
    process.wait()
    return (time.monotonic() - start) * 1e3


def syncs(trace, main_pid, after=None):
    """The sync calls in an strace -f -ttt -T log: (thread, start, seconds), those of all threads."""
    calls = []
    pattern = re.compile(r'^(\d+)\s+(\d+\.\d+) (fsync|fdatasync|syncfs)\(.*<(\d+\.\d+)>$')
    for line in open(trace):
        found = pattern.match(line.strip())
        if found and (after is None or float(found.group(2)) >= after):
            calls.append((int(found.group(1)), float(found.group(2)), float(found.group(4))))
    return calls


def longest_wait(calls):
    """The longest run of sync calls with less than 5 ms between one's end and the next one's start: a stretch
    in which the thread did little but wait for the disk."""
    longest = 0.0
    run_start = run_end = None
    for _, start, seconds in sorted((c for c in calls), key=lambda c: c[1]):
        if run_end is not None and start - run_end < 0.005:
            run_end = start + seconds
        else:
            run_start, run_end = start, start + seconds
        longest = max(longest, run_end - run_start)
    return longest


def main():
    program, plain_loop, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
    with tempfile.TemporaryDirectory() as work:
        trace = os.path.join(work, 'trace')
        strace = ['strace', '-f', '-ttt', '-T', '-e', 'trace=fsync,fdatasync,syncfs', '-o', trace]

        # The first start: the library is empty, the factory presets go in as the mixer starts.
        process, _ = run_until(strace + [program], b'Device connected: ')
        wait_for_file('ResetScene.xml')
        main_pid = traced_pid(process)     # the GUI thread: the program's first thread
        signalled = stop_traced(process)
        first = [c for c in syncs(trace, main_pid) if c[0] == main_pid and c[1] < signalled]
        print('first_start_gui_syncs %d' % len(first))
        print('first_start_gui_sync_ms %.1f' % (sum(c[2] for c in first) * 1e3))
        print('first_start_longest_gui_wait_ms %.1f' % (longest_wait(first) * 1e3))

        # Later stops with nothing changed: the settings and preferences that the first run wrote stay as they are.
        ours, plain = [], []
        for _ in range(rounds):
            process, _ = run_until([program], b'Device connected: ')
            ours.append(stop_milliseconds(process))
            loop = subprocess.Popen([plain_loop])
            time.sleep(0.05)
            plain.append(stop_milliseconds(loop))
        ours.sort()
        plain.sort()
        print('stop_ms_median %.1f' % ours[len(ours) // 2])
        print('plain_stop_ms_median %.1f' % plain[len(plain) // 2])
        print('stop_ratio %.1f' % (ours[len(ours) // 2] / max(plain[len(plain) // 2], 0.001)))

        process, _ = run_until(strace + [program], b'Device connected: ')
        signalled = stop_traced(process)
        print('stop_syncs %d' % len(syncs(trace, 0, signalled)))


if __name__ == '__main__':
    main()
