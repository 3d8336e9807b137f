"""What every remote-control client of the end-to-end runs needs to reach the program's server: the frame around a
payload and a loopback connection, waited for while the program is still starting."""

import socket
import struct
import time

MAGIC = 0xAA550011


def frame(payload):
    return struct.pack('<II', MAGIC, len(payload)) + payload


def connect(port, fail, seconds=20):
    """A connection to the server on the loopback port; until the deadline a refusal means the program is not
    listening yet, after it fail('no connection ...') is called."""
    deadline = time.time() + seconds
    while True:
        try:
            return socket.create_connection(('127.0.0.1', port), timeout=5)
        except OSError:
            if time.time() > deadline:
                fail('no connection to port %d' % port)
            time.sleep(0.1)
