#!/usr/bin/env python3
"""A small RFB (VNC) client for the display-less start's test.

rfb_probe.py HOST PORT MODE [PASSWORD_FILE]
  MODE refused  - the connection itself must fail
  types         - print the security types the server offers
  none          - ask for no authentication; must be turned away
  wrong         - authenticate with a wrong password; must be turned away
  right         - authenticate with the password file's password, then read the
                  whole screen and print its size and how many colours it shows
Exits 0 when the server behaved as the mode expects.
"""
import socket
import struct
import subprocess
import sys

TIMEOUT = 10


def read_exact(sock, n):
    data = b""
    while len(data) < n:
        chunk = sock.recv(n - len(data))
        if not chunk:
            raise ConnectionError("closed after %d of %d bytes" % (len(data), n))
        data += chunk
    return data


def des_response(password, challenge):
    # VNC authentication: DES with the password as key, each key byte's bits reversed.
    key = password.encode("latin-1")[:8].ljust(8, b"\0")
    key = bytes(int("{:08b}".format(b)[::-1], 2) for b in key)
    out = subprocess.run(
        ["openssl", "enc", "-des-ecb", "-nopad", "-provider", "legacy", "-provider", "default",
         "-K", key.hex()],
        input=challenge, capture_output=True, check=True)
    return out.stdout[:16]


def handshake(sock):
    version = read_exact(sock, 12)
    if not version.startswith(b"RFB "):
        raise ValueError("not an RFB server: %r" % version)
    sock.sendall(b"RFB 003.008\n")
    count = read_exact(sock, 1)[0]
    if count == 0:
        length = struct.unpack(">I", read_exact(sock, 4))[0]
        raise ConnectionError("refused: " + read_exact(sock, length).decode("latin-1"))
    return list(read_exact(sock, count))


def security_result(sock):
    try:
        result = struct.unpack(">I", read_exact(sock, 4))[0]
    except ConnectionError:
        return False
    return result == 0


def screen(sock):
    sock.sendall(b"\x01")  # shared
    width, height = struct.unpack(">HH", read_exact(sock, 4))
    read_exact(sock, 16)  # pixel format
    name_length = struct.unpack(">I", read_exact(sock, 4))[0]
    read_exact(sock, name_length)
    # 32 bits per pixel, true colour, raw encoding only.
    sock.sendall(struct.pack(">BxxxBBBBHHHBBBxxx", 0, 32, 24, 0, 1, 255, 255, 255, 16, 8, 0))
    sock.sendall(struct.pack(">BxHi", 2, 1, 0))
    sock.sendall(struct.pack(">BBHHHH", 3, 0, 0, 0, width, height))
    colours = set()
    covered = 0
    while covered < width * height:
        kind = read_exact(sock, 1)[0]
        if kind != 0:
            raise ValueError("unexpected server message %d" % kind)
        read_exact(sock, 1)
        rects = struct.unpack(">H", read_exact(sock, 2))[0]
        for _ in range(rects):
            x, y, w, h, encoding = struct.unpack(">HHHHi", read_exact(sock, 12))
            if encoding != 0:
                raise ValueError("unexpected encoding %d" % encoding)
            pixels = read_exact(sock, w * h * 4)
            colours.update(pixels[i:i + 3] for i in range(0, len(pixels), 4 * 97))
            covered += w * h
    return width, height, len(colours)


def main():
    host, port, mode = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    try:
        sock = socket.create_connection((host, port), timeout=TIMEOUT)
    except OSError as error:
        print("no connection: %s" % error)
        return 0 if mode == "refused" else 1
    if mode == "refused":
        print("connected, but should not have")
        return 1
    with sock:
        types = handshake(sock)
        print("security types offered: %s" % types)
        if mode == "types":
            return 0
        if mode == "none":
            sock.sendall(b"\x01")
            accepted = security_result(sock)
            print("no authentication %s" % ("accepted" if accepted else "turned away"))
            return 1 if accepted else 0
        if 2 not in types:
            print("no VNC authentication offered")
            return 1
        sock.sendall(b"\x02")
        challenge = read_exact(sock, 16)
        if mode == "wrong":
            sock.sendall(des_response("not-this", challenge))
            accepted = security_result(sock)
            print("wrong password %s" % ("accepted" if accepted else "turned away"))
            return 1 if accepted else 0
        with open(sys.argv[4]) as f:
            password = f.read().strip()
        sock.sendall(des_response(password, challenge))
        if not security_result(sock):
            print("the right password was turned away")
            return 1
        width, height, colours = screen(sock)
        print("screen %dx%d with %d colours" % (width, height, colours))
        return 0 if colours > 2 else 1


if __name__ == "__main__":
    sys.exit(main())
