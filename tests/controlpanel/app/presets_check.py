#!/usr/bin/env python3
"""The data store after an in-process run of the program (PresetsInProcessTest), read with the sqlite3 command.

usage: presets_check.py first|renamed <store> <preset file> <'Cont' presets folder> <'Depl' presets folder>

Both stages: SQLite's integrity check answers ok; the two preset locations are on record; exactly one preset
descriptor is, and its url, title, category, classID, subFolder and modified equal what this script computes from
the file on disk and the meta information inside its package (TZ=UTC: the program's local time is UTC)."""

import json
import os
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree
import zipfile


def fail(text):
    print('presets_check: FAIL: ' + text, flush=True)
    sys.exit(1)


def sqlite(store, statement, as_json=False):
    command = ['sqlite3'] + (['-json'] if as_json else []) + [store, statement]
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        fail('sqlite3 %r: %s' % (statement, done.stderr.strip()))
    if as_json:
        return json.loads(done.stdout) if done.stdout.strip() else []
    return done.stdout.splitlines()


def objects_of(store, class_name):
    """Every stored object of the class as a dictionary of its members."""
    rows = sqlite(store, "SELECT o.id AS id, m.name AS name, m.value AS value FROM tyx_objects o "
                         "JOIN tyx_members m ON m.object = o.id WHERE o.class = '%s' ORDER BY o.id" % class_name,
                  as_json=True)
    objects = {}
    for row in rows:
        objects.setdefault(row['id'], {})[row['name']] = row['value']
    return list(objects.values())


def date_stamp(seconds):
    """Seconds as if every month had 31 days and every year 372, from the UTC date and time of the file."""
    t = time.gmtime(seconds)
    day = t.tm_year * 372 + t.tm_mon * 31 + t.tm_mday - 403
    return day * 86400 + t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec


def meta_information(path):
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read('metainfo.xml').decode('utf-8-sig'))
    if root.tag != 'MetaInformation':
        fail('metainfo.xml has the root %s' % root.tag)
    return {item.get('id'): item.get('value') for item in root.iter('Attribute')}


def title_of(meta, path):
    """The name and title rule of preset files: a title that differs from the file name gives way to the name,
    unless the name is the title made into a file name (it then holds a "_")."""
    name = os.path.splitext(os.path.basename(path))[0]
    title = meta.get('Document:Title', '')
    if name.lower() == title.lower():
        return title
    if title and '_' in name:
        return title
    return name


def sub_folder(meta, path, location):
    """The file's folder below its location, less the package handler's vendor and class folders."""
    relative = os.path.relpath(os.path.dirname(path), location)
    relative = '' if relative == '.' else relative
    rule = meta.get('Class:Vendor') or '(Unknown Vendor)'
    if meta.get('Class:Name'):
        rule += '/' + meta['Class:Name']
    if relative == rule:
        return ''
    if relative.startswith(rule + '/'):
        return relative[len(rule) + 1:]
    return relative


def main():
    stage, store, path, content, deployment = sys.argv[1:6]
    if stage not in ('first', 'renamed'):
        fail('no stage %s' % stage)
    if sqlite(store, 'PRAGMA integrity_check') != ['ok']:
        fail('the integrity check does not answer ok')

    locations = sorted(item['url'] for item in objects_of(store, 'PresetLocation'))
    expected_locations = sorted(['file://' + content + '/', 'file://' + deployment + '/'])
    if locations != expected_locations:
        fail('the locations on record are %s, not %s' % (locations, expected_locations))

    descriptors = objects_of(store, 'PresetDescriptor')
    if len(descriptors) != 1:
        fail('%d preset descriptors: %s' % (len(descriptors), [item.get('url') for item in descriptors]))
    record = descriptors[0]
    meta = meta_information(path)
    expected = {
        'url': 'file://' + path,
        'title': title_of(meta, path),
        'category': meta.get('Class:Category', ''),
        'classID': meta.get('Class:ID', ''),
        'subFolder': sub_folder(meta, path, content),
        'modified': date_stamp(os.stat(path).st_mtime),
    }
    for member, value in expected.items():
        if record.get(member) != value:
            fail('%s is %r, not %r' % (member, record.get(member), value))
    print('presets_check: %s: one descriptor, %s' % (stage, json.dumps(expected)), flush=True)


if __name__ == '__main__':
    main()
