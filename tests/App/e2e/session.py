"""Small helpers for driving the application in an end-to-end session (see run-session.sh).

Waiting: wait_for(what, predicate), check(condition, message). Processes: App, run_driver.
The main window: main_window_shown, main_window_in_front, main_window_hidden.
The X server: visible_windows, popup_windows, popovers, geometry, tray_icons, focus, focused_window, key,
type_text, click, screenshot. The accessibility tree (only with a session bus): accessible_app,
find_all, find, find_window, press, click_node, showing, focused, shown_names, shown_label, table_column,
text_of, dump.

A new check reads like the ones in driver.py: act with key/type_text/press, then wait_for what
the window should show, e.g.
    field = find(frame, "text", None)
    type_text("report")
    wait_for("a result row", lambda: find_all(frame, "table cell", "report.txt"))
"""
import os
import re
import subprocess
import sys
import time

ARTEFACTS = os.environ.get("VISTREL_ARTEFACTS", ".")
SESSION = os.environ.get("VISTREL_SESSION", "session")
HAS_BUS = os.environ.get("VISTREL_BUS") == "1"

MAIN_TITLE = "Vistrel — Instant File Search & Live Preview"
MAIN_PATTERN = "Instant File Search"


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, predicate, timeout=15.0, interval=0.1):
    """Calls predicate until it returns something true, and returns that; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = predicate()
        except Exception:  # the tree or a window may change under our feet while we read it
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(interval)


def log(message):
    print(f"[{SESSION}] {message}", flush=True)


class App:
    """The application under test, started with the session's environment."""

    def __init__(self, path=None):
        self.path = path or os.environ["VISTREL_APP"]
        self.process = None

    def start(self):
        self.process = subprocess.Popen([self.path])
        return self

    def running(self):
        return self.process is not None and self.process.poll() is None

    def wait_exit(self, timeout=15.0):
        return self.process.wait(timeout=timeout)

    def stop(self):
        if self.running():
            self.process.terminate()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


# --- the X server ---

def run(*args, timeout=15.0):
    return subprocess.run(list(args), capture_output=True, text=True, timeout=timeout)


def visible_windows(title_pattern):
    """Ids of the mapped windows whose title matches the regular expression."""
    result = run("xdotool", "search", "--onlyvisible", "--name", title_pattern)
    return [int(line) for line in result.stdout.split()] if result.returncode == 0 else []


def geometry(window_id):
    """(x, y, width, height) of a window on the screen."""
    text = run("xwininfo", "-id", str(window_id)).stdout
    value = lambda label: int(re.search(label + r":\s+(-?\d+)", text).group(1))
    return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"))


def tray_icons(window_class):
    """Ids of the windows of that class that the tray host (trayer) embeds."""
    lines = run("xwininfo", "-root", "-tree").stdout.splitlines()
    icons, panel_indent = [], None
    for line in lines:
        indent = len(line) - len(line.lstrip())
        if '("panel" "trayer")' in line:
            panel_indent = indent
            continue
        if panel_indent is not None:
            if indent <= panel_indent and line.strip():
                panel_indent = None
            elif f'("{window_class}"' in line:
                icons.append(int(line.split()[0], 16))
    return icons


def popup_windows(window_class="vistrel"):
    """Ids of the mapped menus and tooltips (override-redirect windows) of that class."""
    result = run("xdotool", "search", "--onlyvisible", "--class", window_class)
    ids = [int(line) for line in result.stdout.split()] if result.returncode == 0 else []
    return [i for i in ids if "Override Redirect State: yes" in run("xwininfo", "-id", str(i)).stdout]


def popovers(window_class="vistrel"):
    """The popup windows on screen (menus, popovers) other than the tray icon, which the tray host
    embeds as one too."""
    return [window for window in popup_windows(window_class) if window not in tray_icons(window_class)]


def focus(window_id):
    """Gives the window the keyboard focus (there is no window manager to ask)."""
    run("xdotool", "windowfocus", "--sync", str(window_id))


def focused_window():
    """The window that holds the keyboard focus (the top-level window that the id names)."""
    result = run("xdotool", "getwindowfocus", "-f")
    return int(result.stdout.strip()) if result.returncode == 0 and result.stdout.strip() else None


def key(combo):
    """One key combination in xdotool's names, e.g. "alt+space", "ctrl+p", "Return"."""
    run("xdotool", "key", combo)


