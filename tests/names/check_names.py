#!/usr/bin/env python3
"""Our own names are English, German names are the prescribed ones, and one name means one thing.

Lists the identifiers declared in every folder of src/ (classes, structs, enums and their values,
functions, members, type aliases, namespaces): everything a header declares and what a source file
declares outside its function bodies. Splits each into words (camelCase, snake_case) and fails on a
German word that is not part of a prescribed name (prescribed-names.txt: the names of tables,
columns, windows, controls, routines and text keys; one that is a plain word of the language, such
as Zeile or Wert, counts only as a whole name) or of a deliberate exception (allowed-names.txt, each
with its reason).

A name of two or more words that the headers declare has one owner (class, namespace or enum):
the same name in two owners fails unless one-owner-names.txt gives it with its reason (one thing
under one name, such as the common outcome values of the saves). Constructors, overrides of a
base's function, prescribed names (the routines and controls of each window) and a window's
handlers of its controls' events (cmdok_Click) are not counted.

Two bounded lists hold the old names still to rename: german-names-to-rename.txt those of the
shared folders (ui, common, platform), area-names-to-rename.txt those of the area folders
(file<TAB>name for a German name of that file, *<TAB>name for a name of several owners). Each
file gives its number of lines (`# bound: N`), which the check compares: a line added fails, and
a line that leaves (its name renamed) lowers the number with it, so a list only shrinks.

    check_names.py <source root>      check the tree
    check_names.py --self-test <root> the check's own cases, on a copy of the tree
"""
import os, re, shutil, sys, tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SHARED = ("src/ui", "src/common", "src/platform")
PENDING_LISTS = ("german-names-to-rename.txt", "area-names-to-rename.txt")
BOUND = re.compile(r"^# bound: (\d+)\s*$")
# The events a window's handler of a control is named after (cmdok_Click)
EVENTS = set("""Activate AfterColUpdate AfterUpdate Change Click DblClick Deactivate Error FilterChange
FocusChange GotFocus HeadClick KeyDown KeyPress KeyUp Load LostFocus MouseDown MouseMove MouseUp
NodeClick Reposition Resize RowActivate RowColChange Timer Unload Validate""".split())
GERMAN_LIST = "/usr/share/dict/ngerman"      # Debian package wngerman
ENGLISH_LIST = "/usr/share/dict/american-english"  # Debian package wamerican

# Shared technical words and abbreviations that the German list happens to hold.
TECHNICAL = {"div", "esc", "pos", "renderer", "fallback", "talvik"}

KEYWORDS = set("""alignas alignof and asm auto bool break case catch char char8_t char16_t char32_t
class co_await co_return co_yield concept const consteval constexpr constinit const_cast continue
decltype default delete do double dynamic_cast else enum explicit export extern false final float
for friend goto if inline int long mutable namespace new noexcept not nullptr operator or override
private protected public register reinterpret_cast requires return short signed sizeof static
static_assert static_cast struct switch template this thread_local throw true try typedef typeid
typename union unsigned using virtual void volatile wchar_t while signals slots emit Q_SIGNALS
Q_SLOTS""".split())


def fold(word):
    return (word.lower().replace("ä", "ae").replace("ö", "oe").replace("ü", "ue")
            .replace("ß", "ss"))


_WORD_LISTS = {}
_DECLARED = {}      # a file's declarations by its text, for the self-test's many runs


def load_list(path):
    if path in _WORD_LISTS:
        return _WORD_LISTS[path]
    if not os.path.exists(path):
        sys.exit(f"check_names: word list {path} is missing (scripts/setup installs it)")
    with open(path, encoding="utf-8", errors="replace") as f:
        _WORD_LISTS[path] = {fold(line.strip()) for line in f if line.strip() and "'" not in line}
    return _WORD_LISTS[path]


def load_names(path):
    with open(path, encoding="utf-8") as f:
        return {fold(line.split("\t")[0].strip()) for line in f
                if line.strip() and not line.startswith("#")}


