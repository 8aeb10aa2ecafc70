#!/usr/bin/env python3
"""Every write of a stored record kind's table goes through the kind's store.

Reads the program's sources (src/) for SQL that inserts into, updates or deletes from a table of a
stored kind outside the file of the store registered for that kind (STORES below: a store is the
namespace that defines its `save`, and its file is the one that defines it, with the parts a store
split by what they do is made of, each named in STORE_PARTS below and inside the store's namespace;
what a file is named decides nothing). A write whose table is passed in (`INSERT INTO %1`) makes its function a writer
of whatever table it is handed, as does a function that hands its own table parameter on to such a
writer; every call that hands one of them a stored kind's table is a write of that table where the
call stands. Each write outside its store must be listed in writes-outside-stores.txt with the
reason it is no record write; a listed place that no longer writes is an error too, and the list
carries its number of lines (`# bound: N`): a line added fails, and the bound is lowered as lines
leave, so that the list only shrinks.

However its name is spelt: adjacent string literals are read as the one text the compiler makes of
them; a table held in a variable (`const QString t = QStringLiteral("Vorgänge")`, in the function
or at the file's level) counts wherever the variable is passed in, joined on (`"delete from " + t`)
or handed to a writer; and a data control whose record source reads a stored kind's table is a
writer of that table wherever the file adds, edits, sets a field of, updates or deletes through it.

`--self-test` runs the check on small trees of its own: a table passed in, a line added to the
list, a file named like a store, and each way of spelling a table.
"""
import pathlib
import re
import sys
import tempfile

DOCUMENT_TABLES = ["Vorgänge", "Bewegungen"]
# The stores by the kinds they are registered for, with the tables of those kinds: documents,
# vouchers, feedings, fuellings, production, maintenance (heads and movements), weighings with
# axles and points, hourly measured values, contracts, analyses, working times.
STORES = {
    "DocumentStore": DOCUMENT_TABLES,
    "VoucherStore": DOCUMENT_TABLES,
    "FeedingStore": DOCUMENT_TABLES,
    "FuellingStore": DOCUMENT_TABLES,
    "ProductionStore": DOCUMENT_TABLES,
    "MaintenanceStore": DOCUMENT_TABLES,
    "WeighingStore": ["Wiegungen", "Gewichte", "MesswerteWaage"],
    "MeasuredValueStore": ["MesswerteStunde"],
    "ContractStore": ["Vertraege", "VertraegeDetails"],
    "AnalysisStore": ["Analysen"],
    "WorkingTimeStore": ["Arbeitszeit"],
    "FormStore": ["Formulare"],
}
# The files beside its save's that a store is split into, each of one job and inside the store's
# namespace (or one nested in it): a file is a part only where it is named here, beside a store file
# of the same folder.
STORE_PARTS = {
    "DocumentStore": ["src/common/documentrows.cpp", "src/common/documentconversion.cpp",
                      "src/common/documentremoval.cpp"],
}
TABLES = sorted({t for tables in STORES.values() for t in tables}, key=len, reverse=True)
END = r"(?![\wäöüÄÖÜß])"
NAME = "(" + "|".join(TABLES) + ")" + END
QUOTE = r'(?:\\?")?'
WRITE = r"\b(?:insert(?:\s+or\s+\w+)?\s+into|replace\s+into|update|delete\s+from)\s+" + QUOTE
# A write that names its table.
NAMED_WRITE = re.compile(WRITE + NAME, re.IGNORECASE)
# A write whose table is passed in.
PASSED_WRITE = re.compile(WRITE + r"%\d", re.IGNORECASE)
# A stored kind's table as a string literal.
TABLE_LITERAL = re.compile(r'"(?:\\")?' + NAME + r'(?:\\")?"')
# A variable given a stored kind's table: `t = "…"`, `t{QStringLiteral("…")}`, `QString t("…")`.
TABLE_VARIABLE = re.compile(r"(?:\b(?!Q[A-Z])([A-Za-z_]\w*)\s*(?:=(?!=)|\{)|\b(?:QString|QLatin1String|auto)\s+"
                            r"([A-Za-z_]\w*)\s*\()\s*(?:[A-Za-z_][\w:]*\s*\(\s*)?(?:u8?|L)?" +
                            TABLE_LITERAL.pattern)
