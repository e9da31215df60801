#!/usr/bin/env python3
"""The module's resources, in one place: the property list the host reads to find the module,
the extension list, the two dialog layouts, the scripting terminology, the version and the
isolation manifest.

Writes each resource's bytes into OUT_DIR, then `module_resources.rc` (for windres: the win32 DLL
carries them as PE resources) and `module_resources.cpp` (a table linked into the Linux module),
so both builds carry the very same bytes.

    module_resources.py OUT_DIR

Every number is little-endian. Four-character codes are 32-bit values (first character in the
most significant byte); texts are 8-bit and end with a NUL unless a length says otherwise.
"""
import os
import struct
import sys

VERSION = (1, 0, 0, 0)
FILE_NAME = "ColladaFormat.dll"


def fourcc(text):
    assert len(text) == 4
    return struct.pack("<I", int.from_bytes(text.encode("latin-1"), "big"))


def cstring(text):
    return text.encode("latin-1") + b"\0"


def u16(value):
    return struct.pack("<H", value & 0xFFFF)


def i16(value):
    return struct.pack("<h", value)


def u32(value):
    return struct.pack("<I", value)


# --- property list (type "PIPL", id 16000) -------------------------------------------------------
# uint16 version 0, uint32 count, then per property: key, uint32 length, the value, zero bytes up
# to a multiple of 4.
PROPERTIES = [
    ("kind", fourcc("QZLF")),
    ("vers", u32((VERSION[0] << 16) | VERSION[1])),
    ("name", cstring("Collada")),
    ("znam", cstring("$$$/ZorvanePlugin/PIPLInfo/PluginName/DAE=Collada")),
    ("wx86", cstring("ENTRYPOINT1")),
    ("mode", bytes([0xF0, 0x00, 0x00, 0x00])),
    ("fmTC", fourcc("DAE ") + fourcc("QZLM")),
    ("RdTy", fourcc("DAE ") + fourcc("QZLM")),
    ("RdEx", fourcc("DAE ")),
    ("fmtf", u32(0x20)),
    # Largest image: height, then width.
    ("mxsz", i16(30000) + i16(30000)),
    ("mxch", b"".join(i16(v) for v in [1, 1, 1, 4] + [0] * 12)),
    # Version, class, event, terminology resource id, scope text.
    ("hstm", u32(0) + fourcc("DAEF") + fourcc("null") + i16(128) + cstring("")),
    ("ffps", u32(1)),
]


def property_list():
    out = u16(0) + u32(len(PROPERTIES))
    for key, value in PROPERTIES:
        out += fourcc(key) + u32(len(value)) + value
        out += b"\0" * (-len(value) % 4)
    return out


# --- extension list (type "_QZLF", id 1) ---------------------------------------------------------
def extension_list():
    return i16(3) + b"DAE\0"


# --- dialog layouts (RCDATA 16000 and 16001) -----------------------------------------------------
# "LAYT", uint16 version 1, uint16 flags (1: centred), int16 width and height in dialog units,
# uint16 control count, title; per control: int16 id, uint8 kind, uint8 flags (1: tab stop),
# int16 x, y, width, height, text. Texts are uint16 length + bytes; a text of the form
# "$$$/key=Default" is a localisation key the host resolves.
STATIC, EDIT, BUTTON, DEFAULT_BUTTON = 1, 2, 3, 4
TAB_STOP = 1
NO_ID = -1


def key(path, default):
    return "$$$/ZorvanePlugin/DAE/%s=%s" % (path, default)


SIZE_DIALOG = {
    "flags": 0,
    "size": (180, 92),
    "title": "$$$/ZorvanePlugin/DAE/DialogName/Name=Collada",
    "controls": [
        (NO_ID, STATIC, 0, (10, 10, 50, 10), key("ImageSize", "Image Size:")),
        (NO_ID, STATIC, 0, (64, 10, 70, 10), ""),
        (NO_ID, STATIC, 0, (20, 28, 40, 10), key("Width", "Width:")),
        (20001, EDIT, TAB_STOP, (64, 26, 30, 13), ""),
        (NO_ID, STATIC, 0, (100, 28, 40, 10), key("Pixels", "(pixels)")),
        (NO_ID, STATIC, 0, (20, 46, 40, 10), key("Height", "Height:")),
        (20002, EDIT, TAB_STOP, (64, 44, 30, 13), ""),
        (NO_ID, STATIC, 0, (100, 46, 40, 10), key("Pixels", "(pixels)")),
        (1, DEFAULT_BUTTON, TAB_STOP, (40, 70, 50, 14), key("OK", "OK")),
        (2, BUTTON, TAB_STOP, (100, 70, 50, 14), key("Cancel", "Cancel")),
    ],
}

ABOUT_BOX = {
    "flags": 1,
    "size": (220, 86),
    "title": "About Collada File Format",
    "controls": [
        (NO_ID, STATIC, 0, (10, 10, 100, 10), "Collada File Format"),
        (NO_ID, STATIC, 0, (120, 10, 90, 10), key("About/Version", "Version %d.%d" % VERSION[:2])),
        (NO_ID, STATIC, 0, (10, 26, 200, 10), key("About/Notice", "Built from this project's own sources.")),
        (NO_ID, STATIC, 0, (10, 46, 200, 10), "A plug-in image format module that reads and writes"),
        (NO_ID, STATIC, 0, (10, 58, 200, 10), "the Collada file formats."),
    ],
}


def text(value):
    data = value.encode("latin-1")
    return u16(len(data)) + data


