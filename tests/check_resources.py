#!/usr/bin/env python3
"""Reads Tarnwick.exe's resources back on Linux and checks every one of them."""
import struct
import sys
import unittest

import pefile

from pe_resources import RT_GROUP_ICON, RT_ICON, RT_MANIFEST, RT_VERSION, resources

EXE = sys.argv.pop(1) if len(sys.argv) > 1 else "Tarnwick.exe"


class TarnwickResources(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(EXE)

    def test_icon_group_100_holds_seven_32_bit_images(self):
        groups = resources(self.pe, RT_GROUP_ICON)
        self.assertEqual(list(groups), [100])
        [(language, data)] = groups[100]
        self.assertEqual(language, 0)
        reserved, kind, count = struct.unpack_from("<HHH", data)
        self.assertEqual((reserved, kind, count), (0, 1, 7))
        entries = [struct.unpack_from("<BBBBHHIH", data, 6 + 14 * i) for i in range(count)]
        sizes = [256 if e[0] == 0 else e[0] for e in entries]
        self.assertEqual(sizes, [24, 32, 48, 64, 96, 128, 192])
        self.assertEqual([e[1] for e in entries], [e[0] for e in entries], "square")
        self.assertEqual({(e[4], e[5]) for e in entries}, {(1, 32)}, "1 plane, 32 bits")
        self.assertEqual([e[7] for e in entries], [1, 2, 3, 4, 5, 6, 7])

        images = resources(self.pe, RT_ICON)
        self.assertEqual(sorted(images), [1, 2, 3, 4, 5, 6, 7])
        for ident, size in zip(range(1, 8), [24, 32, 48, 64, 96, 128, 192]):
            [(language, image)] = images[ident]
            self.assertEqual(language, 0)
            width, height, planes, bits = struct.unpack_from("<iiHH", image, 4)
            self.assertEqual((width, height, planes, bits), (size, 2 * size, 1, 32))

    def test_version_record(self):
        [(language, _)] = resources(self.pe, RT_VERSION)[1]
        self.assertEqual(language, 0)
        fixed = self.pe.VS_FIXEDFILEINFO[0]
        self.assertEqual((fixed.FileVersionMS, fixed.FileVersionLS), (0x0000_0000, 0x0001_0000))
        self.assertEqual((fixed.ProductVersionMS, fixed.ProductVersionLS), (0x0000_0000, 0x0001_0000))
        self.assertEqual((fixed.FileFlagsMask, fixed.FileFlags, fixed.FileOS, fixed.FileType,
                          fixed.FileSubtype), (0, 0, 0, 0, 0))

        tables, translations = [], []
        for info in self.pe.FileInfo[0]:
            if info.Key == b"StringFileInfo":
                tables = info.StringTable
            elif info.Key == b"VarFileInfo":
                translations = [var.entry for var in info.Var]
        self.assertEqual([table.LangID for table in tables], [b"041103A4"])
        self.assertEqual(tables[0].entries, {
            b"FileDescription": "OrvoのGUIテストアプリの実行ファイルです。".encode(),
            b"OriginalFilename": b"Tarnwick.exe",
            b"ProductName": b"Tarnwick",
            b"ProductVersion": b"0,0,1,0",
        })
        self.assertEqual(translations, [{b"Translation": "0x0411 0x03a4"}])

    def test_manifest_selects_common_controls_6_and_no_dpi_awareness(self):
        [(language, data)] = resources(self.pe, RT_MANIFEST)[1]
        self.assertEqual(language, 0)
        text = data.decode("utf-8")
        self.assertTrue(text.startswith('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'))
        self.assertIn('manifestVersion="1.0"', text)
        for attribute in ('name="Microsoft.Windows.Common-Controls"', 'version="6.0.0.0"',
                          'publicKeyToken="6595b64144ccf1df"', 'language="*"'):
            self.assertIn(attribute, text)
        self.assertRegex(text, r'<assemblyIdentity version="1\.0\.0\.0" processorArchitecture="\*" '
                               r'name="[^"]+" type="win32"/>')
        self.assertRegex(text, r"<dpiAware[^>]*>false</dpiAware>")


if __name__ == "__main__":
    unittest.main(verbosity=2)
