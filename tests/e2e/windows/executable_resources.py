#!/usr/bin/env python3
"""What Windows reads from orvanel.exe before and around running it, read from the built file by a
PE reader of our own: the version information (Explorer's properties, "Open with" and the
installer name the program by it), the application manifest the loader applies, and the icon
Explorer and the Start menu show.
    executable_resources.py PATH_TO_ORVANEL_EXE PROJECT_VERSION
"""

import struct
import sys
import xml.etree.ElementTree as ElementTree

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
ASSEMBLY = "{urn:schemas-microsoft-com:asm.v1}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"

failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)


class PeFile:
    def __init__(self, data):
        self.data = data
        header = struct.unpack_from("<I", data, 0x3C)[0]
        if data[header : header + 4] != b"PE\0\0":
            raise ValueError("not a PE file")
        sections, _, _, _, optional_size = struct.unpack_from("<HIIIH", data, header + 6)
        optional = header + 24
        if struct.unpack_from("<H", data, optional)[0] != 0x20B:
            raise ValueError("not a 64-bit program")
        # The third data directory of a PE32+ optional header: the resources.
        self.resources_rva = struct.unpack_from("<I", data, optional + 112 + 2 * 8)[0]
        self.sections = []
        for index in range(sections):
            entry = optional + optional_size + 40 * index
            size, rva, raw_size, raw_offset = struct.unpack_from("<IIII", data, entry + 8)
            self.sections.append((rva, max(size, raw_size), raw_offset))

    def offset(self, rva):
        for start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f"address {rva:#x} is in no section")

    def directory(self, rva):
        """The entries of a resource directory: (numeric id or name, is a directory, where)."""
        at = self.offset(rva)
        names, ids = struct.unpack_from("<HH", self.data, at + 12)
        entries = []
        for index in range(names + ids):
            key, target = struct.unpack_from("<II", self.data, at + 16 + 8 * index)
            entries.append((key, bool(target & 0x80000000), target & 0x7FFFFFFF))
        return entries

    def resources(self, kind):
        """{id: bytes} of every resource of a type, in its first language."""
        found = {}
        if self.resources_rva == 0:
            return found
        for key, is_directory, target in self.directory(self.resources_rva):
            if key != kind or not is_directory:
                continue
            for name, _, names in self.directory(self.resources_rva + target):
                _, _, leaf = self.directory(self.resources_rva + names)[0]
                rva, size = struct.unpack_from("<II", self.data, self.offset(self.resources_rva + leaf))
                found[name] = self.data[self.offset(rva) : self.offset(rva) + size]
        return found


def version_block(data, at):
    """One block of a VS_VERSIONINFO tree: (key, value bytes, children, the block's end)."""
    length, value_length, is_text = struct.unpack_from("<HHH", data, at)
    end = at + length
    key_end = at + 6
    while data[key_end : key_end + 2] != b"\0\0":
        key_end += 2
    key = data[at + 6 : key_end].decode("utf-16-le")
    value_at = (key_end + 2 + 3) & ~3
    value_size = value_length * 2 if is_text else value_length
    value = data[value_at : value_at + value_size]
    children = []
    child = (value_at + value_size + 3) & ~3
    while child < end:
        block = version_block(data, child)
        children.append(block)
        child = (block[3] + 3) & ~3
    return key, value, children, end


def version_strings(data):
    _, fixed, children, _ = version_block(data, 0)
    strings = {}
    for key, _, tables, _ in children:
        if key == "StringFileInfo":
            for _, _, values, _ in tables:
                for name, text, _, _ in values:
                    strings[name] = text.decode("utf-16-le").rstrip("\0")
    return fixed, strings


def check_version(pe, version):
    blocks = pe.resources(RT_VERSION)
    expect(1 in blocks, "no version information (VS_VERSION_INFO, number 1)")
    if 1 not in blocks:
        return
    fixed, strings = version_strings(blocks[1])
    signature, _, file_high, file_low, product_high, product_low = struct.unpack_from("<6I", fixed)
    expect(signature == 0xFEEF04BD, "the fixed version information has no signature")
    numbers = [int(part) for part in version.split(".")] + [0, 0, 0]
    expected = ((numbers[0] << 16) | numbers[1], (numbers[2] << 16) | numbers[3])
    expect((file_high, file_low) == expected, f"file version {file_high:#x}.{file_low:#x}")
    expect((product_high, product_low) == expected, "the product version is not the project's")
    expect(strings.get("ProductName") == "Orvanel", f"product name {strings.get('ProductName')}")
    for name in ("ProductVersion", "FileVersion"):
        expect(strings.get(name) == version, f"{name} {strings.get(name)}, not {version}")
    expect(strings.get("OriginalFilename") == "orvanel.exe", "the original file name is not ours")
    expect(bool(strings.get("FileDescription")), "no file description for \"Open with\"")


def check_manifest(pe):
    manifests = pe.resources(RT_MANIFEST)
    expect(list(manifests) == [1], f"manifests {list(manifests)}, not the loader's number 1")
    if 1 not in manifests:
        return
    assembly = ElementTree.fromstring(manifests[1])
    controls = [
        identity.attrib
        for identity in assembly.iter(f"{ASSEMBLY}assemblyIdentity")
        if identity.attrib.get("name") == "Microsoft.Windows.Common-Controls"
    ]
    expect(
        len(controls) == 1 and controls[0].get("version") == "6.0.0.0",
        "no dependency on version 6 of the common controls",
    )
    awareness = [element.text for element in assembly.iter(f"{SETTINGS_2016}dpiAwareness")]
    expect(
        len(awareness) == 1 and awareness[0].replace(" ", "").split(",")[0] == "PerMonitorV2",
        f"DPI awareness {awareness}",
    )
    fallback = [element.text for element in assembly.iter(f"{SETTINGS_2005}dpiAware")]
    expect(fallback == ["true/pm"], f"DPI awareness for older Windows {fallback}")
    systems = [element.get("Id") for element in assembly.iter(f"{COMPATIBILITY}supportedOS")]
    expect(WINDOWS_10 in systems, "Windows 10 and 11 are not among the supported systems")
    expect(
        not any(element.tag.endswith("activeCodePage") for element in assembly.iter()),
        "the manifest asks for a code page: the program converts its own texts",
    )


def check_icon(pe):
    groups = pe.resources(RT_GROUP_ICON)
    expect(bool(groups), "no icon")
    if not groups:
        return
    group = groups[min(groups)]
    count = struct.unpack_from("<H", group, 4)[0]
    icons = pe.resources(RT_ICON)
    sizes = set()
    for index in range(count):
        width, height, _, _, _, _, _, number = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * index)
        expect(number in icons, f"the icon group names a missing picture {number}")
        sizes.add((width or 256, height or 256))
    for size in (16, 32, 48, 256):
        expect((size, size) in sizes, f"the icon has no {size} × {size} picture")


def main():
    program, version = sys.argv[1], sys.argv[2]
    with open(program, "rb") as file:
        pe = PeFile(file.read())
    check_version(pe, version)
    check_manifest(pe)
    check_icon(pe)
    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    if failures:
        sys.exit(1)
    print("the executable's resources: ok")


if __name__ == "__main__":
    main()