TOKEN = re.compile(r"""
    (?P<skip>//[^\n]*|/\*.*?\*/|R"(?P<delim>[^(]*)\(.*?\)(?P=delim)"|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'|^\s*\#[^\n]*(?:\\\n[^\n]*)*)
  | (?P<id>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<num>\d[\w.']*)
  | (?P<op>::|->|&&|\S)
""", re.X | re.S | re.M)


def tokens(text):
    for m in TOKEN.finditer(text):
        if m.group("skip") is None and m.group("num") is None:
            yield m.group("id") or m.group("op")


def scope_of(head):
    """What a brace opens, from the tokens since the last statement: ("namespace"|"class"|"enum",
    name) for a named scope, ("namespace", "") for an unnamed namespace, ("body", "") else."""
    for k in range(len(head) - 1, -1, -1):
        t = head[k]
        if t == "namespace":
            return ("namespace", head[k + 1] if k + 1 < len(head) and head[k + 1][0].isalpha() else "")
        if t in ("class", "struct", "union", "enum") and (k == 0 or head[k - 1] not in ("<", ",")):
            rest = [x for x in head[k + 1:] if x not in ("class", "struct")]
            name = rest[0] if rest and (rest[0][0].isalpha() or rest[0][0] == "_") else ""
            return ("enum" if t == "enum" or k and head[k - 1] == "enum" else "class", name)
    return ("body", "")


def is_override(toks, i):
    """Whether the function declared at token i overrides a base's (override or final after its
    parameters)."""
    depth = 0
    for t in toks[i + 1:]:
        if t == "(":
            depth += 1
        elif t == ")":
            depth -= 1
        elif depth == 0 and t in (";", "{", "="):
            return False
        elif depth == 0 and t in ("override", "final"):
            return True
    return False


def declared(text, bodies=True):
    """The identifiers a file declares (a good approximation: enough for names), each with its
    owner (the enclosing classes, namespaces and enums, joined by ::) and whether it overrides a
    base's function. With `bodies` False, what function bodies declare is left out (the locals of
    a source file)."""
    toks = list(tokens(text))
    found = []
    enum_depth = []          # brace depths of open enum bodies
    scopes = []              # (kind, name) of each open brace
    head = []                # tokens since the last statement boundary
    depth = 0
    parens = 0               # parameters and conditions are no declarations of the header
    pending_enum = False
    for i, t in enumerate(toks):
        prev = toks[i - 1] if i else ";"
        nxt = toks[i + 1] if i + 1 < len(toks) else ";"
        if t in ("(", "["):
            parens += 1
        elif t in (")", "]"):
            parens = max(0, parens - 1)
        if parens and t not in ("(", "["):
            head.append(t)
            continue
        if t == "{":
            depth += 1
            scopes.append(scope_of(head))
            head = []
            if pending_enum:
                enum_depth.append(depth)
                pending_enum = False
            continue
        if t == "}":
            if enum_depth and enum_depth[-1] == depth:
                enum_depth.pop()
            depth -= 1
            if scopes:
                scopes.pop()
            head = []
            continue
        if t == ";":
            pending_enum = False
            head = []
            continue
        head.append(t)
        in_body = any(k == "body" for k, _ in scopes)
        if in_body and not bodies:
            continue
        owner = "::".join(n or "(unnamed)" for k, n in scopes if k != "body")
        if t == ":" and prev in ("public", "private", "protected", "signals", "slots", "Q_SIGNALS", "Q_SLOTS"):
            head = []
        if t == "enum":
            pending_enum = True
        if not (t[0].isalpha() or t[0] == "_") or t in KEYWORDS:
            continue
        if re.fullmatch(r"[A-Z0-9_]+", t) and len(t) > 1 and nxt == "(":
            continue                                   # a macro
        if enum_depth and enum_depth[-1] == depth and prev in ("{", ","):
            found.append((t, owner, False))
        elif prev in ("class", "struct", "union", "namespace", "enum") and nxt != ";":
            found.append((t, owner, False))
        elif prev == "using" and nxt == "=":
            found.append((t, owner, False))
        elif prev == "~":
            continue
        elif (prev in (">", "*", "&", "&&") or (prev[0].isalpha() or prev[0] == "_")
              and prev not in ("return", "case", "goto", "throw", "new", "delete", "co_return",
                               "typename", "using", "operator", "sizeof", "decltype",
                               "public", "protected", "private", "virtual")) \
                and nxt in ("(", ";", "=", "{", "["):
            found.append((t, owner, nxt == "(" and is_override(toks, i)))
    return found


