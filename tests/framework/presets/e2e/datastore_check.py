#!/usr/bin/env python3
"""The data store file of the running program (run by run_datastore_e2e.sh), read with the sqlite3 command.

made:      beside the program: the store exists, passes SQLite's integrity check, and records the preset classes
           with mode 3 and their indexes with flags 1.
damage:    before a start: a text file takes the store's place; its SHA-256 is kept beside the tree.
refused:   beside the program: its standard error names the file once.
untouched: after SIGTERM: the file's SHA-256 is what it was, and still only one line names it."""

import hashlib
import os
import subprocess
import sys
import time

STORE = os.environ['VELTARON_E2E_STORE']
STDERR = os.environ['VELTARON_E2E_STDERR']
DIGEST = STORE + '.sha256'


def fail(text):
    print('datastore_check: FAIL: ' + text, flush=True)
    sys.exit(1)


def sqlite(statement):
    done = subprocess.run(['sqlite3', STORE, statement], capture_output=True, text=True)
    if done.returncode != 0:
        fail('sqlite3 %r: %s' % (statement, done.stderr.strip()))
    return done.stdout.splitlines()


def digest():
    with open(STORE, 'rb') as file:
        return hashlib.sha256(file.read()).hexdigest()


def lines_naming_the_store():
    with open(STDERR) as errors:
        return [line for line in errors.read().splitlines() if STORE in line]


def wait_for(condition, what, seconds=10.0):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            fail('waited %g s for %s' % (seconds, what))
        time.sleep(0.05)


def made():
    wait_for(lambda: os.path.isfile(STORE), 'the store file')
    if sqlite('PRAGMA integrity_check') != ['ok']:
        fail('the integrity check does not answer ok')
    classes = sqlite('SELECT name, mode FROM tyx_classes ORDER BY name')
    for name in ('DataItem', 'PresetDescriptor', 'PresetLocation'):
        if name + '|3' not in classes:
            fail('no class %s with mode 3 in %s' % (name, classes))
    indexes = sqlite('SELECT class, member, flags FROM tyx_indexes ORDER BY class, member')
    for row in ('DataItem|url|1', 'PresetDescriptor|category|1', 'PresetDescriptor|classID|1'):
        if row not in indexes:
            fail('no index %s in %s' % (row, indexes))
    print('datastore_check: the store was made with its classes and indexes', flush=True)


def damage():
    os.makedirs(os.path.dirname(STORE), exist_ok=True)
    with open(STORE, 'w') as file:
        file.write('These are my notes, not a database.\n' * 20)
    with open(DIGEST, 'w') as file:
        file.write(digest())


def refused():
    wait_for(lambda: len(lines_naming_the_store()) >= 1, 'the error line naming the store')
    if len(lines_naming_the_store()) != 1:
        fail('more than one line names the store: %s' % lines_naming_the_store())
    print('datastore_check: the damaged store was reported once', flush=True)


def untouched():
    with open(DIGEST) as file:
        if digest() != file.read():
            fail('the damaged store was changed')
    if len(lines_naming_the_store()) != 1:
        fail('lines naming the store: %s' % lines_naming_the_store())
    for suffix in ('-journal', '-wal'):
        if os.path.exists(STORE + suffix):
            fail('a %s file was left beside the store' % suffix)
    print('datastore_check: the damaged store is byte for byte as it was', flush=True)


{'made': made, 'damage': damage, 'refused': refused, 'untouched': untouched}[sys.argv[1]]()
