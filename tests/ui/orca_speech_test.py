#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What Orca says while a person uses the window from the keyboard.

Runs in a desktop session of its own (screen_reader_session.sh): starts a
window manager and Debian's Orca with its debug log, then the program, and
presses keys on the X server as a person would. Orca writes every utterance
to its log as a line SPEECH OUTPUT: '...', whether or not a speech server
speaks it; the test waits for each step's utterances and compares them with
what the step must say, exactly. Key echo (Orca saying "tab" or "k" as a key
is pressed) is kept apart and not compared.

  orca_speech_test.py --app PROGRAM --photo-tool GENERATOR [--slow-reading]
                      [--table FILE] [--keep]

GENERATOR is telvino-synth-photo: the steps that read a photo put one it
draws on the clipboard. A reading's progress is heard only from a reading
that takes a while, so where a step may hear it, it may or may not; with
--slow-reading PROGRAM is the copy built beside the test reader module that
holds every reading for seconds, only the photo steps run, and there the
progress must be heard.

--table writes what Orca said at each step as a Markdown table. The run
fails when Orca does not start or does not say "Screen reader on.", when the
window is not announced, and when any step hears anything else than it
must; after three failed steps it stops.
"""

import argparse
import fcntl
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))

START_SECONDS = 30     # Orca's start, and the window's, each
OTHER_ORCA_SECONDS = 600  # another checkout's run of this test, or any Orca of this user
# A step ends as soon as it has heard what it must; these bound only a step
# that never does, and are long enough for a busy machine under the
# sanitizers (a dialog made the first time it opens takes seconds there).
STEP_SECONDS = 30      # for the utterances a step must bring
READING_SECONDS = 60   # ... and a step that reads a photo
QUIET_SECONDS = 0.5    # no utterance for this long ends a step
SILENT_STEP_SECONDS = 1.5  # what a step that must say nothing waits
MAX_FAILURES = 3

# What the tolerance band's meaning and the out-of-date mark say; one home
# in this table for the texts several steps hear.
OUT_OF_DATE = ("Güncel değil: renkler hesaptan sonra değişti. "
               "Yeni sonuç için Hesapla'ya basın.")
RESULTS_10 = "Değer (Ohm) : 10 Tölerans (%) : 1."
NOTHING_TO_COPY = "Kopyalanmadı: sonuçlar güncel değil. Önce Hesapla'ya basın."
FIVE_DIGITS = ("Direnç(4) en çok iki anlamlı basamak gösterir; en yakın: 1.2K ve 1.3K. "
               "Direnç(5) bu değeri gösterir.")
DIALOG_OPENS = ["Değerden renkler dialog.", "Değer (Ohm): text.", "4k7, 4,7 kΩ, 470, 1M2."]


def key(*keys):
    return [("key", k) for k in keys]


def typed(text):
    return [("type", text)]


def clipboard_photo():
    return [("clip", PHOTO_SEED)]


class Progress:
    """Stands in a step's utterances where a reading's progress may be
    heard: one "N percent.", from a reading that takes long enough for the
    dialog to show its bar (never 100: the result says the end). A quicker
    reading says nothing there; with --slow-reading every reading says it."""

    TEXT = re.compile(r"^\d{1,2} percent\.$")

    def __repr__(self):
        return "<N percent.>"


PROGRESS = Progress()

# A tight crop of a 24 kΩ ±5 % resistor, which the reader reads surely.
PHOTO_SEED = "1017"
PHOTO_READ = "Direnç(4): Kırmızı, Sarı, Turuncu, Altın. Güven: emin"


def photo_steps(back):
    """Fotoğraftan oku: the dialog's name first, then the first band, where
    the focus stays whenever the reading ends; the proposal and how sure it
    is, spoken as they appear. `back` is what the window's control the focus
    returns to says."""
    return [
        ("a photo on the clipboard", clipboard_photo(), []),
        ("Ctrl+V", key("ctrl+v"),
            ["Fotoğraftan oku dialog.", "1. Renk : combo box.", "1. basamak.", PROGRESS,
             PHOTO_READ + "."]),
        ("Down on the first band", key("Down"), ["Turuncu."]),
        ("Esc", key("Escape"), ["Telvino frame."] + back),
    ]


# The path a person takes, one row per step: what the step is, the keys,
# and what Orca must say, in order. The window starts on Direnç(4) with the
# focus on the tab bar.
STEPS = [
    # A band: no container before it, and every way of moving the closed
    # list says the colour and what it stands for in that band.
    ("Alt+1 to the first band", key("alt+1"), ["1. Renk : combo box.", "1. basamak."]),
    ("Down on the closed drop-down", key("Down"), ["Siyah: 0."]),
    ("Down again", key("Down"), ["Kahverengi: 1."]),
    ("End", key("End"), ["Beyaz: 9."]),
    ("Home, back to the blank entry", key("Home"), ["seçilmedi."]),
    ("a typed letter, k", key("k"), ["Kahverengi: 1."]),
    ("Tab to the second band", key("Tab"), ["2. Renk : combo box.", "2. basamak."]),
    ("Down", key("Down"), ["Siyah: 0."]),
    ("Tab to the third band", key("Tab"), ["3. Renk : combo box.", "çarpan."]),
    ("Down", key("Down"), ["Siyah: ×1."]),
    ("Enter (Hesapla) with band 4 blank", key("Return"), ["4. Renk : combo box.", "tolerans."]),
    ("Down", key("Down"), ["Kahverengi: ±1 %"]),
    ("Tab", key("Tab"), ["Çıkış push button."]),
    ("Tab", key("Tab"), ["Hesapla push button."]),
    ("Hesapla (Space)", key("space"), [RESULTS_10]),
    # The results go out of date: said once, with the change that did it.
    ("Alt+4: a band with a colour", key("alt+4"),
        ["4. Renk : combo box.", "tolerans.", "Kahverengi: ±1 %"]),
    ("Down: a band changes after Hesapla", key("Down"), ["Kırmızı: ±2 % " + OUT_OF_DATE]),
    ("Up: it changes again", key("Up"), ["Kahverengi: ±1 %"]),
    ("Ctrl+C with the results out of date", key("ctrl+c"), [NOTHING_TO_COPY]),
    ("Enter (Hesapla)", key("Return"), [RESULTS_10]),
    # Pages: the caption first, then where the focus lands.
    ("Ctrl+PgDn to the next page", key("ctrl+Next"),
        ["Direnç(5)", "1. Renk : combo box.", "1. basamak."]),
    ("Ctrl+PgUp back", key("ctrl+Prior"), ["Direnç(4)", "4. Renk : combo box.", "tolerans."]),
    ("Alt+1", key("alt+1"), ["1. Renk : combo box.", "1. basamak."]),
    ("Shift+Tab to the tab bar", key("shift+Tab"), ["Direnç(4) page tab list."]),
    ("Ctrl+Tab on the tab bar", key("ctrl+Tab"), ["Direnç(5) page tab."]),
    ("Tab into the page", key("Tab"), ["1. Renk : combo box.", "1. basamak."]),
    ("Alt+5", key("alt+5"), ["5. Renk : combo box.", "tolerans."]),
    ("Tab to Çıkış", key("Tab"), ["Çıkış push button."]),
    ("Ctrl+PgDn on Çıkış", key("ctrl+Next"), ["Kondansatör(4)"]),
    ("Ctrl+Shift+Tab on Çıkış", key("ctrl+shift+Tab"), ["Direnç(5)"]),
    ("Ctrl+PgUp on Çıkış", key("ctrl+Prior"), ["Direnç(4)"]),
    # The value dialog: what a pause in typing gives, and its buttons.
    ("Ctrl+F", key("ctrl+f"), DIALOG_OPENS),
    ("typing 1k23, then a pause", typed("1k23"), [FIVE_DIGITS]),
    ("Tab", key("Tab"), ["Tolerans: combo box.", "Olduğu gibi kalsın."]),
    ("Tab to the other page's offer", key("Tab"), ["Direnç(5) sayfasına geç push button."]),
    ("Esc", key("Escape"), ["Telvino frame.", "Çıkış push button."]),
    ("Ctrl+F", key("ctrl+f"), DIALOG_OPENS),
    ("typing 4k7, then a pause", typed("4k7"), ["Renkler: Sarı, Mor, Kırmızı."]),
    ("Tab", key("Tab"), ["Tolerans: combo box.", "Olduğu gibi kalsın."]),
    ("Down on the tolerance", key("Down"),
        ["Kahverengi: ±1 %", "Renkler: Sarı, Mor, Kırmızı, Kahverengi."]),
    ("Tab to Uygula", key("Tab"), ["Uygula push button."]),
    ("Enter", key("Return"), ["Telvino frame.", "Çıkış push button."]),
    # Diğer işaretler: the kind shown as the dialog opens, and a printed
    # code's readings once typing pauses.
    ("Ctrl+K", key("ctrl+k"), ["Diğer işaretler dialog.", "Renk bantları panel.",
                               "Tür: combo box.", "Direnç (3 bant)"]),
    ("Alt+K to the code", key("alt+k"),
        ["Basılı kod panel.", "Kod: text.", "472, 4R7, 01C, 4n7J, 104K 2A, X7R."]),
    ("typing 103, then a pause", typed("103"),
        ["SMD direnç, 3 rakam (Ohm) : 10K kondansatör kodu (F) : 10nF."]),
    ("Esc", key("Escape"), ["Telvino frame.", "Çıkış push button."]),
] + photo_steps(["Çıkış push button."])

# From the window as it starts, the focus on the tab bar.
SLOW_READING_STEPS = photo_steps(["Direnç(4) page tab list."])

SPEECH = re.compile(
    r"^(?P<time>\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(?P<text>.*)'"
    r"(?P<echo> ?)(?: voice=\S+)?\{.*\}$", re.DOTALL)
RECORD = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - ")
# Orca indents the further lines of a timestamped record by 18 spaces.
CONTINUATION = " " * 18


class OrcaLog:
    """Orca's debug log, read as Orca writes it: the utterances so far."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.partial = ""
        self.pending = None  # a SPEECH OUTPUT record still being written
        self.said = []       # (text, is_echo) in order

    def read(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as log:
                log.seek(self.offset)
                data = log.read()
                self.offset = log.tell()
        except FileNotFoundError:
            return
        lines = (self.partial + data).split("\n")
        self.partial = lines.pop()
        for line in lines:
            if self.pending is not None:
                if line.startswith(CONTINUATION) and not RECORD.match(line):
                    self.pending += "\n" + line[len(CONTINUATION):]
                    self._finish_if_whole()
                    continue
                self._finish(force=True)
            if " - SPEECH OUTPUT: '" in line and RECORD.match(line):
                self.pending = line
                self._finish_if_whole()

    def _finish_if_whole(self):
        if SPEECH.match(self.pending):
            self._finish()

    def _finish(self, force=False):
        match = SPEECH.match(self.pending)
        if match:
            text = " ".join(match.group("text").split())
            self.said.append((text, bool(match.group("echo"))))
        elif force:
            self.said.append(("<unreadable: %s>" % self.pending, False))
        self.pending = None

    def speech(self, start=0):
        """What Orca said from utterance `start` on, key echo left out."""
        self.read()
        return [text for text, echo in self.said[start:] if not echo]

    def echo(self, start=0):
        self.read()
        return [text for text, echo in self.said[start:] if echo]

    def count(self):
        self.read()
        return len(self.said)


class Session:
    """The window manager, Orca and the program, each started once and
    stopped at the end, whatever happens."""

    def __init__(self, work, app):
        self.work = work
        self.app = app
        self.processes = []
        self.log = OrcaLog(os.path.join(work, "orca-debug.log"))
        # Everything Orca and GTK keep for a user stays in the run's folder.
        self.env = dict(os.environ,
                        HOME=work,
                        XDG_CONFIG_HOME=os.path.join(work, "config"),
                        XDG_CACHE_HOME=os.path.join(work, "cache"),
                        XDG_DATA_HOME=os.path.join(work, "data"))

    def start(self, name, argv, env=None):
        out = open(os.path.join(self.work, name + ".out"), "w")
        process = subprocess.Popen(argv, stdout=out, stderr=subprocess.STDOUT,
                                   stdin=subprocess.DEVNULL, env=env or self.env)
        self.processes.append((name, process))
        return process

    def output(self, name):
        try:
            with open(os.path.join(self.work, name + ".out"), errors="replace") as out:
                return out.read().strip()
        except OSError:
            return ""

    def stop(self):
        for name, process in reversed(self.processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


def wait_for(condition, seconds, still_running=lambda: True):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return True
        if not still_running():
            return condition()
        time.sleep(0.05)
    return condition()


def press(actions, session, args):
    for action, value in actions:
        if action == "key":
            subprocess.run(["xdotool", "key", "--clearmodifiers", value], check=True)
        elif action == "type":
            subprocess.run(["xdotool", "type", "--delay", "120", value], check=True)
        else:
            # xclip keeps the clipboard for as long as it runs, in the
            # foreground with -quiet; the session stops it at the end.
            folder = os.path.join(session.work, "photo")
            os.makedirs(folder, exist_ok=True)
            subprocess.run([args.photo_tool, value, "1", folder], check=True,
                           stdout=subprocess.DEVNULL)
            photo = os.path.join(folder, "photo-%s.png" % value)
            xclip = session.start("xclip", ["xclip", "-quiet", "-selection", "clipboard",
                                            "-t", "image/png", "-i", photo])
            if not wait_for(lambda: clipboard_offers("image/png"), START_SECONDS,
                            lambda: xclip.poll() is None):
                raise RuntimeError("xclip never offered the photo: %s" % session.output("xclip"))


def clipboard_offers(target):
    """Whether the clipboard's owner offers `target` now."""
    targets = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return targets.returncode == 0 and target in targets.stdout.split()


def required(expected, slow):
    """How many utterances `expected` must bring at least."""
    return sum(1 for item in expected if item is not PROGRESS or slow)


def heard_as_expected(heard, expected, slow):
    """Whether `heard` is `expected` exactly, PROGRESS standing for one
    progress utterance there: required with --slow-reading, else allowed."""
    at = 0
    for item in expected:
        if item is PROGRESS:
            if at < len(heard) and Progress.TEXT.match(heard[at]):
                at += 1
            elif slow:
                return False
        elif at < len(heard) and heard[at] == item:
            at += 1
        else:
            return False
    return at == len(heard)


def hear(log, start, expected, slow):
    """Waits until the step has said what it must (or for its time), then
    until Orca is quiet; returns what it said. A step that reads a photo
    waits for the reading's end, which its last utterance says."""
    if expected:
        first = required(expected, slow) - 1
        seconds = READING_SECONDS if PROGRESS in expected else STEP_SECONDS
        wait_for(lambda: expected[-1] in log.speech(start)[first:], seconds)
    else:
        time.sleep(SILENT_STEP_SECONDS)
    seen = log.count()
    quiet_since = time.monotonic()
    while time.monotonic() - quiet_since < QUIET_SECONDS:
        time.sleep(0.05)
        now = log.count()
        if now != seen:
            seen, quiet_since = now, time.monotonic()
    return log.speech(start)


def markdown(rows):
    lines = ["| step | keys | what Orca says |", "|---|---|---|"]
    for name, actions, heard, _ok in rows:
        keys = " ".join(value for _action, value in actions)
        said = " / ".join("“%s”" % text for text in heard) or "nothing"
        lines.append("| %s | %s | %s |" % (name, keys, said))
    return "\n".join(lines) + "\n"


def other_orcas():
    """Orca processes of this user: Orca refuses to start beside one."""
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return found.stdout.split()


def run(args, work):
    # One run at a time for this user across every checkout on the machine
    # (ctest's lock covers only its own build), then none of any other Orca.
    with open("/tmp/telvino-orca-%d.lock" % os.getuid(), "w") as lock:
        if not wait_for(lambda: try_lock(lock), OTHER_ORCA_SECONDS):
            print("another run of this test held the Orca lock for %d s" % OTHER_ORCA_SECONDS,
                  file=sys.stderr)
            return 1
        if not wait_for(lambda: not other_orcas(), OTHER_ORCA_SECONDS):
            print("another Orca of this user ran for %d s: %s"
                  % (OTHER_ORCA_SECONDS, " ".join(other_orcas())), file=sys.stderr)
            return 1
        session = Session(work, args.app)
        try:
            return run_in(session, args)
        finally:
            session.stop()


def try_lock(lock):
    try:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        return True
    except BlockingIOError:
        return False


def run_in(session, args):
    log = session.log
    prefs = os.path.join(session.work, "orca")
    os.makedirs(prefs)
    shutil.copy(os.path.join(HERE, "orca-customizations.py"),
                os.path.join(prefs, "orca-customizations.py"))

    # Orca follows which window is active, which takes a window manager.
    session.start("openbox", ["openbox"])
    orca = session.start("orca", ["orca", "--debug-file", log.path, "--user-prefs", prefs])
    if not wait_for(lambda: "Screen reader on." in log.speech(), START_SECONDS, lambda: orca.poll() is None):
        print("Orca did not start: it never said \"Screen reader on.\"", file=sys.stderr)
        print(session.output("orca"), file=sys.stderr)
        return 1
    started = log.count()

    # The program finds the screen reader on the bus by itself: Qt's bridge
    # is switched on by Orca, not by the session.
    env = dict(session.env)
    env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
    # The test reader module holds a reading's end until this file exists.
    release = os.path.join(session.work, "reading-heard")
    if args.slow_reading:
        env["TELVINO_SLOW_READING_RELEASE"] = release
    app = session.start("telvino", [args.app], env)
    window = ["Telvino frame.", "Direnç(4) page tab list."]
    if not wait_for(lambda: log.speech(started)[:2] == window, START_SECONDS, lambda: app.poll() is None):
        print("Orca did not announce the window; it said: %s" % log.speech(started), file=sys.stderr)
        print(session.output("telvino"), file=sys.stderr)
        return 1
    hear(log, started, window, False)

    rows = []
    failures = 0
    steps = SLOW_READING_STEPS if args.slow_reading else STEPS
    for number, (name, actions, expected) in enumerate(steps, 1):
        if app.poll() is not None:
            print("the program ended at step %d (%s)" % (number, name), file=sys.stderr)
            failures += 1
            break
        start = log.count()
        press(actions, session, args)
        if args.slow_reading and PROGRESS in expected:
            # The progress stays shown until it has been heard: a busy Orca
            # reads an event seconds after it came, and a bar gone by then
            # says nothing.
            wait_for(lambda: any(Progress.TEXT.match(text) for text in log.speech(start)),
                     READING_SECONDS, lambda: app.poll() is None)
            open(release, "w").close()
        heard = hear(log, start, expected, args.slow_reading)
        ok = heard_as_expected(heard, expected, args.slow_reading)
        rows.append((name, actions, heard, ok))
        print("%s %2d %-40s %s" % ("ok  " if ok else "FAIL", number, name, heard), flush=True)
        if not ok:
            failures += 1
            print("     must say: %s" % expected, flush=True)
            if failures >= MAX_FAILURES:
                print("stopping after %d failed steps" % failures, flush=True)
                break

    if args.table:
        with open(args.table, "w", encoding="utf-8") as table:
            table.write(markdown(rows))
    if failures:
        print("%d of %d steps failed; Orca's log: %s" % (failures, len(rows), log.path))
        return 1
    print("all %d steps heard as they must be" % len(rows))
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--photo-tool", required=True,
                        help="telvino-synth-photo, which draws the photo the photo steps read")
    parser.add_argument("--slow-reading", action="store_true",
                        help="PROGRAM reads slowly: only the photo steps, and their progress heard")
    parser.add_argument("--table")
    parser.add_argument("--keep", action="store_true",
                        help="keep the run's folder (Orca's log) even when the run passes")
    args = parser.parse_args()
    sys.stdout.reconfigure(encoding="utf-8")
    sys.stderr.reconfigure(encoding="utf-8")
    for tool in ["orca", "openbox", "xdotool", "xclip"]:
        if not shutil.which(tool):
            print("missing: %s (run scripts/install-deps.sh)" % tool, file=sys.stderr)
            return 1

    work = tempfile.mkdtemp(prefix="telvino-orca.")
    status = 1
    try:
        status = run(args, work)
    finally:
        if status == 0 and not args.keep:
            shutil.rmtree(work, ignore_errors=True)
        else:
            # A failed run keeps what Orca logged, for reading.
            print("kept: %s" % work)
    return status


if __name__ == "__main__":
    sys.exit(main())
