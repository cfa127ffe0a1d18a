"""The command palette: opened by its key, a typed search picks an event; a
typed scheduling request goes to the find-time card with its guest, and a
request that names its length is offered, and sent, at that length. Checked
on screen and at the stand-in (the find-time requests and the invitation)."""

import datetime
import re

import account
import journey

# Steps that fail today for a fault being mended elsewhere: step -> what is wrong.
KNOWN_FAULTS = {}

PRIYA = "priya.natarajan@plenwick.test"
FIELD = "Search, or say what you need"


def find_time_texts(j):
    return [journey.body_of(r).get("text", "") for r in j.stand_in.requests_matching("POST", "/v1/assistant/find-time")]


def plan_requests(j, since):
    """The find-time card's plan requests after `since`: those that name no day (a day's busy time names one)."""
    return [r for r in j.stand_in.requests_matching("POST", "/v1/assistant/find-time", since=since)
            if "date" not in journey.body_of(r)]


def last_seq(j):
    return max([r.get("seq", 0) for r in j.stand_in.requests()] or [0])


def minutes_of(label):
    """The length of a range such as "9:00 – 9:30", "Tue 11:30 am – 12:00 pm" or "12:30 – 1:30"."""
    m = re.search(r"(\d{1,2}):(\d{2})(?:\s*[ap]m)?\s*–\s*(\d{1,2}):(\d{2})", label)
    assert m, label
    h1, m1, h2, m2 = map(int, m.groups())
    return ((h2 % 12) * 60 + m2 - (h1 % 12) * 60 - m1) % (12 * 60)


def open_palette(j, text):
    j.key("ctrl+k")
    field = j.find("text", FIELD)
    journey.wait_for(lambda: field.getState().contains(journey.pyatspi.STATE_FOCUSED), what="focus in the palette")
    j.type(text)


def close_find_time(j):
    j.key("Escape")
    j.gone("push button", "Send invite")


def search_and_pick(j):
    account.sign_up_and_onboard(j)
    # From the Tasks page, where no event is on screen.
    j.click(j.find("push button", "Tasks"))
    j.find("page tab", "Today")
    j.gone("push button", lambda t: t.startswith("Roadmap review, "))
    open_palette(j, "roadmap")
    row = j.find("push button", lambda t: t.startswith("Roadmap review"))
    j.click(row)
    j.gone("text", FIELD)
    # The calendar shows the event.
    j.find("push button", lambda t: t.startswith("Roadmap review, "))
    j.gone("page tab", "Today")


def find_a_time_with_priya(j):
    before = len(find_time_texts(j))
    since = last_seq(j)
    open_palette(j, "Find a time with Priya")
    j.find("push button", "Find a time: “Find a time with Priya”")
    # Return runs the first row: the find-time card for the request.
    j.key("Return")
    texts = journey.wait_for(lambda: find_time_texts(j)[before:], what="the find-time request at the stand-in")
    # The palette knows Priya from the calendar: it hands her address on.
    assert any(PRIYA in t for t in texts), texts
    j.find("list item", lambda t: t.startswith("Priya Natarajan"))
    j.find(None, lambda t: re.match(r"\w{3} \d", t) and "–" in t)
    j.find("push button", "Send invite")
    # The card's plan was asked for once.
    plans = plan_requests(j, since)
    assert len(plans) == 1, [journey.body_of(r) for r in plans]
    close_find_time(j)


def thirty_minutes_with_priya(j):
    before = len(find_time_texts(j))
    open_palette(j, "30 min with priya tomorrow")
    # The ready-made event takes the typed length; the find-time row names the guest.
    offer = j.find("push button", lambda t: t.startswith("30 min with Priya, tomorrow "))
    assert minutes_of(offer.name) == 30, offer.name
    find = j.find("push button", "Find a time with Priya")
    j.click(find)
    texts = journey.wait_for(lambda: find_time_texts(j)[before:], what="the find-time request at the stand-in")
    assert any(PRIYA in t for t in texts), texts
    j.find("list item", lambda t: t.startswith("Priya Natarajan"))
    # The card's offer: half-hour slots, and the invitation goes out for the chosen one.
    slot = j.find(None, lambda t: re.match(r"\w{3} \d", t) and "–" in t)
    assert minutes_of(slot.name) == 30, slot.name
    since = last_seq(j)
    j.click(j.find("push button", "Send invite"))

    def sent():
        for request in j.stand_in.requests_matching("POST", "/_sim/google/", since=since):
            body = journey.body_of(request)
            if "/events" in request.get("path", "") and any(a.get("email") == PRIYA for a in body.get("attendees", [])):
                return body
        return None

    event = journey.wait_for(sent, what="the invitation to Priya at the stand-in")
    start, end = event["start"]["dateTime"], event["end"]["dateTime"]
    length = datetime.datetime.fromisoformat(end.replace("Z", "+00:00")) - \
        datetime.datetime.fromisoformat(start.replace("Z", "+00:00"))
    assert length == datetime.timedelta(minutes=30), (start, end)


if __name__ == "__main__":
    journey.run([search_and_pick, find_a_time_with_priya, thirty_minutes_with_priya], KNOWN_FAULTS)
