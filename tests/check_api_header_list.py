#!/usr/bin/env python3
"""Fails when the API page's list of the headers orvo.h includes is not
orvo.h's own list, or when the count it gives is not that list's length: a
header added to orvo.h is listed there too."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
included = re.findall(r'^\s*#\s*include\s*"([^"]+)"', (root / "toolkit" / "orvo.h").read_text(encoding="utf-8"),
                      re.MULTILINE)
page = (root / "docs" / "api.md").read_text(encoding="utf-8")
# The paragraph that begins "`orvo.h` includes".
found = re.search(r"^`orvo\.h` includes (.*?)\n\n", page, re.MULTILINE | re.DOTALL)
if not found:
    print("docs/api.md: no paragraph beginning \"`orvo.h` includes\"")
    sys.exit(1)
# The list is the paragraph's first sentence.
sentence = re.split(r"\.\s", found.group(1), maxsplit=1)[0]
listed = re.findall(r"`([a-z_]+\.h)`", sentence)
count = re.search(r"the (\d+) headers", sentence)

faults = []
for name in sorted(set(included) - set(listed)):
    faults.append(f"{name} is included by orvo.h but not listed")
for name in sorted(set(listed) - set(included)):
    faults.append(f"{name} is listed but not included by orvo.h")
if len(listed) != len(set(listed)):
    faults.append("a header is listed twice")
if not count or int(count.group(1)) != len(included):
    faults.append(f"the count given is not {len(included)}")
print(f"{len(included)} headers in orvo.h, {len(listed)} listed")
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
