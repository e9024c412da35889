#!/usr/bin/env python3
"""Draws the animated pictures of the pairing pages and the camera's binding page (our own simple drawings) into
resources/images: a device with a blinking light, a hand or a remote where the guide asks for
one, and the 15 s countdown. Run it again after changing a drawing:

    python3 tools/pairing-gifs.py
"""
import math
import os
import struct

PALETTE = [
    (255, 255, 255),  # 0 background
    (225, 228, 232),  # 1 light grey: device bodies
    (120, 126, 134),  # 2 dark grey: outlines, details
    (38, 166, 238),   # 3 blue light
    (60, 190, 90),    # 4 green light
    (230, 70, 60),    # 5 red light
    (245, 170, 110),  # 6 hand
    (250, 250, 250),  # 7 a light that is off
]


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = bytearray(width * height)

    def copy(self):
        other = Canvas(self.width, self.height)
        other.pixels = bytearray(self.pixels)
        return other

    def rect(self, x, y, w, h, colour, outline=None):
        for j in range(max(0, y), min(self.height, y + h)):
            for i in range(max(0, x), min(self.width, x + w)):
                edge = outline is not None and (i in (x, x + w - 1) or j in (y, y + h - 1))
                self.pixels[j * self.width + i] = outline if edge else colour

    def circle(self, cx, cy, r, colour, outline=None):
        for j in range(max(0, cy - r), min(self.height, cy + r + 1)):
            for i in range(max(0, cx - r), min(self.width, cx + r + 1)):
                d = math.hypot(i - cx, j - cy)
                if d <= r:
                    edge = outline is not None and d > r - 1.5
                    self.pixels[j * self.width + i] = outline if edge else colour

    def sector(self, cx, cy, r, inner, fraction, colour):
        """A ring from the top, clockwise, over `fraction` of the turn."""
        for j in range(max(0, cy - r), min(self.height, cy + r + 1)):
            for i in range(max(0, cx - r), min(self.width, cx + r + 1)):
                d = math.hypot(i - cx, j - cy)
                if inner <= d <= r:
                    angle = (math.atan2(i - cx, cy - j) / (2 * math.pi)) % 1.0
                    if angle <= fraction:
                        self.pixels[j * self.width + i] = colour


