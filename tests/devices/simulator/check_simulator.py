#!/usr/bin/env python3
"""Checks the simulator bundle from outside C++: loads it with ctypes, calls the two plug-in interfaces by
their virtual slots, and decodes every record and every log line with struct formats written from the
record table of the device interface (not from the C++ header).

    check_simulator.py <path of orvantix-simulator.bundle>
"""

import ctypes
import os
import re
import struct
import sys
import tempfile
import threading
import unittest

BUNDLE = None

# Record layouts: little-endian, packed. One format per record of the interface's table.
FORMATS = {
    101: "<iiii256s",                               # channel name
    106: "<iiffi",                                  # parameter information
    109: "<iiifi",                                  # channel parameter value
    110: "<iiiH2sQBBBBBBB",                         # parameter catalogue entry
    117: "<i64sii8si8si12s8i4s64s64s",              # device information
    119: "<i64s",                                   # device name
    120: "<ii10i",                                  # sample-rate list
    121: "<ii" + "i128s" * 10,                      # clock-source list
    122: "<iii" + "i136s" * 5,                      # digital mode list
    123: "<ii",                                     # streaming mode
    124: "<ii",                                     # buffer size
    126: "<ii128s",                                 # current clock source
    127: "<iii",                                    # current digital mode
    128: "<if",                                     # sample rate
    129: "<ii",                                     # update bracket
    134: "<ii5i",                                   # lockout code
    139: "<ii",                                     # host application in control (manager)
    150: "<iii" + "6f16sBB" * 4 + "42s",           # strip EQ coefficients
    152: "<ii",                                     # DSP mixer enable
    155: "<ii",                                     # mix to S/PDIF input
    156: "<ii",                                     # mix to S/PDIF output
    157: "<iifi",                                   # effects parameter value
    0x1004: "<i144f",                               # meter block
    0x1006: "<ii8s",                                # DSP engine check
}

SIZES = {101: 272, 106: 20, 109: 20, 110: 31, 117: 276, 119: 68, 120: 48, 121: 1328, 122: 712, 123: 8, 124: 8,
         126: 136, 127: 12, 128: 8, 129: 8, 134: 28, 139: 8, 150: 222, 152: 8, 155: 8, 156: 8, 157: 16,
         0x1004: 580, 0x1006: 16}

EFFECTS_NAMES = ["fxenabled", "fxtype", "fxrevroomsize", "fxrevdamping", "fxrevwidth", "fxrevpredelay",
                 "fxdelaytime", "fxdelaytimel", "fxdelayfeedback", "fxdelayfeedbackl", "fxdelayfeedbackr",
                 "fxdelaydamping", "fxdelaytimer", "fxdelaydampingl", "fxdelaydampingr"]

c_int32, c_uint32, c_uint64, c_void_p, c_char_p, c_double, c_bool = (ctypes.c_int32, ctypes.c_uint32, ctypes.c_uint64,
                                                                    ctypes.c_void_p, ctypes.c_char_p, ctypes.c_double,
                                                                    ctypes.c_bool)

PROGRESS = ctypes.CFUNCTYPE(None, c_char_p, c_int32, c_double)
ON_MIXER_CHANGED = ctypes.CFUNCTYPE(c_int32, c_void_p, c_int32)
RESERVED = ctypes.CFUNCTYPE(c_int32, c_void_p)


def text(field):
    return field.split(b"\0", 1)[0].decode("ascii")


class PlainObject:
    """A C++ object without a base: calls go through its vtable, slot by slot, `this` first."""

    def __init__(self, address):
        self.address = address
        self.vtable = c_void_p.from_address(address).value

    def call(self, slot, restype, argtypes, *args):
        function = c_void_p.from_address(self.vtable + 8 * slot).value
        prototype = ctypes.CFUNCTYPE(restype, c_void_p, *argtypes)
        return prototype(function)(self.address, *args)


class Manager(PlainObject):
    def open(self): return self.call(0, c_int32, [])
    def release(self): self.call(1, None, [])
    def driver_version(self):
        version = c_uint32(0)
        self.call(2, None, [ctypes.POINTER(c_uint32)], ctypes.byref(version))
        return version.value
    def add_observer(self, observer): self.call(3, None, [c_void_p], observer)
    def device(self, device_id): return self.call(4, c_void_p, [c_uint64], device_id)
    def device_id(self, index): return self.call(5, c_uint64, [c_int32], index)
    def device_at(self, index): return self.call(6, c_void_p, [c_int32], index)
    def count(self): return self.call(7, c_int32, [])
    def get(self, buffer, size): return self.call(8, c_int32, [c_void_p, c_int32], buffer, size)


