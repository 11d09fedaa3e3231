#!/usr/bin/python3
"""Prints what a workbook holds, one line per filled cell, for the helper's
tests: SHEET!CELL, then tab-separated: type, value, cached value, number
format, bold, horizontal alignment. Then the sheet names in order and the
custom document properties ("property NAME VALUE")."""
import re
import sys
import zipfile

import openpyxl


def main(path):
    book = openpyxl.load_workbook(path)
    cached = openpyxl.load_workbook(path, data_only=True)
    print("sheets\t" + "\t".join(book.sheetnames))
    for sheet in book.worksheets:
        values = cached[sheet.title]
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is None and not cell.has_style:
                    continue
                value = cell.value
                kind = type(value).__name__
                print("%s!%s\t%s\t%s\t%s\t%s\t%s\t%s" % (
                    sheet.title, cell.coordinate, kind, value,
                    values[cell.coordinate].value, cell.number_format,
                    bool(cell.font and cell.font.b), cell.alignment.horizontal))
    with zipfile.ZipFile(path) as archive:
        if "docProps/custom.xml" in archive.namelist():
            text = archive.read("docProps/custom.xml").decode("utf-8")
            for name, value in re.findall(r'name="([^"]*)"[^>]*>\s*<vt:lpwstr>([^<]*)</vt:lpwstr>', text):
                print("property\t%s\t%s" % (name, value))
    print("title\t%s" % book.properties.title)


if __name__ == "__main__":
    main(sys.argv[1])
