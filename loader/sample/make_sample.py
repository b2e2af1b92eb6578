#!/usr/bin/env python3
"""Writes the sample program folders of the loader demo and tests.

CAN_DRYER_P001: firmware for every board kind (made-up bytes, not a real board program) and
three stand-ins for the display programs; Kestrun.exe is a shell script that says it ran.
CAN_DRYER_P002: the same with one corrupt record in FH.HEX, which the loader must refuse.

The HEX files are written here with nothing but the standard library, so the loader's reader
is checked against files it did not make. Run it again after changing it; its output is kept
in the repository.
"""
import os
import random
import stat

HERE = os.path.dirname(os.path.abspath(__file__))

# Sizes stay small so the demo uploads four boards in well under a minute.
FIRMWARE = {
    "DI.HEX": (0x0000, 2048),
    "FH.HEX": (0x0000, 3000),
    "MI.HEX": (0x0100, 2304),  # starts past a gap that stays erased
    "MC.HEX": (0x0000, 1000),
}


def record(address, rtype, data):
    body = bytes([len(data), address >> 8, address & 0xFF, rtype]) + data
    checksum = (-sum(body)) & 0xFF
    return ":" + (body + bytes([checksum])).hex().upper() + "\r\n"


def hex_text(start, data):
    lines = [record(start + i, 0, data[i:i + 16]) for i in range(0, len(data), 16)]
    return "".join(lines) + record(0, 1, b"")


def firmware_bytes(name, size):
    rng = random.Random(name)
    return bytes(rng.randrange(256) for _ in range(size))


def write(path, text, executable=False):
    with open(path, "w", newline="") as f:
        f.write(text)
    if executable:
        os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)


def make_folder(name, corrupt_fh=False):
    folder = os.path.join(HERE, name)
    os.makedirs(folder, exist_ok=True)
    for file, (start, size) in FIRMWARE.items():
        text = hex_text(start, firmware_bytes(file, size))
        if corrupt_fh and file == "FH.HEX":
            lines = text.split("\r\n")
            line = lines[40]
            # One data digit changed: the record's checksum no longer matches.
            lines[40] = line[:12] + ("0" if line[12] != "0" else "1") + line[13:]
            text = "\r\n".join(lines)
        write(os.path.join(folder, file), text)
    write(os.path.join(folder, "Dryer.exe"), "Sample stand-in for the dryer program Dryer.\n")
    write(os.path.join(folder, "OrvaneDryer.exe"),
          "Sample stand-in for the display program OrvaneDryer.\n")
    write(os.path.join(folder, "Kestrun.exe"),
          "#!/bin/sh\n"
          "# Sample stand-in for the dryer's start-up program: says it ran and where.\n"
          "echo \"Kestrun.exe: the dryer's start-up program would run now (in $(pwd))\"\n"
          "date > \"$(dirname \"$0\")/Kestrun.ran\"\n",
          executable=True)


if __name__ == "__main__":
    make_folder("CAN_DRYER_P001")
    make_folder("CAN_DRYER_P002", corrupt_fh=True)
