#!/usr/bin/env python3
"""Prints apt deb-src entries (deb822) for the Debian archives that the enabled 'deb'
entries in /etc/apt use, with the same suites, components and keys."""
import glob
import re
import sys


def stanzas_from_sources(text):
    for block in re.split(r"\n\s*\n", text):
        fields = {}
        for line in block.splitlines():
            if line.startswith("#") or ":" not in line or line[0].isspace():
                continue
            key, value = line.split(":", 1)
            fields[key.strip()] = value.strip()
        if fields:
            yield fields


def stanzas_from_list(text):
    for line in text.splitlines():
        line = line.split("#", 1)[0].strip()
        if not line.startswith("deb "):
            continue
        words = line.split()[1:]
        options = {}
        if words and words[0].startswith("["):
            opts = []
            while words:
                opts.append(words.pop(0))
                if opts[-1].endswith("]"):
                    break
            for o in " ".join(opts).strip("[]").split():
                if "=" in o:
                    k, v = o.split("=", 1)
                    options[k] = v
        if len(words) < 3:
            continue
        stanza = {"Types": "deb", "URIs": words[0], "Suites": words[1],
                  "Components": " ".join(words[2:])}
        if "signed-by" in options:
            stanza["Signed-By"] = options["signed-by"]
        yield stanza


def main():
    seen = set()
    out = []
    files = glob.glob("/etc/apt/sources.list") + sorted(
        glob.glob("/etc/apt/sources.list.d/*.sources") + glob.glob("/etc/apt/sources.list.d/*.list"))
    for path in files:
        if path.endswith("lantrnvo-deb-src.sources"):
            continue
        with open(path, encoding="utf-8") as f:
            text = f.read()
        parse = stanzas_from_sources if path.endswith(".sources") else stanzas_from_list
        for s in parse(text):
            if "deb" not in s.get("Types", "").split() or s.get("Enabled", "yes") == "no":
                continue
            # Debian's own archive only: other repositories have no matching sources.
            if not re.search(r"/debian(-security)?/?$", s.get("URIs", "").split()[0] if s.get("URIs") else ""):
                continue
            key = (s["URIs"], s["Suites"], s.get("Components", ""))
            if key in seen:
                continue
            seen.add(key)
            lines = ["Types: deb-src", "URIs: " + s["URIs"], "Suites: " + s["Suites"],
                     "Components: " + s.get("Components", "main")]
            if "Signed-By" in s:
                lines.append("Signed-By: " + s["Signed-By"])
            out.append("\n".join(lines))
    print("\n\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
