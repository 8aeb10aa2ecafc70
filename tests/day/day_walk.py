#!/usr/bin/env python3
"""A working day in the real program, by real key events on a virtual screen.

The program of one type starts on a virtual X screen of its own (Xvfb with openbox as the window
manager) in a fresh data folder, on the demo plant. xdotool sends the keys a person types to the
window that has the focus, as a person's keyboard does (XTEST), never to a named window. Each step
is checked where a person would see it: by the active window's name and the windows on the screen,
by the window of the main window's work area that has the keys (read from the accessibility bus,
as a screen reader reads it: those windows are no X windows), and by reading the plant file back.

The walk: the plant window open behind the journal; the journal's convert command by Alt+R opens
its dialog, and after the dialog closes Alt+R still reaches the journal (not "Rücksichern" of the
plant window); the conversion stores the new order; a new order typed along Enter, with letters
typed into its number refused, lands in the plant file with its amounts; a delivery note typed the
same way moves its goods out of stock (the walk's plant books delivery notes out), its conversion
into an invoice moves them no second time, the invoice printed to a PDF by the drop-down beside
"Vorschau" shows its number, customer and gross (pdftotext), and "Stornieren" of it stores its
credit note and leaves the goods delivered: the stock is read back after each step; (biogas) the
plant weighs on the axle scale, and its first weighing, opened from the journal, is tared from its
vehicles and its first axle weighed by another method ("Ja" to the question): Alt+O stores gross,
tare and net that agree, the axle's marks, weight and count, and the gross weight the axles' sum;
the axle changed once more and the weighing left by "Abbrechen" keeps nothing of that change; a
new address typed and left by Escape asks whether to store it, "Nein" stores nothing, and the next
Escape closes the window; a changed article left by Escape asks, and "Nein" stores nothing; the
stock-movement list of the whole period printed to a PDF and stopped by Alt+B in its box leaves no
file and the keys in the evaluation window; a backup to the preset
destination (made before the order is typed) succeeds and is recorded; "Rücksichern" takes the
backup it offers itself, after which the plant is as it was backed up and still knows its backup; "Ende" is refused while the plant window is open, and once
it is closed ends the program without a question: no lock file, the status file says clean, and
nothing was written outside the data folder (the backup's preset destination lies inside it). After
every dialog and message box the walk checks, in one place (`wait_main`), that the main window is in
front and that the window the user worked in (the journal, the editor, ...) has the keys again.

Usage: day_walk.py --type Biogas|Warenwirtschaft --program PATH [--keep DIR]
Exit code 77 (a skip) when the program of that type was not built; 1 with the failed step named.
"""

import argparse
import ctypes
import datetime
import os
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77


class StepFailed(Exception):
    pass


def _die_with_parent():
    """The child gets SIGKILL when the walk ends in any way, a timeout's kill included."""
    try:
        ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG
    except OSError:
        pass


class Screen:
    """A virtual X screen of its own with a window manager. Xvfb picks a free display number
    itself (-displayfd), so parallel runs never collide and no lock file is guessed at."""

    def __init__(self, folder):
        self.procs = []
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=open(os.path.join(folder, "xvfb.log"), "w"),
            preexec_fn=_die_with_parent)
        self.procs.append(xvfb)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip().isdigit():
            raise StepFailed("virtual screen: Xvfb did not start (see xvfb.log)")
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display)
        # The window manager is there once it has set its check window on the root. On a loaded
        # machine it can end before it gets there; it is started again, up to three times.
        log = os.path.join(folder, "openbox.log")
        for _ in range(3):
            wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL, stderr=open(log, "a"),
                                  preexec_fn=_die_with_parent)
            if poll(lambda: wm.poll() is not None or
                    "window id" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]), 60) \
                    and wm.poll() is None:
                break
            if wm.poll() is None:
                wm.kill()
            wm.wait()
        else:
            with open(log) as f:
                raise StepFailed("virtual screen: openbox did not start: " + f.read().strip()[-500:])
        self.procs.append(wm)
        self.accessibility = Accessibility(folder)
        self.procs.append(self.accessibility.daemon)

    def run(self, args):
        r = subprocess.run(args, env=self.env, capture_output=True, text=True)
        return r.stdout.strip() if r.returncode == 0 else ""

    def stop(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()


class Accessibility:
    """Which window of the program has the keys, read as a screen reader reads it. The X server
    knows only the program's top-level windows (the main window, a dialog, a message box); the
    windows inside the main window's work area (the journal, an editor, the plant window) are
    none of its own. The program tells the accessibility bus its windows and their states: a
    session bus of the walk's own, on which the bus of the accessibility services starts, and
    the program is asked to speak on it whatever the desktop's setting says."""

    ACTIVE, FOCUSED = 1 << 1, 1 << 12  # bits of the state set

    def __init__(self, folder):
        runtime = os.path.join(folder, "bus")
        os.makedirs(runtime, mode=0o700)
        # The accessibility bus puts its socket into the runtime folder given here, inside the
        # walk's folder; its services end with the session bus, which the screen ends.
        env = dict(os.environ, HOME=runtime, XDG_RUNTIME_DIR=runtime)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=env,
                                       stdout=subprocess.PIPE, stderr=open(os.path.join(folder, "dbus.log"), "w"),
                                       text=True, preexec_fn=_die_with_parent)
        self.session = self.daemon.stdout.readline().strip()
        if not self.session:
            raise StepFailed("virtual screen: the session bus did not start (see dbus.log)")
        self.bus = None
        self.app = None
        self.paths = {}

    def program_env(self):
        return {"DBUS_SESSION_BUS_ADDRESS": self.session, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}

    def _call(self, dest, path, method, *args, bus=None):
        r = subprocess.run(["gdbus", "call", "--address", bus or self.bus, "--dest", dest, "--object-path", path,
                            "--method", method] + list(args), capture_output=True, text=True, timeout=10)
        return r.stdout.strip() if r.returncode == 0 else None

    def _children(self, path):
        out = self._call(self.app, path, "org.a11y.atspi.Accessible.GetChildren")
        return re.findall(r"'(/org/a11y/atspi/accessible/[^']+)'", out or "")

    def _name(self, path):
        out = self._call(self.app, path, "org.freedesktop.DBus.Properties.Get", "org.a11y.atspi.Accessible", "Name")
        m = re.match(r"""\(<(['"])(.*)\1>,\)$""", out or "", re.S)
        return m.group(2).replace("\\'", "'") if m else None

    def _role(self, path):
        out = self._call(self.app, path, "org.a11y.atspi.Accessible.GetRoleName")
        m = re.match(r"\('(.*)',\)$", out or "")
        return m.group(1) if m else None

    def _state(self, path):
        m = re.search(r"uint32 (\d+)", self._call(self.app, path, "org.a11y.atspi.Accessible.GetState") or "")
        return int(m.group(1)) if m else 0

    def _connect(self):
        if not self.bus:
            out = self._call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress", bus=self.session)
            m = re.match(r"\('(.*)',\)$", out or "")
            if not m:
                return False
            self.bus = m.group(1)
        if not self.app:
            out = self._call("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
                             "org.a11y.atspi.Accessible.GetChildren")
            m = re.search(r"'(:[0-9.]+)'", out or "")
            if not m:
                return False
            self.app = m.group(1)
        return True

    def front(self, main_title):
        """(the program's active top-level window, the window of the main window's work area that
        holds the focus) by their titles; None for what the bus does not tell."""
        if not self._connect():
            return None, None
        top = work = None
        for path in self._children("/org/a11y/atspi/accessible/root"):
            if self._state(path) & self.ACTIVE:
                top = self._name(path)
                if top is not None and main_title.search(top):
                    self.paths["main"] = path
        main = self.paths.get("main")
        if not main or top is None or not main_title.search(top):
            return top, None
        area = self.paths.get("area")
        if not area or area not in self._children(main):
            area = next((c for c in self._children(main) if self._role(c) == "layered pane"), None)
            self.paths["area"] = area
        for child in self._children(area) if area else []:
            if self._state(child) & self.FOCUSED:
                work = self._name(child)
        return top, work


