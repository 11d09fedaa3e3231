#!/usr/bin/python3
"""An independent reader of a spreadsheet values file, for the tests: checks
the byte-order mark, UTF-16LE, CR LF after every line and the line forms,
then prints what it read, one item a line:
  project NAME=VALUE      the project block's named values
  blocks N                the block count
  block HEADING           a block's heading
  value NAME=VALUE        the block's named values
  table ROWS COLUMNS      the table's size
  row A|B|C               each table row (format codes, titles, alignments,
                          number formats, items, flags), fields unquoted
  end
or "ERROR ..." at the first fault."""
import csv
import re
import sys

Q = r'"((?:[^"]|"")*)"'
FORMS = [re.compile('^' + Q + ',"@",' + Q + '$'), re.compile('^' + Q + ',"",([^",]*)$'),
         re.compile('^' + Q + ',' + Q + '$'), re.compile('^' + Q + ',([^",]*)$')]


def named(line):
    for form in FORMS:
        m = form.match(line)
        if m:
            return m.group(1).replace('""', '"'), m.group(2).replace('""', '"')
    return None


def fail(message):
    print('ERROR ' + message)
    sys.exit(0)


def main(path):
    data = open(path, 'rb').read()
    if data[:2] != b'\xff\xfe':
        fail('byte-order mark')
    if len(data) % 2:
        fail('odd byte count')
    text = data[2:].decode('utf-16-le')
    if not text.endswith('\r\n'):
        fail('last line')
    lines = text[:-2].split('\r\n')
    if any('\r' in l or '\n' in l for l in lines):
        fail('bare line break')
    at = 0
    while lines[at] != '-,-,-':
        pair = named(lines[at])
        if not pair:
            fail('project line ' + lines[at])
        print('project %s=%s' % pair)
        at += 1
    at += 1
    blocks = int(lines[at])
    print('blocks %d' % blocks)
    at += 1
    for _ in range(blocks):
        heading = lines[at]
        if not re.match('^' + Q + '$', heading):
            fail('heading ' + heading)
        print('block ' + heading[1:-1].replace('""', '"'))
        at += 1
        while lines[at] != '-,-':
            pair = named(lines[at])
            if not pair:
                fail('block line ' + lines[at])
            print('value %s=%s' % pair)
            at += 1
        at += 1
        rows, columns = (int(n) for n in lines[at].split(','))
        print('table %d %d' % (rows, columns))
        at += 1
        for fields in csv.reader(lines[at:at + rows + 5]):
            if len(fields) != columns:
                fail('row of %d fields: %s' % (len(fields), fields))
            print('row ' + '|'.join(fields))
        at += rows + 5
    if at != len(lines):
        fail('lines after the last block')
    print('end')


if __name__ == '__main__':
    main(sys.argv[1])
