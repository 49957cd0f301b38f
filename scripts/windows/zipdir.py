#!/usr/bin/env python3
"""Packs TOP/NAME into ZIP with NAME/ as the one folder inside: files sorted, one fixed time,
so the same files give the same zip."""
import os
import sys
import zipfile

top, name, out = sys.argv[1:4]
with zipfile.ZipFile(out + ".part", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for folder, dirs, files in os.walk(os.path.join(top, name)):
        dirs.sort()
        for f in sorted(files):
            path = os.path.join(folder, f)
            info = zipfile.ZipInfo(os.path.relpath(path, top), date_time=(2026, 1, 1, 0, 0, 0))
            info.external_attr = 0o644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as src:
                z.writestr(info, src.read())
os.replace(out + ".part", out)