def words(identifier):
    out = []
    for part in re.split(r"_+|\d+", identifier):
        out += re.findall(r"[A-Z]+(?![a-z])|[A-Z]?[a-z]+", part)
    return out


class PendingList:
    """A bounded list of old names still to rename: its entries, and what is wrong with its bound."""
    def __init__(self, path):
        self.name = os.path.basename(path)
        self.entries = set()
        self.errors = []
        if not os.path.exists(path):
            return
        bound = None
        lines = 0
        with open(path, encoding="utf-8") as f:
            for line in f:
                m = BOUND.match(line)
                if m:
                    bound = int(m.group(1))
                if not line.strip() or line.startswith("#"):
                    continue
                lines += 1
                entry = tuple(line.rstrip("\n").split("\t")[:2])
                if entry in self.entries:
                    self.errors.append(f"tests/names/{self.name}: {entry[1]} of {entry[0]} is listed twice")
                self.entries.add(entry)
        if bound is None:
            self.errors.append(f"tests/names/{self.name}: no '# bound: N' line")
        elif lines > bound:
            self.errors.append(f"tests/names/{self.name}: {lines} lines for a bound of {bound}: the list "
                               "only shrinks, a new name is named in English instead")
        elif lines < bound:
            self.errors.append(f"tests/names/{self.name}: {lines} lines for a bound of {bound}: lower "
                               f"its bound to {lines}")


