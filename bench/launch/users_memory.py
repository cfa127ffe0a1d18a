#!/usr/bin/env python3
"""Resident memory across users: the program signed up and in use, then five
rounds of sign-out, another user's sign-up, sign-out and the first user's
sign-in, with the calendar and the chat in use after each sign-in.

  tests/journeys/run-journey.sh build/bench/bin bench/launch/users_memory.py [ROUNDS]

It drives the program as the account journey does (its own X server, AT-SPI,
the stand-in on loopback). After the first user's first session and after
each round it waits for the program to be idle and reads its resident memory;
it prints each reading and the growth since the first round (goal: within
10 MiB of the first round after the fifth).

With PLENWICK_CENSUS_LIB set to the census library (build/bench/bench/
libplenwick-object-census.so, from object_census.cpp), the
program runs with it preloaded and each reading also writes a census of its
live objects and heap to PLENWICK_CENSUS_OUT.<n> (a temporary folder unless
given); with PLENWICK_CENSUS_COLLECT=1 as well, the census then runs a full
collection of the script engine's garbage and counts the QML contexts whose
object is gone again (garbage not yet collected, or held). With
PLENWICK_USERS_HEAPTRACK=OUT, heaptrack attaches after the first
round and the program is killed after the last, so that what the later rounds
left live shows as leaked (`heaptrack_print -l OUT.*`).
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "journeys"))
import account  # noqa: E402
import assistant  # noqa: E402
import journey  # noqa: E402

REPLY = "Here's how the week looks. " * 400
FIRST = "Robin Vale"


def status_kib(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def resident_kib(pid):
    return status_kib(pid, "VmRSS")


def with_census():
    """Preloads the census into the program alone, not the journey's other processes."""
    library = os.environ.get("PLENWICK_CENSUS_LIB")
    if not library:
        return None
    out = os.environ.setdefault("PLENWICK_CENSUS_OUT", os.path.join(tempfile.mkdtemp(prefix="census-"), "census"))
    start = journey.Processes.start

    def start_preloaded(self, args, **kwargs):
        if os.path.basename(args[0]) == "plenwick" and "env" in kwargs:
            kwargs["env"] = dict(kwargs["env"], LD_PRELOAD=os.path.abspath(library))
        return start(self, args, **kwargs)

    journey.Processes.start = start_preloaded
    return out


def take_census(j, out, n):
    if out is None:
        return
    os.kill(j.program.process.pid, signal.SIGUSR1)
    journey.wait_for(lambda: os.path.exists(f"{out}.{n}"), what="the census")
    print(f"census {out}.{n}", flush=True)


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def idle_resident_kib(j):
    """The resident memory once the program has used no processor for a second."""
    pid = j.program.process.pid
    last = cpu_ticks(pid)
    quiet_since = time.monotonic()
    deadline = quiet_since + 60
    while time.monotonic() < deadline:
        time.sleep(0.25)
        now = cpu_ticks(pid)
        if now - last > 2:  # more than 20 ms of processor in a quarter second
            quiet_since = time.monotonic()
        last = now
        if time.monotonic() - quiet_since >= 1.0:
            break
    return resident_kib(pid)


def use_calendar_and_chat(j, turn):
    # The calendar: the month, then back to the week.
    for mode in ("Month", "Week"):
        j.click(j.find("push button", mode))
        journey.wait_for(lambda: j.find("push button", mode).getState().contains(journey.pyatspi.STATE_SELECTED),
                         what=f"the {mode} view")
    # The chat: one turn with a long reply.
    assistant.click_fresh(j, "page tab", "Chat")
    j.focus_text(j.find("text", lambda t: t.startswith("Ask Plenwick")), f"users bench turn {turn}")
    j.key("Return")
    j.find("label", lambda t: t.startswith("Here's how the week looks."))


def sign_in_again(j, main_window):
    """The first user signs in again; where the program shows the rest of the first
    run on the way (it does after another user's sign-up), it is walked with Continue."""
    j.focus_text(j.find("text", "you@example.com", within=main_window), account.EMAIL)
    j.focus_text(j.find("password text", "Password", within=main_window), account.PASSWORD)
    j.key("Return")
    while True:
        shown = journey.wait_for(lambda: j.find_all("push button", "Calendar") or j.find_all("push button", "Open Plenwick")
                                 or j.find_all("push button", "Continue"), what="the main window or the first run")
        if shown[0].name == "Calendar":
            break
        print(f"signed in on the first run's {shown[0].name!r}", flush=True)
        j.click(shown[0])
        time.sleep(0.5)  # the next step's controls replace this one's
    account.show_main_window(j, FIRST)


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    census = with_census()
    heaptrack_out = os.environ.get("PLENWICK_USERS_HEAPTRACK")
    heaptrack = None
    j = journey.Journey()
    readings = []
    try:
        j.start()
        j.stand_in.dev("assistant/scripts", {"rules": [
            {"match": ["users bench"], "events": [{"event": "text", "data": {"delta": REPLY}}]}]})
        account.sign_up_and_onboard(j)
        use_calendar_and_chat(j, 0)
        first = idle_resident_kib(j)
        pid = j.program.process.pid
        print(f"signed up and in use: resident {first / 1024:8.1f} MiB, "
              f"anonymous {status_kib(pid, 'RssAnon') / 1024:8.1f} MiB", flush=True)
        take_census(j, census, 0)
        for r in range(1, rounds + 1):
            other = f"Sam Other{r}"
            main_window = account.sign_out(j, FIRST)
            j.click(j.find("link", "Create an account", within=main_window))
            account.create_account_and_onboard(j, other, f"other{r}@example.com")
            use_calendar_and_chat(j, r)
            main_window = account.sign_out(j, other)
            sign_in_again(j, main_window)
            use_calendar_and_chat(j, r)
            rss = idle_resident_kib(j)
            readings.append(rss)
            print(f"round {r}: resident {rss / 1024:8.1f} MiB, {(rss - readings[0]) / 1024:+6.1f} MiB since round 1, "
                  f"{(rss - first) / 1024:+6.1f} MiB since the first session, "
                  f"anonymous {status_kib(pid, 'RssAnon') / 1024:8.1f} MiB", flush=True)
            take_census(j, census, r)
            if heaptrack_out and heaptrack is None:
                heaptrack = subprocess.Popen(["heaptrack", "-o", heaptrack_out, "-p", str(pid)])
                journey.wait_for(lambda: "libheaptrack" in open(f"/proc/{pid}/maps").read(), timeout=120,
                                 what="heaptrack in the program")
        if heaptrack is not None:
            os.kill(pid, signal.SIGKILL)
            heaptrack.wait(120)
    except Exception:
        if j.program is not None:
            for window in j.program.windows():
                print(journey.dump(window)[:4000], flush=True)
        raise
    finally:
        j.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