def poll(condition, timeout, interval=0.1):
    deadline = time.monotonic() + timeout
    while True:
        if condition():
            return True
        if time.monotonic() >= deadline:
            return False
        time.sleep(interval)


class Walk:
    def __init__(self, screen, program, type_, folder, fresh=False):
        """`fresh`: the data folder starts empty, as on a new installation; otherwise the day
        starts on the demo plant, its language chosen."""
        self.screen = screen
        self.program_type = type_
        self.folder = folder
        self.data = os.path.join(folder, "daten")
        self.home = os.path.join(folder, "home")
        self.step = "start"
        self.main_title = re.compile(r"^Ferovia-%s, Betrieb: " % re.escape(type_))
        os.makedirs(self.data)
        os.makedirs(self.home)
        runtime = os.path.join(folder, "runtime")
        os.makedirs(runtime, mode=0o700)
        if not fresh:
            # The language chosen and the demo plant named as the last one: the day starts on it.
            with open(os.path.join(self.data, "SPRACHE.DAT"), "w") as f:
                f.write("1\r\n")
            with open(os.path.join(self.data, "FERMO.DAT"), "w") as f:
                f.write("Demobetrieb.0001\r\n")
        # The program writes only into the data folder: plants, settings, and the backup's preset
        # destination; the home folder is the walk's own, and the walk's end finds it empty.
        env = dict(screen.env, FERMO_DATA_DIR=self.data, HOME=self.home, XDG_RUNTIME_DIR=runtime,
                   XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_DATA_HOME=os.path.join(self.home, ".local", "share"), QT_QPA_PLATFORM="xcb",
                   **screen.accessibility.program_env())
        env.pop("QT_QPA_PLATFORMTHEME", None)
        # The demo plant from the program's folder, as the program would copy it at its first start;
        # in it delivery notes move stock, as in a trade that books its goods out when they leave.
        self.plant = os.path.join(self.data, "Demobetrieb.0001")
        if not fresh:
            shutil.copy(os.path.join(os.path.dirname(program), "Demobetrieb.0001"), self.plant)
            db = sqlite3.connect(self.plant)
            try:
                db.execute("update Einstellungen set LagerbewegungVerkaufLieferschein = 1")
                if type_ == "Biogas":
                    self.axle_weighing = self.axle_scale_weighing(db)
                db.commit()
            finally:
                db.close()
        self.log = open(os.path.join(folder, "programm.log"), "w")
        self.app = subprocess.Popen([program], env=env, stdout=self.log, stderr=subprocess.STDOUT,
                                    cwd=self.home, preexec_fn=_die_with_parent)

    # The axles of the first weighing as the axle scale measured them (kg): its points, their
    # marks and the axle's method (0 manual: the marked points count).
    AXLES = ((1, 0, ((11950, 1), (12010, 1), (12060, 1), (12080, 1), (12040, 1), (12050, 1), (12020, 1), (11980, 1),
                     (6100, 0), (2300, 0))),
             (2, 0, ((14580, 1), (14620, 1), (14660, 1), (14640, 1), (7000, 0), (14600, 0))))

    @staticmethod
    def axle_scale_weighing(db):
        """The plant weighs on the axle scale, and its first weighing is one the axle scale
        measured, as the take-over of the scale's data leaves it: its axles with their points, an
        axle's weight the mean of its marked points, the gross weight their sum rounded to tens.
        Its key."""
        db.execute("update Einstellungen set FeroviaVerwenden = 1, TalvikVerwenden = 0")
        wiegung = db.execute("select lnummer from Wiegungen order by nummer limit 1").fetchone()[0]
        db.execute("delete from Gewichte where Wiegung = ?", (wiegung,))
        gross = 0
        for achse, verfahren, punkte in Walk.AXLES:
            marked = [kg for kg, mark in punkte if mark]
            weight = round(sum(marked) * 10000 / len(marked))
            gross += weight
            row = db.execute("insert into Gewichte (Wiegung, Achse, Gewicht, Messverfahren) values (?, ?, ?, ?)",
                             (wiegung, achse, weight, verfahren)).lastrowid
            for i, (kg, mark) in enumerate(punkte):
                db.execute("insert into MesswerteWaage (Gewicht, status, Messwert, l1, l2, Zeit) "
                           "values (?, ?, ?, 0, 0, ?)", (row, mark, kg * 10000, (i + 1) * 50))
        db.execute("update Wiegungen set Gesamtgewicht = ?, Nettogewicht = 0, Leergewicht = 0 where lnummer = ?",
                   ((gross + 50000) // 100000 * 100000, wiegung))
        return wiegung

    # ---- what the screen shows ----------------------------------------------------------------

    def windows(self):
        ids = self.screen.run(["xdotool", "search", "--onlyvisible", "--name", "."]).split()
        return [self.screen.run(["xdotool", "getwindowname", w]) for w in ids]

    def active(self):
        return self.screen.run(["xdotool", "getactivewindow", "getwindowname"])

    def fail(self, what):
        raise StepFailed("%s: %s" % (self.step, what))

    def wait_active(self, pattern, timeout=20, what=None):
        rx = re.compile(pattern) if isinstance(pattern, str) else pattern
        if not poll(lambda: rx.search(self.active() or ""), timeout):
            self.fail((what or "no window %r in front" % rx.pattern) +
                      " (in front: %r; on screen: %r)" % (self.active(), self.windows()))
        return self.active()

    def wait_main(self, window, timeout=20):
        """The main window in front, and in its work area `window` (a pattern of its title; None:
        no window there) holding the keys: where they go after a window, a dialog or a message box
        closed, and what the next keys reach. The one check of the focus, after every dialog."""
        rx = re.compile(window) if window else None
        front = (None, None)

        def there():
            nonlocal front
            if not self.main_title.search(self.active() or ""):
                front = (self.active(), None)
                return False
            front = self.screen.accessibility.front(self.main_title)
            if front[0] is None or not self.main_title.search(front[0]):
                return False
            return rx.search(front[1]) if rx and front[1] is not None else not rx and front[1] is None

        if not poll(there, timeout, 0.2):
            self.fail("the keys are not in the window %r of the main window (in front: %r, in its work area: %r; "
                      "on screen: %r)" % (window, front[0], front[1], self.windows()))
        return front[1]

    def expect_no_window(self, pattern, timeout=1.5):
        """Nothing matching shows up within the time a window takes to open."""
        rx = re.compile(pattern)
        if poll(lambda: any(rx.search(n) for n in self.windows()), timeout):
            self.fail("window %r opened (on screen: %r)" % (pattern, self.windows()))

    # ---- the keyboard --------------------------------------------------------------------------

    def keys(self, *names):
        if self.app.poll() is not None:
            self.fail("the program ended (exit code %s)" % self.app.returncode)
        for n in names:
            subprocess.run(["xdotool", "key", "--delay", "40", n], env=self.screen.env, check=True)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "40", text], env=self.screen.env, check=True)

    def cpu_time(self):
        try:
            with open("/proc/%d/stat" % self.app.pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            return int(fields[11]) + int(fields[12])  # utime, stime of all its threads
        except (OSError, IndexError, ValueError):
            return None

    def settle(self, seconds=0.6):
        """Inside the main window no X window changes: this leaves the program's own timers (a
        look-up's search, the focus a window sets once it is shown) their time, and then waits
        until the program has used no processor time for a moment, so a busy machine only makes
        the walk slower. Every outcome is then checked by polling the plant file or the screen."""
        time.sleep(seconds)
        last, quiet_since = self.cpu_time(), time.monotonic()
        deadline = quiet_since + 15
        while time.monotonic() < deadline and time.monotonic() - quiet_since < 0.25:
            time.sleep(0.05)
            now = self.cpu_time()
            if now != last:
                last, quiet_since = now, time.monotonic()

    def menu(self, letter):
        """A command of the menu "Eingabe" by its letter."""
        self.keys("alt+e")
        self.settle(0.3)
        self.keys(letter)
        self.settle()

    # ---- the plant file ------------------------------------------------------------------------

    def rows(self, sql, args=()):
        db = sqlite3.connect("file:%s?mode=ro" % self.plant, uri=True, timeout=10)
        try:
            # The plant's text columns compare by the program's own collation.
            db.create_collation("DE", lambda a, b: (a.casefold() > b.casefold()) - (a.casefold() < b.casefold()))
            return db.execute(sql, args).fetchall()
        finally:
            db.close()

    def wait_rows(self, sql, args, condition, timeout=20, what=""):
        got = []

        def check():
            nonlocal got
            try:
                got = self.rows(sql, args)
            except sqlite3.OperationalError:
                return False
            return condition(got)

        if not poll(check, timeout, 0.25):
            self.fail("%s (the plant file holds %r)" % (what, got))
        return got

    # ---- the steps -----------------------------------------------------------------------------

    def start(self):
        self.step = "start on the demo plant"
        self.wait_main(None, 60)
        lock = os.path.join(self.data, ".Demobetrieb.0001.lock")
        if not os.path.exists(lock):
            self.fail("the open plant has no lock file %s" % lock)

    def plant_window_behind_journal(self):
        # The plant window ("Betriebe") stays open all day: a window the keys must not reach.
        self.step = "plant window, then the journal on its offers"
        self.menu("b")
        self.menu("v")
        # The tree by its label's letter, the node by typing its name.
        self.keys("alt+v")
        self.settle(0.3)
        self.type("Angebote")
        self.settle()
        self.wait_main("^Angebote$")

    def conversion_leaves_focus_in_journal(self):
        self.step = "conversion dialog closed, Alt+R again"
        before = self.rows('select count(*) from "Vorgänge" where Art = 3')[0][0]
        first = self.rows('select Kundenname, Nettosumme from "Vorgänge" where Art = 1 order by nummer limit 1')
        if not first:
            self.fail("the demo plant has no offer")
        # Alt+R is the journal's convert command; the dialog opens, Escape closes it.
        self.keys("alt+r")
        self.wait_main("^ Beleg konvertieren$")
        self.keys("Escape")
        self.wait_main("^Angebote$")
        # The next Alt+R must reach the journal again: in the plant window it would open
        # "Rücksichern des Betriebes".
        self.keys("alt+r")
        self.expect_no_window(r"Rücksichern|Daten sichern")
        self.wait_main("^ Beleg konvertieren$")
        # The dialog proposes an order and stores it on Enter: the offer's customer and sum.
        self.keys("Return")
        got = self.wait_rows('select Kundenname, Nettosumme from "Vorgänge" where Art = 3 order by lnummer desc '
                             'limit 1', (), lambda r: self.rows('select count(*) from "Vorgänge" where Art = 3')[0][0]
                             == before + 1, what="the conversion stored no order")
        if got != first:
            self.fail("the order %r is not the offer %r" % (got, first))
        self.wait_main("^Bestellung fertigstellen$")
        # The editor shows the new order; Alt+O closes it and the journal stands on the orders.
        self.settle()
        self.keys("alt+o")
        self.settle()
        self.wait_main("^Bestellungen$")

    def customer_and_article(self):
        """An active customer whose name no other customer's starts with, so its start picks it,
        and an active sales article without dry matter (whose row has no TM field) with a price on
        the first price list that prices any."""
        names = [r[0] for r in self.rows(
            "select Name from Kunden where aktiv <> 0 and ZuordnungKunde <> 0 and length(Name) > 3 "
            "and Name not like '% %' and lnummer > 0 order by lnummer")]
        # Typed as plain letters: a name without umlauts.
        customer = next((n for n in names if n.isascii() and n.isalpha() and
                         sum(1 for m in names if m.startswith(n)) == 1), None)
        article = self.rows(
            'select a."kürzel", a.lnummer from Artikel a join Preise p on p.artikel = a.lnummer '
            "where a.aktiv <> 0 and a.lnummer > 0 and a.Verkaufsartikel <> 0 and coalesce(a.ArtikelTM, 0) = 0 "
            "and p.preis > 0 and p.preisliste = "
            "(select min(preisliste) from Preise where preis > 0) "
            'and a."kürzel" not like \'% %\' order by a.lnummer limit 1')
        if not customer or not article:
            self.fail("the demo plant has no customer %r or priced article %r to type" % (customer, article))
        return customer, article[0]

    def node(self, name):
        """The journal, in front, on the node typed into its tree."""
        self.keys("alt+v")
        self.settle(0.3)
        self.type(name)
        self.settle()
        self.wait_main("^%s$" % re.escape(name))

    def new_document_by_keys(self, art=3, node=None, quantity="12"):
        """A new document of kind `art` typed along Enter, in the journal on `node` (the orders
        the conversion left it on when none); the row (nummer, customer, net, article, quantity,
        price, value, key) as stored."""
        self.step = "a new document of kind %d typed along Enter" % art
        customer, (code, article) = self.customer_and_article()
        last = self.rows('select max(lnummer), max(cast(nummer as integer)) from "Vorgänge" where Art = ?', (art,))[0]
        # The journal back to the front from the menu, or on another node when it is in front;
        # Alt+N: the focus in "Belegnummer", which takes no letters.
        if node:
            self.node(node)
        else:
            self.menu("v")
        self.keys("alt+n")
        self.settle()
        self.type("abc")
        # Enter through the dates to the customer; a name's start picks it.
        self.keys("Return", "Return", "Return")
        self.settle(0.3)
        self.type(customer)
        self.settle()
        self.keys("Return")
        if poll(lambda: not self.main_title.search(self.active() or ""), 1.0):
            self.fail("typing %r into the customer gave %r" % (customer, self.active()))
        # The article by its short code; Enter over store, tax and count to the quantity.
        self.type(code)
        self.settle()
        self.keys("Return", "Return", "Return", "Return")
        self.settle(0.3)
        self.type(quantity)
        self.keys("Return")
        self.settle()
        self.keys("alt+o")
        got = self.wait_rows(
            'select v.nummer, v.Kundenname, v.Nettosumme, b.artikel, b.mengeist, b.preis, b.wert, v.lnummer '
            'from "Vorgänge" v join Bewegungen b on b.Vorgang = v.lnummer where v.Art = ? and v.lnummer > ?',
            (art, last[0] or 0), lambda r: len(r) > 0, what="the document typed was not stored")
        self.wait_main("^%s$" % re.escape(node or "Bestellungen"))
        if len(got) != 1:
            self.fail("the order holds %d rows, not one: %r" % (len(got), got))
        nummer, name, net, stored, menge, price, value, _ = got[0]
        if int(float(nummer)) != int(last[1] or 0) + 1:
            self.fail("the document's number is %r, not the next one %d (letters typed into it?)"
                      % (nummer, int(last[1] or 0) + 1))
        if not name.startswith(customer):
            self.fail("the document's customer is %r, not %r" % (name, customer))
        if stored != article or menge != int(quantity) * 10000:
            self.fail("the row holds article %r and quantity %r, not %r and %s" % (stored, menge, article, quantity))
        if price <= 0 or value != round(menge * price / 10000) or net != value:
            self.fail("price %r, value %r and net sum %r do not agree with the quantity %s"
                      % (price, value, net, quantity))
        return got[0]

    def stock(self, article):
        """The article's stock as the movements give it (quantity in ten-thousandths): what leaves
        counts negative. The walk's documents are dated after every stock-taking of the plant, so
        the change of this figure is the change of the stock."""
        return self.rows("select coalesce(sum(case when Richtung = 0 then -mengeist else mengeist end), 0) "
                         "from Bewegungen where artikel = ? and Lagerbewegung = 1 and Belegeart <> 20",
                         (article,))[0][0]

    def expect_stock(self, article, expected, what):
        got = self.stock(article)
        if got != expected:
            self.fail("%s: the stock of article %r is %r, not %r (every delivered quantity leaves stock "
                      "once)" % (what, article, got / 10000, expected / 10000))

    def delivery_invoice_cancel(self):
        """A delivery note of 7 moves the goods out; converted into an invoice they do not leave
        again; the invoice printed to a PDF names its number, customer and amount; its
        cancellation by "Stornieren" reverses what the invoice moved, which is nothing: the
        goods stay delivered. The stock is read back from the plant file after each step."""
        _, (_, article) = self.customer_and_article()
        before = self.stock(article)
        nummer, name, net, _, menge, _, _, note = self.new_document_by_keys(4, "Lieferscheine", "7")
        self.step = "the delivery note moves its goods out"
        if self.rows('select Lagerbewegung from "Vorgänge" where lnummer = ?', (note,))[0][0] != 1:
            self.fail("the new delivery note does not move stock")
        self.expect_stock(article, before - menge, "after the delivery note")

        self.step = "the delivery note converted into an invoice"
        invoices = self.rows('select max(lnummer) from "Vorgänge" where Art in (7, 8)')[0][0]
        self.settle()
        self.keys("alt+r")
        self.settle()
        self.wait_main("^ Beleg konvertieren$")
        self.keys("Return")
        got = self.wait_rows('select lnummer, nummer, Bruttosumme, Kundenname from "Vorgänge" where Art in (7, 8) '
                             'and lnummer > ?', (invoices,), lambda r: len(r) == 1,
                             what="the conversion stored no invoice")
        invoice, inummer, gross, iname = got[0]
        if iname != name:
            self.fail("the invoice's customer is %r, not the note's %r" % (iname, name))
        self.settle()
        self.keys("alt+o")
        self.settle()
        self.wait_main("^Rechnungen$")
        self.expect_stock(article, before - menge, "after the invoice of the delivery note")

        self.print_invoice(inummer, iname, gross)

        self.step = "the invoice cancelled"
        heads = self.rows('select max(lnummer) from "Vorgänge"')[0][0]
        # The print's message closed, the focus is back on the drop-down beside "Vorschau", the
        # invoice current; back along the commands to the one beside "Ändern", whose second entry
        # is "Stornieren".
        for _ in range(2):
            self.keys("shift+Tab")
        self.keys("space")
        self.settle(0.3)
        self.keys("Down", "Return")
        self.settle()
        self.wait_main("^Rechnung stornieren$")
        # The editor shows the credit note; Alt+O stores it.
        self.keys("alt+o")
        got = self.wait_rows('select lnummer, Bruttosumme from "Vorgänge" where lnummer > ? and Art in (7, 8)',
                             (heads,), lambda r: len(r) == 1, what="\"Stornieren\" stored no credit note")
        if got[0][1] != -gross:
            self.fail("the credit note's gross is %r, not the invoice's %r negated" % (got[0][1], gross))
        self.settle()
        self.wait_main("^Rechnungen$")
        # The credit note reverses exactly what its invoice moved: nothing, since the delivery note
        # moved the goods; the 7 stay delivered and are not put back into stock.
        self.expect_stock(article, before - menge, "after the cancellation of the invoice (its credit note reverses "
                          "what the invoice moved, and the invoice of the delivery note moved nothing)")

    def print_invoice(self, nummer, name, gross):
        """The invoice current in the journal printed to a PDF by the drop-down beside
        "Vorschau", read back with pdftotext."""
        self.step = "the invoice printed to a PDF"
        exports = os.path.join(self.data, "Exporte")
        before = set(os.listdir(exports)) if os.path.isdir(exports) else set()
        # The editor closed, the journal has the focus on "Neu"; along the commands to the
        # drop-down beside "Vorschau".
        for _ in range(6):
            self.keys("Tab")
        self.keys("space")
        self.settle(0.3)
        # "Pdf" is the list's last entry.
        self.keys("End", "Return")
        done = self.wait_active(r" - (Information|Fehler|Warnung)$|^Ferovia-%s$" % re.escape(self.program_type), 60,
                                "the print said nothing")
        self.keys("Return")
        self.wait_main("^Rechnungen$")
        made = [n for n in (os.listdir(exports) if os.path.isdir(exports) else []) if n not in before]
        pdfs = [n for n in made if n.upper().endswith(".PDF")]
        if len(pdfs) != 1:
            self.fail("the print wrote %r into %s (in front after it: %r)" % (made, exports, done))
        text = subprocess.run(["pdftotext", "-layout", os.path.join(exports, pdfs[0]), "-"], capture_output=True,
                              text=True).stdout
        amount = "{:,.2f}".format(gross / 10000).replace(",", "X").replace(".", ",").replace("X", ".")
        for want in (str(int(float(nummer))), name.split()[0], amount):
            if want not in text:
                self.fail("the printed invoice %s does not show %r:\n%s" % (pdfs[0], want, text[:2000]))

    def axle_rows(self):
        """The axles of the axle-scale weighing (key, number, method, weight, count of marked
        points) and, by axle, its points (mark, reading)."""
        axles = self.rows("select Lnummer, Achse, Messverfahren, Gewicht, anzahlmesspunkte from Gewichte "
                          "where Wiegung = ? order by Achse", (self.axle_weighing,))
        points = {a[0]: self.rows("select status, Messwert from MesswerteWaage where Gewicht = ? order by Lnummer",
                                  (a[0],)) for a in axles}
        return axles, points

    # Gross, tare and net of the axle-scale weighing, its tare mode and its vehicles' tares.
    WEIGHING = ("select Gesamtgewicht, Leergewicht, Nettogewicht, Leergewichtverwenden, "
                "Fahrzeug1leergewicht + Fahrzeug2leergewicht + Fahrzeug3leergewicht from Wiegungen where lnummer = ?")

    def weighing_row(self):
        return self.rows(self.WEIGHING, (self.axle_weighing,))[0]

    def axle_method_by_keys(self, steps, grid_had_keys=False):
        """On the open weighing's axle page, the first axle's method moved `steps` entries down
        its list, and the question whether to weigh the axle anew answered "Ja". The page gives
        the keys to the control that had them there last: the box "Wiegung Ok" on a first visit,
        the axle grid once an axle was changed there (`grid_had_keys`)."""
        self.keys("alt+m")
        self.settle(0.3)
        # The box "Wiegung Ok", "Wiegeprotokoll", then the axle grid: its first row's last column.
        if not grid_had_keys:
            self.keys("Tab", "Tab")
        self.keys("ctrl+Home", "End", "F2")
        self.settle(0.3)
        self.keys(*["Down"] * steps)
        self.keys("Return")
        self.wait_active(r" - Frage$", what="a changed method asked nothing")
        self.keys("alt+j")
        self.wait_main("^Wiegung ändern$")

    def weighing_with_axles(self):
        """The first weighing, measured on the axle scale, changed by keys from the journal: its
        tare taken from the vehicles and its first axle weighed by another method; Alt+O stores
        gross, tare and net that agree and the axle as the method marks it. Then the same axle
        changed once more and the weighing left by "Abbrechen": nothing of that change stays."""
        self.step = "a weighing on the axle scale changed by keys"
        self.node("Wiegungen")
        before = self.weighing_row()
        self.keys("alt+adiaeresis")  # Ändern
        self.wait_main("^Wiegung ändern$")
        # The kinds of weighing before the number: the focus on the last, then on the one with
        # the tare from the vehicles' master rows, chosen.
        self.keys("shift+Tab", "Down", "space")
        self.settle(0.3)
        # The first axle, weighed by hand so far, by "mittlere 4 Messwerte".
        self.axle_method_by_keys(1)
        self.keys("alt+o")
        gross, tare, net, mode, vehicles = self.wait_rows(self.WEIGHING, (self.axle_weighing,),
                                                          lambda r: r and r[0] != before,
                                                          what="Alt+O stored nothing of the weighing")[0]
        self.wait_main("^Wiegungen$")
        axles, points = self.axle_rows()
        first = axles[0]
        marks = [i + 1 for i, (status, _) in enumerate(points[first[0]]) if status]
        weights = [v for status, v in points[first[0]] if status]
        if first[2] != 1 or marks != [3, 4, 5, 6]:
            self.fail("the first axle holds the method %r and the marked points %r, not \"mittlere 4 Messwerte\" "
                      "with the middle four of its ten" % (first[2], marks))
        if first[3] != round(sum(weights) / len(weights)) or first[4] != len(marks):
            self.fail("the first axle's weight %r and count %r are not the mean and count of its marked points %r"
                      % (first[3], first[4], weights))
        total = sum(a[3] for a in axles)
        if gross != (total + 50000) // 100000 * 100000 or gross == before[0]:
            self.fail("the gross weight %r is not the axles' sum %r rounded to tens (it was %r)"
                      % (gross, total, before[0]))
        if mode != 1 or tare != vehicles or tare <= 0 or net != gross - tare:
            self.fail("gross %r, tare %r (mode %r, the vehicles' %r) and net %r do not agree"
                      % (gross, tare, mode, vehicles, net))

        self.step = "an axle change of the weighing left by \"Abbrechen\""
        stored = self.weighing_row(), self.axle_rows()
        self.keys("alt+adiaeresis")
        self.wait_main("^Wiegung ändern$")
        # The first axle by "mittlere 6 Messwerte": weighed anew on the screen, then "Abbrechen".
        # The keys were in the axle grid when the weighing was stored, and its page gives them
        # back there.
        self.axle_method_by_keys(1, grid_had_keys=True)
        self.keys("alt+b")
        self.wait_main("^Wiegungen$")
        self.settle()
        if (self.weighing_row(), self.axle_rows()) != stored:
            self.fail("\"Abbrechen\" kept an axle change: %r, was %r" % ((self.weighing_row(), self.axle_rows()),
                                                                          stored))

    def address_escape_asks(self):
        self.step = "a new address left by Escape"
        self.menu("k")
        self.keys("alt+n")
        self.settle()
        self.type("ZT1")
        self.keys("Escape")
        question = self.wait_active(r" - Frage$", what="Escape over a new address asked nothing")
        if not question.startswith("Ferovia-" + self.program_type):
            self.fail("the question is titled %r" % question)
        self.keys("alt+n")  # Nein
        self.wait_main("^Adressen bearbeiten$")
        if self.rows("select count(*) from Kunden where \"kürzel\" = 'ZT1' collate binary")[0][0]:
            self.fail("\"Nein\" stored the address")
        # Escape closes the address window, which still has the focus: the journal is in front.
        self.settle()
        self.keys("Escape")
        self.wait_main("^Rechnungen$")

    def article_escape_asks(self):
        self.step = "a changed article left by Escape"
        stored = self.rows("select lnummer, bezeichnung from Artikel order by lnummer")
        self.menu("a")
        # From the list along the window's Tab order (kept in tests/shell/tabketten.txt): the two
        # filter cells, the filter and its button, the five commands (Ok greyed, no stop), the
        # tab bar, "Aktiv", the number, then "Bezeichnung"; a letter added at its end.
        for _ in range(13):
            self.keys("Tab")
        self.settle(0.3)
        self.keys("End")
        self.type("X")
        self.keys("Escape")
        self.wait_active(r" - Frage$", what="Escape over a changed article asked nothing")
        self.keys("alt+n")  # Nein: the window closes and stores nothing
        self.wait_main("^Rechnungen$")
        self.settle()
        changed = set(self.rows("select lnummer, bezeichnung from Artikel order by lnummer")) - set(stored)
        if changed:
            self.fail("\"Nein\" stored the change: %r" % sorted(changed))

    def slowed(self, share):
        """While it lasts the program gets `share` of the time, as on a loaded machine: it is
        stopped and let go on in turns, and what a person types meanwhile waits for it in the
        queue of the screen, as it waits for a busy program."""
        walk = self

        class Slowed:
            def __enter__(self):
                self.done = threading.Event()
                self.thread = threading.Thread(target=self.run, daemon=True)
                self.thread.start()

            def run(self):
                while not self.done.is_set() and walk.app.poll() is None:
                    os.kill(walk.app.pid, signal.SIGSTOP)
                    time.sleep(0.1 * (1 - share))
                    os.kill(walk.app.pid, signal.SIGCONT)
                    time.sleep(0.1 * share)

            def __exit__(self, *_):
                self.done.set()
                self.thread.join()
                if walk.app.poll() is None:
                    os.kill(walk.app.pid, signal.SIGCONT)

        return Slowed()

    def list_print_stopped(self):
        """The stock-movement list of the whole period and every store printed to a PDF, and the
        print stopped by Alt+B ("Abbrechen") in its box: the box closes, no file is left, no
        message says one was written, and the keys are back in the evaluation window. On the
        demo plant the list takes half a second: the program runs slowed while it prints, so that
        the box stands as long as on a plant of many years."""
        self.step = "a list print stopped by Alt+B in its box"
        exports = os.path.join(self.data, "Exporte")
        before = set(os.listdir(exports)) if os.path.isdir(exports) else set()
        # "Auswertung › Lagerbewegung", the entry after "Lagerbestand" (which has the letter).
        self.keys("alt+a")
        self.settle(0.3)
        self.keys("Down", "Down", "Down", "Down", "Down", "Return")
        window = "^ Auswertung Lagerbewegung$"
        self.wait_main(window)
        self.settle()
        # From the first date along the dates' buttons to "Alle" (the whole period); on to the
        # stores' "Alle"; back along the window to the drop-down beside "Vorschau".
        self.keys(*["Tab"] * 5, "space", *["Tab"] * 3, "space", *["shift+Tab"] * 11, "space")
        self.settle(0.3)
        self.keys("End")
        with self.slowed(0.1):
            self.keys("Return")  # "Pdf"
            self.wait_active(r"^Drucken$", 30, "the print showed no box")
            self.keys("alt+b")
            if not poll(lambda: "Drucken" not in self.windows(), 60):
                self.fail("Alt+B did not close the box (on screen: %r)" % self.windows())
        self.wait_main(window)
        self.expect_no_window(r"^Ferovia-%s$" % re.escape(self.program_type))
        made = [n for n in (os.listdir(exports) if os.path.isdir(exports) else []) if n not in before]
        if made:
            self.fail("the stopped print left %r in %s" % (made, exports))

    def backup(self):
        self.step = "backup to the preset destination"
        self.menu("b")
        self.keys("alt+i")
        self.wait_active(r"^Daten sichern$")
        self.keys("Return")
        done = self.wait_active(r" - (Information|Fehler|Warnung)$", 60, "the backup said nothing")
        if not done.endswith(" - Information"):
            self.fail("the backup answered with %r" % done)
        self.keys("Return")
        self.wait_main("^Betriebe$")
        today = datetime.date.today().strftime("%Y%m%d")
        self.wait_rows("select sicherungsdatum from Betrieb2", (), lambda r: r and r[0][0] == today,
                       what="no backup of today recorded")
        # A trial in a data folder of its own keeps its backup there too, not in the home folder.
        target = os.path.join(self.data, "Datensicherung")
        made = os.listdir(target) if os.path.isdir(target) else []
        if not any(n.upper().startswith("DEMOBETRIEB") for n in made):
            self.fail("no backup in the preset destination %s: %r" % (target, made))
        if os.path.exists(os.path.join(self.home, "Datensicherung")):
            self.fail("the backup was offered in the home folder, outside the data folder")

    def restore(self, after_backup):
        """The backup back by "Rücksichern", which offers it itself: the plant is as it was
        backed up, the order typed since is gone, and the backup's date stays."""
        self.step = "restore of the backup"
        backed_up = self.rows("select sicherungsdatum, sicherungszeit from Betrieb2")
        self.menu("b")
        self.keys("alt+r")
        self.wait_active(r"^Daten rücksichern$")
        self.keys("Return")
        # Overwrite the plant's year with the backup, and once more to be sure: Ja both times.
        for question in range(2):
            self.wait_active(r" - Frage$", what="restoring asked no question %d" % (question + 1))
            self.keys("alt+j")
            poll(lambda: not self.active().endswith(" - Frage"), 5)
        done = self.wait_active(r" - (Information|Fehler|Warnung)$", 60, "the restore said nothing")
        if not done.endswith(" - Information"):
            self.fail("the restore answered with %r" % done)
        self.keys("Return")
        self.wait_main("^Betriebe$")
        typed = self.rows('select count(*) from "Vorgänge" where lnummer > ?', (after_backup,))[0][0]
        if typed:
            self.fail("the restored plant still holds the %d document(s) typed after the backup" % typed)
        if self.rows("select sicherungsdatum, sicherungszeit from Betrieb2") != backed_up:
            self.fail("the restored plant forgot its backup (%r, was %r)"
                      % (self.rows("select sicherungsdatum, sicherungszeit from Betrieb2"), backed_up))

    def end(self):
        self.step = "Ende"
        # The plant window has been open since the morning: "Ende" is refused while it is.
        self.menu("d")
        refused = self.wait_active(r" - Fehler$", what="\"Ende\" did not refuse with the plant window open")
        self.keys("Return")
        self.wait_main("^Betriebe$")
        # Escape closes the plant window, which is in front since the restore; then "Ende" ends
        # the program without a word: the plant was backed up today.
        self.settle()
        self.keys("Escape")
        # The restore opened the plant anew, with no other window: none is left in front.
        self.wait_main(None)
        self.menu("d")
        if not poll(lambda: self.app.poll() is not None, 30):
            self.fail("the program did not end (in front: %r; on screen: %r; before: %r)"
                      % (self.active(), self.windows(), refused))
        if self.app.returncode != 0:
            self.fail("the program ended with exit code %d" % self.app.returncode)
        left = [n for n in os.listdir(self.data) if n.endswith(".lock")]
        if left:
            self.fail("lock files left after \"Ende\": %r" % left)
        with open(os.path.join(self.data, "STATUS.DAT")) as f:
            if f.read().strip() != "0":
                self.fail("STATUS.DAT does not say the program ended cleanly")
        # A trial in a data folder of its own writes nothing outside it.
        outside = [os.path.relpath(os.path.join(d, n), self.home) for d, dirs, files in os.walk(self.home)
                   for n in dirs + files]
        if outside:
            self.fail("the program wrote into the home folder, outside its data folder: %r" % sorted(outside)[:20])

    # ---- a new plant in an empty data folder -------------------------------------------------

    PLANT_KIND = {"Biogas": 3, "Warenwirtschaft": 2}  # entries below the first of "Art des Betriebes"

    def new_plant(self):
        """The first start in an empty data folder: the language box, then "Betrieb neu anlegen"
        by keys; the plant window opens on the new plant and Escape closes it."""
        self.step = "a new plant by \"Betrieb neu anlegen\""
        self.wait_active(r"^Ferovia-%s$" % re.escape(self.program_type), 60, "no language box at the first start")
        self.keys("Return")
        self.wait_active(r"^Betrieb neu anlegen$", 60, "the first start offered no new plant")
        self.settle()
        self.type("Testhof")
        self.keys("Tab", *["Down"] * self.PLANT_KIND[self.program_type])
        self.keys("alt+o")
        self.plant = os.path.join(self.data, "Testhof.0001")
        self.wait_active(re.compile(self.main_title.pattern + "Testhof$"), 60, "the new plant was not opened")
        self.wait_main("^Betriebe$", 60)
        if not os.path.exists(self.plant):
            self.fail("no plant file %s (the data folder holds %r)" % (self.plant, os.listdir(self.data)))
        self.settle()
        self.keys("Escape")
        self.wait_main(None)
        # The plant's first customer, as an import of the address list would bring it: the
        # documents below are typed for it.
        db = sqlite3.connect(self.plant, timeout=10)
        try:
            db.create_collation("DE", lambda a, b: (a.casefold() > b.casefold()) - (a.casefold() < b.casefold()))
            db.execute('insert into Kunden ("kürzel", Name, Namenszeile, Ort, Aktiv, Zuordnungkunde, steuergruppe, '
                       "preisliste, zahlungsziel) select 'K1', 'Hofmann', 'Hofmann Agrar', 'Dorf', 1, 1, "
                       "(select min(Lnummer) from Steuergruppen where Lnummer > 1), "
                       "(select min(preisliste) from Preise where preis > 0), "
                       "(select min(Lnummer) from Zahlungsziele where Lnummer > 1)")
            db.commit()
        finally:
            db.close()

    def count_by_keys(self):
        """A year-end count typed by keys from "Eingabe › neuer Bestand": Enter into its date,
        "31.12." of last year typed over the date shown, Enter on to the first row; stored by
        Alt+O with that date. The next new count the series opens is left by Escape."""
        self.step = "a count dated 31.12. typed by keys"
        year = datetime.date.today().year - 1
        code, article = self.rows('select "kürzel", lnummer from Artikel where aktiv <> 0 and lnummer > 1 and '
                                  '"kürzel" not like \'% %\' order by lnummer limit 1')[0]
        self.menu("u")
        self.wait_main("^Neuer Bestand$")
        self.settle()
        # From the number into the date, which shows today and takes the date typed whole.
        self.keys("Return")
        self.settle(0.3)
        self.type("3112%d" % year)
        # On over the price list to the first row's article, then its dry matter, to the quantity.
        self.keys("Return", "Return")
        self.settle(0.3)
        self.type(code)
        self.settle()
        self.keys("Return", "Return")
        self.settle(0.3)
        self.type("250")
        self.keys("Return")
        self.settle()
        self.keys("alt+o")
        got = self.wait_rows('select v.Datum1, b.artikel, b.mengeist from "Vorgänge" v join Bewegungen b on '
                             'b.Vorgang = v.lnummer where v.Art = 20', (), lambda r: len(r) > 0,
                             what="the count typed was not stored")
        if got != [("%d1231" % year, article, 250 * 10000)]:
            self.fail("the count holds %r, not 250 of article %r dated 31.12.%d" % (got, article, year))
        # The series opens the next count; Escape leaves it, nothing typed.
        self.wait_main("^Neuer Bestand$")
        self.settle()
        self.keys("Escape")
        self.wait_main("^Bestände$")
        if self.rows('select count(*) from "Vorgänge" where Art = 20')[0][0] != 1:
            self.fail("Escape stored a second count")

    def weighing_left_from_note(self):
        """A new weighing from "Eingabe › neue Wiegung", Enter along its fields to "Ok", back to
        its "Anmerkung" and left from there by Escape, nothing typed: nothing is stored."""
        self.step = "a new weighing left from its \"Anmerkung\" by Escape"
        before = self.rows("select count(*) from Wiegungen")[0][0]
        self.menu("g")
        self.wait_main("^Neue Wiegung$")
        self.settle()
        self.keys(*["Return"] * 16)
        self.settle(0.3)
        self.keys("shift+Tab", "shift+Tab", "Escape")
        self.wait_main("^Wiegungen$")
        self.settle()
        if self.rows("select count(*) from Wiegungen")[0][0] != before:
            self.fail("Escape from the weighing's note stored a weighing")

    def convert_by_keys(self, source, target, node):
        """The journal's current document `source` (its key) converted by Alt+R and Enter into
        the kind the dialog proposes, `target`: the new head and its rows are read back from the
        plant file (the source's customer, net sum, articles and quantities), the source is
        marked processed, and Alt+O closes the completing editor onto the node `node`."""
        self.step = "the document %d converted into kind %d" % (source, target)
        last = self.rows('select coalesce(max(lnummer), 0) from "Vorgänge"')[0][0]
        self.settle()
        self.keys("alt+r")
        self.wait_main("^ Beleg konvertieren$")
        self.keys("Return")
        head = self.wait_rows('select lnummer, Art, Kunde, Nettosumme from "Vorgänge" where lnummer > ?', (last,),
                              lambda r: len(r) > 0, what="the conversion stored no document (on screen: %r)"
                              % self.windows())
        new, art, customer, net = head[0]
        was = self.rows('select Kunde, Nettosumme, Aktiv from "Vorgänge" where lnummer = ?', (source,))[0]
        if len(head) != 1 or art != target or (customer, net) != was[:2]:
            self.fail("the conversion stored %r, not one document of kind %d for customer %r with net %r"
                      % (head, target, was[0], was[1]))
        rows = "select artikel, mengeist, preis, wert from Bewegungen where Vorgang = ? order by position"
        if self.rows(rows, (new,)) != self.rows(rows, (source,)) or not self.rows(rows, (new,)):
            self.fail("the new rows %r are not the source's %r" % (self.rows(rows, (new,)), self.rows(rows, (source,))))
        if was[2] != 0:
            self.fail("the source is not marked processed (Aktiv %r)" % was[2])
        self.wait_main(" fertigstellen$")
        self.settle()
        self.keys("alt+o")
        self.settle()
        self.wait_main("^%s$" % re.escape(node))
        return new

    def fresh_day(self):
        """A new plant in an empty data folder: its year-end count typed by keys, a new weighing
        left from its note, then an order typed and converted into a delivery note and that into
        an invoice, each read back from the plant file."""
        self.new_plant()
        self.count_by_keys()
        self.weighing_left_from_note()
        order = self.new_document_by_keys(3, "Bestellungen", "5")[7]
        note = self.convert_by_keys(order, 4, "Lieferscheine")
        self.convert_by_keys(note, 7, "Rechnungen")

    def shot(self, name):
        if shutil.which("import"):
            subprocess.run(["import", "-window", "root", os.path.join(self.folder, name)], env=self.screen.env,
                           capture_output=True)

    def stop(self):
        if self.app.poll() is None:
            self.app.kill()
            self.app.wait()
        self.log.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--type", required=True, choices=["Biogas", "Warenwirtschaft"])
    parser.add_argument("--program", required=True)
    parser.add_argument("--keep", help="folder for the walk's files, kept afterwards")
    args = parser.parse_args()

    if not os.access(args.program, os.X_OK):
        print("day walk %s: no program %s; scripts/test builds it (cmake -S . -B <folder> "
              "-DFERMO_PROGRAM_TYPE=%s, target fermo)" % (args.type, args.program, args.type))
        return SKIP
    missing = [t for t in ("Xvfb", "openbox", "xdotool", "xprop", "pdftotext", "dbus-daemon", "gdbus")
               if not shutil.which(t)]
    if not os.path.exists("/usr/share/dbus-1/services/org.a11y.Bus.service"):
        missing.append("the accessibility bus (at-spi2-core)")
    if missing:
        print("day walk %s: %s missing; scripts/setup installs them" % (args.type, ", ".join(missing)))
        return 1

    if args.keep:
        folder = os.path.abspath(args.keep)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
    else:
        folder = tempfile.mkdtemp(prefix="fermo-day-")
    # A kill by the test's timeout still ends the screen and the program.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    screen = walk = None
    started = time.monotonic()
    try:
        screen = Screen(folder)
        walk = Walk(screen, os.path.abspath(args.program), args.type, os.path.join(folder, "neu"), fresh=True)
        walk.fresh_day()
        walk.stop()
        # The demo plant's day, by the same screen; the accessibility bus names the next program anew.
        screen.accessibility.app = None
        screen.accessibility.paths = {}
        walk = Walk(screen, os.path.abspath(args.program), args.type, folder)
        walk.start()
        walk.plant_window_behind_journal()
        walk.conversion_leaves_focus_in_journal()
        walk.backup()
        after_backup = walk.rows('select max(lnummer) from "Vorgänge"')[0][0]
        walk.new_document_by_keys()
        if args.type == "Biogas":
            walk.weighing_with_axles()
        walk.delivery_invoice_cancel()
        walk.address_escape_asks()
        walk.article_escape_asks()
        walk.list_print_stopped()
        walk.restore(after_backup)
        walk.end()
        print("day walk %s: passed in %.0f s" % (args.type, time.monotonic() - started))
        return 0
    except StepFailed as e:
        if walk:
            walk.shot("fehler.png")
        print("day walk %s failed at step %s" % (args.type, e))
        if walk and not args.keep:
            args.keep = folder
        print("the walk's files (program log, screen shot): %s" % folder)
        return 1
    finally:
        if walk:
            walk.stop()
        if screen:
            screen.stop()
        if not args.keep:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
