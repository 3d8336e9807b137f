"""The program that scripts/run started beside the calling script: both are children of the same runner."""

import os
import sys


def program_pid(caller):
    """The pid of the OXcontrolpanel whose parent is this script's parent; exits naming CALLER if there is none."""
    runner = os.getppid()
    for entry in os.listdir('/proc'):
        if entry.isdigit():
            try:
                with open('/proc/%s/stat' % entry) as stat:
                    fields = stat.read().rsplit(')', 1)[1].split()
                with open('/proc/%s/comm' % entry) as comm:
                    name = comm.read().strip()
            except OSError:
                continue
            if int(fields[1]) == runner and name == 'OXcontrolpanel':
                return int(entry)
    sys.exit('%s: the program was not found' % caller)
