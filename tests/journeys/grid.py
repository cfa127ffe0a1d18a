"""The calendar grid as a screen reader meets it: an event made at the
stand-in's Google calendar shows on the grid as a button named by its title
and time, at its place on screen, and opens when clicked or pressed; an
invitation seeded there is answered on its card and the answer reaches it,
another in the notices centre the bell opens; each leaves the bell's count."""

import datetime
import json
import re

import account
import journey

# Steps that fail today for a fault being mended elsewhere: step -> what is wrong.
KNOWN_FAULTS = {}

ACCOUNT = "dev@plenwick.test"
TITLE = "Grid check-in"


def card_named(title):
    return lambda text: text.startswith(title + ", ")


def seed_event(j, title, start, minutes, **fields):
    """An event on the Google account's primary calendar, mirrored into the feed."""
    end = start + datetime.timedelta(minutes=minutes)
    event = {"summary": title, "start": {"dateTime": start.isoformat(timespec="seconds")},
             "end": {"dateTime": end.isoformat(timespec="seconds")}, **fields}
    ids = j.stand_in.dev("sim/events", {"provider": "google", "account": ACCOUNT, "calendarId": ACCOUNT,
                                        "events": [event]})["ids"]
    j.stand_in.dev("sim/mirror", {"provider": "google", "externalId": ACCOUNT})
    return ids[0]


def see_an_event_from_the_stand_in_on_the_grid(j):
    account.sign_up_and_onboard(j)
    # Within the hour now on screen: the week opens around the time it is.
    seed_event(j, TITLE, journey.on_screen(), 45)
    card = j.find("push button", card_named(TITLE))
    x, y, w, h = card.queryComponent().getExtents(journey.pyatspi.DESKTOP_COORDS)
    assert w > 0 and h > 0, (x, y, w, h)
    window = j.main_window().queryComponent().getExtents(journey.pyatspi.DESKTOP_COORDS)
    assert window[0] <= x and x + w <= window[0] + window[2] and window[1] <= y and y + h <= window[1] + window[3], \
        (window, (x, y, w, h))
    j.card = card


def click_the_card_open(j):
    # Found afresh: the stand-in's own 11 o'clock meeting shares the hour, and its
    # lane split can redraw the cards after the first look.
    j.click(j.find("push button", card_named(TITLE)))
    # The event's card opens beside it.
    j.find("push button", "Edit event")
    j.find("push button", "Open in Google Calendar")
    j.key("Escape")
    j.gone("push button", "Edit event")


def press_the_card_open(j):
    """As a screen reader opens it: the card's press action."""
    j.press(j.find("push button", card_named(TITLE)))
    j.find("push button", "Edit event")
    j.key("Escape")
    j.gone("push button", "Edit event")


INVITATION = "Grid offsite"


def invitations(bell):
    """The invitations the bell's name counts: "2 invitations awaiting your reply · …"."""
    first = bell.split(" ")[0]
    return int(first) if first.isdigit() and " invitation" in bell else 0


BELL_NAME = re.compile(r"Notifications|\d+ new notifications?"
                       r"|\d+ invitations? awaiting your reply( · \d+ new notifications?)?")


def bell_counting(count):
    """The bell, once its name counts `count` invitations (the stand-in's own day may hold more)."""
    return lambda text: BELL_NAME.fullmatch(text) is not None and invitations(text) == count


def answer_an_invitation(j):
    """Omar invites the user; the user opens the card and says Yes."""
    # An hour long: one late in the evening shares the day's last hour and must
    # still be ahead (not over) while the step runs.
    event_id = seed_event(j, INVITATION, journey.on_screen(1), 60, organizer={"email": "omar@example.com"},
                          attendees=[{"email": "omar@example.com", "organizer": True, "responseStatus": "accepted"},
                                     {"email": ACCOUNT, "self": True, "responseStatus": "needsAction"}])
    # The bell, in the expanded rail, counts it before the answer.
    j.click(j.find("push button", "Expand"))
    before = invitations(j.find("push button", lambda text: invitations(text) > 0).name)
    # A click that a tool tip or a card arriving under the pointer took is
    # made again, as a user would, until the card's answers show.
    def opened():
        j.click(j.find("push button", card_named(INVITATION)))
        return j.find("push button", "Yes", timeout=10)
    j.click(journey.wait_for(opened, what="the invitation's card open with its answers"))

    def answered():
        for request in j.stand_in.requests():
            if request.get("method") in ("PATCH", "PUT") and event_id in request.get("path", ""):
                body = request.get("body")
                if isinstance(body, str):
                    body = json.loads(body) if body.strip() else {}
                mine = [a for a in (body or {}).get("attendees", []) if a.get("email") == ACCOUNT]
                if mine and mine[0].get("responseStatus") == "accepted":
                    return True
        return False

    journey.wait_for(answered, what="the answer at the stand-in")
    j.key("Escape")
    # Answered, it leaves the bell's count.
    j.find("push button", bell_counting(before - 1))


BELL_INVITATION = "Bell offsite"


def answer_an_invitation_from_the_bell(j):
    """Lena invites the user; the user answers in the notices centre the bell opens."""
    event_id = seed_event(j, BELL_INVITATION, journey.on_screen(2), 60, organizer={"email": "lena@example.com"},
                          attendees=[{"email": "lena@example.com", "organizer": True, "responseStatus": "accepted"},
                                     {"email": ACCOUNT, "self": True, "responseStatus": "needsAction"}])
    j.find("push button", card_named(BELL_INVITATION))
    bell = j.find("push button", lambda text: invitations(text) > 0)
    before = invitations(bell.name)
    journey.log(f"the bell reads {bell.name!r}")
    j.click(bell)
    j.find(None, lambda text: BELL_INVITATION in text)
    j.click(j.find("push button", "Yes"))
    journey.wait_for(lambda: any(r.get("method") in ("PATCH", "PUT") and event_id in r.get("path", "")
                                 for r in j.stand_in.requests()), what="the answer at the stand-in")
    j.find("push button", bell_counting(before - 1))
    j.key("Escape")


if __name__ == "__main__":
    journey.run([see_an_event_from_the_stand_in_on_the_grid, click_the_card_open, press_the_card_open,
                 answer_an_invitation, answer_an_invitation_from_the_bell], KNOWN_FAULTS)
