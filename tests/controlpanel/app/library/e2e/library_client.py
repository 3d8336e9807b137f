#!/usr/bin/env python3
"""The library panel against the running program with the simulated OX 2 (run by run_library_e2e.sh).

running: beside the program (scripts/run --with): the library's three folders appear for the device's model, with
         the 82 factory presets whose names and SHA-256 the list beside the library tests gives.
saved:   after SIGTERM: the per-model settings file is well-formed and ends with "ORVANTIX_SNAPSHOT", whose scene
         body holds the strips "in0,0", "in1,0", ... in order, each with its fader, then "fx a" and "fx b"."""

import hashlib
import os
import re
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree

SETTINGS = os.environ['VELTARON_E2E_SETTINGS']
LIBRARY = os.environ['VELTARON_E2E_LIBRARY']
DIGESTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'factory-presets.sha256')


def fail(text):
    print('library_client: FAIL: ' + text, flush=True)
    sys.exit(1)


def wait_for(condition, what, seconds=20):
    deadline = time.time() + seconds
    while not condition():
        if time.time() > deadline:
            fail('no ' + what)
        time.sleep(0.1)


def running():
    folders = [os.path.join(LIBRARY, kind) for kind in ('Scene', 'Kesh', 'FX')]
    wait_for(lambda: all(os.path.isdir(folder) for folder in folders), 'library folders under ' + LIBRARY)
    with open(DIGESTS) as listed:
        wanted = dict(reversed(line.split()) for line in listed if line.strip())

    def installed():
        found = {}
        for folder in folders:
            for name in os.listdir(folder):
                # A temporary of an atomic write may be renamed between the listing and the open.
                try:
                    with open(os.path.join(folder, name), 'rb') as data:
                        found[os.path.basename(folder) + '/' + name] = hashlib.sha256(data.read()).hexdigest()
                except FileNotFoundError:
                    found[os.path.basename(folder) + '/' + name] = None
        return found
    wait_for(lambda: installed() == wanted, 'the %d factory presets as listed' % len(wanted))
    print('library_client: running ok (%d factory presets)' % len(wanted), flush=True)


def saved():
    checked = subprocess.run(['xmllint', '--noout', SETTINGS], capture_output=True, text=True)
    if checked.returncode != 0:
        fail('xmllint: ' + checked.stderr.strip())
    root = ElementTree.parse(SETTINGS).getroot()
    if root.tag != 'document' or len(root) == 0 or root[-1].tag != 'ORVANTIX_SNAPSHOT':
        fail('the file does not end with ORVANTIX_SNAPSHOT: %r' % [child.tag for child in root])
    snapshot = root[-1]
    if [child.tag for child in snapshot] != ['PGROUPPARENT']:
        fail('the snapshot holds %r' % [child.tag for child in snapshot])
    body = snapshot[0]
    if body.get('name') != 'XParamGroupContainer':
        fail('the scene body is named %r' % body.get('name'))
    names = [group.get('name') for group in body if group.tag == 'PGROUP']
    strips = [name for name in names if re.fullmatch(r'in\d+,0', name)]
    if not strips or names != strips + ['fx a', 'fx b']:
        fail('the groups are %r' % names)
    if strips != ['in%d,0' % i for i in range(len(strips))]:
        fail('the strip groups are not in order: %r' % strips)
    for group in body:
        params = [param.get('name') for param in group if param.tag == 'PARAM']
        if group.get('name').startswith('in') and 'level' not in params:
            fail('%s holds no fader' % group.get('name'))
        if group.get('name').startswith('fx') and 'fxtype' not in params:
            fail('%s holds no effect type' % group.get('name'))
    print('library_client: saved ok (%d strips and both units)' % len(strips), flush=True)


if __name__ == '__main__':
    {'running': running, 'saved': saved}[sys.argv[1]]()