def layout(dialog):
    out = b"LAYT" + u16(1) + u16(dialog["flags"]) + i16(dialog["size"][0]) + i16(dialog["size"][1])
    out += u16(len(dialog["controls"])) + text(dialog["title"])
    for control_id, kind, flags, (x, y, w, h), label in dialog["controls"]:
        out += i16(control_id) + bytes([kind, flags]) + i16(x) + i16(y) + i16(w) + i16(h) + text(label)
    return out


# --- scripting terminology (type "TERM", id 128) -------------------------------------------------
# uint16 version 1, class, uint16 count; per property: key, value type, name.
TERMINOLOGY_CLASS = "DAEF"
TERMINOLOGY = [
    ("Pltf", "long", "platform"),
    ("BtDp", "long", "bit depth"),
    ("Cmpr", "long", "compression"),
    ("FlpV", "bool", "flip vertically"),
]


def terminology():
    out = u16(1) + fourcc(TERMINOLOGY_CLASS) + u16(len(TERMINOLOGY))
    for prop, kind, name in TERMINOLOGY:
        out += fourcc(prop) + fourcc(kind) + cstring(name)
    return out


# --- version (RT_VERSION 16, id 1) ---------------------------------------------------------------
def wide(value):
    return (value + "\0").encode("utf-16-le")


def pad4(data):
    return data + b"\0" * (-len(data) % 4)


def version_node(key_name, value=b"", is_text=False, children=()):
    # wLength, wValueLength (in characters for text), wType, the key, padding, the value,
    # padding, the children (each starting on a 32-bit boundary).
    body = pad4(b"\0" * 6 + wide(key_name))[6:] + value
    for child in children:
        body = pad4(b"\0" * 6 + body)[6:] + child
    value_length = len(value) // 2 if is_text else len(value)
    return u16(6 + len(body)) + u16(value_length) + u16(1 if is_text else 0) + body


def version_info():
    ms = (VERSION[0] << 16) | VERSION[1]
    ls = (VERSION[2] << 16) | VERSION[3]
    fixed = struct.pack("<13I", 0xFEEF04BD, 0x00010000, ms, ls, ms, ls, 0x3F, 0, 0x00040004, 2, 0, 0, 0)
    dotted = "%d.%d.%d.%d" % VERSION
    strings = [
        ("FileDescription", "Collada File Format"),
        ("FileVersion", dotted),
        ("InternalName", "ColladaFormat"),
        ("OriginalFilename", FILE_NAME),
        ("ProductName", "Collada File Format"),
        ("ProductVersion", dotted),
    ]
    table = version_node("040904B0", is_text=True,
                         children=[version_node(k, wide(v), True) for k, v in strings])
    string_info = version_node("StringFileInfo", is_text=True, children=[table])
    translation = version_node("Translation", u16(0x0409) + u16(0x04B0))
    var_info = version_node("VarFileInfo", is_text=True, children=[translation])
    return version_node("VS_VERSION_INFO", fixed, children=[string_info, var_info])


# --- isolation manifest (RT_MANIFEST 24, id 2) ---------------------------------------------------
def manifest():
    return ("""<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">
  <assemblyIdentity type="win32" name="ColladaFormat" version="%d.%d.%d.%d" processorArchitecture="x86"/>
  <description>Collada File Format</description>
  <dependency>
    <dependentAssembly>
      <assemblyIdentity type="win32" name="Microsoft.Windows.Common-Controls" version="6.0.0.0"
                        processorArchitecture="x86" publicKeyToken="6595b64144ccf1df" language="*"/>
    </dependentAssembly>
  </dependency>
</assembly>
""" % VERSION).encode("utf-8")


# Type (a name, or a number for the system's own types), id, file, bytes.
RESOURCES = [
    ("PIPL", 16000, "property_list.bin", property_list()),
    ("_QZLF", 1, "extension_list.bin", extension_list()),
    (10, 16000, "layout_about.bin", layout(ABOUT_BOX)),
    (10, 16001, "layout_size.bin", layout(SIZE_DIALOG)),
    ("TERM", 128, "terminology.bin", terminology()),
    (16, 1, "version.bin", version_info()),
    (24, 2, "manifest.xml", manifest()),
]


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    with open(path, "wb") as f:
        f.write(data)


def main(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    rc = ["// Generated by resources/module_resources.py."]
    entries = []
    arrays = []
    for index, (kind, rid, name, data) in enumerate(RESOURCES):
        path = os.path.join(out_dir, name)
        write_if_changed(path, data)
        rc.append('%d %s "%s"' % (rid, kind if isinstance(kind, str) else str(kind), path.replace("\\", "/")))
        body = ",".join(str(b) for b in data)
        arrays.append("const unsigned char kData%d[] = {%s};" % (index, body))
        type_name = 'u"%s"' % kind if isinstance(kind, str) else "nullptr"
        type_id = 0 if isinstance(kind, str) else kind
        entries.append("    {%s, %d, %d, kData%d, %d}," % (type_name, type_id, rid, index, len(data)))
    write_if_changed(os.path.join(out_dir, "module_resources.rc"), ("\n".join(rc) + "\n").encode())
    cpp = ["// Generated by resources/module_resources.py: the module's resources for the Linux build.",
           '#include "platform/resource_table.h"', "", "namespace {"]
    cpp += arrays
    cpp += ["const platform::ResourceEntry kEntries[] = {"] + entries + ["};", "}  // namespace", ""]
    cpp += ["MODULE_RESOURCES_EXPORT const platform::ResourceTable ModuleResourceTable = {",
            "    platform::kResourceTableMagic, %d, kEntries};" % len(RESOURCES)]
    write_if_changed(os.path.join(out_dir, "module_resources.cpp"), ("\n".join(cpp) + "\n").encode())


if __name__ == "__main__":
    main(sys.argv[1])