def lzw(pixels, min_size):
    """GIF's variable-length LZW of the indices."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    out, bits, nbits = bytearray(), 0, 0
    size = min_size + 1

    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    table = {bytes([i]): i for i in range(clear)}
    next_code = end + 1
    emit(clear)
    current = b""
    for p in pixels:
        candidate = current + bytes([p])
        if candidate in table:
            current = candidate
            continue
        emit(table[current])
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear)
            table = {bytes([i]): i for i in range(clear)}
            next_code = end + 1
            size = min_size + 1
        current = bytes([p])
    if current:
        emit(table[current])
    emit(end)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def write_gif(path, frames, delay_cs):
    width, height = frames[0].width, frames[0].height
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", width, height, 0xF2, 0, 0)  # global table of 8 colours
    for r, g, b in PALETTE:
        data += bytes((r, g, b))
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for frame in frames:
        data += b"\x21\xF9\x04\x00" + struct.pack("<H", delay_cs) + b"\x00\x00"
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0)
        data += b"\x03"
        packed = lzw(frame.pixels, 3)
        for i in range(0, len(packed), 255):
            chunk = packed[i:i + 255]
            data += bytes([len(chunk)]) + chunk
        data += b"\x00"
    data += b"\x3B"
    with open(path, "wb") as f:
        f.write(data)


def blinking(base, light, on_colour, frames=4):
    """The device with its light on in every other frame."""
    result = []
    for n in range(frames):
        frame = base.copy()
        x, y, r = light
        frame.circle(x, y, r, on_colour if n % 2 == 0 else 7, 2)
        result.append(frame)
    return result


def hand_moving(base, x0, x1, y):
    result = []
    for n in range(4):
        frame = base.copy()
        x = x0 + (x1 - x0) * n // 3
        frame.rect(x, y, 22, 34, 6)
        frame.rect(x + 2, y - 12, 5, 14, 6)
        frame.rect(x + 9, y - 16, 5, 18, 6)
        frame.rect(x + 16, y - 12, 5, 14, 6)
        result.append(frame)
    return result


def door_contact():
    frames = []
    for n in range(4):
        c = Canvas(134, 177)
        gap = 6 + 10 * (n % 2)
        c.rect(20, 40, 40, 100, 1, 2)
        c.rect(60 + gap, 40, 30, 100, 1, 2)
        c.circle(40, 60, 6, 4 if n % 2 else 7, 2)
        frames.append(c)
    return frames


def smoke(size=(177, 174)):
    c = Canvas(*size)
    c.circle(size[0] // 2, size[1] // 2, 60, 1, 2)
    c.circle(size[0] // 2, size[1] // 2, 20, 1, 2)
    return blinking(c, (size[0] // 2 + 36, size[1] // 2 - 30, 7), 5)


def gas(size=(193, 208)):
    c = Canvas(*size)
    c.rect(50, 30, 93, 150, 1, 2)
    c.circle(80, 60, 7, 4, 2)
    return blinking(c, (112, 60, 7), 5)


def ir_curtain(hand, size=(129, 228)):
    w, h = size
    c = Canvas(w, h)
    c.rect(w // 2 - 20, 20, 40, h - 40, 1, 2)
    c.circle(w // 2, 60, 6, 4, 2)
    frames = blinking(c, (w // 2, 80, 6), 5)
    if hand:
        return hand_moving(frames[0], 2, w - 24, h - 70)
    return frames


def wide_angle(hand, size=(215, 171)):
    c = Canvas(*size)
    c.rect(60, 30, 95, 110, 1, 2)
    c.circle(107, 70, 22, 7, 2)
    frames = blinking(c, (107, 115, 6), 5)
    if hand:
        return hand_moving(frames[0], 10, 170, 120)
    return frames


def help_button():
    c = Canvas(105, 199)
    c.rect(20, 30, 65, 140, 1, 2)
    c.circle(52, 100, 20, 5, 2)
    return blinking(c, (52, 60, 6), 5)


def socket(size=(189, 189)):
    c = Canvas(*size)
    c.rect(40, 40, 109, 109, 1, 2)
    c.rect(80, 70, 8, 20, 2)
    c.rect(100, 70, 8, 20, 2)
    return blinking(c, (94, 125, 8), 3)


def wall_switch():
    c = Canvas(200, 177)
    c.rect(50, 30, 100, 117, 1, 2)
    c.rect(75, 55, 50, 67, 7, 2)
    return blinking(c, (100, 88, 8), 3)


def ir_converter():
    c = Canvas(241, 173)
    c.rect(70, 50, 100, 80, 1, 2)
    c.rect(110, 130, 20, 8, 2)
    return blinking(c, (120, 90, 9), 4)


def ir_remote():
    c = Canvas(320, 116)
    c.rect(20, 30, 110, 50, 1, 2)
    for i in range(4):
        c.circle(45 + 22 * i, 55, 6, 7, 2)
    c.rect(200, 20, 100, 70, 1, 2)
    frames = blinking(c, (250, 55, 9), 4, 6)
    for n, frame in enumerate(frames):
        if n % 2 == 0:
            frame.rect(140, 53, 50, 4, 5)
    return frames


def camera():
    c = Canvas(130, 215)
    c.circle(65, 80, 50, 1, 2)
    c.circle(65, 80, 20, 2)
    c.rect(45, 140, 40, 50, 1, 2)
    return blinking(c, (65, 170, 6), 3)


def camera_connecting():
    """The camera's binding page: a camera, a phone and the dots running from one to the other."""
    frames = []
    for n in range(4):
        c = Canvas(240, 120)
        c.circle(45, 50, 30, 1, 2)
        c.circle(45, 50, 12, 2)
        c.rect(30, 85, 30, 20, 1, 2)
        c.rect(180, 20, 40, 80, 1, 2)
        c.rect(186, 28, 28, 58, 7, 2)
        for dot in range(3):
            c.circle(105 + 25 * dot, 60, 6, 3 if dot == n % 3 and n < 3 else 7, 2)
        frames.append(c)
    return frames


def module(size):
    c = Canvas(*size)
    c.rect(30, 40, size[0] - 60, size[1] - 80, 1, 2)
    c.rect(50, 60, size[0] - 100, 30, 7, 2)
    return blinking(c, (size[0] // 2, size[1] - 70, 8), 3)


def countdown():
    frames = []
    for n in range(15):
        c = Canvas(80, 80)
        c.circle(40, 40, 38, 1)
        c.sector(40, 40, 38, 28, (15 - n) / 15.0, 3)
        frames.append(c)
    return frames


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "images")
    pictures = {
        "SH_doorSensorGif": (door_contact(), 50),
        "SH_smorkSensorPng": (smoke((135, 127)), 50),
        "SH_smorkSensorGif": (smoke(), 50),
        "SH_rqSensorPng": (gas((163, 154)), 50),
        "SH_rqSensorGif": (gas(), 50),
        "SH_hongwaimulianSensorOne": (ir_curtain(False, (81, 203)), 50),
        "SH_hongwaimulianSensorTwo": (ir_curtain(True), 40),
        "SH_guangjiaoHongwaiSensor01": (wide_angle(False), 50),
        "SH_guangjiaoHongwaiSensor02": (wide_angle(True), 40),
        "SH_helpSensorGif": (help_button(), 50),
        "SH_switchDuiMaGif": (socket(), 50),
        "SH_dengDuimaGif": (wall_switch(), 50),
        "SH_infradeCode00": (ir_converter(), 50),
        "SH_infradeCode01": (ir_remote(), 25),
        "SH_shexiangtouCode": (camera(), 50),
        "SH_camaraConnect": (camera_connecting(), 40),
        "SH_curtainCodeGif": (module((156, 185)), 50),
        "SH_sceneCodeGif": (module((156, 185)), 50),
        "SH_timeGif": (countdown(), 100),
    }
    for name, (frames, delay) in pictures.items():
        write_gif(os.path.join(root, name + ".gif"), frames, delay)


if __name__ == "__main__":
    main()
