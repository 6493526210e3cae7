#!/usr/bin/env python3
"""Fails when a file of the platform-neutral core includes a backend header
or a platform header: the core reaches the platform only through its peers
and platform.h, whose definitions the backend supplies."""
import pathlib
import re
import sys

toolkit = pathlib.Path(sys.argv[1])
backend_headers = {path.name for path in (toolkit / "private").rglob("*.h")}
platform_headers = {"windows.h", "winuser.h", "wingdi.h", "commctrl.h", "commdlg.h", "shellapi.h", "objbase.h",
                    "gdiplus.h", "uxtheme.h", "shlobj.h"}
include = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.MULTILINE)

faults = []
core_files = sorted(
    p for p in toolkit.rglob("*") if p.suffix in (".h", ".cpp") and "private" not in p.relative_to(toolkit).parts
)
for path in core_files:
    for name in include.findall(path.read_text(encoding="utf-8")):
        base = pathlib.PurePosixPath(name).name
        if "private/" in name or base in backend_headers or base.lower() in platform_headers:
            faults.append(f"{path.name} includes {name}")

print(f"{len(core_files)} core files checked")
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
