"""Events: create one by typing in the quick-create card, see it reach the
Google calendar at the stand-in, and take it back with Undo: once by the
toast's button, once by Ctrl+Z, each checked by the delete the stand-in gets.
Then delete events from the event card and take the deletes back the same two
ways: the held-back delete never reaches the stand-in. Then a time that clashes
still leaves the card's Create in reach. Last, Ctrl+N with the grid two weeks
on brings the grid back to the new event's day, where the card says it is, and
a weekday and time typed into the card make the event the card says."""

import datetime

import account
import journey

# Steps that fail today for a fault being mended elsewhere: step -> what is wrong.
KNOWN_FAULTS = {}

TITLE = "Journey review"


def event_writes(j, method):
    """The requests of `method` the program sent to the stand-in's Google calendar."""
    return [r for r in j.stand_in.requests() if r.get("method") == method
            and "/_sim/google/" in r.get("path", "") and "/events" in r.get("path", "")]


def local_clock(text):
    """The local hour and minute of an ISO time the program sent (it sends UTC)."""
    at = datetime.datetime.fromisoformat(text.replace("Z", "+00:00")).astimezone()
    return at.hour, at.minute


def create_in_quick_create(j, title=TITLE):
    j.click(j.find("push button", "New"))
    field = j.find("text", "Name it — event or task")
    j.focus_text(field, f"{title} tomorrow at 3pm")
    j.click(j.find("push button", "Create"))
    created = journey.wait_for(lambda: [r for r in event_writes(j, "POST") if journey.body_of(r).get("summary") == title],
                               what="the event created at the stand-in")
    start = journey.body_of(created[0]).get("start", {}).get("dateTime", "")
    assert local_clock(start) == (15, 0), start


def undo_button(j):
    """The toast's Undo, looked up afresh among what just came on screen: the
    offer stands only 8 s, and a node kept from before may be gone."""
    return j.find_arrival("push button", lambda t: t.startswith("Undo: Created"), timeout=8)


def sign_up_and_create(j):
    account.sign_up_and_onboard(j)
    create_in_quick_create(j)
    assert not event_writes(j, "DELETE")


def undo_the_create_from_the_toast(j):
    j.click(undo_button(j))
    journey.wait_for(lambda: len(event_writes(j, "DELETE")) == 1, what="the created event deleted at the stand-in")


def undo_a_create_by_ctrl_z(j):
    create_in_quick_create(j, TITLE + " again")
    # The offer is on show and quick create has gone before the key goes in:
    # Ctrl+Z is the toast's.
    undo_button(j)
    j.gone("text", "Name it — event or task", timeout=10)
    j.key("ctrl+z")
    journey.wait_for(lambda: len(event_writes(j, "DELETE")) == 2, what="the second event deleted at the stand-in")


def delete_from_the_card(j, title):
    create_in_quick_create(j, title)
    j.gone("push button", lambda t: t.startswith("Undo: "), timeout=20)
    j.deletes_before = len(event_writes(j, "DELETE"))
    # The new event is selected: its card's menu cancels it.
    j.click(j.find("push button", "More"))
    j.click(j.find(None, "Cancel event…"))
    return j.find_arrival("push button", f"Undo: Deleted {title}", timeout=8)


def undo_a_delete_from_the_toast(j):
    j.click(delete_from_the_card(j, TITLE + " to delete"))
    j.gone("push button", lambda t: t.startswith("Undo: Deleted"), timeout=8)
    assert len(event_writes(j, "DELETE")) == j.deletes_before, "the held-back delete was sent"


def undo_a_delete_by_ctrl_z(j):
    delete_from_the_card(j, TITLE + " to delete again")
    j.key("ctrl+z")
    j.gone("push button", lambda t: t.startswith("Undo: Deleted"), timeout=8)
    assert len(event_writes(j, "DELETE")) == j.deletes_before, "the held-back delete was sent"


def the_deletes_never_go_out(j):
    # A create's offer outlasts a delete's: once the next one has run out, a
    # delete still held back would have been sent.
    create_in_quick_create(j, TITLE + " last")
    j.gone("push button", lambda t: t.startswith("Undo: "), timeout=20)
    assert len(event_writes(j, "DELETE")) == j.deletes_before, "a delete taken back reached the stand-in"


def a_clash_keeps_create_in_sight(j):
    """A time that clashes with the stand-in's weekday stand-up brings the
    conflict line and free times into the card, which grows under the pointer
    left on its line; its Create button stays on screen and creates the event."""
    title = TITLE + " clash"
    j.click(j.find("push button", "New"))
    field = j.find("text", "Name it — event or task")
    j.focus_text(field, f"{title} tomorrow at 9:30am")
    if (datetime.date.today() + datetime.timedelta(days=1)).weekday() < 5:
        j.find("push button", lambda t: t.startswith("Move to "))
    j.click(j.find("push button", "Create"))
    created = journey.wait_for(lambda: [r for r in event_writes(j, "POST") if journey.body_of(r).get("summary") == title],
                               what="the clashing event created at the stand-in")
    start = journey.body_of(created[0]).get("start", {}).get("dateTime", "")
    assert local_clock(start) == (9, 30), start


def day_label(day):
    """A day as the card's when line names it: Tue, Dec 29."""
    return f"{day:%a}, {day:%b} {day.day}"


def default_days():
    """The day a new event starts on now: the half hour nearest now, plus 30 minutes."""
    now = datetime.datetime.now()
    rounded = now.replace(second=0, microsecond=0) - datetime.timedelta(minutes=now.minute % 30)
    if now.minute % 30 >= 15:
        rounded += datetime.timedelta(minutes=30)
    return (rounded + datetime.timedelta(minutes=30)).date()


def new_from_another_week_says_where_it_goes(j):
    """Ctrl+N while the grid shows a later week: the grid comes back to the
    new event's day and draws its slot there, and the card's day field names
    that day; a weekday two days on with a time typed into the line is what the
    card then says and what reaches the stand-in."""
    title = TITLE + " weekday"
    j.key("ctrl+Right", "ctrl+Right")
    before = default_days()
    j.key("ctrl+n")
    field = j.find("text", "Name it — event or task")
    day_field = j.find("push button", lambda t: t.startswith("Day, "))
    assert day_field.name in (f"Day, {day_label(before)}", f"Day, {day_label(default_days())}"), day_field.name
    # The slot is drawn on the grid, which shows its day again.
    j.find(None, lambda t: t.startswith("New event, "))
    target = datetime.date.today() + datetime.timedelta(days=2)
    j.focus_text(field, f"{title} {target:%A} 7pm")
    j.find("push button", f"Day, {day_label(target)}")
    j.find("push button", "Starts 7:00 PM")
    j.find(None, lambda t: t.startswith("Moved to "))
    # Return in the line creates it, wherever the card has gone with its slot.
    j.key("Return")
    created = journey.wait_for(lambda: [r for r in event_writes(j, "POST") if journey.body_of(r).get("summary") == title],
                               what="the weekday's event created at the stand-in")
    start = journey.body_of(created[0]).get("start", {}).get("dateTime", "")
    assert start.startswith(f"{target.isoformat()}T19:00:00"), start


if __name__ == "__main__":
    journey.run([sign_up_and_create, undo_the_create_from_the_toast, undo_a_create_by_ctrl_z,
                 undo_a_delete_from_the_toast, undo_a_delete_by_ctrl_z, the_deletes_never_go_out,
                 a_clash_keeps_create_in_sight, new_from_another_week_says_where_it_goes], KNOWN_FAULTS)
