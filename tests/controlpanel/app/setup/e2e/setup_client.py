#!/usr/bin/env python3
"""The setup page against the running program with the simulated OX 2 (run by run_setup_e2e.sh).

prepare: writes the OX 2's per-model settings with a "SETUP_PREFS" group before the program starts.
running: beside the program (scripts/run --with): the group reached the device at start (record 123 once, as the
         device differed; 155 and 156 at every load); then the device is scripted to report streaming mode 1 and to
         refuse sets of 123 with -979, and a device change (0x1) must give the alert on the program's standard
         error and a fresh read of the mode.
saved:   after SIGTERM: the file is well-formed and holds the mode the device really uses (index 0) with the
         other settings as they were loaded."""

import os
import struct
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree

DEVICE = '%016x' % 0x1001
CONTROL = os.environ['VELTARON_SIM_CONTROL']
LOG = os.environ['VELTARON_SIM_LOG']
SETTINGS = os.environ['VELTARON_E2E_SETTINGS']
STDERR = os.environ['VELTARON_E2E_STDERR']
ALERT = 'Action not allowed.  Check your sync and samplerate settings.'

# What the file asks for; "streamingmode" 2 is "Safe", which the device gets as mode 4.
PREFS = [('streamingmode', '2'), ('meterdecaymenu', '2'), ('MeterPostFader', '1'), ('MeterPeakHold', '0'),
         ('MixToSPDIFin', '1'), ('MixToSPDIFout', '0')]


def fail(text):
    print('setup_client: FAIL: ' + text, flush=True)
    sys.exit(1)


def control(command):
    with open(CONTROL, 'w') as fifo:
        fifo.write(command + '\n')


def events(mark=0):
    """The device's log lines after the first mark lines, as word lists."""
    with open(LOG) as log:
        lines = log.read().splitlines()
    return [line.split() for line in lines[mark:] if len(line.split()) > 1 and line.split()[1] == DEVICE]


def log_mark():
    with open(LOG) as log:
        return len(log.read().splitlines())


def set_values(lines, record):
    """The int32 values at offset 4 of the record's sets."""
    return [struct.unpack_from('<i', bytes.fromhex(words[4]), 4)[0]
            for words in lines if words[0] == 'set' and int(words[2]) == record]


def is_set(words, record):
    return words[0] == 'set' and int(words[2]) == record


def bracket_ends(lines):
    """The sets of the update bracket (129) that close a reload or re-send."""
    return [words for words in lines if is_set(words, 129) and set_values([words], 129) == [1]]


def loads(lines):
    """The settings loads the lines show: the mixer's first, when its window opens, and one inside each bracket
    of a device change (the first change after the plug-in opens has the bit 0x1)."""
    return 1 + sum(1 for words in lines if words[0] == 'reset')


def wait_for(condition, what, seconds=20):
    deadline = time.time() + seconds
    while not condition():
        if time.time() > deadline:
            fail('no ' + what)
        time.sleep(0.1)


def settle(problem, what, seconds=20, quiet=0.5):
    """Waits until problem() answers None (it answers what is still wrong), then checks that it stays None for a
    while, so that a late extra record is seen; the wait has a deadline, the check never hurries the program."""
    deadline = time.time() + seconds
    wrong = problem()
    while wrong is not None:
        if time.time() > deadline:
            fail('%s: %s' % (what, wrong))
        time.sleep(0.1)
        wrong = problem()
    until = time.time() + quiet
    while time.time() < until:
        time.sleep(0.1)
        wrong = problem()
        if wrong is not None:
            fail('%s, then later: %s' % (what, wrong))


def prepare():
    os.makedirs(os.path.dirname(SETTINGS), exist_ok=True)
    params = ''.join('\t\t<PARAM name="%s" value="%s"/>\n' % p for p in PREFS)
    with open(SETTINGS, 'w', encoding='utf-8') as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<document name="settings">\n'
                  '\t<PARAM name="showHMControl" value="1"/>\n\t<PARAM name="enableYVM" value="1"/>\n'
                  '\t<SETUP_PREFS>\n' + params + '\t</SETUP_PREFS>\n</document>\n')


def alerts():
    with open(STDERR, errors='replace') as text:
        return sum(1 for line in text if line.startswith('[alert] ') and ALERT in line)


def running():
    # Start-up: the window's load and the load of the first device change, which ends its update bracket.
    wait_for(lambda: os.path.exists(LOG) and bracket_ends(events()), 'update bracket at start')

    def start_problem():
        start = events()
        count = loads(start)
        if set_values(start, 123) != [4]:
            return 'record 123 at start was %r, not [4] once' % set_values(start, 123)
        if set_values(start, 155) != [1] * count or set_values(start, 156) != [0] * count:
            return '%d loads at start sent 155 %r and 156 %r' % (count, set_values(start, 155), set_values(start, 156))
        if alerts():
            return 'an alert at start'
        return None
    settle(start_problem, 'the start')
    count = loads(events())

    # The device now reports streaming mode 1 and refuses to change it; a device change reloads the settings.
    mark = log_mark()
    control('answer #0 123 ' + struct.pack('<i', 1).hex())
    control('status #0 123 -979 set')
    control('changed 1')
    wait_for(lambda: alerts() > 0, 'alert "%s" on standard error' % ALERT)
    wait_for(lambda: bracket_ends(events(mark)), 'update bracket after the change')

    def change_problem():
        after = events(mark)
        if alerts() != 1:
            return '%d alerts for one refused set' % alerts()
        if set_values(after, 123) != [4]:
            return 'record 123 after the change was %r, not the refused 4 once' % set_values(after, 123)
        refused = next(i for i, words in enumerate(after) if is_set(words, 123))
        if not any(words[0] == 'get' and int(words[2]) == 123 and words[3] == '0' for words in after[refused + 1:]):
            return 'the refused streaming mode was not read again'
        if set_values(after, 155) != [1] or set_values(after, 156) != [0]:
            return 'the reload sent 155 %r and 156 %r' % (set_values(after, 155), set_values(after, 156))
        return None
    settle(change_problem, 'the change')
    print('setup_client: running ok (%d loads at start, the alert and the re-read)' % count, flush=True)


def saved():
    checked = subprocess.run(['xmllint', '--noout', SETTINGS], capture_output=True, text=True)
    if checked.returncode != 0:
        fail('xmllint: ' + checked.stderr.strip())
    root = ElementTree.parse(SETTINGS).getroot()
    children = [child.tag for child in root]
    groups = [child for child in root if child.tag == 'SETUP_PREFS']
    if len(groups) != 1:
        fail('%d SETUP_PREFS groups' % len(groups))
    if 'PARAM' in children[children.index('SETUP_PREFS'):]:
        fail('SETUP_PREFS stands before the mixer\'s own PARAMs: %r' % children)
    stored = [(p.get('name'), p.get('value')) for p in groups[0]]
    wanted = [('streamingmode', '0')] + PREFS[1:]
    if stored != wanted:
        fail('the file holds %r, not %r' % (stored, wanted))
    print('setup_client: saved ok', flush=True)


if __name__ == '__main__':
    {'prepare': prepare, 'running': running, 'saved': saved}[sys.argv[1]]()
