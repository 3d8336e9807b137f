#!/usr/bin/env python3
"""The time from exec to the line "Running." on standard output, for the program and for the minimal program on
the same libraries, alternated RUNS times each; prints the medians and the ratio. The first start of the program
(settings folder empty: the factory presets are installed) is timed once beforehand and printed apart; the runs
that follow are later starts. Both are stopped with SIGTERM once they said it.
    start_time.py RUNS PROGRAM -- MINIMAL [ARGUMENTS...]"""

import statistics
import subprocess
import sys
import time


def time_to_running(command):
    began = time.monotonic()
    child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    took = None
    for line in child.stdout:
        if line.startswith(b'Running.'):
            took = time.monotonic() - began
            break
    child.terminate()
    child.wait()
    if took is None:
        sys.exit('start_time: %s did not say "Running."' % command[0])
    return 1000.0 * took


def main():
    runs = int(sys.argv[1])
    separator = sys.argv.index('--')
    program, minimal = sys.argv[2:separator], sys.argv[separator + 1:]
    first = time_to_running(program)
    programs, minimals = [], []
    for _ in range(runs):
        minimals.append(time_to_running(minimal))
        programs.append(time_to_running(program))
    p, m = statistics.median(programs), statistics.median(minimals)
    print('exec -> "Running." (%d runs each)   median ms     min ms' % runs)
    print('minimal program, same libraries   %9.1f  %9.1f' % (m, min(minimals)))
    print('the program, later start          %9.1f  %9.1f' % (p, min(programs)))
    print('ratio                             %9.2f  %9.2f' % (p / m, min(programs) / min(minimals)))
    print('the program, first start          %9.1f' % first)


if __name__ == '__main__':
    main()
