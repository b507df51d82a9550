#!/usr/bin/env python3
"""Writes seeds for the content fuzzer: each content file once per component field, with that
field left out, null, zero, negative, empty, at the float limit, or its list repeated. A field
the loader must refuse, or a value the game must survive, is then one step from a seed."""
import copy
import glob
import json
import os
import sys


def variants(value):
    if isinstance(value, bool):
        return [None, not value]
    if isinstance(value, (int, float)):
        return [None, 0, -1, 2147483647, 3e38, -3e38, 1e-30]
    if isinstance(value, list):
        out = [None, []]
        if value and all(isinstance(x, (int, float)) and not isinstance(x, bool) for x in value):
            out += [[3e38] * len(value), [-3e38] * len(value), [0] * len(value)]
        elif value:
            out.append(value * 50)
        return out
    if isinstance(value, str):
        return [None, "", "../" + value, "/" + value]
    return [None]


def main(content, out):
    os.makedirs(out, exist_ok=True)
    n = 0
    for path in sorted(glob.glob(os.path.join(content, "**", "*.json"), recursive=True)):
        # Files past the fuzzer's input size would be cut short; their components appear in
        # smaller files too.
        if os.path.getsize(path) > 100000:
            continue
        try:
            root = json.load(open(path))
        except (ValueError, UnicodeDecodeError):
            continue
        seen, fields = set(), []

        def walk(v, at):
            if isinstance(v, dict):
                if isinstance(v.get("type"), str):
                    for k in v:
                        if k not in ("type", "enabled") and (v["type"], k) not in seen:
                            seen.add((v["type"], k))
                            fields.append(at + [k])
                for k, x in v.items():
                    walk(x, at + [k])
            elif isinstance(v, list):
                for i, x in enumerate(v):
                    walk(x, at + [i])

        walk(root, [])
        for at in fields:
            parent = root
            for k in at[:-1]:
                parent = parent[k]
            for value in variants(parent[at[-1]]) + ["drop"]:
                r = copy.deepcopy(root)
                p = r
                for k in at[:-1]:
                    p = p[k]
                if value == "drop":
                    del p[at[-1]]
                else:
                    p[at[-1]] = value
                n += 1
                with open(os.path.join(out, "v%06d.json" % n), "w") as f:
                    json.dump(r, f)
    print("field_variants: %d seeds" % n)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
