#!/usr/bin/env python3
"""Finds names local to one file that another file of the same target defines too.

Library and test files are compiled in batches (one translation unit includes several files, see
TyxTargets.cmake), so two files of one target that both define, say, `kWhite` in an anonymous namespace build
today and fail with "redefinition of" the day a file added elsewhere moves them into one batch. This check reads
the batches a build wrote (<build>/**/batches/<target>_<n>.cpp), takes each target's files from them, and lists
every file-local name that two of them define:
- names declared at namespace scope inside an anonymous namespace (variables, functions, types, aliases);
- `static` functions and variables at namespace scope;
- `const` and `constexpr` variables at namespace scope (internal linkage unless `extern` or `inline`).

    CheckFileLocalNames.py <build folder>           exit status 1 and "target: name in a, b" lines on a clash
    CheckFileLocalNames.py --libraries <build folder>   only the targets whose batches are not below <build>/tests
    CheckFileLocalNames.py --files <file>...        the file-local names of each file (to see what it finds)

Overloads of one function name in two files count as a clash too: the check does not read parameter types, and a
batch would still see two definitions of a name that one file meant for itself.
"""

import bisect
import os
import re
import sys
from collections import defaultdict

TOKEN = re.compile(r"[A-Za-z_]\w*|::|->|\d[\w.']*|\S")


def strip_code (text):
    """The text without comments, string and character literals and preprocessor lines; line breaks kept."""
    out = []
    i = 0
    n = len (text)
    at_line_start = True
    while i < n:
        c = text[i]
        if at_line_start and c == '#':
            # a preprocessor line, with its continuations
            while i < n and text[i] != '\n':
                if text[i] == '\\' and i + 1 < n and text[i + 1] == '\n':
                    i += 1
                i += 1
            continue
        if c == '/' and text.startswith ('//', i):
            while i < n and text[i] != '\n':
                i += 1
            continue
        if c == '/' and text.startswith ('/*', i):
            end = text.find ('*/', i + 2)
            i = n if end < 0 else end + 2
            out.append (' ')
            continue
        if c == 'R' and text.startswith ('R"', i) and (i == 0 or not (text[i - 1].isalnum () or text[i - 1] == '_')):
            open_paren = text.find ('(', i + 2)
            delimiter = text[i + 2:open_paren]
            end = text.find (')' + delimiter + '"', open_paren)
            i = n if end < 0 else end + len (delimiter) + 2
            out.append ('""')
            continue
        if c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum ())):
            quote = c
            i += 1
            while i < n and text[i] != quote:
                if text[i] == '\\':
                    i += 1
                i += 1
            i += 1
            out.append ('""' if quote == '"' else "' '")
            continue
        out.append (c)
        if c == '\n':
            at_line_start = True
        elif not c.isspace ():
            at_line_start = False
        i += 1
    return ''.join (out)


def skip_angles (tokens, i):
    """The index after the balanced <...> that starts at i."""
    depth = 0
    while i < len (tokens):
        if tokens[i] == '<':
            depth += 1
        elif tokens[i] == '>':
            depth -= 1
            if depth == 0:
                return i + 1
        elif tokens[i] in ('(', ';', '{'):
            return i
        i += 1
    return i


KEYWORDS = {'const', 'constexpr', 'static', 'inline', 'extern', 'thread_local', 'volatile', 'mutable', 'auto',
            'unsigned', 'signed', 'long', 'short', 'int', 'char', 'bool', 'float', 'double', 'void', 'typename',
            'struct', 'class', 'enum', 'union', 'operator', 'noexcept', 'override', 'final', 'consteval',
            'constinit', 'decltype', 'sizeof', 'return', 'template', 'using', 'namespace', 'friend', 'virtual'}


