"""Changing an event on the week grid as a hand does: drag its card to another
hour, drag its bottom edge, edit it in the event card, delete it with the
Delete key and from the card's menu. After each move, resize and delete, Undo,
once by the toast's button and once by Ctrl+Z, each checked at the stand-in's
Google calendar: the write that went out, the write that took it back (none
for a delete, which is held back), and the event there as it was. Then an
event made in the composer (the full "new event" sheet) shows on the grid and
reaches the stand-in, and a task completed on the Tasks page is taken back
the same two ways. Last, an event made in quick create and deleted at once
with the Delete key from its open card, while the offer to take the create
back still shows: Undo takes back the newer delete, once by the toast's
button and once by Ctrl+Z, and no delete ever reaches the stand-in."""

import datetime

import account
import journey
import tasks

# Steps that fail today for a fault being mended elsewhere: step -> what is wrong.
KNOWN_FAULTS = {}

ACCOUNT = "dev@plenwick.test"
TITLE = "Journey planning"
EDITED = "Journey planning, edited"
COMPOSED = "Journey composed review"


def writes_to(j, event_id, methods=("PATCH", "PUT")):
    """The program's writes to one event of the stand-in's Google calendar, oldest first."""
    return [r for r in j.stand_in.requests() if r.get("method") in methods
            and "/_sim/google/" in r.get("path", "") and f"/events/{event_id}" in r.get("path", "")]


def at_stand_in(j, event_id):
    """The event as the stand-in's Google calendar holds it now."""
    status, answer = j.stand_in.call("GET", f"/_dev/sim/events?provider=google&account={ACCOUNT}")
    assert status == 200, (status, answer)
    return next((e for e in answer.get("events", []) if e.get("id") == event_id), None)


def instant(text):
    return datetime.datetime.fromisoformat(text.replace("Z", "+00:00"))


def span_at_stand_in(j, event_id):
    event = at_stand_in(j, event_id) or {}
    return instant(event["start"]["dateTime"]), instant(event["end"]["dateTime"])


def card_named(title):
    return lambda text: text.startswith(title + ", ")


def card(j, title):
    return j.find("push button", card_named(title))


def extents(node):
    return node.queryComponent().getExtents(journey.pyatspi.DESKTOP_COORDS)


def undo_toast(j, message):
    # Looked up afresh among what just came on screen: an offer stands only 6 s,
    # and a node kept from before may be gone.
    return j.find_arrival("push button", "Undo: " + message, timeout=6)


def wait_for_write(j, event_id, count, what):
    return journey.wait_for(lambda: len(writes_to(j, event_id)) >= count and writes_to(j, event_id)[count - 1],
                            what=what)


def wait_for_span(j, event_id, start, end, what):
    journey.wait_for(lambda: span_at_stand_in(j, event_id) == (start, end), what=what)


def undo(j, how, message):
    """Takes the last change back by the toast's button or by Ctrl+Z."""
    toast = undo_toast(j, message)
    if how == "button":
        j.click(toast)
    else:
        # Ctrl+Z reaches the toast only while no text field holds the keyboard.
        j.key("ctrl+z")
    j.gone("push button", "Undo: " + message, timeout=10)


# ---------------------------------------------------------------- the roads

def sign_up_and_seed(j):
    account.sign_up_and_onboard(j)
    # Within the hours on screen (the week opens around the time it is), with room around it.
    start = journey.on_screen(earliest=2, latest=20)
    end = start + datetime.timedelta(hours=1)
    event = {"summary": TITLE, "start": {"dateTime": start.isoformat(timespec="seconds")},
             "end": {"dateTime": end.isoformat(timespec="seconds")}}
    j.event_id = j.stand_in.dev("sim/events", {"provider": "google", "account": ACCOUNT, "calendarId": ACCOUNT,
                                               "events": [event]})["ids"][0]
    j.stand_in.dev("sim/mirror", {"provider": "google", "externalId": ACCOUNT})
    j.start, j.end = start, end
    j.writes = 0
    j.name = card(j, TITLE).name
    x, y, w, h = extents(card(j, TITLE))
    # A one-hour card is an hour high less its 3 points of gap.
    j.hour = h + 3
    window = extents(j.main_window())
    # Moves go towards the roomier side of the window.
    j.direction = 1 if y + h + 2 * j.hour < window[1] + window[3] else -1