def type_text(text):
    """Types the text into the window with the keyboard focus."""
    run("xdotool", "type", "--delay", "20", text, timeout=60)


def click(x, y):
    run("xdotool", "mousemove", str(x), str(y), "click", "1")


def screenshot(name):
    path = os.path.join(ARTEFACTS, f"{name}.png")
    run("import", "-window", "root", path, timeout=30)
    log(f"screenshot {path}")
    return path


# --- the accessibility tree ---

def accessible_app(name="vistrel", timeout=20.0):
    import pyatspi

    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        return next((a for a in desktop if a is not None and a.name == name), None)

    return wait_for(f"application {name!r} on the accessibility bus", look, timeout)


def find_all(node, role=None, name=None):
    """Every node below node (itself included) with that role name and accessible name."""
    found, stack = [], [node]
    while stack:
        current = stack.pop()
        if current is None:
            continue
        if (role is None or current.getRoleName() == role) and (name is None or current.name == name):
            found.append(current)
        stack.extend(reversed([current.getChildAtIndex(i) for i in range(current.childCount)]))
    return found


def find(node, role=None, name=None, timeout=10.0):
    return wait_for(f"{role or 'node'} {name!r}", lambda: next(iter(find_all(node, role, name)), None), timeout)


def find_window(app, title, timeout=15.0):
    return find(app, "frame", title, timeout)


def press(node):
    """Runs the node's first action: a button's click, a menu item's activation."""
    node.queryAction().doAction(0)


def click_node(node):
    """Clicks the middle of the node on the screen, for a button whose action opens a modal dialog
    (its accessible action would only answer once the dialog closes)."""
    import pyatspi
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    click(extents.x + extents.width // 2, extents.y + extents.height // 2)


def showing(node):
    """Whether the node is on screen: the tree also holds the hidden widgets of a window."""
    import pyatspi
    return node.getState().contains(pyatspi.STATE_SHOWING)


def focused(node):
    import pyatspi
    return node.getState().contains(pyatspi.STATE_FOCUSED)


def shown_names(node, role=None):
    """The accessible names of the nodes below node with that role that are on screen."""
    return [found.name for found in find_all(node, role) if showing(found)]


def shown_label(node, pattern):
    """The name of the first label on screen below node that matches the regular expression."""
    return next((name for name in shown_names(node, "label") if re.search(pattern, name)), None)


def table_column(table, column):
    """The accessible names of one column's cells, row by row."""
    cells = table.queryTable()
    return [cells.getAccessibleAt(row, column).name for row in range(cells.nRows)]


def text_of(node):
    """The whole text of a text node (a field or a label)."""
    text = node.queryText()
    return text.getText(0, text.characterCount)


def dump(node, depth=0, out=None):
    """The tree below node as indented "role 'name'" lines, for reading after a failure."""
    lines = out if out is not None else []
    if node is None:
        return lines
    lines.append(f"{'  ' * depth}{node.getRoleName()} {node.name!r}")
    for i in range(node.childCount):
        dump(node.getChildAtIndex(i), depth + 1, lines)
    return lines



# --- the main window ---

def main_window_shown():
    return wait_for("the main window on screen", lambda: visible_windows(MAIN_PATTERN))[0]


def main_window_in_front():
    """The main window on screen with the keyboard focus."""
    window = main_window_shown()
    wait_for("the keyboard focus on the main window", lambda: focused_window() == window)
    return window


def main_window_hidden():
    wait_for("the main window to hide", lambda: not visible_windows(MAIN_PATTERN))


# --- running a driver ---

def record_failure():
    screenshot(f"{SESSION}-failure")
    if HAS_BUS:
        try:
            with open(os.path.join(ARTEFACTS, f"{SESSION}-tree.txt"), "w") as tree:
                tree.write("\n".join(dump(accessible_app(timeout=2))) + "\n")
        except Failure:
            pass


def run_driver(steps):
    """Starts the application, runs steps(app) on it and stops it; on a failure saves a screenshot
    and the accessibility tree, and ends the process with a failing status."""
    first = App().start()
    try:
        steps(first)
    except (Failure, subprocess.TimeoutExpired) as failure:
        record_failure()
        print(f"FAIL [{SESSION}]: {failure}", file=sys.stderr)
        first.stop()
        sys.exit(1)
    except Exception:
        record_failure()
        first.stop()
        raise
    first.stop()
    log("passed")