# A write whose table is joined on: `"delete from " + t`.
JOINED_WRITE = re.compile(WRITE + r'"\s*(?:\)\s*)?\+\s*(?:[A-Za-z_][\w:]*\s*\(\s*)?([A-Za-z_]\w*|' +
                          TABLE_LITERAL.pattern + ")", re.IGNORECASE)
# A data control's record source, by its receiver.
RECORD_SOURCE = re.compile(r"([A-Za-z_][\w.]*(?:\[[^\]]*\])?)\s*(?:->|\.)\s*setRecordSource\s*\(")
READ_FROM = re.compile(r"\bfrom\s+(?:\\?\")?" + NAME, re.IGNORECASE)
CONTROL_WRITE = r"\s*(?:->|\.)\s*(?:addNew|edit|setField|update|deleteCurrent|setData)\s*\("
BOUND = re.compile(r"^# bound: (\d+)\s*$")
IDENT = re.compile(r"[A-Za-z_]\w*")
NOT_A_FUNCTION = re.compile(r"^(?:namespace|class|struct|enum|union|using|typedef|template|static_assert|return|if|"
                            r"for|while|switch|case|default|public|private|protected)\b")


def joined_literals(text):
    """The text with adjacent string literals made one, as the compiler reads them; the line feeds
    between them follow the joined literal, so that every line keeps its number."""
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if c == "/" and text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(text[i:j])
            i = j
            continue
        if c == "'":
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
            continue
        if c != '"' or (i > 0 and text[i - 1] == "R"):
            out.append(c)
            i += 1
            continue
        # A run of literals with nothing but blanks (or a prefix) between them.
        parts, feeds = [], 0
        while True:
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            parts.append(text[i + 1:j])
            k = j + 1
            m = re.match(r"\s*(?:u8|u|L)?(?=\")", text[k:])
            if not m:
                i = k
                break
            feeds += m.group(0).count("\n")
            i = k + m.end()
        out.append('"' + "".join(parts) + '"' + "\n" * feeds)
    return "".join(out)


def line_of(text, pos):
    return text.count("\n", 0, pos) + 1


def closing(text, start):
    """The position after the parenthesis that closes the one at `start`."""
    depth = 0
    i = start
    in_string = False
    while i < len(text):
        c = text[i]
        if in_string:
            if c == "\\":
                i += 1
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
        elif c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return len(text)


def split_top(text):
    """The comma-separated parts of a parameter list at depth 0."""
    parts, depth, cur = [], 0, ""
    for c in text:
        if c in "(<[{":
            depth += 1
        elif c in ")>]}":
            depth -= 1
        if c == "," and depth == 0:
            parts.append(cur)
            cur = ""
        else:
            cur += c
    if cur.strip():
        parts.append(cur)
    return parts


class Function:
    def __init__(self, path, name, params, body, body_start):
        self.path = path
        self.name = name
        self.params = params  # the names of its text parameters
        self.body = body
        self.body_start = body_start


def functions(path, text):
    """The function definitions of a file as clang-format lays them out: the head from column 0,
    the body between a `{` and a `}` alone at column 0."""
    out = []
    lines = text.split("\n")
    offsets = []
    pos = 0
    for line in lines:
        offsets.append(pos)
        pos += len(line) + 1
    i = 0
    while i < len(lines):
        line = lines[i]
        if not line or line[0] in " \t#/}{*" or NOT_A_FUNCTION.match(line) or "(" not in line:
            i += 1
            continue
        j = i
        while j < len(lines) and lines[j] != "{" and not lines[j].rstrip().endswith(";") and j - i < 8:
            j += 1
        if j >= len(lines) or lines[j] != "{":
            i += 1
            continue
        head = "\n".join(lines[i:j])
        k = j + 1
        while k < len(lines) and lines[k] != "}":
            k += 1
        body_start = offsets[j]
        body = "\n".join(lines[j:k + 1])
        open_paren = head.find("(")
        name = IDENT.findall(head[:open_paren])
        if name:
            params = []
            for p in split_top(head[open_paren + 1:closing(head, open_paren) - 1]):
                p = p.split("=")[0]
                ids = IDENT.findall(p)
                if ids and "QString" in p and "QStringList" not in p:
                    params.append(ids[-1])
            out.append(Function(path, name[-1], params, body, body_start))
        i = k + 1
    return out