class Checker:
    def __init__(self, lists=HERE):
        self.german = load_list(GERMAN_LIST)
        self.english = load_list(ENGLISH_LIST)
        self.prescribed = load_names(os.path.join(lists, "prescribed-names.txt"))
        self.allowed = load_names(os.path.join(lists, "allowed-names.txt"))
        self.shared = load_names(os.path.join(lists, "one-owner-names.txt"))
        self.lists = [PendingList(os.path.join(lists, n)) for n in PENDING_LISTS]
        self.pending = {}
        for l in self.lists:
            for entry in l.entries:
                self.pending[entry] = l.name

    def is_german(self, word):
        w = fold(word)
        if len(w) < 3 or w in self.english or w in TECHNICAL:
            return False
        return self._compound(w, 0)

    def _compound(self, w, depth):
        if w in self.german:
            return True
        if depth > 2:
            return False
        for i in range(3, len(w) - 2):
            head = w[:i]
            if (head in self.german or head.endswith("s") and head[:-1] in self.german) \
                    and self._compound(w[i:], depth + 1):
                return True
        return False

    def is_prescribed(self, name):
        return fold(name) in self.prescribed or fold(name) in self.allowed

    def is_plain_word(self, name):
        """A prescribed name that is a plain word of the language (`Zeile`, `Wert`, `Laden`): it is
        prescribed as a whole name, never as a part that makes an own name prescribed."""
        w = fold(name)
        return w in self.german and w not in self.english

    def is_compound_prescribed(self, name):
        return self.is_prescribed(name) and not self.is_plain_word(name)

    def _head_and_tail(self, head, tail):
        if not hasattr(self, "_heads"):
            self._heads = {}
            for p in self.prescribed:
                self._heads.setdefault(p[:3], []).append(p)
        return any(p.startswith(head) and p.endswith(tail) and len(p) > len(head) + len(tail)
                   and p[len(head)].isalpha() and not self.is_plain_word(p)
                   for p in self._heads.get(head[:3], []))

    def own_german_words(self, identifier):
        """The German words of an identifier outside its prescribed parts, or []."""
        name = re.sub(r"^m_", "", identifier)
        if self.is_prescribed(name):
            return []
        # a window's handler of a specified control's event (panjahr_Click, wert_LostFocus)
        if "_" in name:
            control, event = name.rsplit("_", 1)
            if event in EVENTS and self.is_prescribed(control):
                return []
        ws = words(name)
        if ws and ws[0] in ("set", "is", "has", "on") and self.is_compound_prescribed("".join(ws[1:])):
            return []
        # a family of prescribed routines, named by their common head and tail
        # (EinheitVorgang for EinheitPruefenVorgang, EinheitSuchenVorgang, ...)
        if len(ws) >= 2 and self._head_and_tail(fold(ws[0]), fold("".join(ws[1:]))):
            return []
        # runs of two or more words that make a prescribed name belong to it
        keep = [True] * len(ws)
        for a in range(len(ws)):
            for b in range(len(ws), a + 1, -1):
                if self.is_prescribed("".join(ws[a:b])):
                    for k in range(a, b):
                        keep[k] = False
                    break
        return [w for w, k in zip(ws, keep) if k and self.is_german(w)]

    def declarations(self, root):
        """(name, owner, overrides, file) of every declaration of src/: all of a header's, a source
        file's outside its function bodies."""
        out = []
        for dirpath, dirs, files in os.walk(os.path.join(root, "src")):
            dirs.sort()
            for f in sorted(files):
                if not f.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, f)
                with open(path, encoding="utf-8") as h:
                    text = h.read()
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                key = (text, f.endswith(".h"))
                if key not in _DECLARED:
                    _DECLARED[key] = declared(text, bodies=f.endswith(".h"))
                for name, owner, overrides in _DECLARED[key]:
                    out.append((name, owner, overrides, rel))
        return out

    def check(self, root):
        failures = []
        seen = set()
        decls = self.declarations(root)
        found = set()
        for n, _, _, rel in decls:
            if (n, rel) in seen:
                continue
            seen.add((n, rel))
            bad = self.own_german_words(n)
            if bad and (rel, n) in self.pending:
                found.add((rel, n))
            elif bad:
                failures.append(f"{rel}: {n} (German: {', '.join(bad)})")
        for n, owners in self.several_owners(decls):
            if ("*", n) in self.pending:
                found.add(("*", n))
            else:
                failures.append(f"{n}: one name for {len(owners)} things "
                                f"({', '.join(f'{w} in {r}' for w, r in sorted(owners.items()))})")
        # A list of names still to rename only shrinks: a renamed one leaves it.
        for entry in sorted(set(self.pending) - found):
            rel, n = entry
            what = "name of several owners" if rel == "*" else f"German name of {rel}"
            failures.append(f"{rel}: {n} is no {what} any more: take it off "
                            f"tests/names/{self.pending[entry]} and lower its bound")
        for l in self.lists:
            failures += l.errors
        return failures

    def several_owners(self, decls):
        """The names of two or more words that the headers declare in more than one owner, each
        with its owners: one thing, one name. Constructors, overrides of a base's function,
        prescribed names, a window's event handlers and the names of one-owner-names.txt (each
        with its reason) are not counted."""
        owners = {}
        for n, owner, overrides, rel in decls:
            if not rel.endswith(".h") or overrides or n.startswith("m_"):
                continue
            if owner.split("::")[-1] == n or "(unnamed)" in owner:
                continue
            if len(words(n)) < 2 or fold(n) in self.shared or self.is_prescribed(n):
                continue
            if "_" in n and n.rsplit("_", 1)[1] in EVENTS:
                continue
            owners.setdefault(n, {}).setdefault(owner or "(global)", rel)
        return [(n, o) for n, o in sorted(owners.items()) if len(o) > 1]


