#!/usr/bin/env python3
"""include_cycles.py: finds every circle in small trees made for the purpose and none where
there is none, so that its verdict on the game's sources can be trusted."""
import os
import subprocess
import sys
import tempfile

script = sys.argv[1]
failures = []

# Each case: files of a tree with the includes each holds, the exit status expected and the
# circles the script must name.
CASES = [
    ("two parts through their .cpp files",
     {"a/x.h": [], "a/x.cpp": ["b/y.h"], "b/y.h": [], "b/y.cpp": ["a/x.h"]},
     1, ["a/x b/y"]),
    ("two headers alone",
     {"p.h": ["q.h"], "q.h": ["p.h"]}, 1, ["p q"]),
    ("round three folders",
     {"f/a.h": ["g/b.h"], "g/b.h": [], "g/b.cpp": ["h/c.h"], "h/c.h": ["f/a.h"]},
     1, ["f/a g/b h/c"]),
    ("a chain",
     {"f/a.cpp": ["g/b.h"], "g/b.h": ["h/c.h"], "g/b.cpp": ["h/c.h"], "h/c.h": []}, 0, []),
    ("a .cpp including its own header",
     {"f/a.h": [], "f/a.cpp": ["f/a.h"]}, 0, []),
    ("system and generated headers",
     {"f/a.cpp": ["version.h", "f/b.h"], "f/b.h": ["password.h"]}, 0, []),
    ("an include beside the file",
     {"r/a.h": ["b.h"], "r/b.h": [], "r/b.cpp": ["r/a.h"]}, 1, ["r/a r/b"]),
    ("two circles apart, joined parts not",
     {"a.h": ["b.h"], "b.h": ["a.h", "c.h"], "c.h": ["d.h"], "d.h": ["c.h"], "e.h": ["a.h"]},
     1, ["a b", "c d"]),
]

for name, files, status, expected in CASES:
    with tempfile.TemporaryDirectory() as root:
        for path, includes in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write("#pragma once\n#include <vector>\n")
                for inc in includes:
                    f.write(f'#include "{inc}"\n')
        r = subprocess.run([sys.executable, script, root], capture_output=True, text=True)
        found = [l[len("circle: "):] for l in r.stdout.splitlines() if l.startswith("circle: ")]
        if r.returncode != status or sorted(found) != sorted(expected):
            failures.append(f"{name}: status {r.returncode}, circles {found}; expected "
                            f"{status}, {expected}\n{r.stdout}{r.stderr}")

for f in failures:
    print("FAIL", f)
sys.exit(1 if failures else 0)
