#!/usr/bin/env python3
"""The strip EQ end to end (run by run_eq_e2e.sh): sets the EQ of the OX 2's first analog strip through type-2
messages and checks that the strip's records 150 in the simulator's log carry the coefficients of the numerics
model (at most 1 ulp) and the bands' on bytes; then makes the device report another sample rate and checks that
the coefficients follow it. The connection, the framing and the log reading come from mixer_client."""

import struct
import sys
import time

import mixer_client as mc      # puts the numerics folder on the module path
import mixer_model as model

STRIP = (0, 2)          # the first analog strip: number 0 within channel type 2, remote address "in0"
# The EQ parameters are stereo-linkable: the remote control knows them by their alias tags, 3000 + identifier.
IDS = {'eqlf': 22, 'eqlmf': 23, 'eqhmf': 24, 'eqhhf': 25, 'eqlg': 30, 'eqlmg': 31, 'eqhmg': 32, 'eqhg': 33,
       'eqls': 64, 'eqlmhq': 65, 'eqhmhq': 66, 'eqhs': 67, 'eqOn': 68, 'eqlOn': 69, 'eqlmOn': 70, 'eqhmdOn': 71,
       'eqhOn': 72}
TAGS = {name: 3000 + ident for name, ident in IDS.items()}
# A low shelf boost, a low-mid band that is off, a high-Q high-mid cut and a peaking high band.
SETTINGS = [('eqOn', 1), ('eqlOn', 1), ('eqlmOn', 0), ('eqhmdOn', 1), ('eqhOn', 1), ('eqlg', 0.9), ('eqlf', 0.3),
            ('eqls', 1), ('eqlmg', 0.2), ('eqlmf', 0.45), ('eqlmhq', 0), ('eqhmg', 0.15), ('eqhmf', 0.6),
            ('eqhmhq', 1), ('eqhg', 0.65), ('eqhhf', 0.7), ('eqhs', 0)]


def fail(text):
    print('eq_client: FAIL: ' + text, flush=True)
    sys.exit(1)


def addresses_of_strip(client):
    """The remote addresses and values of the strip's EQ parameters from the hello's type-2 messages."""
    client.hello(b'eq-client')
    found = {}
    deadline = time.time() + 10
    while len(found) < len(TAGS) and time.time() < deadline:
        kind, payload = client.next()
        if kind == 2:
            tag, value, address = mc.param_value(payload)
            if address.split(',')[0] == 'in0' and tag in TAGS.values():
                found.setdefault(tag, [address, value])
    if len(found) < len(TAGS):
        fail('the hello brought only tags %s of strip in0' % sorted(found))
    return found


def set_parameter(client, known, tag, value):
    """Sets a parameter and waits for the echo, which comes only when the value changes."""
    address = known[tag][0]
    client.send(struct.pack('<QHHHd32s', mc.DEVICE, 2, 10, tag, value, address.encode()))
    if model.f32(known[tag][1]) == model.f32(value):
        return
    known[tag][1] = value
    deadline = time.time() + 5
    while time.time() < deadline:
        kind, payload = client.next()
        if kind == 2 and mc.param_value(payload)[0] == tag and mc.param_value(payload)[2] == address:
            return
    fail('no type-2 echo of tag %d at %s' % (tag, address))


def expected_bands(values, rate):
    """The four 42-byte band entries of the model: coefficients, 16 zero bytes, the on byte, a zero byte."""
    on = [values[name] > 0 and values['eqOn'] != 0 for name in model.EQ_NAMES['on']]
    return [(model.eq_band(values, band, 4, rate), on[band]) for band in range(4)]


def compare(record, expected):
    """None when the record's bands match the model, else what differs."""
    for band, (coefficients, on) in enumerate(expected):
        entry = record[12 + 42 * band:12 + 42 * band + 42]
        got = struct.unpack('<6f', entry[:24])
        worst = max(model.ulps(g, model.f32(e)) for g, e in zip(got, coefficients))
        if worst > 1 or got[3] != 1.0:
            return 'band %d: %s, the model says %s (%d ulp)' % (band, got, coefficients, worst)
        if entry[24:40] != bytes(16) or entry[40] != (1 if on else 0) or entry[41] != 0:
            return 'band %d: bytes 24..41 are %s' % (band, entry[24:].hex())
    if record[180:] != bytes(42):
        return 'bytes 180..221 are %s' % record[180:].hex()
    return None


def wait_for_coefficients(mark, expected, what):
    """Waits until the strip's last record 150 since the mark matches the model."""
    problem = 'no record 150 of strip %r' % (STRIP,)
    deadline = time.time() + 5
    while time.time() < deadline:
        records = [r for r in mc.log_sets(mark, 150) if len(r) == 222 and struct.unpack_from('<ii', r, 4) == STRIP]
        if records:
            problem = compare(records[-1], expected)
            if problem is None:
                return len(records)
        time.sleep(0.1)
    fail('%s: %s' % (what, problem))


def main():
    client = mc.Client()
    known = addresses_of_strip(client)
    mark = mc.log_mark()
    values = {}
    for name, value in SETTINGS:
        set_parameter(client, known, TAGS[name], value)
        values[name] = model.f32(value)
    sent = wait_for_coefficients(mark, expected_bands(values, 48000), 'at 48 kHz')

    # The device now reports 44.1 kHz and says its rate changed (0x8): the mixer reads it, and the refresh after
    # the one that brings it to the displays sends the new coefficients.
    mark = mc.log_mark()
    mc.control('answer #0 128 ' + struct.pack('<f', 44100.0).hex())
    mc.control('changed 0x8')
    wait_for_coefficients(mark, expected_bands(values, 44100), 'at 44.1 kHz')

    # The EQ switch clears every on byte and keeps the coefficients.
    mark = mc.log_mark()
    set_parameter(client, known, TAGS['eqOn'], 0)
    values['eqOn'] = 0.0
    wait_for_coefficients(mark, expected_bands(values, 44100), 'with the EQ off')
    print('eq_client: ok (%d records 150 at 48 kHz, then 44.1 kHz and the EQ off)' % sent, flush=True)


if __name__ == '__main__':
    main()
