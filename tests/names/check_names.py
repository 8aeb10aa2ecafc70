#!/usr/bin/env python3
"""Our own names are English; German names are the prescribed ones.

Lists the identifiers declared in the headers of src/ui, src/common and src/platform (classes,
structs, enums and their values, functions, members, type aliases, namespaces), splits each into
words (camelCase, snake_case) and fails on a German word that is not part of a prescribed name
(prescribed-names.txt: the names of tables, columns, windows, controls, routines and text keys) or
of a deliberate exception (allowed-names.txt, each with its reason).

    check_names.py <source root>      check the tree
    check_names.py --self-test <root> the check finds a new German name in a copy of the tree
"""
import os, re, shutil, sys, tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
FOLDERS = ("src/ui", "src/common", "src/platform")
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


def load_list(path):
    if not os.path.exists(path):
        sys.exit(f"check_names: word list {path} is missing (scripts/setup installs it)")
    with open(path, encoding="utf-8", errors="replace") as f:
        return {fold(line.strip()) for line in f if line.strip() and "'" not in line}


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


def declared(text):
    """The identifiers a header declares (a good approximation: enough for names)."""
    toks = list(tokens(text))
    found = []
    enum_depth = []          # brace depths of open enum bodies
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
            continue
        if t == "{":
            depth += 1
            if pending_enum:
                enum_depth.append(depth)
                pending_enum = False
            continue
        if t == "}":
            if enum_depth and enum_depth[-1] == depth:
                enum_depth.pop()
            depth -= 1
            continue
        if t == ";":
            pending_enum = False
        if t == "enum":
            pending_enum = True
        if not (t[0].isalpha() or t[0] == "_") or t in KEYWORDS:
            continue
        if re.fullmatch(r"[A-Z0-9_]+", t) and len(t) > 1 and nxt == "(":
            continue                                   # a macro
        if enum_depth and enum_depth[-1] == depth and prev in ("{", ","):
            found.append(t)
        elif prev in ("class", "struct", "union", "namespace", "enum") and nxt != ";":
            found.append(t)
        elif prev == "using" and nxt == "=":
            found.append(t)
        elif prev == "~":
            continue
        elif (prev in (">", "*", "&", "&&") or (prev[0].isalpha() or prev[0] == "_")
              and prev not in ("return", "case", "goto", "throw", "new", "delete", "co_return",
                               "typename", "using", "operator", "sizeof", "decltype")) \
                and nxt in ("(", ";", "=", "{", "["):
            found.append(t)
    return found


def words(identifier):
    out = []
    for part in re.split(r"_+|\d+", identifier):
        out += re.findall(r"[A-Z]+(?![a-z])|[A-Z]?[a-z]+", part)
    return out


class Checker:
    def __init__(self):
        self.german = load_list(GERMAN_LIST)
        self.english = load_list(ENGLISH_LIST)
        self.prescribed = load_names(os.path.join(HERE, "prescribed-names.txt"))
        self.allowed = load_names(os.path.join(HERE, "allowed-names.txt"))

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

    def _head_and_tail(self, head, tail):
        if not hasattr(self, "_heads"):
            self._heads = {}
            for p in self.prescribed:
                self._heads.setdefault(p[:3], []).append(p)
        return any(p.startswith(head) and p.endswith(tail) and len(p) > len(head) + len(tail)
                   and p[len(head)].isalpha() for p in self._heads.get(head[:3], []))

    def own_german_words(self, identifier):
        """The German words of an identifier outside its prescribed parts, or []."""
        name = re.sub(r"^m_", "", identifier)
        if self.is_prescribed(name):
            return []
        ws = words(name)
        if ws and ws[0] in ("set", "is", "has", "on") and self.is_prescribed("".join(ws[1:])):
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

    def check(self, root):
        failures = []
        seen = set()
        for folder in FOLDERS:
            base = os.path.join(root, folder)
            for dirpath, _, files in sorted(os.walk(base)):
                for f in sorted(files):
                    if not f.endswith(".h"):
                        continue
                    path = os.path.join(dirpath, f)
                    with open(path, encoding="utf-8") as h:
                        names = declared(h.read())
                    rel = os.path.relpath(path, root)
                    for n in names:
                        if (n, rel) in seen:
                            continue
                        seen.add((n, rel))
                        bad = self.own_german_words(n)
                        if bad:
                            failures.append(f"{rel}: {n} (German: {', '.join(bad)})")
        return failures


def self_test(root):
    checker = Checker()
    errors = []
    cases = [("ok", "struct LayoutHelper { void layOutRows(int rowCount); int m_width = 0; };", None),
             ("method", "class X { public: void zeilenLegen(); };", "zeilenLegen"),
             ("member", "class X { bool m_abgekoppelt = false; };", "m_abgekoppelt"),
             ("enumerator", "enum class Mode { Plain, Spaeter };", "Spaeter"),
             ("compound class", "class ZellenDelegate;\nclass ZellenDelegate {};", "ZellenDelegate"),
             ("prescribed", "class X { void Speichern(); };", None)]
    for label, code, expected in cases:
        with tempfile.TemporaryDirectory() as tmp:
            for folder in FOLDERS:
                src = os.path.join(root, folder)
                if os.path.isdir(src):
                    shutil.copytree(src, os.path.join(tmp, folder))
            with open(os.path.join(tmp, "src/ui/x.h"), "w", encoding="utf-8") as f:
                f.write("#pragma once\n// zeilenLegen in a comment is not a declaration\n"
                        'inline const char* text = "Zeilen legen";\n' + code + "\n")
            failures = checker.check(tmp)
            hits = [l for l in failures if l.startswith(os.path.join("src", "ui", "x.h") + ":")]
            if expected is None and hits:
                errors.append(f"{label}: unexpected {hits}")
            if expected is not None and not any(f": {expected} (" in l for l in hits):
                errors.append(f"{label}: {expected} in src/ui/x.h not reported ({hits})")
            if len(failures) != len(hits):
                errors.append(f"{label}: the tree itself fails: {failures[:3]}")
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
        print(f"{len(failures)} own names are German: name them in English, or add a prescribed "
              "name to tests/names/allowed-names.txt with its reason")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
