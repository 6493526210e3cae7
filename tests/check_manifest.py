#!/usr/bin/env python3
"""Checks that a program carries one application manifest asking for the
common controls of version 6: resource 1 of type RT_MANIFEST."""
import sys
import xml.etree.ElementTree as ElementTree

import pefile

from pe_resources import RT_MANIFEST, resources

ASSEMBLY = "{urn:schemas-microsoft-com:asm.v1}"


def main(path):
    found = resources(pefile.PE(path), RT_MANIFEST)
    if list(found) != [1] or len(found[1]) != 1:
        sys.exit(f"{path}: expected one manifest, resource 1; found {sorted(found)}")
    [(_, data)] = found[1]
    root = ElementTree.fromstring(data)
    wanted = [identity.attrib for identity in root.iter(ASSEMBLY + "assemblyIdentity")
              if identity.attrib.get("name") == "Microsoft.Windows.Common-Controls"]
    if [identity.get("version") for identity in wanted] != ["6.0.0.0"]:
        sys.exit(f"{path}: the manifest does not ask for the common controls 6.0.0.0: {wanted}")
    print(f"{path}: common controls 6.0.0.0")


if __name__ == "__main__":
    main(sys.argv[1])
