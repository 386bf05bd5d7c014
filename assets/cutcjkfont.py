#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Cuts one face of an installed CJK font collection down to printable
ASCII and the characters of the program's own texts, under a family name
of its own so that it never stands in for the installed face.

The whole collection is some 20 MB; the window's texts touch a few dozen
of its characters, yet reading them through the full face maps megabytes
of it into the program. The cut keeps the outlines, hints and layout
tables of those characters unchanged, so they render to the same pixels.

    cutcjkfont.py COLLECTION FAMILY STYLE NEW_FAMILY OUTPUT TEXT_FILE...
"""
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

PRINTABLE_ASCII = ''.join(chr(c) for c in range(0x20, 0x7f))
# Copyright, names, version, and the licence and its address.
KEPT_NAME_IDS = [0, 1, 2, 3, 4, 5, 6, 13, 14]


def face_index(collection, family, style):
    for index, face in enumerate(TTCollection(collection).fonts):
        names = face['name']
        if names.getDebugName(1) == family and names.getDebugName(2) == style:
            return index
    sys.exit(f'{collection} has no face "{family} {style}"')


def characters_of(text_files):
    characters = set(PRINTABLE_ASCII)
    for path in text_files:
        with open(path, encoding='utf-8') as text:
            characters.update(c for c in text.read() if ord(c) > 0x7f)
    return ''.join(sorted(characters))


def rename(font, family, new_family):
    # PostScript names drop the spaces, and may spell the region in lower case.
    old_postscript = re.compile(re.escape(family.replace(' ', '')), re.IGNORECASE)
    new_postscript = new_family.replace(' ', '')

    def renamed(text):
        return old_postscript.sub(new_postscript, text.replace(family, new_family))

    for record in font['name'].names:
        record.string = renamed(record.toUnicode())
    # A collection's faces share one CFF table, named after its first face.
    if 'CFF ' in font:
        names = font['name']
        cff = font['CFF '].cff
        cff.fontNames = [names.getDebugName(6)]
        top = cff.topDictIndex[0]
        top.FamilyName = new_family
        top.FullName = names.getDebugName(4)


def main(argv):
    if len(argv) < 7:
        sys.exit(__doc__)
    collection, family, style, new_family, output = argv[1:6]
    # Without a recalculated timestamp the same sources give the same file.
    font = TTFont(collection, fontNumber=face_index(collection, family, style), recalcTimestamp=False)
    options = subset.Options()
    options.layout_features = ['*']
    options.name_IDs = KEPT_NAME_IDS
    cutter = subset.Subsetter(options)
    cutter.populate(text=characters_of(argv[6:]))
    cutter.subset(font)
    rename(font, family, new_family)
    font.save(output)


if __name__ == '__main__':
    main(sys.argv)
