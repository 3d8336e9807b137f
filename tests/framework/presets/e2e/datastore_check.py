#!/usr/bin/env python3
"""The data store file of the running program (run by run_datastore_e2e.sh), read with the sqlite3 command.

made:      beside the program: the store exists, passes SQLite's integrity check, and records the preset classes
           with mode 3 and their indexes with flags 1.
damage:    before a start: a text file takes the store's place; its SHA-256 is kept beside the tree.
kept:      beside the program: its standard error names the file once, the file is kept as "<store>.damaged" and
           a fresh store is made in its place.
untouched: after SIGTERM: the kept file's SHA-256 is what it was, and still only one line names it.
lock-taken: before a start: another program (sqlite3) holds the store's lock.
in-use:    beside the program: one line says the store is in use, none calls it damaged; then the other program's
           transaction ends, and the program writes its store."""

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


def digest_of(path):
    with open(path, 'rb') as file:
        return hashlib.sha256(file.read()).hexdigest()


def kept():
    wait_for(lambda: len(lines_naming_the_store()) >= 1, 'the error line naming the store')
    if len(lines_naming_the_store()) != 1:
        fail('more than one line names the store: %s' % lines_naming_the_store())
    made()
    print('datastore_check: the damaged store was reported once and a fresh one made', flush=True)


def untouched():
    with open(DIGEST) as file:
        if digest_of(STORE + '.damaged') != file.read():
            fail('the damaged store was not kept as it was')
    if len(lines_naming_the_store()) != 1:
        fail('lines naming the store: %s' % lines_naming_the_store())
    for suffix in ('-journal', '-wal'):
        if os.path.exists(STORE + suffix):
            fail('a %s file was left beside the store' % suffix)
    print('datastore_check: the damaged store is kept byte for byte', flush=True)


def lock_taken():
    wait_for(lambda: os.path.exists(os.environ['VELTARON_E2E_LOCKED']), 'the other program\'s lock')
    with open(os.environ['VELTARON_E2E_LOCKED'] + '.time', 'w') as file:
        file.write(str(time.monotonic()))


def in_use():
    with open(os.environ['VELTARON_E2E_LOCKED'] + '.time') as file:
        print('datastore_check: "Running." %.1f s after the lock was taken' % (time.monotonic() - float(file.read())),
              flush=True)
    wait_for(lambda: any('in use' in line for line in lines_naming_the_store()), 'the line saying the store is in use')
    with open(os.environ['VELTARON_E2E_RELEASE'], 'w') as release:
        release.write('done\n')
    wait_for(lambda: subprocess.run(['sqlite3', STORE, 'SELECT count (*) FROM tyx_classes'], capture_output=True,
                                    text=True).stdout.strip() not in ('', '0'), 'the store written once free')
    made()
    lines = lines_naming_the_store()
    if len(lines) != 1 or any(word in lines[0] for word in ('damaged', 'not a database')):
        fail('lines naming the store: %s' % lines)
    if any(name.startswith(os.path.basename(STORE) + '.damaged') for name in os.listdir(os.path.dirname(STORE))):
        fail('the store in use was taken for a damaged one')
    print('datastore_check: the store in use was reported once and written when it was free', flush=True)


{'made': made, 'damage': damage, 'kept': kept, 'untouched': untouched, 'lock-taken': lock_taken,
 'in-use': in_use}[sys.argv[1]]()
