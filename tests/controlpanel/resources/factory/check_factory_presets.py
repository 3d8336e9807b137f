#!/usr/bin/env python3
"""Checks the authored factory presets against their description, independently of the script that made them.

Usage: check_factory_presets.py <factory folder>   (the folder that holds factory.list, Kesh/, FX/ and Scene/)

Checked: the list (paths and order), every file's document name, byte-order mark, line ends and indentation
by style, the parameter sets, the values that are given, the value forms (older files at most nine significant
digits, the others exactly "%.50g" of the value as a float), values within 0..1 and well-formedness (xmllint).
"""

import os
import re
import shutil
import struct
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

KESH = """
ALL_RESET=Kesh Channel Reset|BAS_Electric1=BAS: Electric 1|BAS_Electric2=BAS: Electric 2|BAS_Slap=BAS: Slap
BAS_Upright=BAS: Upright|DRM_HighHat=DRM_ High Hat|DRM_Kick1=DRM: Kick 1|DRM_Kick2=DRM_ Kick 2
DRM_KickFunk1=DRM: Kick Funk 1|DRM_KickFunk2=DRM: Kick Funk 2|DRM_KickHipHop=DRM_ Kick Hip-Hop
DRM_KickJazz=DRM_ Kick Jazz|DRM_OverheadJazz=DRM: Overhead Jazz|DRM_OverheadRock=DRM: Overhead Rock
DRM_Snare1=DRM_ Snare 1|DRM_SnareCrackalak=DRM_ Snare Crackalak|DRM_SnareKesh=DRM_ Snare Kesh
DRM_SnareSnappy=DRM_ Snare Snappy|DRM_TomsHigh=DRM: Toms High|DRM_TomsLow=DRM: Toms Low|DRM_TomsMid=DRM: Toms Mid
GTR_Acoustic=GTR_ Acoustic|GTR_AcousticFingerstyle=GTR: Acoustic Fingerstyle
GTR_AcousticStrumming=GTR_ Acoustic Strumming|GTR_Funk=GTR: Funk|GTR_Jazz=GTR: Jazz|GTR_Metal=GTR: Metal
GTR_Rock1=GTR: Rock 1|GTR_Rock2=GTR: Rock 2|HRN_Sax=HRN: Sax|HRN_SaxSolo=HRN: Sax Solo|HRN_Trombone=HRN: Trombone
HRN_Trumpet=HRN: Trumpet|KEY_PianoBright=KEY: Piano Bright|KEY_PianoElectric=KEY: Piano Electric
KEY_PianoElectric2=KEY: Piano Electric 2|KEY_PianoJazz=KEY: Piano Jazz|KEY_PianoWarm=KEY: Piano Warm
KEY_Vibes=KEY: Vibes|PRC_Bongos=PRC: Bongos|PRC_Congas=PRC: Congas|PRC_Cowbell=PRC: Cowbell
PRC_Tambourine=PRC: Tambourine|VOX_Female1=VOX: Female 1|VOX_Female2=VOX: Female 2|VOX_Female3=VOX: Female 3
VOX_Male1=VOX: Male 1|VOX_Male2=VOX: Male 2|VOX_Male3=VOX: Male 3|VOX_Speech1=VOX: Speech 1
VOX_Speech2=VOX_ Speech 2
"""

FX = """
M_DEL_ChaseMe=M DEL-Chase Me|M_DEL_Dubtastic=M DEL-Dubtastic|M_DEL_EchoChamber=M DEL-Echo Chamber
M_DEL_GrandCanyon=M DEL-Grand Canyon|M_DEL_LongDelay=M DEL-Long Delay|M_DEL_MediumDelay=M DEL-Medium Delay
M_DEL_ShortDelay=M DEL-Short Delay|M_DEL_SingleRepeat=M DEL-Single Repeat|M_DEL_SlapBack=M DEL-Slap Back
M_DEL_SlightEcho=M DEL-Slight Echo|REV_Ambience=REV-Ambience|REV_Arena=REV-Arena|REV_Bedroom=REV-Bedroom
REV_Cathedral=REV-Cathedral|REV_Closet=REV-Closet|REV_LargeHall=REV-Large Hall|REV_MediumHall=REV-Medium Hall
REV_SmallClub=REV-Small Club|REV_Theatre=REV-Theatre|REV_TiledFloors=REV-Tiled Floors
ST_DEL_ChaseMe=ST DEL-Chase Me|ST_DEL_Dubtastic=ST DEL-Dubtastic|ST_DEL_EchoChamber=ST DEL-Echo Chamber
ST_DEL_GrandCanyon=ST DEL-Grand Canyon|ST_DEL_LongDelay=ST DEL-Long Delay|ST_DEL_MediumDelay=ST DEL-Medium Delay
ST_DEL_MultiTap=ST DEL-Multi Tap|ST_DEL_ShortDelay=ST DEL-Short Delay|ST_DEL_SingleRepeat=ST DEL-Single Repeat
ST_DEL_Spacey=ST DEL-Spacey
"""

