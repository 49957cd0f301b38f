#!/usr/bin/env python3
"""test_summary.py DIR: what make test prints at its end, from the notes its steps left in DIR:
each step's time and CPU seconds (scripts/timed.sh writes NAME.time and NAME.cpu) and the five slowest tests of the ctest
runs (their JUnit reports, NAME.xml)."""
import glob
import os
import sys
import xml.etree.ElementTree as ET

SLOWEST = 5


def main(folder):
    steps = []
    for path in glob.glob(os.path.join(folder, "*.time")):
        with open(path) as f:
            start, end, status, name = f.read().split(" ", 3)
        cpu = None
        try:
            with open(path[:-5] + ".cpu") as f:
                cpu = sum(float(x) for x in f.read().split())
        except (OSError, ValueError):
            pass
        steps.append((float(start), float(end), int(status), name.strip(), cpu))
    tests = []
    for path in glob.glob(os.path.join(folder, "*.xml")):
        run = os.path.basename(path)[:-4]
        try:
            root = ET.parse(path).getroot()
        except ET.ParseError:
            continue
        for case in root.iter("testcase"):
            tests.append((float(case.get("time") or 0), case.get("name"), run,
                          case.get("status") or ""))
    print("\n== make test: time of each step (started, in seconds from the first; wall; CPU)")
    if not steps:
        print("   (no step ran)")
        return
    first = min(s[0] for s in steps)
    for start, end, status, name, cpu in sorted(steps):
        print("   %-18s %+7.0f  %7.1f s  %7s  %s" % (
            name, start - first, end - start, "-" if cpu is None else "%.0f s" % cpu,
            "ok" if status == 0 else "FAILED (%d)" % status))
    print("   %-18s %7s  %7.1f s  %5.0f s" % ("all", "", max(s[1] for s in steps) - first,
                                            sum(s[4] or 0 for s in steps)))
    if tests:
        print("== the %d slowest tests" % min(SLOWEST, len(tests)))
        for seconds, name, run, status in sorted(tests, reverse=True)[:SLOWEST]:
            print("   %-36s %7.1f s  (%s tests%s)" % (name, seconds, run,
                                                     "" if status in ("run", "") else ", " + status))


if __name__ == "__main__":
    main(sys.argv[1])