def calls(text, name):
    """The argument texts of every call of `name` in `text`, with their positions."""
    for m in re.finditer(r"(?<![\w.>])" + re.escape(name) + r"\s*\(", text):
        start = m.end() - 1
        yield m.start(), text[start:closing(text, start)]


def store_files(sources):
    """The file of each store: the one that defines its save inside its namespace, and its parts."""
    files = {}
    saves = {}
    for rel, text in sources.items():
        if not rel.endswith(".cpp"):
            continue
        for store in STORES:
            if re.search(r"^namespace " + store + r"\s*\{", text, re.MULTILINE) and \
                    re.search(r"^\w[^\n;]*\bsave\s*\(", text, re.MULTILINE):
                files.setdefault(rel, set()).update(STORES[store])
                saves.setdefault(store, set()).add(rel.rsplit("/", 1)[0])
    for store, parts in STORE_PARTS.items():
        for rel in parts:
            text = sources.get(rel)
            if text is not None and rel.rsplit("/", 1)[0] in saves.get(store, ()) and \
                    re.search(r"^namespace " + store + r"(?:::\w+)*\s*\{", text, re.MULTILINE):
                files.setdefault(rel, set()).update(STORES[store])
    return files


def writes(sources):
    found = {}

    def add(rel, table, line):
        found.setdefault((rel, table), []).append(line)

    defined = [f for rel, text in sources.items() for f in functions(rel, text)]
    # The writers of a table passed in (a write through `%N` whose `arg` takes a text parameter),
    # and those that hand their own table parameter on to one.
    writers = {f.name for f in defined if PASSED_WRITE.search(f.body) and any(
        re.search(r"\.arg\([^;]*\b" + p + r"\b", f.body) for p in f.params)}
    while True:
        more = set()
        for f in defined:
            if f.name in writers or not f.params:
                continue
            for w in writers:
                for _, args in calls(f.body, w):
                    if any(re.search(r"\b" + p + r"\b", a) for a in split_top(args[1:-1]) for p in f.params):
                        more.add(f.name)
        if not more:
            break
        writers |= more

    for rel, text in sources.items():
        bodies = [f for f in defined if f.path == rel]
        # The file's own level: what stands outside its function bodies.
        outside = text
        for f in bodies:
            outside = outside[:f.body_start] + " " * len(f.body) + outside[f.body_start + len(f.body):]
        file_tables = {m.group(1) or m.group(2): m.group(3) for m in TABLE_VARIABLE.finditer(outside)}
        file_sources = {}
        for f in bodies + [Function(rel, "", [], outside, 0)]:
            tables = dict(file_tables)
            tables.update({m.group(1) or m.group(2): m.group(3) for m in TABLE_VARIABLE.finditer(f.body)})
            # Texts that read a stored kind's table, by the variable that holds them.
            reads = {m.group(1): r.group(1) for m in re.finditer(r"\b([A-Za-z_]\w*)\s*(?:=|\{|\()[^;]*", f.body)
                     for r in [READ_FROM.search(m.group(0))] if r}

            def named(expression):
                return [tables[i] for i in IDENT.findall(expression) if i in tables]

            for m in PASSED_WRITE.finditer(f.body):
                statement = f.body[m.start():f.body.find(";", m.start())]
                for t in named(statement[statement.find(".arg("):] if ".arg(" in statement else ""):
                    add(rel, t, line_of(text, f.body_start + m.start()))
            for m in JOINED_WRITE.finditer(f.body):
                t = m.group(2) or tables.get(m.group(1))
                if t:
                    add(rel, t, line_of(text, f.body_start + m.start()))
            for w in writers:
                for pos, args in calls(f.body, w):
                    for t in named(args):
                        add(rel, t, line_of(text, f.body_start + pos))
            for m in RECORD_SOURCE.finditer(f.body):
                args = f.body[m.end() - 1:closing(f.body, m.end() - 1)]
                r = READ_FROM.search(args)
                t = r.group(1) if r else next((reads[i] for i in IDENT.findall(args) if i in reads), None)
                if t:
                    file_sources[re.sub(r"^(?:this->|\*)", "", m.group(1))] = t
        for control, t in file_sources.items():
            for m in re.finditer(r"(?<![\w.>])" + re.escape(control) + CONTROL_WRITE, text):
                add(rel, t, line_of(text, m.start()))
        for m in NAMED_WRITE.finditer(text):
            add(rel, m.group(1), line_of(text, m.start()))
        # A table passed in through `arg` in the same statement.
        for m in PASSED_WRITE.finditer(text):
            statement = text[m.start():text.find(";", m.start())]
            for t in TABLE_LITERAL.finditer(statement):
                add(rel, t.group(1), line_of(text, m.start()))
        for w in writers:
            for pos, args in calls(text, w):
                for t in TABLE_LITERAL.finditer(args):
                    add(rel, t.group(1), line_of(text, pos))
    return found