KESH_NAMES = ("hpf eqlf eqlmf eqhmf eqhhf eqlg eqhmg eqhg cthresh cratio cattack crel cgain climthresh gthresh eqOn "
              "eqls eqhmhq eqhs eqlOn eqlmOn eqhmdOn eqhOn cOn cauto csoft cltOn gkeyls gexp gOn hpOn").split()
NEWER_ONLY = {"crel", "eqlmOn", "csoft", "gkeyls", "gexp"}
OLDER_ONLY = {"eqlmf", "climthresh"}
KESH_SWITCHES = {"eqOn", "eqls", "eqhmhq", "eqhs", "eqlOn", "eqlmOn", "eqhmdOn", "eqhOn", "cOn", "cauto", "csoft",
                 "cltOn", "gkeyls", "gexp", "gOn", "hpOn"}
FX_NAMES = ("fxenabled fxtype fxrevpredelay fxrevroomsize fxrevdamping fxrevwidth fxdelaytime fxdelaytimel "
            "fxdelaytimer fxdelayfeedback fxdelayfeedbackl fxdelayfeedbackr fxdelaydamping fxdelaydampingl "
            "fxdelaydampingr").split()
FX_DELAYS = [n for n in FX_NAMES if n.startswith("fxdelay")]
FX_SET = {
    0: ["fxrevroomsize", "fxrevdamping", "fxrevwidth", "fxrevpredelay"],
    1: ["fxdelaytime", "fxdelayfeedback", "fxdelaydamping"],
    2: ["fxdelaytimel", "fxdelaytimer", "fxdelayfeedbackl", "fxdelayfeedbackr", "fxdelaydampingl", "fxdelaydampingr"],
}
PREDELAY_TWICE = {"ST DEL-Multi Tap", "ST DEL-Spacey"}

SCENE_STRIP = {
    "level": "1", "pan": "0.5", "pan2": "0.5", "auxpan12": "0.5", "auxpan34": "0.5", "auxpan56": "0.5",
    "auxpan78": "0.5", "aux3": "0", "aux4": "0", "aux5": "0", "aux6": "0", "aux7": "0", "aux8": "0", "fxa": "0",
    "fxb": "0", "as1": "1", "as2": "1", "as3": "1", "as4": "1", "eqlf": "0.5", "eqhhf": "0.5", "eqhmg": "0.5",
    "eqhg": "0.5", "eqhmf": "0.5033512115478515625", "eqlg": "0.499999940395355224609375", "cthresh": "1",
    "cratio": "0.5", "cattack": "0.5", "crel": "0.5", "mute": "0", "solo": "0", "link": "0", "asm": "0", "1394": "0",
    "phz": "0", "pdsp": "0",
}
SCENE_SWITCHES = KESH_SWITCHES          # "every switch" of a strip: given 0

errors = []


def fail(path, message):
    errors.append("%s: %s" % (path, message))


def table(text):
    return [tuple(item.split("=", 1)) for item in text.replace("\n", "|").split("|") if item]


def expected_files():
    files = [("Kesh/%s.xml" % stem, title, "kesh") for stem, title in table(KESH)]
    files += [("FX/%s.xml" % stem, title, "fx") for stem, title in table(FX)]
    files.append(("Scene/ResetScene.xml", "ResetScene", "scene"))
    return files


