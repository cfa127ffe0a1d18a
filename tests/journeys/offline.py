"""Offline: with the stand-in gone, an event dragged to another hour goes back
where it was and an event created in quick create is refused, each in the
user's words ("Plenwick can't reach the server"), never in the transport's
("Connection refused"); the line typed stays in the card for another try."""

import datetime

import editing
import journey
import users

KNOWN_FAULTS = {}

PERSON = ("Robin Vale", "robin@example.com", "a long journey password")
UNREACHABLE = "Plenwick can't reach the server."


def low_level_words(j):
    return [t for t in j.texts(j.main_window()) if "refused" in t.lower() or "canceled" in t.lower()]


TITLE = "Overlap B"


def sign_up_then_lose_the_server(j):
    users.sign_up_with_a_calendar(j, PERSON)
    # An hour on screen (the week opens around the time it is), with room around it.
    now = datetime.datetime.now().astimezone()
    start = now.replace(hour=min(max(now.hour, 2), 20), minute=0, second=0, microsecond=0)
    event = {"summary": TITLE, "start": {"dateTime": start.isoformat(timespec="seconds")},
             "end": {"dateTime": (start + datetime.timedelta(hours=1)).isoformat(timespec="seconds")}}
    j.stand_in.dev("sim/events", {"provider": "google", "account": editing.ACCOUNT, "calendarId": editing.ACCOUNT,
                                  "events": [event]})
    j.stand_in.dev("sim/mirror", {"provider": "google", "externalId": editing.ACCOUNT})
    j.card_name = editing.card(j, TITLE).name
    j.processes.stop(j.stand_in.process)


def a_move_goes_back_in_words(j):
    x, y, w, h = editing.extents(editing.card(j, TITLE))
    window = editing.extents(j.main_window())
    step = (h + 3) * (1 if y + 3 * h < window[1] + window[3] else -1)
    grab = (x + w // 2, y + h // 3)
    j.drag(grab, (grab[0], grab[1] + step))
    j.find("alert", f"Couldn't update {TITLE}: " + UNREACHABLE)
    assert not low_level_words(j), low_level_words(j)
    # Back at its hour.
    j.find("push button", j.card_name)
    # Put away, so it covers nothing of what comes next.
    line = j.find("alert", f"Couldn't update {TITLE}: " + UNREACHABLE)
    j.click(j.find("push button", "Close", within=line))
    j.gone("alert", f"Couldn't update {TITLE}: " + UNREACHABLE, timeout=10)


def a_create_is_refused_in_words(j):
    j.click(j.find("push button", "New"))
    field = j.find("text", "Name it — event or task")
    j.focus_text(field, "Offline plan tomorrow at 3pm")
    # Return is the card's Create.
    j.key("Return")
    j.find("alert", "Couldn't create event: " + UNREACHABLE)
    assert not low_level_words(j), low_level_words(j)
    # The line typed is still there for another try.
    journey.wait_for(lambda: "Offline plan" in (j.find("text", "Name it — event or task").queryText().getText(0, -1)),
                     what="the typed line kept in the card")


if __name__ == "__main__":
    journey.run([sign_up_then_lose_the_server, a_move_goes_back_in_words, a_create_is_refused_in_words],
                KNOWN_FAULTS)
