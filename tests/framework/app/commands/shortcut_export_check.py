"""Reads an exported keyboard-shortcut list back with Python's HTML parser and prints what a reader sees.

One line per item, in document order:
  title <text>            the head's title
  style <text>            the style sheet, as it stands
  h1 <text> / h2 <text>   headings, with their character references resolved
  table <rows>            a table starts
  row <cell> | <cell>     its cells; a line break inside a cell shows as " / "
"""

import sys
from html.parser import HTMLParser


class Reader(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.lines = []
        self.stack = []
        self.text = ""
        self.cells = None
        self.rows = 0

    def handle_starttag(self, tag, attrs):
        if tag == "br":
            self.text += " / "
            return
        self.stack.append(tag)
        if tag in ("title", "style", "h1", "h2", "td"):
            self.text = ""
        if tag == "table":
            self.lines.append("table")
            self.rows = 0
        if tag == "tr":
            self.cells = []

    def handle_endtag(self, tag):
        if tag == "br":
            return
        if self.stack and self.stack[-1] == tag:
            self.stack.pop()
        if tag in ("title", "style", "h1", "h2"):
            self.lines.append(tag + " " + self.text)
        elif tag == "td":
            self.cells.append(self.text)
        elif tag == "tr":
            self.lines.append("row " + " | ".join(self.cells))

    def handle_data(self, data):
        # The writer ends lines with a carriage return, which is white space between elements.
        self.text += data.replace("\r", "")


def main():
    with open(sys.argv[1], "rb") as f:
        content = f.read().decode("utf-8")
    reader = Reader()
    reader.feed(content)
    reader.close()
    for line in reader.lines:
        sys.stdout.write(line + "\n")


if __name__ == "__main__":
    main()
