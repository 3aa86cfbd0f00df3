#!/usr/bin/env python3
"""Asks a running OBS (obs-websocket 5 on localhost:4455) to open the filters window of one source:
OBS_WEBSOCKET_PASSWORD=... obs-open-filters.py SOURCE. The password comes from the environment,
not the command line, which other users can read. A minimal WebSocket client on the standard
library alone; retries the connection for up to 60 s while OBS starts."""
import base64
import hashlib
import json
import os
import socket
import struct
import sys
import time


def connect():
    deadline = time.time() + 60
    while True:
        try:
            return socket.create_connection(("127.0.0.1", 4455), timeout=10)
        except OSError:
            if time.time() > deadline:
                raise
            time.sleep(1)


def handshake(sock):
    key = base64.b64encode(os.urandom(16)).decode()
    sock.sendall((f"GET / HTTP/1.1\r\nHost: 127.0.0.1:4455\r\nUpgrade: websocket\r\n"
                  f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                  f"Sec-WebSocket-Protocol: obswebsocket.json\r\n"
                  f"Sec-WebSocket-Version: 13\r\n\r\n").encode())
    response = b""
    while b"\r\n\r\n" not in response:
        response += sock.recv(1)
    if b" 101 " not in response.split(b"\r\n", 1)[0]:
        raise RuntimeError(response.decode(errors="replace"))


def send(sock, message):
    payload = json.dumps(message).encode()
    mask = os.urandom(4)
    header = bytes([0x81])
    if len(payload) < 126:
        header += bytes([0x80 | len(payload)])
    else:
        header += bytes([0x80 | 126]) + struct.pack(">H", len(payload))
    sock.sendall(header + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(payload)))


def exactly(sock, count):
    data = b""
    while len(data) < count:
        chunk = sock.recv(count - len(data))
        if not chunk:
            raise RuntimeError("OBS closed the connection")
        data += chunk
    return data


def receive(sock):
    first, second = exactly(sock, 2)
    length = second & 0x7F
    if length == 126:
        length = struct.unpack(">H", exactly(sock, 2))[0]
    elif length == 127:
        length = struct.unpack(">Q", exactly(sock, 8))[0]
    return json.loads(exactly(sock, length))


def main():
    sock = connect()
    handshake(sock)
    hello = receive(sock)["d"]
    identify = {"rpcVersion": 1}
    if "authentication" in hello:
        challenge = hello["authentication"]
        secret = base64.b64encode(hashlib.sha256(
            (os.environ["OBS_WEBSOCKET_PASSWORD"] + challenge["salt"]).encode()).digest())
        identify["authentication"] = base64.b64encode(hashlib.sha256(
            secret + challenge["challenge"].encode()).digest()).decode()
    send(sock, {"op": 1, "d": identify})
    receive(sock)  # Identified
    send(sock, {"op": 6, "d": {"requestType": "OpenInputFiltersDialog", "requestId": "filters",
                               "requestData": {"inputName": sys.argv[1]}}})
    reply = receive(sock)
    status = reply["d"]["requestStatus"]
    if not status["result"]:
        raise RuntimeError(status)


if __name__ == "__main__":
    main()