def declared_name (statement):
    """The name a namespace-scope declaration (its tokens up to its ';' or body) defines, and its kind."""
    tokens = list (statement)
    while tokens and tokens[0] == 'template':
        tokens = tokens[skip_angles (tokens, 1):]
    while tokens and tokens[0] == '[':        # attributes
        depth = 0
        for j, t in enumerate (tokens):
            depth += (t == '[') - (t == ']')
            if depth == 0:
                tokens = tokens[j + 1:]
                break
        else:
            return None, None
    if not tokens:
        return None, None
    head = tokens[0]
    if head == 'using':
        if len (tokens) >= 3 and tokens[2] == '=' and re.match (r'[A-Za-z_]', tokens[1]):
            return tokens[1], 'alias'
        return None, None
    if head in ('typedef',):
        names = [t for t in tokens if re.match (r'[A-Za-z_]\w*$', t) and t not in KEYWORDS]
        return (names[-1], 'alias') if names else (None, None)
    if head in ('static_assert', 'friend', 'extern', 'namespace', 'asm'):
        return None, None
    if head in ('struct', 'class', 'union', 'enum'):
        rest = tokens[1:]
        if rest and rest[0] in ('class', 'struct'):
            rest = rest[1:]
        while rest and rest[0] == '[':
            rest = rest[rest.index (']') + 2:] if ']' in rest else []
        if rest and re.match (r'[A-Za-z_]\w*$', rest[0]) and rest[0] not in KEYWORDS:
            # `struct X;` declares only; `struct X {` or `struct X : Base {` defines
            if len (rest) == 1 or rest[1] in (':', 'final'):
                return rest[0], 'type'
        return None, None
    # A variable or a function: the name is the last plain identifier before the first '(' , '=', '{' or '['
    # that is not inside template arguments.
    depth = 0
    last = None
    for j, t in enumerate (tokens):
        if t == '<' and last is not None:
            depth += 1
            continue
        if t == '>' and depth > 0:
            depth -= 1
            continue
        if depth > 0:
            continue
        if t in ('(', '=', '{', '[', ';', ','):
            break
        if t == 'operator':
            return None, None
        if re.match (r'[A-Za-z_]\w*$', t) and t not in KEYWORDS:
            # a qualified name (X::y) defines a member of something else
            if j + 1 < len (tokens) and tokens[j + 1] == '::':
                last = None
                continue
            if j > 0 and tokens[j - 1] == '::':
                last = None
                continue
            last = t
    if last is None:
        return None, None
    kind = 'function' if '(' in tokens and tokens.index ('(') > tokens.index (last) else 'variable'
    if kind == 'function' and re.match (r'[A-Z][A-Z0-9_]*$', last):
        return None, None       # a macro's use (TEST_F (...) {...}, TYX_DEFINE_CLASS (...);)
    return last, kind


