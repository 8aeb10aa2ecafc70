#!/usr/bin/env python3
"""Every write of a stored record kind's table goes through the kind's store.

Reads the program's sources (src/) for SQL that inserts into, updates or deletes from a table of
a stored kind, or hands such a table to the shared row writer or stamp, outside the stores'
own files (`*store.cpp`). Each such place must be listed in writes-outside-stores.txt with the
reason it is no record write; a listed place that no longer writes is an error too, so that the
list only shrinks.
"""
import pathlib
import re
import sys

# The tables the stores write: documents, vouchers, feedings, fuellings, production, maintenance
# (Vorgänge, Bewegungen), weighings with axles and points, hourly measured values, contracts,
# analyses, working times.
TABLES = ["Vorgänge", "Bewegungen", "Wiegungen", "Gewichte", "MesswerteWaage", "MesswerteStunde",
          "Vertraege", "VertraegeDetails", "Analysen", "Arbeitszeit"]
NAME = "(" + "|".join(sorted(TABLES, key=len, reverse=True)) + r")(?![\wäöüÄÖÜß])"
QUOTE = r'(?:\\?")?'
PATTERNS = [
    re.compile(r"\b(?:insert(?:\s+or\s+\w+)?\s+into|replace\s+into|update|delete\s+from)\s+" + QUOTE + NAME,
               re.IGNORECASE),
    re.compile(r"\b(?:WriteRecord\s*\([^,]*,|AenderungStempeln\s*\()\s*QStringLiteral\(\s*\"" + NAME),
]


def writes(root):
    found = {}
    for path in sorted((root / "src").rglob("*")):
        if path.suffix not in (".cpp", ".h") or path.name.endswith("store.cpp"):
            continue
        text = path.read_text(encoding="utf-8")
        rel = path.relative_to(root).as_posix()
        for pattern in PATTERNS:
            for m in pattern.finditer(text):
                line = text.count("\n", 0, m.start()) + 1
                found.setdefault((rel, m.group(1)), []).append(line)
    return found


def listed(path):
    entries = {}
    for n, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        parts = [p.strip() for p in line.split("|")]
        if len(parts) != 3 or not all(parts):
            sys.exit(f"{path.name}:{n}: expected 'path | table | reason'")
        entries[(parts[0], parts[1])] = parts[2]
    return entries


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
    allowed = listed(pathlib.Path(__file__).with_name("writes-outside-stores.txt"))
    found = writes(root)
    errors = []
    for (rel, table), lines in sorted(found.items()):
        if (rel, table) not in allowed:
            errors.append(f"{rel}:{lines[0]}: writes {table} outside its store; write it through the store "
                          f"(or list it with the reason it is no record write)")
    for (rel, table) in sorted(allowed):
        if (rel, table) not in found:
            errors.append(f"writes-outside-stores.txt: {rel} no longer writes {table}; remove the entry")
    for e in errors:
        print(e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