# The check's own cases. A tree case adds one file to a copy of the tree: (label, file, code,
# what the check reports on it, or None). A list case adds a German name to the tree and edits a
# list: (label, list, file, code, edit, what the check reports).
TREE_CASES = [
    ("english", "src/ui/x.h", "struct LayoutHelper { void layOutRows(int rowCount); int m_width = 0; };", None),
    ("method", "src/ui/x.h", "class X { public: void zeilenLegen(); };", "zeilenLegen"),
    ("handler of a specified control", "src/ui/x.h", "class X { public: void panjahr_Click(); };", None),
    ("handler of an own control", "src/ui/x.h", "class X { public: void auswahl_Change(); };", "auswahl_Change"),
    ("member", "src/common/x.h", "class X { bool m_abgekoppelt = false; };", "m_abgekoppelt"),
    ("enumerator", "src/platform/x.h", "enum class Mode { Plain, Spaeter };", "Spaeter"),
    ("compound class", "src/ui/x.h", "class ZellenDelegate;\nclass ZellenDelegate {};", "ZellenDelegate"),
    ("prescribed", "src/ui/x.h", "class X { void Speichern(); };", None),
    # a plain word that is prescribed as a whole name makes no own name prescribed
    ("plain word", "src/ui/x.h", "class X { void setZeile(int z); };", "setZeile"),
    ("source file", "src/ui/x.cpp", "namespace {\nint zeilenSammeln(int n)\n{\n    int zeile = n;\n"
     "    return zeile;\n}\n} // namespace", "zeilenSammeln"),
    ("source locals", "src/ui/x.cpp", "int rowTotal(int n)\n{\n    const int zeilen = n;\n    return zeilen;\n}",
     None),
    ("area header", "src/masterdata/x.h", "class X { public: void zeilenLegen(); };", "zeilenLegen"),
    ("area source", "src/weighing/x.cpp", "namespace {\nint zeilenSammeln(int n)\n{\n    return n;\n}\n}",
     "zeilenSammeln"),
    ("area subfolder", "src/stock/figure/x.h", "struct Bestandszeile { int m_menge = 0; };", "Bestandszeile"),
    ("area local type", "src/documents/x.cpp", "namespace {\nstruct Kopfzeile { int rows; };\n}", "Kopfzeile"),
    ("prescribed in an area", "src/documents/x.h", "class X { void Speichern(); void cmdok_Click(); "
     "void MengenFormat(); };", None),
    ("one owner", "src/ui/x.h", "class Journal { void loadRows(); };\nnamespace Scale { void loadRows(); }",
     "loadRows: one name for 2 things"),
    ("one owner in an area", "src/masterdata/x.h", "struct ArticleField { int width; };\n"
     "class Articles { struct StoredColumn {}; };\nclass Addresses { struct StoredColumn {}; };",
     "StoredColumn: one name for 2 things"),
    # a base class is named, not declared
    ("base classes", "src/ui/x.h", "namespace A { class X : public LayoutBase {}; }\n"
     "namespace B { class Y : protected Zeilenbasis {}; }", None),
    ("override", "src/ui/x.h", "class Base { virtual void loadRows(); };\n"
     "class Derived : public Base { void loadRows() override; Derived(); };", None),
    # each window's routines and handlers of its controls are the window's own
    ("windows' handlers", "src/settings/x.h", "class A { void cmdSave_Click(); void Form_Load(); "
     "void MengenFormat(); };\nclass B { void cmdSave_Click(); void Form_Load(); void MengenFormat(); };", None),
]

