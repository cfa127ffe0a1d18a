"""What every journey needs: the program on an X server of its own, the stand-in
beside it, and ways to find, click and type into the window as a user does.

A journey runs under run-journey.sh (a network namespace of its own and
scripts/test-session.sh's bus, keyring and throw-away home). Controls are found
over AT-SPI by role and name; input goes through the X server (xdotool); what
reached the stand-in is read through its control API. Every wait is on a
condition, with a time-out generous enough for a loaded two-core machine.
"""

import datetime
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback
import urllib.error
import urllib.request

# The folder holding the test build's plenwick and plenwick-devserver.
BIN = os.environ.get("PLENWICK_JOURNEY_BIN", "")
STAND_IN = "http://127.0.0.1:3000"
# Generous: CI may be two loaded cores, and the program draws in software.
TIMEOUT = float(os.environ.get("PLENWICK_JOURNEY_TIMEOUT", "60"))

pyatspi = None  # imported once the accessibility bus is up


class JourneyFailure(AssertionError):
    pass


def log(*parts):
    print(time.strftime("%H:%M:%S"), *parts, flush=True)


def wait_for(condition, timeout=TIMEOUT, what=None, interval=0.1):
    """Calls `condition` until it gives a true value and returns that value."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        pump()
        try:
            value = condition()
            if value:
                return value
        except Exception as error:  # a node that went away while we looked
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error!r})" if last_error else ""
            raise JourneyFailure(f"timed out after {timeout:.0f} s waiting for {what or condition}{detail}")
        time.sleep(interval)


def pump():
    """Takes in what the accessibility bus has sent (tree changes): the library
    keeps its copy of the tree up to date only from its main loop."""
    if pyatspi is None:
        return
    from gi.repository import GLib
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


# ---------------------------------------------------------------- the grid's hours

def grid_day():
    """The first day the week grid shows: today, or, on a weekend, the Monday
    after (a new account hides weekends, and the week then opens on the next)."""
    day = datetime.date.today()
    while day.weekday() >= 5:
        day += datetime.timedelta(days=1)
    return day


def on_screen(hours_later=0, earliest=0, latest=23):
    """A whole hour on the grid's first day (`grid_day`) that the week shows as it
    opens: `hours_later` after the hour it is now (the grid opens an hour
    before it), kept from `earliest` to `latest` and within the day, so late
    in the evening the later ones are the day's last hour. Local time, as an
    aware datetime."""
    hour = min(max(datetime.datetime.now().hour + hours_later, earliest), latest, 23)
    # Made as a local wall time, so a daylight-saving change that day gives it its own offset.
    return datetime.datetime.combine(grid_day(), datetime.time(hour)).astimezone()


# ---------------------------------------------------------------- processes

class Processes:
    def __init__(self):
        self.started = []

    def start(self, args, **kwargs):
        process = subprocess.Popen(args, **kwargs)
        self.started.append(process)
        return process

    def stop(self, process, timeout=20):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        return process.returncode

    def stop_all(self):
        for process in reversed(self.started):
            self.stop(process, 10)


def start_x_server(processes):
    """An X server of the journey's own: no other journey's window takes its
    keyboard focus, and its accessibility bus address (a root window property)
    is its alone."""
    # Journeys start side by side and pick display numbers from one /tmp: two
    # servers can reach for the same number at once, and the loser exits.
    for attempt in range(3):
        read_end, write_end = os.pipe()
        processes.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1080x24",
                         "-nolisten", "tcp", "-noreset"], pass_fds=[write_end],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if number:
            os.environ["DISPLAY"] = ":" + number
            os.environ.pop("XAUTHORITY", None)
            return
        log("Xvfb did not start; trying again")
    raise JourneyFailure("Xvfb did not start")


def start_accessibility_bus(processes):
    processes.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])

    def address():
        reply = subprocess.run(["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                                "/org/a11y/bus", "org.a11y.Bus.GetAddress"], capture_output=True, text=True)
        return reply.returncode == 0 and reply.stdout.strip()

    os.environ["AT_SPI_BUS_ADDRESS"] = wait_for(address, what="the accessibility bus")
    # Started here rather than by the bus's activation, which a loaded machine can time out.
    processes.start(["/usr/libexec/at-spi2-registryd"])
    global pyatspi
    import pyatspi as module
    pyatspi = module


class Arrivals:
    """The nodes the program says came on screen (its accessibility events), the
    latest last. A loaded machine answers each question about the tree slowly,
    and a walk over all of it asks hundreds; a control that must be answered
    within seconds (an undo offer) is looked for among the latest arrivals first."""

    KEPT = 40

    def __init__(self):
        self.nodes = []
        pyatspi.Registry.registerEventListener(self._arrived, "object:state-changed:showing",
                                               "object:children-changed:add")

    def _arrived(self, event):
        try:
            if event.type.startswith("object:children-changed"):
                node = event.any_data
            elif event.detail1:
                node = event.source
            else:
                return
        except Exception:  # an event about a node already gone
            return
        if node is not None:
            self.nodes = self.nodes[-(self.KEPT - 1):] + [node]

    def latest(self, role, name):
        """The latest arrival still on screen with that role and name, or None."""
        for node in reversed(self.nodes):
            if matches(node, role, name) and showing(node):
                return node
        return None


# ---------------------------------------------------------------- stand-in

class StandIn:
    """plenwick-devserver on port 3000 of the journey's own network, with its
    control API on and a data folder of its own."""

    def __init__(self, processes, data):
        self.data = data
        os.makedirs(data, exist_ok=True)
        self.process = processes.start([os.path.join(BIN, "plenwick-devserver"), "--port", "3000",
                                        "--control", "--data", data], stdout=subprocess.DEVNULL)
        secret_file = os.path.join(data, "control-secret")
        wait_for(lambda: os.path.exists(secret_file) and open(secret_file).read().strip(), what="the control secret")
        self.secret = open(secret_file).read().strip()
        wait_for(lambda: self.call("GET", "/_dev/requests?since=0")[0] == 200, what="the stand-in")

    def call(self, method, path, body=None, headers=None):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(STAND_IN + path, data=data, method=method)
        if path.startswith("/_dev"):
            request.add_header("X-Plenwick-Control", self.secret)
        if data is not None:
            request.add_header("Content-Type", "application/json")
        for name, value in (headers or {}).items():
            request.add_header(name, value)
        try:
            with urllib.request.urlopen(request, timeout=30) as reply:
                text = reply.read().decode()
                return reply.status, (json.loads(text) if text.strip() else None)
        except urllib.error.HTTPError as error:
            text = error.read().decode()
            try:
                return error.code, json.loads(text)
            except ValueError:
                return error.code, text

    def dev(self, path, body=None):
        status, answer = self.call("POST", "/_dev/" + path, body if body is not None else {})
        if status >= 300:
            raise JourneyFailure(f"/_dev/{path} answered {status}: {answer}")
        return answer

    def requests(self, since=0):
        status, answer = self.call("GET", f"/_dev/requests?since={since}")
        if status != 200:
            raise JourneyFailure(f"/_dev/requests answered {status}")
        return answer.get("requests", answer) if isinstance(answer, dict) else answer

    def requests_matching(self, method, path_part, since=0):
        return [r for r in self.requests(since) if r.get("method") == method and path_part in r.get("path", "")]


# ---------------------------------------------------------------- the tree

def body_of(request):
    """A request's body from the stand-in's log as JSON: {} when it is empty or not JSON."""
    body = request.get("body")
    if isinstance(body, str):
        try:
            return json.loads(body) if body.strip() else {}
        except ValueError:
            return {}
    return body or {}


def role_name(node):
    return node.getRoleName()


def states(node):
    return node.getState()


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def walk(node, depth=0, max_depth=80):
    """Every node below `node` that is on screen, depth first."""
    if depth > max_depth:
        return
    try:
        count = node.childCount
    except Exception:
        return
    for index in range(count):
        try:
            child = node.getChildAtIndex(index)
        except Exception:
            continue
        if child is None:
            continue
        yield child
        yield from walk(child, depth + 1, max_depth)


def matches(node, role, name):
    try:
        if role is not None and node.getRoleName() != role:
            return False
        if name is None:
            return True
        text = node.name or ""
        if callable(name):
            return name(text)
        return text == name
    except Exception:
        return False


# ---------------------------------------------------------------- what a screen reader meets

# Roles a screen reader announces by name: without one the user hears only "button".
NAMED_ROLES = {"push button", "toggle button", "check box", "radio button", "text", "password text", "entry",
               "combo box", "list", "list item", "page tab", "menu item", "check menu item", "radio menu item",
               "slider", "spin button", "link", "table cell", "column header", "row header", "tree item",
               "image", "heading", "label", "document frame", "static"}
# Roles that say nothing of what a node is: fine for an unnamed container, never for a control.
BARE_ROLES = {"filler", "panel", "section", "unknown", "invalid", "redundant object"}
# Named, a grouping says what it holds; the others still say nothing of what the node is.
GROUPING_ROLES = {"panel", "section"}
# Not read as controls: tips repeat a control's own words, a scroll bar speaks its position.
UNCHECKED_ROLES = {"tool tip"}
UNNAMED_ROLES = {"scroll bar"}


def actions_of(node):
    """What the node can be made to do besides taking focus (Press, Toggle, …)."""
    try:
        action = node.queryAction()
    except Exception:
        return []
    return [name for name in (action.getName(i) for i in range(action.nActions)) if name != "SetFocus"]


def tree_faults(root):
    """Every node on screen under `root` that a screen reader user cannot act on or
    make sense of: a control without a name, something that takes a press but
    calls itself no control, and a named node without a role. Each as a line."""
    faults = []

    def visit(node, depth):
        if depth > 80 or not showing(node):
            return
        try:
            role = node.getRoleName()
            name = (node.name or "").strip()
            x, y, w, h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            count = node.childCount
        except Exception:
            return  # gone while we looked
        if role in UNCHECKED_ROLES:
            return
        if w > 0 and h > 0:
            where = f"[{role}] {name!r} at {(x, y, w, h)}"
            doing = actions_of(node)
            if doing and (role in BARE_ROLES or role == "label"):
                faults.append(f"{where} takes {doing[0]} but is no control")
            elif role in NAMED_ROLES and not name and role not in UNNAMED_ROLES:
                faults.append(f"{where} has no name")
            elif role in BARE_ROLES and role not in GROUPING_ROLES and name:
                faults.append(f"{where} has a name but no role")
        for index in range(count):
            try:
                child = node.getChildAtIndex(index)
            except Exception:
                continue
            if child is not None:
                visit(child, depth + 1)

    visit(root, 0)
    return faults


def dump(node, depth=0, out=None):
    out = [] if out is None else out
    try:
        out.append("  " * depth + f"[{node.getRoleName()}] {node.name!r}" + ("" if showing(node) else " (hidden)"))
        for index in range(node.childCount):
            dump(node.getChildAtIndex(index), depth + 1, out)
    except Exception as error:
        out.append("  " * depth + f"<gone: {error}>")
    return out


# ---------------------------------------------------------------- the program

class Program:
    def __init__(self, journey, arguments=()):
        self.journey = journey
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        env.pop("QT_QPA_PLATFORM", None)
        # Qt finds the accessibility bus through the session bus; given the
        # address outright it does not register its window.
        env.pop("AT_SPI_BUS_ADDRESS", None)
        env["PATH"] = journey.browser_dir + os.pathsep + env["PATH"]
        self.log = open(os.path.join(journey.scratch, "program.log"), "ab")
        self.process = journey.processes.start([os.path.join(BIN, "plenwick"), *arguments], env=env,
                                               stdout=self.log, stderr=subprocess.STDOUT)
        self.app = wait_for(self._find_app, what="Plenwick on the accessibility bus")

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def running(self):
        return self.process.poll() is None

    def windows(self):
        return [w for w in (self.app.getChildAtIndex(i) for i in range(self.app.childCount)) if w is not None]

    def quit(self, timeout=30):
        """Quits as the desktop asks a program to (SIGTERM), and waits for it."""
        self.process.terminate()
        self.process.wait(timeout)
        return self.process.returncode


class Journey:
    """One journey: its X server, accessibility bus, stand-in and program."""

    def __init__(self):
        self.processes = Processes()
        self.scratch = tempfile.mkdtemp(prefix="journey-")
        self.browser_dir = os.path.join(self.scratch, "browser")
        self.opened_file = os.path.join(self.scratch, "opened-links")
        self.program = None
        self.stand_in = None
        self._make_browser()

    def _make_browser(self):
        """The desktop's browser as the program meets it (xdg-open): it writes
        down each address it is handed; a journey then visits it."""
        os.makedirs(self.browser_dir)
        path = os.path.join(self.browser_dir, "xdg-open")
        with open(path, "w") as script:
            script.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{self.opened_file}"\n')
        os.chmod(path, 0o755)

    def opened_links(self):
        if not os.path.exists(self.opened_file):
            return []
        with open(self.opened_file) as links:
            return [line.strip() for line in links if line.strip()]

    def start(self):
        start_x_server(self.processes)
        start_accessibility_bus(self.processes)
        self.arrivals = Arrivals()
        self.stand_in = StandIn(self.processes, os.path.join(self.scratch, "stand-in"))
        self.stand_in.dev("knobs", {"passwordHashing": "fast"})
        return self

    def launch(self, arguments=()):
        self.program = Program(self, arguments)
        self.main_window()
        return self.program

    def stop(self):
        self.processes.stop_all()

    # ------------------------------------------------------------ finding

    def main_window(self, timeout=TIMEOUT):
        return wait_for(lambda: next((w for w in self.program.windows() if w.getRoleName() == "frame"
                                      and w.name == "Plenwick" and showing(w)), None),
                        timeout, "the main window")

    def window(self, title, timeout=TIMEOUT):
        return wait_for(lambda: next((w for w in self.program.windows() if w.name == title and showing(w)), None),
                        timeout, f"the window {title!r}")

    def find_all(self, role=None, name=None, within=None, visible=True):
        roots = [within] if within is not None else self.program.windows()
        found = []
        for root in roots:
            for node in walk(root):
                if matches(node, role, name) and (not visible or showing(node)):
                    found.append(node)
        return found

    def find_arrival(self, role=None, name=None, timeout=TIMEOUT):
        """As find, looking first among the nodes that came on screen lately and
        walking the whole tree only now and then: the quick way to a control
        that has just appeared and must be answered soon."""
        walked = [0.0]

        def arrived():
            node = self.arrivals.latest(role, name)
            if node is None and time.monotonic() - walked[0] > 3:
                walked[0] = time.monotonic()
                node = next(iter(self.find_all(role, name)), None)
            return node

        node = wait_for(arrived, timeout, f"[{role}] {name!r}")
        try:
            node._journey_query = (role, name, None)
        except (AttributeError, TypeError):
            pass
        return node

    def find(self, role=None, name=None, within=None, timeout=TIMEOUT):
        """The first node on screen with that role and name (a text, or a test
        of the text), waiting for it to appear."""
        node = wait_for(lambda: next(iter(self.find_all(role, name, within)), None), timeout,
                        f"[{role}] {name!r}")
        try:
            # So a click can look the control up again if it is drawn anew meanwhile.
            node._journey_query = (role, name, within)
        except (AttributeError, TypeError):
            pass
        return node

    def gone(self, role=None, name=None, within=None, timeout=TIMEOUT):
        """Waits until nothing on screen has that role and name (a window's title included)."""
        def none_left():
            windows = [w for w in self.program.windows() if matches(w, role, name) and showing(w)]
            return not windows and not self.find_all(role, name, within)
        wait_for(none_left, timeout, f"[{role}] {name!r} to go")

    def texts(self, within=None):
        """Every name on screen: what a screen reader would read."""
        return [n.name for n in self.find_all(within=within) if n.name]

    def shows_text(self, text, within=None):
        return any(text in t for t in self.texts(within))

    def dump(self):
        return "\n".join(line for w in self.program.windows() for line in dump(w))

    def check_tree(self, screen, within=None, timeout=15):
        """Fails unless every control on screen (in `within`, else in every window)
        has a role and a name a screen reader user can act on. A screen still
        moving into place is given `timeout` seconds to settle."""
        roots = lambda: [within] if within is not None else [w for w in self.program.windows() if showing(w)]
        last = []

        def clean():
            last[:] = [fault for root in roots() for fault in tree_faults(root)]
            return not last

        try:
            wait_for(clean, timeout, f"{screen} to read well")
        except JourneyFailure:
            raise JourneyFailure(f"{screen}: {len(last)} nodes a screen reader cannot use:\n  "
                                 + "\n  ".join(last)) from None

    # ------------------------------------------------------------ input

    def centre(self, node, settle=2.0):
        """The middle of a node once it has stopped moving (a form that slides or
        grows into place would otherwise take the click somewhere else), waiting
        at most `settle` seconds: a node that keeps moving is taken where it is."""
        component = node.queryComponent()
        seen = [tuple(component.getExtents(pyatspi.DESKTOP_COORDS))]
        deadline = time.monotonic() + settle
        while time.monotonic() < deadline:
            time.sleep(0.05)  # the interval between two looks, not a wait for the program
            pump()
            seen.append(tuple(component.getExtents(pyatspi.DESKTOP_COORDS)))
            if len(seen) >= 3 and seen[-1] == seen[-2] == seen[-3] and seen[-1][2] > 0 and seen[-1][3] > 0:
                break
        x, y, w, h = seen[-1]
        return x + w // 2, y + h // 2

    def xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], check=True)

    def pointer(self):
        """Where the pointer is, as (x, y)."""
        reply = subprocess.run(["xdotool", "getmouselocation", "--shell"], capture_output=True, text=True, check=True)
        where = dict(line.split("=", 1) for line in reply.stdout.split() if "=" in line)
        return int(where["X"]), int(where["Y"])

    def move_to(self, x, y):
        """Puts the pointer at (x, y) and waits until it is there. xdotool's
        --sync waits for the pointer to move, which a move to where it already
        is never does: it would hold the hand still for 15 s."""
        if self.pointer() != (x, y):
            self.xdotool("mousemove", "--sync", x, y)

    def click(self, node, button=1, at=None):
        if at is None:
            from gi.repository import GLib
            try:
                at = self.centre(node)
            except (NotImplementedError, GLib.Error):
                # The view made the control again between finding and clicking it
                # (a toast restyled, a list row refreshed): the same one, afresh.
                query = getattr(node, "_journey_query", None)
                if query is None:
                    raise
                log(f"{query[1]!r} was drawn anew; looking it up again")
                at = self.centre(self.find(*query, timeout=10))
        self.move_to(*at)
        self.xdotool("click", button)

    def press(self, node):
        """Presses a control through its accessible action, as a screen reader does:
        its "Press" (a tab lists "SetFocus" first), else its first action."""
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("Press") if "Press" in names else 0)

    def type(self, text):
        self.xdotool("type", "--delay", 30, "--", text)

    def key(self, *keys):
        self.xdotool("key", "--delay", 60, *keys)

    def drag(self, start, end, steps=12):
        """Presses at `start`, moves in steps to `end`, and lets go, as a hand does."""
        self.move_to(*start)
        self.xdotool("mousedown", 1)
        (x0, y0), (x1, y1) = start, end
        for step in range(1, steps + 1):
            self.move_to(x0 + (x1 - x0) * step // steps, y0 + (y1 - y0) * step // steps)
            time.sleep(0.03)  # pacing of the hand, not a wait for the program
        self.xdotool("mouseup", 1)

    def focus_text(self, node, text):
        """Clicks into a field and types `text` into it."""
        focused = lambda: node.getState().contains(pyatspi.STATE_FOCUSED)
        self.click(node)
        # A click that landed while the window was still busy is clicked again,
        # as a user would; the field must take focus within the journey's wait.
        deadline = time.monotonic() + TIMEOUT
        while not focused():
            try:
                wait_for(focused, timeout=5, what=f"focus in {node.name!r}")
            except JourneyFailure:
                if time.monotonic() > deadline:
                    raise
                log(f"clicking {node.name!r} again")
                self.click(node)
        self.type(text)

    # ------------------------------------------------------------ browser

    def follow_consent(self, index=-1, allow=True):
        """Visits the consent page the program opened, and answers it as the
        user would, following the redirect back to the program's listener."""
        link = wait_for(lambda: self.opened_links() and self.opened_links()[index], what="a consent page opened")
        import re
        import urllib.parse
        with urllib.request.urlopen(link, timeout=30) as reply:
            page = reply.read().decode()
        state = re.search(r'name="state" value="([^"]*)"', page)
        chosen = re.search(r'name="email" value="([^"]*)" checked', page)
        form = {"state": state.group(1) if state else "", "decision": "allow" if allow else "deny"}
        if chosen:
            form["email"] = chosen.group(1)
        origin = "{0.scheme}://{0.netloc}".format(urllib.parse.urlsplit(link))
        request = urllib.request.Request(link.split("?")[0], data=urllib.parse.urlencode(form).encode(),
                                         method="POST", headers={"Origin": origin})
        try:
            with urllib.request.urlopen(request, timeout=60) as reply:
                return reply.status, reply.read().decode(errors="replace")
        except urllib.error.HTTPError as error:
            return error.code, error.read().decode(errors="replace")


# ---------------------------------------------------------------- running

# Steps that wait on a fault being mended elsewhere: name -> what is still wrong.
def run(steps, known_faults=None):
    """Runs `steps` (a list of functions taking the journey) in order on one
    journey; a step named in `known_faults` is expected to fail for the reason
    given there, and is reported rather than failing the run."""
    known_faults = known_faults or {}
    journey = Journey()
    failed = False
    try:
        journey.start()
        for step in steps:
            name = step.__name__
            log("step", name)
            try:
                step(journey)
            except Exception as error:
                if name in known_faults:
                    log(f"expected failure of {name}: {known_faults[name]} ({error})")
                    continue
                failed = True
                log(f"FAIL {name}: {error}")
                traceback.print_exc()
                break
            else:
                if name in known_faults:
                    log(f"{name} passes now: remove its marker ({known_faults[name]})")
    except Exception as error:
        failed = True
        log(f"FAIL setting up: {error}")
        traceback.print_exc()
    finally:
        if failed and journey.program is not None:
            try:
                with open(os.path.join(journey.scratch, "tree.txt"), "w") as tree:
                    tree.write(journey.dump())
                log("the window's tree is in", os.path.join(journey.scratch, "tree.txt"))
                print(journey.dump()[-20000:])
            except Exception:
                pass
            try:
                print(open(os.path.join(journey.scratch, "program.log"), errors="replace").read()[-8000:])
            except Exception:
                pass
        journey.stop()
        if not failed:
            shutil.rmtree(journey.scratch, ignore_errors=True)
    sys.exit(1 if failed else 0)