def single(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def significant_digits(text):
    mantissa = text.lstrip("+-").split("e")[0].split("E")[0].replace(".", "").lstrip("0")
    return len(mantissa)


def check_layout(path, data, bom, newline, indent):
    """Byte-order mark, one kind of line end throughout, and indentation of exactly one unit per depth."""
    if data.startswith(b"\xef\xbb\xbf") != bom:
        fail(path, "byte-order mark %s" % ("missing" if bom else "unexpected"))
    text = data[3:] if data.startswith(b"\xef\xbb\xbf") else data
    text = text.decode("utf-8")
    if newline == "\r":
        if "\n" in text:
            fail(path, "line feed in a file with carriage-return line ends")
    elif re.search(r"\r(?!\n)|(?<!\r)\n", text):
        fail(path, "a line end other than CR LF")
    if not text.endswith(newline):
        fail(path, "the last line has no line end")
    depth = 0
    for number, line in enumerate(text.split(newline)[:-1], 1):
        body = line.lstrip(" \t")
        lead = line[:len(line) - len(body)]
        closing = body.startswith("</")
        if closing:
            depth -= 1
        want = 0 if body.startswith("<?xml") else depth
        if lead != indent * want:
            fail(path, "line %d: indentation %r, expected %r" % (number, lead, indent * want))
        if not closing and not body.startswith("<?") and not body.endswith("/>"):
            depth += 1


def check_value(path, name, text, newer):
    try:
        value = float(text)
    except ValueError:
        fail(path, "%s: %r is not a number" % (name, text))
        return None
    if not 0.0 <= value <= 1.0 and name != "fxtype":
        fail(path, "%s: %s outside 0..1" % (name, text))
    if newer:
        if text != "%.50g" % single(value):
            fail(path, "%s: %r is not the full form of its float (%s)" % (name, text, "%.50g" % single(value)))
    elif significant_digits(text) > 9:
        fail(path, "%s: %r has more than nine significant digits" % (name, text))
    return value


def params_of(path, group, newer):
    """The (name, text, value) of every PARAM; other children are an error."""
    params = []
    for child in group:
        if child.tag != "PARAM" or list(child.attrib) != ["name", "value"]:
            fail(path, "unexpected element %s %s" % (child.tag, child.attrib))
            continue
        name, text = child.get("name"), child.get("value")
        params.append((name, text, check_value(path, name, text, newer)))
    return params


def only_group(path, root, tag, name):
    children = list(root)
    if len(children) != 1 or children[0].tag != tag or children[0].get("name") != name:
        fail(path, "the root must hold exactly one %s named %r" % (tag, name))
        return None
    return children[0]


def check_kesh(path, title, root):
    newer = title == "Kesh Channel Reset" or "_ " in title
    group = only_group(path, root, "PGROUP", "keshpreset")
    if group is None:
        return newer
    params = params_of(path, group, newer)
    names = [p[0] for p in params]
    wanted = set(KESH_NAMES) - (OLDER_ONLY if newer else NEWER_ONLY)
    if len(names) != (29 if newer else 26) or set(names) != wanted or len(set(names)) != len(names):
        fail(path, "parameter set %s, expected %s" % (sorted(names), sorted(wanted)))
    for name, text, value in params:
        if name in KESH_SWITCHES and value not in (0.0, 1.0):
            fail(path, "switch %s is %s" % (name, text))
    if title == "Kesh Channel Reset":
        for name, text, value in params:
            want = 0.5 if name in ("eqlf", "eqhmf", "eqhhf", "eqlg", "eqhmg", "eqhg") else 1.0 if name == "cthresh" else 0.0
            if value != want:
                fail(path, "%s is %s, expected %s" % (name, text, want))
    return newer


def check_fx(path, title, root):
    group = only_group(path, root, "PGROUP", "keshpreset")
    if group is None:
        return
    params = params_of(path, group, True)
    names = [p[0] for p in params]
    twice = title in PREDELAY_TWICE
    expected_count = 16 if twice else 15
    if len(names) != expected_count or set(names) != set(FX_NAMES):
        fail(path, "parameter names %s" % names)
    if names.count("fxrevpredelay") != (2 if twice else 1):
        fail(path, "fxrevpredelay %d times" % names.count("fxrevpredelay"))
    last = {name: value for name, _, value in params}     # applied in order, the last one stays
    kind = 0 if title.startswith("REV-") else 1 if title.startswith("M DEL-") else 2
    if last.get("fxenabled") != 0.0:
        fail(path, "fxenabled is not 0")
    if last.get("fxtype") != float(kind):
        fail(path, "fxtype is %s, expected %d" % (last.get("fxtype"), kind))
    for name in FX_SET[kind]:
        if not last.get(name):
            fail(path, "%s is not set" % name)
    if kind == 0:
        for name in FX_DELAYS:
            if last.get(name) != 0.0:
                fail(path, "delay parameter %s is not 0 in a reverb" % name)
    if twice:
        predelays = [value for name, _, value in params if name == "fxrevpredelay"]
        if len(predelays) == 2 and not (predelays[0] == 0.0 and predelays[1] != 0.0):
            fail(path, "fxrevpredelay must be first 0, then non-zero: %s" % predelays)


def check_scene(path, root):
    body = only_group(path, root, "PGROUPPARENT", "XParamGroupContainer")
    if body is None:
        return
    groups = list(body)
    names = [g.get("name") for g in groups]
    wanted = ["in%d,0" % i for i in range(32)] + ["fx a", "fx b"]
    if names != wanted or any(g.tag != "PGROUP" for g in groups):
        fail(path, "groups %s" % names)
        return
    strip26 = None
    for index, group in enumerate(groups):
        params = params_of(path, group, True)
        values = {name: text for name, text, _ in params}
        if len(values) != len(params):
            fail(path, "%s: a parameter is repeated" % names[index])
        if index < 28:
            count = 55 if index < 26 else 53
            given = dict(SCENE_STRIP)
            if index >= 26:
                given.pop("pan")
                given.pop("pan2")
                if "pan" in values or "pan2" in values:
                    fail(path, "%s holds a pan" % names[index])
            for name, text in given.items():
                if values.get(name) != text:
                    fail(path, "%s: %s is %r, expected %r" % (names[index], name, values.get(name), text))
            for name in SCENE_SWITCHES:
                if values.get(name) != "0":
                    fail(path, "%s: switch %s is %r, expected '0'" % (names[index], name, values.get(name)))
            if index == 0:
                strip26 = set(values)
            elif index < 26 and set(values) != strip26:
                fail(path, "%s holds other parameters than in0,0" % names[index])
            elif index >= 26 and set(values) != strip26 - {"pan", "pan2"}:
                fail(path, "%s is not in0,0 without the pans" % names[index])
        elif index < 32:
            count = 30
            for name in ("level", "mute", "link"):
                if name not in values:
                    fail(path, "%s lacks %s" % (names[index], name))
        else:
            count = 15
            if set(values) != set(FX_NAMES) or any(text != "0" for text in values.values()):
                fail(path, "%s must hold the 15 effects parameters at 0" % names[index])
        if len(params) != count:
            fail(path, "%s holds %d parameters, expected %d" % (names[index], len(params), count))


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    folder = sys.argv[1]
    files = expected_files()
    with open(os.path.join(folder, "factory.list"), encoding="utf-8") as listing:
        listed = [line.rstrip("\n") for line in listing if line.strip()]
    if listed != [path for path, _, _ in files]:
        fail("factory.list", "not the 82 files in their order")
    on_disk = sorted(os.path.relpath(os.path.join(top, name), folder)
                     for top, _, names in os.walk(folder) for name in names if name.endswith(".xml"))
    if on_disk != sorted(path for path, _, _ in files):
        fail(folder, "preset files other than the listed ones: %s" % sorted(set(on_disk) ^ {p for p, _, _ in files}))

    kinds = {"kesh": 0, "fx": 0, "scene": 0, "older": 0}
    for relative, title, kind in files:
        path = os.path.join(folder, relative)
        try:
            with open(path, "rb") as source:
                data = source.read()
            root = ElementTree.fromstring(data)
        except (OSError, ElementTree.ParseError) as error:
            fail(relative, "cannot be read: %s" % error)
            continue
        kinds[kind] += 1
        if root.tag != "document" or root.get("name") != title:
            fail(relative, "root %s named %r, expected document %r" % (root.tag, root.get("name"), title))
        if kind == "kesh":
            newer = check_kesh(relative, title, root)
            kinds["older"] += 0 if newer else 1
            if newer:
                check_layout(relative, data, True, "\r", "\t")
            else:
                check_layout(relative, data, False, "\r\n", "  ")
        elif kind == "fx":
            check_fx(relative, title, root)
            check_layout(relative, data, True, "\r", "\t")
        else:
            check_scene(relative, root)
            check_layout(relative, data, False, "\r", "\t")
    if kinds != {"kesh": 51, "fx": 30, "scene": 1, "older": 39}:
        fail(folder, "counts by kind %s" % kinds)

    if shutil.which("xmllint"):
        for relative, _, _ in files:
            result = subprocess.run(["xmllint", "--noout", os.path.join(folder, relative)], capture_output=True, text=True)
            if result.returncode != 0:
                fail(relative, "xmllint: %s" % result.stderr.strip())
    else:
        print("xmllint is not installed: well-formedness checked by the Python parser only")

    for error in errors:
        print(error)
    print("%d file(s) checked, %d problem(s)" % (len(files), len(errors)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