def move_by_dragging(j, how):
    x, y, w, h = extents(card(j, TITLE))
    grab = (x + w // 2, y + h // 3)
    j.drag(grab, (grab[0], grab[1] + j.direction * round(j.hour)))
    moved = journey.body_of(wait_for_write(j, j.event_id, j.writes + 1, "the move at the stand-in"))
    j.writes += 1
    # Where it lands is the drag's (the grab is taken once the card starts moving); it keeps its length.
    start, end = instant(moved["start"]["dateTime"]), instant(moved["end"]["dateTime"])
    assert start != j.start and (start > j.start) == (j.direction > 0), (j.start, moved)
    assert end - start == j.end - j.start, moved
    wait_for_span(j, j.event_id, start, end, "the event moved at the stand-in")

    undo(j, how, f"Moved “{TITLE}”")
    back = journey.body_of(wait_for_write(j, j.event_id, j.writes + 1, "the move taken back at the stand-in"))
    j.writes += 1
    assert instant(back["start"]["dateTime"]) == j.start and instant(back["end"]["dateTime"]) == j.end, back
    wait_for_span(j, j.event_id, j.start, j.end, "the event back at its hour at the stand-in")
    j.find("push button", j.name)


def move_and_undo_from_the_toast(j):
    move_by_dragging(j, "button")


def move_and_undo_by_ctrl_z(j):
    move_by_dragging(j, "ctrl+z")


def resize_by_dragging(j, how):
    x, y, w, h = extents(card(j, TITLE))
    # The bottom edge's grip is the card's lowest 7 points.
    grip = (x + w // 2, y + h - 3)
    j.drag(grip, (grip[0], grip[1] + round(j.hour / 2)))
    resized = journey.body_of(wait_for_write(j, j.event_id, j.writes + 1, "the resize at the stand-in"))
    j.writes += 1
    end = instant(resized["end"]["dateTime"])
    assert instant(resized["start"]["dateTime"]) == j.start, resized
    assert end > j.end, (j.end, resized)
    wait_for_span(j, j.event_id, j.start, end, "the event longer at the stand-in")

    undo(j, how, f"Resized “{TITLE}”")
    back = journey.body_of(wait_for_write(j, j.event_id, j.writes + 1, "the resize taken back at the stand-in"))
    j.writes += 1
    assert instant(back["start"]["dateTime"]) == j.start and instant(back["end"]["dateTime"]) == j.end, back
    wait_for_span(j, j.event_id, j.start, j.end, "the event its old length at the stand-in")
    j.find("push button", j.name)


def resize_and_undo_from_the_toast(j):
    resize_by_dragging(j, "button")


def resize_and_undo_by_ctrl_z(j):
    resize_by_dragging(j, "ctrl+z")


def edit_in_the_event_card(j):
    """A new title and a start typed into the minutes box, then Save (no Enter
    first). The event card's edits offer no undo."""
    j.click(card(j, TITLE))
    j.click(j.find("push button", "Edit event"))
    title = j.find("text", "Title")
    j.focus_text(title, "")
    j.key("ctrl+a")
    j.type(EDITED)
    minutes = j.find("text", "Starts minutes")
    j.focus_text(minutes, "")
    j.key("ctrl+a")
    j.type("30")
    j.click(j.find("push button", "Save"))
    edited = journey.body_of(wait_for_write(j, j.event_id, j.writes + 1, "the edit at the stand-in"))
    j.writes += 1
    assert edited.get("summary") == EDITED, edited
    j.start += datetime.timedelta(minutes=30)
    assert instant(edited["start"]["dateTime"]) == j.start, edited
    assert instant(edited["end"]["dateTime"]) == j.end, edited
    journey.wait_for(lambda: (at_stand_in(j, j.event_id) or {}).get("summary") == EDITED,
                     what="the new title at the stand-in")
    j.key("Escape")
    j.gone("push button", "Edit event")
    j.name = card(j, EDITED).name


def deleted_and_taken_back(j, how):
    toast = f"Deleted {EDITED}"
    j.gone("push button", card_named(EDITED), timeout=10)
    undo(j, how, toast)
    # Back on the grid as it was, and the held-back delete never went out.
    j.find("push button", j.name)
    assert not writes_to(j, j.event_id, ("DELETE",)), "the held-back delete was sent"
    assert not (at_stand_in(j, j.event_id) or {}).get("deleted"), at_stand_in(j, j.event_id)


def delete_by_the_key_and_undo_from_the_toast(j):
    # A click selects the card (and opens its details); Delete takes the selected event off.
    j.click(card(j, EDITED))
    j.find("push button", "Edit event")
    j.key("Delete")
    deleted_and_taken_back(j, "button")


def delete_from_the_menu_and_undo_by_ctrl_z(j):
    j.key("Escape")
    j.gone("push button", "Edit event")
    j.click(card(j, EDITED))
    j.click(j.find("push button", "More"))
    j.click(j.find(None, "Cancel event…"))
    deleted_and_taken_back(j, "ctrl+z")


def create_in_the_composer(j):
    j.key("Escape")
    j.gone("push button", "Edit event")
    j.click(j.find("push button", "New"))
    j.focus_text(j.find("text", "Name it — event or task"), COMPOSED)
    j.click(j.find("push button", "More options"))
    title = j.find("text", "Title")
    journey.wait_for(lambda: title.queryText().getText(0, -1) == COMPOSED, what="the title carried into the composer")
    j.click(j.find("push button", lambda text: text.startswith("Create") or text.startswith("Add")))

    def created():
        return [r for r in j.stand_in.requests() if r.get("method") == "POST" and "/_sim/google/" in r.get("path", "")
                and "/events" in r.get("path", "") and journey.body_of(r).get("summary") == COMPOSED]
    journey.wait_for(created, what="the composed event at the stand-in")
    j.find("push button", card_named(COMPOSED))
    # Its offer to take it back runs out after 8 s, past the 6 s of a held-back delete:
    # had one of the deletes above been kept, it would have gone out by now.
    j.gone("push button", lambda text: text.startswith("Undo: "), timeout=20)
    assert not writes_to(j, j.event_id, ("DELETE",)), "a delete taken back reached the stand-in"
    assert not (at_stand_in(j, j.event_id) or {}).get("deleted"), at_stand_in(j, j.event_id)
    j.find("push button", j.name)


TASK = "Journey laundry"


def complete_a_task_and_undo_twice(j):
    """Completing a task offers its undo in the same toast: once by the button, once by Ctrl+Z."""
    field = tasks.add_by_new_task(j, TASK)
    # Out of the add field, whose own Ctrl+Z takes back typing.
    j.key("Escape")
    journey.wait_for(lambda: not field.getState().contains(journey.pyatspi.STATE_FOCUSED), what="the add field left")

    def completed():
        return (tasks.tasks_document(j).get(TASK) or {}).get("isCompleted") is True

    for how in ("button", "ctrl+z"):
        j.click(j.find("check box", f"Complete “{TASK}”"))
        journey.wait_for(completed, what="the task completed in the stand-in's tasks document")
        undo(j, how, f"Completed “{TASK}”")
        journey.wait_for(lambda: not completed(), what="the task open again in the stand-in's tasks document")
        j.find("check box", f"Complete “{TASK}”")


def google_deletes(j):
    return [r for r in j.stand_in.requests() if r.get("method") == "DELETE" and "/_sim/google/" in r.get("path", "")]


def made_then_deleted_and_taken_back(j, how):
    title = f"Journey sketch by {how}"
    # A free hour beside the seeded event, on today's column.
    hour = j.start.hour + 2 if j.start.hour <= 19 else j.start.hour - 2
    deletes = len(google_deletes(j))
    j.key("Escape")
    j.click(j.find("push button", "Calendar"))
    j.click(j.find("push button", "New"))
    j.focus_text(j.find("text", "Name it — event or task"), f"{title} today at {hour % 12 or 12}{'am' if hour < 12 else 'pm'}")
    j.click(j.find("push button", "Create"))
    journey.wait_for(lambda: [r for r in j.stand_in.requests() if r.get("method") == "POST"
                              and "/_sim/google/" in r.get("path", "") and journey.body_of(r).get("summary") == title],
                     what="the quick-created event at the stand-in")
    created = j.find("push button", "Undo: Created “" + title + "”", timeout=8)
    # Its card is open: Delete takes it off at once, while the create's offer still stands.
    j.find("push button", "Edit event")
    j.key("Delete")
    j.gone("push button", card_named(title), timeout=10)
    deleted = undo_toast(j, f"Deleted {title}")
    assert j.find_all("push button", "Undo: Created “" + title + "”"), "the create's offer went with the delete"
    # The newer offer stands lowest, where Ctrl+Z's toast is.
    assert extents(deleted)[1] > extents(created)[1], (extents(deleted), extents(created))
    undo(j, how, f"Deleted {title}")
    j.find("push button", card_named(title))
    assert len(google_deletes(j)) == deletes, "taking the delete back sent a delete"
    # Once every offer has run out, the event still stands at the stand-in and on the grid.
    j.gone("push button", lambda text: text.startswith("Undo: "), timeout=20)
    assert len(google_deletes(j)) == deletes, "the held-back delete was sent"
    j.find("push button", card_named(title))


def made_deleted_and_taken_back_by_ctrl_z(j):
    made_then_deleted_and_taken_back(j, "ctrl+z")


def made_deleted_and_taken_back_from_the_toast(j):
    made_then_deleted_and_taken_back(j, "button")


if __name__ == "__main__":
    journey.run([sign_up_and_seed, move_and_undo_from_the_toast, move_and_undo_by_ctrl_z,
                 resize_and_undo_from_the_toast, resize_and_undo_by_ctrl_z, edit_in_the_event_card,
                 delete_by_the_key_and_undo_from_the_toast, delete_from_the_menu_and_undo_by_ctrl_z,
                 create_in_the_composer, complete_a_task_and_undo_twice, made_deleted_and_taken_back_by_ctrl_z,
                 made_deleted_and_taken_back_from_the_toast], KNOWN_FAULTS)
