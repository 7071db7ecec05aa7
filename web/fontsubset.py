#!/usr/bin/python3
# Cuts a font down to the glyphs the game can draw: every character of the
# game's own texts (the string literals of src/ and the text files of
# assets/), and all of Latin-1 and the common punctuation besides, so that a
# text made at run time (a number, a name) never lacks a glyph.
#   fontsubset.py FONT OUT SRC_DIR ASSETS_DIR
import pathlib
import re
import sys

from fontTools import subset

font, out, src, assets = sys.argv[1:5]
chars = set()
literal = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
for path in pathlib.Path(src).rglob("*"):
    if path.suffix in (".cpp", ".h"):
        for m in literal.finditer(path.read_text(encoding="utf-8", errors="replace")):
            chars.update(m.group(1))
for path in pathlib.Path(assets).rglob("*"):
    if path.is_file() and path.suffix in (".txt", ".csv", ".tsv", ".json", ".layout"):
        chars.update(path.read_text(encoding="utf-8", errors="replace"))
chars.update(chr(c) for c in range(0x20, 0x7F))
chars.update(chr(c) for c in range(0xA0, 0x100))
chars.update("\u2013\u2014\u2018\u2019\u201c\u201d\u2022\u2026\u2190\u2191\u2192\u2193\u2212\u20ac\u2122\u00d7")
text = "".join(sorted(c for c in chars if c.isprintable()))
opts = subset.Options()
opts.layout_features = ["kern", "liga"]
opts.hinting = False  # the game draws at its own sizes, smoothed
opts.desubroutinize = True
opts.name_IDs = ["*"]
opts.notdef_outline = True
f = subset.load_font(font, opts)
s = subset.Subsetter(opts)
s.populate(text=text)
s.subset(f)
subset.save_font(f, out, opts)
