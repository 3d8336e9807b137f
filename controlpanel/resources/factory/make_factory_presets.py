#!/usr/bin/env python3
"""Authors the factory presets the program carries: 51 Kesh presets, 30 effects presets and the reset scene.

Run once; its output is committed and embedded byte for byte, so running it again must give the same bytes
(the values come from a generator seeded with each file's name). It writes the preset files below this folder
and factory.list, the embedding order.

Two Kesh styles live side by side, as they came from two generations of the product:
- older (document names with a colon): CR LF line ends, two-space indentation, no byte-order mark, values with
  at most nine significant digits;
- newer ("Kesh Channel Reset" and the names with "_ "): a UTF-8 byte-order mark, CR line ends and tabs, values
  printed as the program prints them ("%.50g" of the value as a float).
The effects presets are of the newer style; the reset scene uses CR and tabs without a byte-order mark.
"""

import os
import random
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

KESH = [
    ("ALL_RESET", "Kesh Channel Reset"),
    ("BAS_Electric1", "BAS: Electric 1"),
    ("BAS_Electric2", "BAS: Electric 2"),
    ("BAS_Slap", "BAS: Slap"),
    ("BAS_Upright", "BAS: Upright"),
    ("DRM_HighHat", "DRM_ High Hat"),
    ("DRM_Kick1", "DRM: Kick 1"),
    ("DRM_Kick2", "DRM_ Kick 2"),
    ("DRM_KickFunk1", "DRM: Kick Funk 1"),
    ("DRM_KickFunk2", "DRM: Kick Funk 2"),
    ("DRM_KickHipHop", "DRM_ Kick Hip-Hop"),
    ("DRM_KickJazz", "DRM_ Kick Jazz"),
    ("DRM_OverheadJazz", "DRM: Overhead Jazz"),
    ("DRM_OverheadRock", "DRM: Overhead Rock"),
    ("DRM_Snare1", "DRM_ Snare 1"),
    ("DRM_SnareCrackalak", "DRM_ Snare Crackalak"),
    ("DRM_SnareKesh", "DRM_ Snare Kesh"),
    ("DRM_SnareSnappy", "DRM_ Snare Snappy"),
    ("DRM_TomsHigh", "DRM: Toms High"),
    ("DRM_TomsLow", "DRM: Toms Low"),
    ("DRM_TomsMid", "DRM: Toms Mid"),
    ("GTR_Acoustic", "GTR_ Acoustic"),
    ("GTR_AcousticFingerstyle", "GTR: Acoustic Fingerstyle"),
    ("GTR_AcousticStrumming", "GTR_ Acoustic Strumming"),
    ("GTR_Funk", "GTR: Funk"),
    ("GTR_Jazz", "GTR: Jazz"),
    ("GTR_Metal", "GTR: Metal"),
    ("GTR_Rock1", "GTR: Rock 1"),
    ("GTR_Rock2", "GTR: Rock 2"),
    ("HRN_Sax", "HRN: Sax"),
    ("HRN_SaxSolo", "HRN: Sax Solo"),
    ("HRN_Trombone", "HRN: Trombone"),
    ("HRN_Trumpet", "HRN: Trumpet"),
    ("KEY_PianoBright", "KEY: Piano Bright"),
    ("KEY_PianoElectric", "KEY: Piano Electric"),
    ("KEY_PianoElectric2", "KEY: Piano Electric 2"),
    ("KEY_PianoJazz", "KEY: Piano Jazz"),
    ("KEY_PianoWarm", "KEY: Piano Warm"),
    ("KEY_Vibes", "KEY: Vibes"),
    ("PRC_Bongos", "PRC: Bongos"),
    ("PRC_Congas", "PRC: Congas"),
    ("PRC_Cowbell", "PRC: Cowbell"),
    ("PRC_Tambourine", "PRC: Tambourine"),
    ("VOX_Female1", "VOX: Female 1"),
    ("VOX_Female2", "VOX: Female 2"),
    ("VOX_Female3", "VOX: Female 3"),
    ("VOX_Male1", "VOX: Male 1"),
    ("VOX_Male2", "VOX: Male 2"),
    ("VOX_Male3", "VOX: Male 3"),
    ("VOX_Speech1", "VOX: Speech 1"),
    ("VOX_Speech2", "VOX_ Speech 2"),
]