class Device(PlainObject):
    def reset(self): self.call(0, None, [])
    def firmware_version(self, selector):
        version = c_uint32(0)
        status = self.call(1, c_int32, [ctypes.POINTER(c_uint32), c_int32], ctypes.byref(version), selector)
        return status, version.value
    def firmware_valid(self): return self.call(2, c_bool, [])
    def upgrade(self, progress, image): return self.call(3, c_int32, [PROGRESS, c_int32], progress, image)
    def device_id(self): return self.call(4, c_uint64, [])
    def device_type(self): return self.call(5, c_int32, [])
    def connected(self): return self.call(6, c_bool, [])
    def get(self, buffer, size): return self.call(10, c_int32, [c_void_p, c_int32], buffer, size)
    def set(self, buffer, size): return self.call(11, c_int32, [c_void_p, c_int32], buffer, size)
    def name(self): return self.call(12, c_char_p, [])
    def model_name(self): return self.call(13, c_char_p, [])


class Observer:
    """An IMixerObserver built by hand: an object whose first word points at a two-slot vtable."""

    def __init__(self):
        self.calls = []
        self.changed = threading.Event()

        def on_mixer_changed(this, flags):
            self.calls.append((flags, threading.get_ident()))
            self.changed.set()
            return 0

        self._slots = [ON_MIXER_CHANGED(on_mixer_changed), RESERVED(lambda this: 0)]
        self._vtable = (c_void_p * 2)(*[ctypes.cast(slot, c_void_p) for slot in self._slots])
        self._object = (c_void_p * 1)(ctypes.addressof(self._vtable))

    @property
    def address(self):
        return ctypes.addressof(self._object)


def record(record_id, *fields):
    """A zero-filled record buffer of its full size with the identifier and the leading input fields."""
    size = SIZES[record_id]
    buffer = ctypes.create_string_buffer(size)
    head = struct.pack("<i" + "i" * len(fields), record_id, *fields)
    ctypes.memmove(buffer, head, len(head))
    return buffer


def decode(record_id, buffer):
    fmt = FORMATS[record_id]
    assert struct.calcsize(fmt) == SIZES[record_id], (record_id, struct.calcsize(fmt))
    return struct.unpack(fmt, buffer.raw[:SIZES[record_id]])


