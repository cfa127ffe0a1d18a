"""The keyboard alone, after sign-in: Ctrl+N and a typed line create an event;
Ctrl+K finds it, E opens its editor and a typed hour moves it; Delete takes it
off and Ctrl+Z brings it back; Ctrl+1, Ctrl+3 and Ctrl+2 switch the views; a
task made with Ctrl+Shift+N is found with Ctrl+K and ticked off with Space;
Ctrl+, opens the settings. Every step is checked at the stand-in or in the
window's tree; no pointer is used once the window is open."""

import datetime

import account
import journey

# Steps that fail today for a fault being mended elsewhere: step -> what is wrong.
KNOWN_FAULTS = {}

ACCOUNT = "dev@plenwick.test"
TITLE = "Keyboard review"
TASK = "Keyboard laundry"
PALETTE = "Search, or say what you need"


def event_writes(j, method):
    return [r for r in j.stand_in.requests() if r.get("method") == method
            and "/_sim/google/" in r.get("path", "") and "/events" in r.get("path", "")]


def at_stand_in(j):
    """The event as the stand-in's Google calendar holds it now."""
    status, answer = j.stand_in.call("GET", f"/_dev/sim/events?provider=google&account={ACCOUNT}")
    assert status == 200, (status, answer)
    return next((e for e in answer.get("events", []) if e.get("summary") == TITLE), None)


def instant(text):
    return datetime.datetime.fromisoformat(text.replace("Z", "+00:00"))


def focused(j):
    """The control that holds the keys, as a screen reader reads it."""
    return next(iter(n for n in j.find_all() if n.getState().contains(journey.pyatspi.STATE_FOCUSED)), None)


def focus_name(j):
    node = focused(j)
    return node.name if node is not None else None


def mark(node):
    """What tells one control from another in the tree."""
    if node is None:
        return None
    return node.getRoleName(), node.name, tuple(node.queryComponent().getExtents(journey.pyatspi.DESKTOP_COORDS))


def tab_to(j, name, most=40):
    """Presses Tab until the control named `name` holds the keys."""
    for _ in range(most):
        before = mark(focused(j))
        if before is not None and before[1] == name:
            return
        j.key("Tab")
        journey.wait_for(lambda: mark(focused(j)) not in (None, before), what="the keys moved on by Tab")
    raise journey.JourneyFailure(f"Tab never reached {name!r}; the keys are on {focus_name(j)!r}")


def palette(j, text):
    j.key("ctrl+k")
    field = j.find("text", PALETTE)
    journey.wait_for(lambda: field.getState().contains(journey.pyatspi.STATE_FOCUSED), what="the palette's field")
    j.type(text)


def selected(j, name):
    node = j.find("push button", name)
    return node.getState().contains(journey.pyatspi.STATE_SELECTED)


# ---------------------------------------------------------------- the roads

def sign_up(j):
    account.sign_up_and_onboard(j)


def create_an_event(j):
    j.key("ctrl+n")
    field = j.find("text", "Name it — event or task")
    journey.wait_for(lambda: field.getState().contains(journey.pyatspi.STATE_FOCUSED), what="the keys in quick create")
    j.type(f"{TITLE} tomorrow at 3pm")
    j.key("Return")
    created = journey.wait_for(lambda: [r for r in event_writes(j, "POST") if journey.body_of(r).get("summary") == TITLE],
                               what="the event created at the stand-in")
    start = instant(journey.body_of(created[0])["start"]["dateTime"])
    tomorrow = datetime.datetime.now().astimezone() + datetime.timedelta(days=1)
    assert start.astimezone().date() == tomorrow.date() and start.astimezone().hour == 15, start
    j.start = start
    j.end = instant(journey.body_of(created[0])["end"]["dateTime"])
    journey.wait_for(lambda: at_stand_in(j), what="the event in the stand-in's calendar")
    # The offer to take the create back runs out before the delete below offers its own.
    j.gone("push button", lambda t: t.startswith("Undo: Created"), timeout=20)


def change_its_time(j):
    palette(j, TITLE)
    j.find("push button", lambda t: t.startswith(TITLE))
    j.key("Return")
    j.gone("text", PALETTE)
    j.find("push button", "Edit event")
    j.key("e")
    journey.wait_for(lambda: focus_name(j) == "Title", what="the editor open with the keys in the title")
    tab_to(j, "Starts hour")
    j.key("ctrl+a")
    j.type("2")
    tab_to(j, "Save")
    j.key("space")
    earlier = j.start - datetime.timedelta(hours=1)

    def moved():
        event = at_stand_in(j) or {}
        return instant(event.get("start", {}).get("dateTime", "1970-01-01T00:00:00Z")) == earlier
    journey.wait_for(moved, what="the event starting an hour earlier at the stand-in")
    assert instant(at_stand_in(j)["end"]["dateTime"]) == j.end, at_stand_in(j)
    j.gone("text", "Title", timeout=10)
    # The keys are back on the card.
    journey.wait_for(lambda: focus_name(j) == "Edit event", what="the keys back on the edit button")


def delete_it_and_undo(j):
    j.key("Delete")
    toast = f"Undo: Deleted {TITLE}"
    j.find("push button", toast, timeout=8)
    j.gone("push button", lambda t: t.startswith(TITLE + ", "), timeout=10)
    j.key("ctrl+z")
    j.gone("push button", toast, timeout=10)
    j.find("push button", lambda t: t.startswith(TITLE + ", "))
    # The delete was held back and never went out.
    j.gone("push button", lambda t: t.startswith("Undo: "), timeout=20)
    assert not event_writes(j, "DELETE"), event_writes(j, "DELETE")
    assert not (at_stand_in(j) or {}).get("deleted"), at_stand_in(j)


def switch_views(j):
    for key, mode in (("ctrl+1", "Day"), ("ctrl+3", "Month"), ("ctrl+2", "Week")):
        j.key(key)
        journey.wait_for(lambda: selected(j, mode), what=f"the {mode} view")


def tick_a_task(j):
    j.key("Escape")
    j.key("ctrl+shift+n")
    field = j.find("text", "Name it — event or task")
    journey.wait_for(lambda: field.getState().contains(journey.pyatspi.STATE_FOCUSED), what="the keys in quick create")
    j.type(TASK)
    j.key("Return")

    def task(title):
        import tasks
        return tasks.tasks_document(j).get(title) or {}
    journey.wait_for(lambda: task(TASK), what="the task in the stand-in's tasks document")
    palette(j, TASK)
    j.find("push button", lambda t: t.startswith(TASK))
    j.key("Return")
    j.find("page tab", "Today")
    j.find("push button", f"Complete “{TASK}”")
    j.key("space")
    journey.wait_for(lambda: task(TASK).get("isCompleted") is True, what="the task ticked off at the stand-in")


def open_settings(j):
    j.key("ctrl+comma")
    j.window("Plenwick Settings")


if __name__ == "__main__":
    journey.run([sign_up, create_an_event, change_its_time, delete_it_and_undo, switch_views, tick_a_task,
                 open_settings], KNOWN_FAULTS)