def read_sources(root):
    sources = {}
    for path in sorted((root / "src").rglob("*")):
        if path.suffix in (".cpp", ".h"):
            sources[path.relative_to(root).as_posix()] = joined_literals(path.read_text(encoding="utf-8"))
    return sources


def listed(path):
    """The list's entries and what is wrong with it."""
    entries, errors, bound, lines = {}, [], None, 0
    for n, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.strip()
        if m := BOUND.match(line):
            bound = int(m.group(1))
            continue
        if not line or line.startswith("#"):
            continue
        parts = [p.strip() for p in line.split("|")]
        if len(parts) != 3 or not all(parts):
            errors.append(f"{path.name}:{n}: expected 'path | table | reason'")
            continue
        entries[(parts[0], parts[1])] = parts[2]
        lines += 1
    if bound is None:
        errors.append(f"{path.name}: no '# bound: N' line")
    elif lines > bound:
        errors.append(f"{path.name}: {lines} entries over its bound of {bound}: a write outside its store is "
                      f"written through the store instead, never added")
    elif lines < bound:
        errors.append(f"{path.name}: {lines} entries under its bound of {bound}: lower the bound to {lines}")
    return entries, errors


def check(root, allowed_path):
    sources = read_sources(root)
    allowed, errors = listed(allowed_path)
    stores = store_files(sources)
    found = {(rel, table): lines for (rel, table), lines in writes(sources).items()
             if table not in stores.get(rel, ())}
    for (rel, table), lines in sorted(found.items()):
        if (rel, table) not in allowed:
            errors.append(f"{rel}:{lines[0]}: writes {table} outside its store; write it through the store "
                          f"(or list it with the reason it is no record write)")
    for (rel, table) in sorted(allowed):
        if (rel, table) not in found:
            errors.append(f"{allowed_path.name}: {rel} no longer writes {table}; remove the entry")
    return errors