class SimulatorCheck(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.log = os.path.join(self.folder.name, "records.log")
        os.environ["VELTARON_SIM_LOG"] = self.log
        os.environ.pop("VELTARON_SIM_CONTROL", None)
        os.environ.pop("VELTARON_SIM_OPEN_STATUS", None)
        os.environ["VELTARON_SIM_DEVICES"] = "256:ab,258:cd,259,260"
        self.library = ctypes.CDLL(BUNDLE, mode=os.RTLD_LOCAL | os.RTLD_NOW)
        self.library.OkuCreateDeviceManager.restype = c_int32
        self.library.OkuCreateDeviceManager.argtypes = [ctypes.POINTER(c_void_p), c_char_p]
        self.library.VeltaronSimControl.restype = c_int32
        self.library.VeltaronSimControl.argtypes = [c_void_p, c_char_p]
        pointer = c_void_p(0)
        self.library.OkuCreateDeviceManager(ctypes.byref(pointer), b"DeviceInterface/1.0.1")
        self.assertTrue(pointer.value)
        self.manager = Manager(pointer.value)

    def tearDown(self):
        self.manager.release()
        self.folder.cleanup()

    def control(self, command):
        return self.library.VeltaronSimControl(self.manager.address, command.encode())

    def devices(self):
        return [Device(self.manager.device_at(i)) for i in range(self.manager.count())]

    def log_lines(self):
        with open(self.log, encoding="ascii") as lines:
            return [line.rstrip("\n") for line in lines]

    def test_refuses_other_version_texts(self):
        pointer = c_void_p(0)
        self.library.OkuCreateDeviceManager(ctypes.byref(pointer), b"DeviceInterface/1.0.2")
        self.assertIsNone(pointer.value)

    def test_manager_lists_its_devices(self):
        self.assertEqual(self.manager.open(), 0)
        self.assertEqual(self.manager.count(), 4)
        self.assertEqual([d.device_type() for d in self.devices()], [256, 258, 259, 260])
        self.assertEqual(self.manager.device_id(0), 0xab)
        self.assertEqual(Device(self.manager.device(0xcd)).device_type(), 258)
        self.assertIsNone(self.manager.device(0x1234))
        self.assertNotEqual(self.manager.driver_version(), 0)
        for device in self.devices():
            self.assertTrue(device.connected())
            self.assertTrue(device.firmware_valid())
            self.assertTrue(device.model_name())

    def test_profiles_agree_with_the_strip_order(self):
        for device in self.devices():
            with self.subTest(model=device.device_type()):
                info = record(117)
                self.assertEqual(device.get(info, 276), 0)
                fields = decode(117, info)
                (rid, name, _, _, _, model, _, before_returns, _, outputs, effects, total, scene, analog, adat,
                 spdif, eq_bands, _, alternate, suffix) = fields
                self.assertEqual((rid, model), (117, device.device_type()))
                self.assertTrue(text(name) and text(alternate) and text(suffix))
                self.assertEqual(total, 2 * analog + spdif + adat + effects + outputs)
                self.assertEqual(before_returns, 2 * analog + spdif + adat)
                self.assertEqual(scene, total)
                self.assertIn(eq_bands, (3, 4))
                strips = [(2, analog), (3, spdif), (4, adat), (5, analog), (6, effects), (7, outputs - 1), (8, 1)]
                names = []
                for channel_type, count in strips:
                    for number in range(count + 1):
                        buffer = record(101, number, channel_type)
                        status = device.get(buffer, 272)
                        if number < count:
                            self.assertEqual(status, 0)
                            names.append(text(decode(101, buffer)[4]))
                        else:
                            self.assertNotEqual(status, 0)
                self.assertEqual(len(set(names)), total)

    def test_catalogues_walk_to_their_end(self):
        device = self.devices()[0]
        strip_ids = []
        while True:
            buffer = record(110, len(strip_ids), 100)
            if device.get(buffer, 31) != 0:
                break
            (_, index, klass, param_id, _, address, _, on_in, on_out, _, on_daw, on_fx, on_main) = decode(110, buffer)
            self.assertEqual((index, klass, param_id), (len(strip_ids), 100, len(strip_ids)))
            self.assertTrue(ctypes.string_at(address))
            self.assertTrue(on_in or on_out or on_daw or on_fx or on_main)
            info = record(106, index)
            self.assertEqual(device.get(info, 20), 0)
            _, _, initial, maximum, _ = decode(106, info)
            self.assertTrue(0 <= initial <= maximum and maximum > 0)
            strip_ids.append(param_id)
        self.assertEqual(strip_ids, list(range(81)))

        names = []
        while True:
            buffer = record(110, len(names), 102)
            if device.get(buffer, 31) != 0:
                break
            names.append(ctypes.string_at(decode(110, buffer)[5]).decode("ascii"))
        self.assertEqual(names, EFFECTS_NAMES)

    def test_sets_read_back_and_short_buffers_are_refused(self):
        device = self.devices()[1]      # the OX 8
        sets = [(123, struct.pack("<ii", 123, 8)), (124, struct.pack("<ii", 124, 1024)),
                (128, struct.pack("<if", 128, 88200.0)), (127, struct.pack("<iii", 127, 0, 3)),
                (109, struct.pack("<iiifi", 109, 7, 2, 0.5, 0)), (157, struct.pack("<iifi", 157, 0, 0.25, 6)),
                (134, struct.pack("<ii5i", 134, 1, 0, 1, 2, 3, -1))]
        for record_id, payload in sets:
            buffer = ctypes.create_string_buffer(payload, len(payload))
            self.assertEqual(device.set(buffer, len(payload)), 0, record_id)
            readback = ctypes.create_string_buffer(payload, len(payload))
            self.assertEqual(device.get(readback, len(payload)), 0, record_id)
            self.assertEqual(decode(record_id, readback), struct.unpack(FORMATS[record_id], payload))

        for record_id, size in SIZES.items():
            if record_id == 139:
                continue
            short = ctypes.create_string_buffer(b"\xab" * (size - 1), size - 1)
            ctypes.memmove(short, struct.pack("<i", record_id), 4)
            before = short.raw
            self.assertEqual(device.get(short, size - 1), -2, record_id)
            self.assertEqual(short.raw, before, record_id)
        self.assertEqual(device.get(record(128), 8), 0)
        self.assertEqual(device.get(ctypes.create_string_buffer(struct.pack("<ii", 4242, 0), 8), 8), -989)

    def test_every_log_line_decodes(self):
        device = self.devices()[0]
        device.get(record(128), 8)
        device.get(record(0x1004), 580)
        payload = struct.pack("<iiifi", 109, 1, 2, 0.75, 21)
        device.set(ctypes.create_string_buffer(payload, 20), 20)
        eq = ctypes.create_string_buffer(222)
        ctypes.memmove(eq, struct.pack("<iii", 150, 0, 2), 12)
        for _ in range(3):
            device.set(eq, 222)
        device.reset()
        self.control("upgrade ab -988 0")
        device.upgrade(PROGRESS(lambda text, sleep, fraction: None), 102)
        self.manager.get(record(139), 8)

        line_format = re.compile(r"^(get|set|reset|upgrade) ([0-9a-f]{16})(?: (-?\d+))?(?: (-?\d+))?(?: ([0-9a-f]+|-))?$")
        decoded = []
        for line in self.log_lines():
            match = line_format.match(line)
            self.assertIsNotNone(match, line)
            kind, device_id, first, second, data = match.groups()
            if kind == "set":
                record_id, size = int(first), int(second)
                raw = bytes.fromhex(data)
                self.assertEqual(len(raw), size)
                decoded.append((kind, int(device_id, 16), record_id, decode(record_id, ctypes.create_string_buffer(raw, size))))
            else:
                decoded.append((kind, int(device_id, 16)) + tuple(int(x) for x in (first, second) if x is not None))
        self.assertEqual(decoded[0], ("get", 0xab, 128, 0))
        self.assertEqual(decoded[1], ("set", 0xab, 109, (109, 1, 2, 0.75, 21)))
        self.assertEqual(decoded[2][:3], ("set", 0xab, 150))        # three sends, one line
        self.assertEqual(decoded[3], ("reset", 0xab))
        self.assertEqual(decoded[4], ("upgrade", 0xab, 102, -988))
        self.assertEqual(decoded[5], ("get", 0, 139, 0))
        self.assertEqual(len(decoded), 6)

    def test_observers_are_called_once_per_change_on_the_plugins_thread(self):
        observer = Observer()
        self.manager.add_observer(observer.address)
        self.manager.add_observer(observer.address)
        self.assertEqual(self.control("changed 0x1f71"), 0)
        self.assertEqual(self.control("disconnect cd"), 0)
        self.assertEqual(self.control("bogus"), -1)
        self.assertEqual([flags for flags, _ in observer.calls], [0x1F71, 0x1])
        self.assertTrue(all(thread != threading.get_ident() for _, thread in observer.calls))
        self.assertFalse(Device(self.manager.device(0xcd)).connected())

    def test_upgrade_reports_progress_and_answers_the_set_status(self):
        device = self.devices()[0]
        seen = []
        progress = PROGRESS(lambda text, sleep, fraction: seen.append((text, sleep, fraction)))
        self.control("firmware ab invalid")
        self.control("upgrade ab 0 50")
        self.assertFalse(device.firmware_valid())
        self.assertEqual(device.upgrade(progress, 102), 0)
        self.assertTrue(device.firmware_valid())
        fractions = [fraction for _, _, fraction in seen]
        self.assertEqual(fractions[0], 0.0)
        self.assertEqual(fractions[-1], 1.0)
        self.assertEqual(fractions, sorted(fractions))
        self.assertTrue(any(text for text, _, _ in seen))
        self.assertEqual(sum(sleep for _, sleep, _ in seen), 50)
        status, version = device.firmware_version(1)
        self.assertEqual(status, 0)
        self.assertGreater(version >> 8, 0)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BUNDLE = sys.argv.pop(1)
    unittest.main()
