#!/usr/bin/env python3
"""Checks that a program carries one application manifest asking for the
common controls of version 6: resource 1 of type RT_MANIFEST."""
import sys
import xml.etree.ElementTree as ElementTree

import pefile

RT_MANIFEST = 24
ASSEMBLY = "{urn:schemas-microsoft-com:asm.v1}"


def manifests(path):
    pe = pefile.PE(path)
    found = []
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return found
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id != RT_MANIFEST:
            continue
        for named in entry.directory.entries:
            for language in named.directory.entries:
                data = language.data.struct
                found.append((named.id, pe.get_data(data.OffsetToData, data.Size)))
    return found


def main(path):
    found = manifests(path)
    if [ident for ident, _ in found] != [1]:
        sys.exit(f"{path}: expected one manifest, resource 1; found {[ident for ident, _ in found]}")
    root = ElementTree.fromstring(found[0][1])
    wanted = [identity.attrib for identity in root.iter(ASSEMBLY + "assemblyIdentity")
              if identity.attrib.get("name") == "Microsoft.Windows.Common-Controls"]
    if [identity.get("version") for identity in wanted] != ["6.0.0.0"]:
        sys.exit(f"{path}: the manifest does not ask for the common controls 6.0.0.0: {wanted}")
    print(f"{path}: common controls 6.0.0.0")


if __name__ == "__main__":
    main(sys.argv[1])
