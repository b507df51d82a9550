#!/usr/bin/env python3
"""scripts/web-serve: the web build's files with the types a browser needs, and nothing outside
the folder (no parent paths, no links that lead out, no listings)."""

import gzip
import http.client
import os
import subprocess
import sys
import tempfile
from pathlib import Path

SERVE = Path(__file__).resolve().parents[2] / "scripts" / "web-serve"


def main():
    with tempfile.TemporaryDirectory() as tmp:
        tmp = Path(tmp)
        site = tmp / "site"
        (site / "sub").mkdir(parents=True)
        (site / "index.html").write_text("<!doctype html><title>game</title>")
        (site / "game.wasm").write_bytes(b"\0asm")
        (site / "game.data").write_bytes(b"data")
        (site / "game.js").write_text("var Module;")
        (site / "manifest.webmanifest").write_text("{}")
        (tmp / "secret.txt").write_text("secret")
        os.symlink(tmp / "secret.txt", site / "link.txt")
        os.symlink(tmp, site / "sub" / "up")

        server = subprocess.Popen([sys.executable, str(SERVE), str(site), "--port", "0", "--quiet"],
                                  stdout=subprocess.PIPE, text=True)
        try:
            line = server.stdout.readline()
            assert "http://127.0.0.1:" in line, f"no address printed: {line!r}"
            port = int(line.rsplit(":", 1)[1].strip(" /\n"))

            def get(path, headers=None):
                conn = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
                conn.request("GET", path, headers=headers or {})  # sent as written, ".." and all
                reply = conn.getresponse()
                body = reply.read()
                conn.close()
                if reply.getheader("Content-Encoding") == "gzip":
                    body = gzip.decompress(body)
                return reply.status, reply.getheader("Content-Type", ""), body

            failures = []
            served = [
                ("/", "text/html"),
                ("/index.html", "text/html"),
                ("/game.wasm", "application/wasm"),
                ("/game.data", "application/octet-stream"),
                ("/game.js", "text/javascript"),
                ("/manifest.webmanifest", "application/manifest+json"),
            ]
            for path, kind in served:
                status, ctype, _ = get(path)
                if status != 200 or not ctype.startswith(kind):
                    failures.append(f"{path}: {status} {ctype}, wanted 200 {kind}")
            # A browser that takes gzip gets the same bytes compressed, with the same type.
            wasm = (site / "game.wasm").read_bytes()
            status, ctype, body = get("/game.wasm", {"Accept-Encoding": "gzip, deflate"})
            if status != 200 or ctype != "application/wasm" or body != wasm:
                failures.append(f"/game.wasm gzipped: {status} {ctype}, {len(body)} bytes")
            (site / "game.wasm").write_bytes(b"\0asm2")  # a new build is seen
            if get("/game.wasm", {"Accept-Encoding": "gzip"})[2] != b"\0asm2":
                failures.append("/game.wasm gzipped: an old build after a new one")
            refused = ["/../secret.txt", "/%2e%2e/secret.txt", "/sub/../../secret.txt", "/link.txt",
                       "/sub/up/secret.txt", "/sub/", "//etc/passwd", "/missing.js"]
            for path in refused:
                for headers in ({}, {"Accept-Encoding": "gzip"}):
                    status, _, body = get(path, headers)
                    if status == 200 or b"secret" in body:
                        failures.append(f"{path} {headers}: served ({status}), wanted a refusal")
        finally:
            server.terminate()
            server.wait(timeout=10)

    for f in failures:
        print("FAIL", f)
    print(f"{len(served) + 2 + 2 * len(refused) - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
