"""The program as scripts/bench-echo's client meets it, for BenchEchoTest.sh (installed there as
build/default/bin/OXcontrolpanel with this interpreter in its first line, so that the client finds it by name):
listens on 127.0.0.1:$VELTARON_REMOTE_PORT and says "Running."; answers a hello with strip 0's fader at position
0.5 and its name; sends a meter frame every 30 ms to every client; echoes a set of the fader only when it moves
it, as the program does, and never in mode "mute" ($STAND_IN_MODE). Leaves the mark $STAND_IN_MARKS.hello once a
client said hello. On SIGTERM it takes 0.2 s, as the program does saving its settings, writes a file into
$XDG_CONFIG_HOME and ends."""

import os
import select
import signal
import socket
import struct
import sys
import time

MAGIC = 0xAA550011
VERSION = 10


def frame(device, kind, body):
    payload = struct.pack('<QHH', device, kind, VERSION) + body
    return struct.pack('<II', MAGIC, len(payload)) + payload


def stop(signum, stack):
    time.sleep(0.2)
    with open(os.path.join(os.environ['XDG_CONFIG_HOME'], 'stand-in.settings'), 'w') as settings:
        settings.write('stopped\n')
    sys.exit(0)


def main():
    signal.signal(signal.SIGTERM, stop)
    mode = os.environ.get('STAND_IN_MODE', 'echo')
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(('127.0.0.1', int(os.environ['VELTARON_REMOTE_PORT'])))
    listener.listen(4)
    print('Running.', flush=True)
    clients = {}    # socket -> [received bytes, device of its hello or None]
    fader = 0.5
    meters_due = time.monotonic()
    while True:
        readable, _, _ = select.select([listener] + list(clients), [], [], 0.03)
        for sock in readable:
            if sock is listener:
                client, _ = listener.accept()
                client.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
                clients[client] = [b'', None]
                continue
            chunk = sock.recv(1 << 16)
            if not chunk:
                del clients[sock]
                sock.close()
                continue
            state = clients[sock]
            state[0] += chunk
            while len(state[0]) >= 8:
                length = struct.unpack_from('<I', state[0], 4)[0]
                if len(state[0]) < 8 + length:
                    break
                payload, state[0] = state[0][8:8 + length], state[0][8 + length:]
                device, kind = struct.unpack_from('<QH', payload)
                if kind == 3:
                    state[1] = device
                    sock.sendall(frame(device, 2, struct.pack('<Hd32s', 0, fader, b'in0,0'))
                                 + frame(device, 4, struct.pack('<HH48s', 0, 0, b'Input 1')))
                    open(os.environ['STAND_IN_MARKS'] + '.hello', 'w').close()
                elif kind == 2 and mode != 'mute':
                    tag, value = struct.unpack_from('<Hd', payload, 12)
                    if tag == 0 and value != fader:
                        fader = value
                        sock.sendall(frame(device, 2, struct.pack('<Hd32s', 0, fader, b'in0,0')))
        if time.monotonic() >= meters_due:
            meters_due += 0.03
            for sock, state in clients.items():
                if state[1] is not None:
                    sock.sendall(frame(state[1], 5, bytes(128)))


if __name__ == '__main__':
    main()