FX = [
    ("M_DEL_ChaseMe", "M DEL-Chase Me"),
    ("M_DEL_Dubtastic", "M DEL-Dubtastic"),
    ("M_DEL_EchoChamber", "M DEL-Echo Chamber"),
    ("M_DEL_GrandCanyon", "M DEL-Grand Canyon"),
    ("M_DEL_LongDelay", "M DEL-Long Delay"),
    ("M_DEL_MediumDelay", "M DEL-Medium Delay"),
    ("M_DEL_ShortDelay", "M DEL-Short Delay"),
    ("M_DEL_SingleRepeat", "M DEL-Single Repeat"),
    ("M_DEL_SlapBack", "M DEL-Slap Back"),
    ("M_DEL_SlightEcho", "M DEL-Slight Echo"),
    ("REV_Ambience", "REV-Ambience"),
    ("REV_Arena", "REV-Arena"),
    ("REV_Bedroom", "REV-Bedroom"),
    ("REV_Cathedral", "REV-Cathedral"),
    ("REV_Closet", "REV-Closet"),
    ("REV_LargeHall", "REV-Large Hall"),
    ("REV_MediumHall", "REV-Medium Hall"),
    ("REV_SmallClub", "REV-Small Club"),
    ("REV_Theatre", "REV-Theatre"),
    ("REV_TiledFloors", "REV-Tiled Floors"),
    ("ST_DEL_ChaseMe", "ST DEL-Chase Me"),
    ("ST_DEL_Dubtastic", "ST DEL-Dubtastic"),
    ("ST_DEL_EchoChamber", "ST DEL-Echo Chamber"),
    ("ST_DEL_GrandCanyon", "ST DEL-Grand Canyon"),
    ("ST_DEL_LongDelay", "ST DEL-Long Delay"),
    ("ST_DEL_MediumDelay", "ST DEL-Medium Delay"),
    ("ST_DEL_MultiTap", "ST DEL-Multi Tap"),
    ("ST_DEL_ShortDelay", "ST DEL-Short Delay"),
    ("ST_DEL_SingleRepeat", "ST DEL-Single Repeat"),
    ("ST_DEL_Spacey", "ST DEL-Spacey"),
]

# The Kesh parameters in the strip's order; the continuous ones first, then the switches.
KESH_VALUES = ["hpf", "eqlf", "eqlmf", "eqhmf", "eqhhf", "eqlg", "eqhmg", "eqhg", "cthresh", "cratio", "cattack",
               "crel", "cgain", "climthresh", "gthresh"]
KESH_SWITCHES = ["eqOn", "eqls", "eqhmhq", "eqhs", "eqlOn", "eqlmOn", "eqhmdOn", "eqhOn", "cOn", "cauto", "csoft",
                 "cltOn", "gkeyls", "gexp", "gOn", "hpOn"]
OLDER_ONLY = {"eqlmf", "climthresh"}
NEWER_ONLY = {"crel", "eqlmOn", "csoft", "gkeyls", "gexp"}

FX_PARAMS = ["fxenabled", "fxtype", "fxrevpredelay", "fxrevroomsize", "fxrevdamping", "fxrevwidth", "fxdelaytime",
             "fxdelaytimel", "fxdelaytimer", "fxdelayfeedback", "fxdelayfeedbackl", "fxdelayfeedbackr",
             "fxdelaydamping", "fxdelaydampingl", "fxdelaydampingr"]
FX_SET = {
    0: ["fxrevroomsize", "fxrevdamping", "fxrevwidth", "fxrevpredelay"],
    1: ["fxdelaytime", "fxdelayfeedback", "fxdelaydamping"],
    2: ["fxdelaytimel", "fxdelaytimer", "fxdelayfeedbackl", "fxdelayfeedbackr", "fxdelaydampingl",
        "fxdelaydampingr"],
}
# These two repeat the pre-delay after the others: first 0, then a value that stays when applied in order.
PREDELAY_TWICE = {"ST_DEL_MultiTap", "ST_DEL_Spacey"}


def full_form(value):
    """The program's value text: every digit of the float nearest to the value."""
    single = struct.unpack("<f", struct.pack("<f", value))[0]
    return "%.50g" % single


def short_form(value):
    """The older files' value text: at most nine significant digits."""
    return "%.9g" % value


def level(rng):
    """A position in 0..1 on the 1/255 grid the devices report, never 0."""
    return rng.randint(1, 255) / 255.0


class Style:
    def __init__(self, bom, newline, indent, form):
        self.bom, self.newline, self.indent, self.form = bom, newline, indent, form


NEWER = Style(b"\xef\xbb\xbf", "\r", "\t", full_form)
OLDER = Style(b"", "\r\n", "  ", short_form)
SCENE = Style(b"", "\r", "\t", full_form)