def self_test():
    """The check's own cases, each on a tree of its own: what it must find, and what it must let pass."""
    store = ("namespace WeighingStore {\n\nSaveResult save(const QSqlDatabase &db)\n{\n"
             "    exec(db, QStringLiteral(\"UPDATE Wiegungen SET x = 1\"));\n}\n\n} // namespace WeighingStore\n")
    writer = ("void einfuegen(const QSqlDatabase &db, const QString &tabelle)\n{\n"
              "    exec(db, QStringLiteral(\"INSERT INTO %1 (a) VALUES (1)\").arg(tabelle));\n}\n\n"
              "void weiter(const QSqlDatabase &db, const QString &ziel)\n{\n    einfuegen(db, ziel);\n}\n")
    document_store = store.replace("WeighingStore", "DocumentStore").replace("Wiegungen", "Bewegungen")
    part = ("namespace DocumentStore {\n\nvoid f(const QSqlDatabase &db)\n{\n"
            "    exec(db, QStringLiteral(\"delete from Bewegungen\"));\n}\n\n}\n")
    cases = [
        # (name, files, list lines, the errors' beginnings expected)
        ("a store writes its own tables", {"src/w/weighingstore.cpp": store}, ["# bound: 0"], []),
        ("a table passed in", {"src/w/takeover.cpp": writer + "\nvoid lauf(const QSqlDatabase &db)\n{\n"
                               "    einfuegen(db, QStringLiteral(\"Gewichte\"));\n}\n"},
         ["# bound: 0"], ["src/w/takeover.cpp:13: writes Gewichte"]),
        ("a table handed on", {"src/w/writer.cpp": writer,
                               "src/w/run.cpp": "void lauf(const QSqlDatabase &db)\n{\n"
                                                "    weiter(db, QStringLiteral(\"MesswerteWaage\"));\n}\n"},
         ["# bound: 0"], ["src/w/run.cpp:3: writes MesswerteWaage"]),
        ("a table through arg", {"src/w/x.cpp": "void f(const QSqlDatabase &db)\n{\n    exec(db, QStringLiteral("
                                                "\"DELETE FROM \\\"%1\\\"\").arg(QStringLiteral(\"Vorgänge\")));\n}\n"},
         ["# bound: 0"], ["src/w/x.cpp:3: writes Vorgänge"]),
        ("a file named like a store", {"src/w/settingsstore.cpp":
                                       "void f(const QSqlDatabase &db)\n{\n    exec(db, QStringLiteral("
                                       "\"update Arbeitszeit set a = 1\"));\n}\n"},
         ["# bound: 0"], ["src/w/settingsstore.cpp:3: writes Arbeitszeit"]),
        ("a store's part writes its tables",
         {"src/common/documentstore.cpp": document_store,
          "src/common/documentrows.cpp": part},
         ["# bound: 0"], []),
        ("a file in a store's namespace that is no part of it",
         {"src/common/documentstore.cpp": document_store,
          "src/common/documentmore.cpp": part},
         ["# bound: 0"], ["src/common/documentmore.cpp:5: writes Bewegungen"]),
        ("a part outside its namespace",
         {"src/common/documentstore.cpp": document_store,
          "src/common/documentrows.cpp": "void f(const QSqlDatabase &db)\n{\n"
                                         "    exec(db, QStringLiteral(\"delete from Bewegungen\"));\n}\n"},
         ["# bound: 0"], ["src/common/documentrows.cpp:3: writes Bewegungen"]),
        ("a store writing another kind's table", {"src/w/weighingstore.cpp": store.replace(
            "UPDATE Wiegungen", "UPDATE Analysen")}, ["# bound: 0"], ["src/w/weighingstore.cpp:5: writes Analysen"]),
        ("a listed write", {"src/w/x.cpp": "void f(const QSqlDatabase &db)\n{\n    exec(db, QStringLiteral("
                                           "\"update Arbeitszeit set a = 1\"));\n}\n"},
         ["# bound: 1", "src/w/x.cpp | Arbeitszeit | a reason"], []),
        ("a line added", {"src/w/x.cpp": "void f(const QSqlDatabase &db)\n{\n    exec(db, QStringLiteral("
                                         "\"update Arbeitszeit set a = 1\"));\n}\n"},
         ["# bound: 0", "src/w/x.cpp | Arbeitszeit | a reason"], ["writes-outside-stores.txt: 1 entries over"]),
        ("a line gone", {}, ["# bound: 1", "src/w/x.cpp | Arbeitszeit | a reason"],
         ["writes-outside-stores.txt: src/w/x.cpp no longer writes"]),
        ("a bound not lowered", {}, ["# bound: 2"], ["writes-outside-stores.txt: 0 entries under"]),
        ("a table in a variable", {"src/w/x.cpp": "void f(const QSqlDatabase &db)\n{\n"
                                   "    const QString tabelle = QStringLiteral(\"Analysen\");\n"
                                   "    exec(db, QStringLiteral(\"DELETE FROM %1 WHERE a = 1\").arg(tabelle));\n"
                                   "    exec(db, QStringLiteral(\"update \") + tabelle + QStringLiteral(\" set a = 1\"));\n"
                                   "}\n"},
         ["# bound: 0"], ["src/w/x.cpp:4: writes Analysen"]),
        ("a table in a variable of the file handed to a writer",
         {"src/w/writer.cpp": writer,
          "src/w/run.cpp": "namespace {\nconst QString Ziel = QStringLiteral(\"Wiegungen\");\n}\n\n"
                           "void lauf(const QSqlDatabase &db)\n{\n    weiter(db, Ziel);\n}\n"},
         ["# bound: 0"], ["src/w/run.cpp:7: writes Wiegungen"]),
        ("a table read in a variable elsewhere, no write", {"src/w/x.cpp": "void f(const QSqlDatabase &db)\n{\n"
                                   "    const QString tabelle = QStringLiteral(\"Analysen\");\n"
                                   "    query(db, QStringLiteral(\"select * from %1\").arg(tabelle));\n"
                                   "    exec(db, QStringLiteral(\"delete from %1\").arg(QStringLiteral(\"Sorten\")));\n}\n"},
         ["# bound: 0"], []),
        ("adjacent literals", {"src/w/x.cpp": "void f(const QSqlDatabase &db)\n{\n    exec(db, QStringLiteral("
                                              "\"insert into \"\n                            \"Vertr\" \"aegeDetails"
                                              " (a) values (1)\"));\n}\n"},
         ["# bound: 0"], ["src/w/x.cpp:3: writes VertraegeDetails"]),
        ("a data control on a stored table", {"src/w/x.cpp": "void f(DataControl *dat)\n{\n"
                                              "    dat->setRecordSource(QStringLiteral(\"select * from Arbeitszeit"
                                              " where a = ?\"), {1});\n    dat->refresh();\n}\n\n"
                                              "void g(DataControl *dat)\n{\n    dat->edit();\n"
                                              "    dat->setField(QStringLiteral(\"a\"), 2);\n    dat->update();\n}\n"},
         ["# bound: 0"], ["src/w/x.cpp:9: writes Arbeitszeit"]),
        ("a data control reading only", {"src/w/x.cpp": "void f(DataControl *dat)\n{\n"
                                         "    const QString sql = QStringLiteral(\"select * from Vorgänge where a = ?\");\n"
                                         "    dat->setRecordSource(sql, {1});\n    dat->refresh();\n}\n"},
         ["# bound: 0"], []),
        ("a data control with its source in a variable", {"src/w/x.cpp": "void f(DataControl *dat)\n{\n"
                                         "    const QString sql = QStringLiteral(\"select * from Vorgänge where a = ?\");\n"
                                         "    dat->setRecordSource(sql, {1});\n    dat->deleteCurrent();\n}\n"},
         ["# bound: 0"], ["src/w/x.cpp:5: writes Vorgänge"]),
    ]
    failed = 0
    for name, files, list_lines, expected in cases:
        with tempfile.TemporaryDirectory() as d:
            root = pathlib.Path(d)
            for rel, text in files.items():
                (root / rel).parent.mkdir(parents=True, exist_ok=True)
                (root / rel).write_text(text, encoding="utf-8")
            (root / "src").mkdir(exist_ok=True)
            allowed = root / "writes-outside-stores.txt"
            allowed.write_text("\n".join(list_lines) + "\n", encoding="utf-8")
            errors = check(root, allowed)
        ok = len(errors) == len(expected) and all(
            any(e.startswith(x) for e in errors) for x in expected)
        if not ok:
            failed += 1
            print(f"self-test '{name}': expected {expected}, got {errors}")
    print(f"{len(cases) - failed} passed, {failed} failed")
    return 1 if failed else 0


def main():
    if "--self-test" in sys.argv:
        return self_test()
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
    errors = check(root, pathlib.Path(__file__).with_name("writes-outside-stores.txt"))
    for e in errors:
        print(e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
