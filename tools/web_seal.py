#!/usr/bin/env python3
"""Seals a built web page for offline play: writes each file's SHA-256 into index.html (which
then asks for every file by its hash) and into the service worker made from its template, so
that the worker keeps exactly this build's files. Run by tools/web-build.sh; run it again on a
changed copy and that copy is a new build.
  tools/web_seal.py DIR SW_TEMPLATE"""
import hashlib
import json
import pathlib
import re
import sys

# What the page needs offline, beside index.html itself.
FILES = ["tressrun.js", "tressrun.wasm", "tressrun.data", "manifest.webmanifest",
         "icon-192.png", "icon-512.png"]


def sha256(path):
    return hashlib.sha256(path.read_bytes()).hexdigest()


def replace_once(text, pattern, replacement, what):
    new, count = re.subn(pattern, lambda _: replacement, text, count=1)
    if count != 1:
        sys.exit(f"web_seal: {what} not found")
    return new


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    out, template = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    for name in FILES + ["index.html"]:
        if not (out / name).is_file():
            sys.exit(f"web_seal: no {out / name}")
    files = {name: sha256(out / name) for name in FILES}

    page = out / "index.html"
    html = page.read_text()
    html = replace_once(html, r'src="tressrun\.js(\?v=[0-9a-f]*)?"',
                        f'src="tressrun.js?v={files["tressrun.js"]}"', "the script tag")
    html = replace_once(html, r"window\.tressrunBuild = [^;\n]*;",
                        "window.tressrunBuild = " + json.dumps({"files": files}) + ";",
                        "window.tressrunBuild")
    page.write_text(html)

    files["index.html"] = sha256(page)
    build = hashlib.sha256(json.dumps(files, sort_keys=True).encode()).hexdigest()[:16]
    worker = replace_once(template.read_text(), r"const BUILD = null;",
                          "const BUILD = " + json.dumps({"id": build, "files": files}) + ";",
                          "const BUILD in the worker's template")
    (out / "sw.js").write_text(worker)
    print(f"web_seal: build {build}")


main()