def render(style, name, body):
    """body: (depth, text) lines below the root."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<document name="%s">' % name]
    lines += [style.indent * depth + text for depth, text in body]
    lines.append("</document>")
    return style.bom + "".join(line + style.newline for line in lines).encode("utf-8")


def param(style, depth, name, value):
    text = value if isinstance(value, str) else style.form(value)
    return (depth, '<PARAM name="%s" value="%s"/>' % (name, text))


def group(style, depth, name, params):
    return ([(depth, '<PGROUP name="%s">' % name)] + [param(style, depth + 1, n, v) for n, v in params]
            + [(depth, "</PGROUP>")])


def kesh_preset(stem, title):
    newer = title == "Kesh Channel Reset" or "_ " in title
    style = NEWER if newer else OLDER
    names = [n for n in KESH_VALUES + KESH_SWITCHES if n not in (OLDER_ONLY if newer else NEWER_ONLY)]
    rng = random.Random(stem)
    params = []
    for name in names:
        if title == "Kesh Channel Reset":
            value = 0.5 if name in ("eqlf", "eqhmf", "eqhhf", "eqlg", "eqhmg", "eqhg") else 1 if name == "cthresh" else 0
        elif name in KESH_SWITCHES:
            value = rng.randint(0, 1)
        else:
            value = level(rng)
        params.append((name, value))
    return render(style, title, group(style, 1, "keshpreset", params))


def fx_preset(stem, title):
    kind = 0 if title.startswith("REV-") else 1 if title.startswith("M DEL-") else 2
    rng = random.Random(stem)
    params = []
    for name in FX_PARAMS:
        if name == "fxtype":
            value = kind
        elif name in FX_SET[kind] and not (stem in PREDELAY_TWICE and name == "fxrevpredelay"):
            value = level(rng)
        else:
            value = 0
        params.append((name, value))
    if stem in PREDELAY_TWICE:
        params.append(("fxrevpredelay", level(rng)))
    return render(NEWER, title, group(NEWER, 1, "keshpreset", params))


def reset_scene():
    half = 0.5
    strip = [("level", 1), ("pan", half), ("pan2", half)]
    strip += [("aux%d" % n, 0) for n in range(3, 9)]
    strip += [("fxa", 0), ("fxb", 0)]
    strip += [("auxpan%s" % pair, half) for pair in ("12", "34", "56", "78")]
    processing = [("hpf", 0), ("eqlf", half), ("eqhmf", "0.5033512115478515625"), ("eqhhf", half),
                  ("eqlg", "0.499999940395355224609375"), ("eqhmg", half), ("eqhg", half), ("cthresh", 1),
                  ("cratio", half), ("cattack", half), ("crel", half), ("cgain", 0), ("gthresh", 0)]
    strip += processing
    strip += [("mute", 0), ("solo", 0), ("link", 0)]
    strip += [("as%d" % n, 1) for n in range(1, 5)]
    strip += [("asm", 0), ("1394", 0), ("phz", 0), ("pdsp", 0)]
    switches = [(n, 0) for n in ["eqls", "eqhmhq", "eqhs", "eqOn", "eqlOn", "eqlmOn", "eqhmdOn", "eqhOn", "cOn",
                                 "cauto", "csoft", "cltOn", "gkeyls", "gexp", "gOn", "hpOn"]]
    strip += switches
    assert len(strip) == 55
    stereo = [p for p in strip if p[0] not in ("pan", "pan2")]
    output = [("level", 1)] + [p for p in processing if p[0] != "hpf"] + [("mute", 0), ("link", 0)]
    output += [p for p in switches if p[0] != "hpOn"]
    assert len(output) == 30
    effects = [(n, 0) for n in FX_PARAMS]

    body = [(1, '<PGROUPPARENT name="XParamGroupContainer">')]
    for index in range(32):
        params = strip if index < 26 else stereo if index < 28 else output
        body += group(SCENE, 2, "in%d,0" % index, params)
    body += group(SCENE, 2, "fx a", effects)
    body += group(SCENE, 2, "fx b", effects)
    body.append((1, "</PGROUPPARENT>"))
    return render(SCENE, "ResetScene", body)


def main():
    files = [("Kesh/%s.xml" % stem, kesh_preset(stem, title)) for stem, title in KESH]
    files += [("FX/%s.xml" % stem, fx_preset(stem, title)) for stem, title in FX]
    files.append(("Scene/ResetScene.xml", reset_scene()))
    for relative, data in files:
        path = os.path.join(HERE, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(data)
    with open(os.path.join(HERE, "factory.list"), "w", encoding="utf-8", newline="\n") as out:
        out.write("".join(relative + "\n" for relative, _ in files))
    print("%d files" % len(files))
    return 0


if __name__ == "__main__":
    sys.exit(main())