def file_local_names (path):
    """(name, line) for every file-local name the file defines."""
    with open (path, encoding='utf-8', errors='replace') as f:
        text = strip_code (f.read ())
    breaks = [m.start () for m in re.finditer ('\n', text)]
    tokens = []
    lines = []
    for m in TOKEN.finditer (text):
        tokens.append (m.group ())
        lines.append (bisect.bisect_right (breaks, m.start ()) + 1)

    found = []
    # scopes: 'anon', 'ns' (named namespace, or extern "C"), 'other'
    scopes = []
    statement = []
    statement_line = 0
    i = 0
    while i < len (tokens):
        t = tokens[i]
        in_namespace_scope = all (s in ('anon', 'ns') for s in scopes)
        if not in_namespace_scope:
            # inside a body: only braces matter
            if t == '{':
                scopes.append ('other')
            elif t == '}':
                scopes.pop ()
                if all (s in ('anon', 'ns') for s in scopes):
                    # the end of a namespace-scope body; `struct X {...} x;` or an initializer ends with ';'
                    if i + 1 < len (tokens) and tokens[i + 1] == ';':
                        i += 1
                    statement = []
            i += 1
            continue
        if t == 'namespace' and not statement:
            j = i + 1
            named = False
            while j < len (tokens) and tokens[j] != '{' and tokens[j] != ';' and tokens[j] != '=':
                named = True
                j += 1
            if j < len (tokens) and tokens[j] == '{':
                scopes.append ('ns' if named else 'anon')
                i = j + 1
                continue
            # a namespace alias or something odd: an ordinary statement
        if t == 'extern' and not statement and i + 2 < len (tokens) and tokens[i + 1] == '""' and tokens[i + 2] == '{':
            scopes.append ('ns')
            i += 3
            continue
        if t == '}':
            if scopes:
                scopes.pop ()
            statement = []
            i += 1
            continue
        if t == ';' or t == '{':
            if statement:
                local_scope = 'anon' in scopes
                first = statement[0]
                words = set (statement[:statement.index ('(')] if '(' in statement else statement)
                is_static = first == 'static' or ('static' in words and first in ('inline', 'constexpr', 'const'))
                is_const_variable = (('const' in words or 'constexpr' in words) and 'extern' not in words
                                     and 'inline' not in words and first not in ('template', 'using', 'typedef'))
                name, kind = declared_name (statement)
                if name and (local_scope or (is_static and kind in ('function', 'variable'))
                             or (is_const_variable and kind == 'variable')):
                    found.append ((name, statement_line))
            if t == '{':
                scopes.append ('other')
            statement = []
            i += 1
            continue
        if not statement:
            statement_line = lines[i]
        statement.append (t)
        i += 1
    return found


def batched_files (build, libraries_only=False):
    """{target: [files]} from the batches below the build folder."""
    targets = defaultdict (list)
    tests = os.path.join (os.path.abspath (build), 'tests') + os.sep
    for folder, _, names in os.walk (build):
        if os.path.basename (folder) != 'batches':
            continue
        if libraries_only and (os.path.abspath (folder) + os.sep).startswith (tests):
            continue
        for name in sorted (names):
            m = re.match (r'(.+)_\d+\.cpp$', name)
            if not m:
                continue
            with open (os.path.join (folder, name), encoding='utf-8') as f:
                for line in f:
                    inc = re.match (r'#include "(.+)"', line.strip ())
                    if inc:
                        targets[m.group (1)].append (os.path.normpath (os.path.join (folder, inc.group (1))))
    return targets


def clashes (files):
    """[(name, [(file, line)...])] for the names that two or more of the files define."""
    where = defaultdict (list)
    for path in files:
        for name, line in dict (reversed (file_local_names (path))).items ():
            where[name].append ((path, line))
    return sorted ((name, places) for name, places in where.items () if len (places) > 1)


def main (arguments):
    if arguments[:1] == ['--files']:
        for path in arguments[1:]:
            for name, line in file_local_names (path):
                print (f"{path}:{line}: {name}")
        return 0
    libraries_only = arguments[:1] == ['--libraries']
    if libraries_only:
        arguments = arguments[1:]
    if len (arguments) != 1 or not os.path.isdir (arguments[0]):
        print ("usage: CheckFileLocalNames.py [--libraries] <build folder> | --files <file>...", file=sys.stderr)
        return 2
    targets = batched_files (arguments[0], libraries_only)
    if not targets:
        print (f"CheckFileLocalNames: no batches below {arguments[0]}", file=sys.stderr)
        return 2
    source = os.path.commonpath ([f for files in targets.values () for f in files])
    failed = 0
    for target in sorted (targets):
        for name, places in clashes (targets[target]):
            failed += 1
            shown = ", ".join (f"{os.path.relpath (p, source)}:{line}" for p, line in places)
            print (f"{target}: {name} defined in {shown}")
    if failed:
        print (f"{failed} file-local name(s) defined in two files of one target: a batch of these files fails "
               "with \"redefinition of\". Give each its own name, or move a shared constant into a header.")
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit (main (sys.argv[1:]))