LIST_CASES = [
    ("line added to the shared list", "german-names-to-rename.txt", "src/ui/x.h",
     "class X { void zeilenLegen(); };", "add src/ui/x.h\tzeilenLegen", "lines for a bound of"),
    ("line added to the area list", "area-names-to-rename.txt", "src/plant/x.h",
     "class X { void zeilenLegen(); };", "add src/plant/x.h\tzeilenLegen", "lines for a bound of"),
    ("name of several owners added", "area-names-to-rename.txt", "src/plant/x.h",
     "class A { void loadRows(); };\nclass B { void loadRows(); };", "add *\tloadRows", "lines for a bound of"),
    ("bound kept as a line leaves", "german-names-to-rename.txt", "src/ui/x.h", "class X {};", "bound +1",
     "lower its bound to"),
    ("renamed name left on the list", "area-names-to-rename.txt", "src/plant/x.h", "class X {};",
     "swap src/plant/nothere.cpp\tgibtEsNicht", "gibtEsNicht is no German name of src/plant/nothere.cpp"),
    ("listed twice", "area-names-to-rename.txt", "src/plant/x.h", "class X {};", "double", "is listed twice"),
]


def edit_list(path, edit):
    """Edits a bounded list: adds a line, raises its bound by one, swaps its last entry for another
    (the bound kept), or lists its last entry twice (the bound raised with it)."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    entries = [i for i, l in enumerate(lines) if l.strip() and not l.startswith("#")]
    bound = next(i for i, l in enumerate(lines) if BOUND.match(l))
    def raise_bound():
        lines[bound] = f"# bound: {int(BOUND.match(lines[bound]).group(1)) + 1}"
    if edit.startswith("add "):
        lines.append(edit[4:])
    elif edit == "bound +1":
        raise_bound()
    elif edit.startswith("swap "):
        lines[entries[-1]] = edit[5:]
    elif edit == "double":
        lines.append(lines[entries[-1]])
        raise_bound()
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def self_test(root):
    errors = []
    preamble = ("#pragma once\n// zeilenLegen in a comment is not a declaration\n"
                'inline const char* text = "Zeilen legen";\n')
    with tempfile.TemporaryDirectory() as tmp:
        tree = os.path.join(tmp, "tree")
        lists = os.path.join(tmp, "lists")
        shutil.copytree(os.path.join(root, "src"), os.path.join(tree, "src"))
        shutil.copytree(HERE, lists, ignore=shutil.ignore_patterns("*.py", "__pycache__"))
        if Checker(lists).check(tree):
            errors.append("the tree itself fails")
        def run(label, name, code, list_name=None, edit=None):
            path = os.path.join(tree, name)
            with open(path, "w", encoding="utf-8") as f:
                f.write(preamble + code + "\n")
            if list_name:
                shutil.copy(os.path.join(lists, list_name), os.path.join(tmp, "saved"))
                edit_list(os.path.join(lists, list_name), edit)
            try:
                return Checker(lists).check(tree)
            finally:
                os.remove(path)
                if list_name:
                    shutil.copy(os.path.join(tmp, "saved"), os.path.join(lists, list_name))
        for label, name, code, expected in TREE_CASES:
            failures = run(label, name, code)
            if expected is None and failures:
                errors.append(f"{label}: unexpected {failures[:3]}")
            elif expected is not None and not any(
                    (l.startswith(f"{name}: {expected} (") or l.startswith(expected)) and name in l
                    for l in failures):
                errors.append(f"{label}: {expected} in {name} not reported ({failures[:3]})")
            elif expected is not None and len(failures) != 1:
                errors.append(f"{label}: more than {expected} reported: {failures[:3]}")
        for label, list_name, name, code, edit, expected in LIST_CASES:
            failures = run(label, name, code, list_name, edit)
            if not any(expected in l for l in failures):
                errors.append(f"{label}: '{expected}' not reported ({failures[:3]})")
    for e in errors:
        print(e)
    return 1 if errors else 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--self-test":
        sys.exit(self_test(sys.argv[2]))
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    failures = Checker().check(sys.argv[1])
    for l in failures:
        print(l)
    if failures:
        print(f"{len(failures)} names fail: name a German one in English (or add a prescribed name "
              "to tests/names/allowed-names.txt with its reason), give one of two things of the same "
              "name another name (or one thing under one name its reason in one-owner-names.txt)")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
