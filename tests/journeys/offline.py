"""Offline: with the stand-in gone, an event created in quick create is refused
in the user's words ("Plenwick can't reach the server"), never in the
transport's ("Connection refused"), and the typed line stays in the card for
another try."""

import journey
import users

KNOWN_FAULTS = {}

PERSON = ("Robin Vale", "robin@example.com", "a long journey password")
UNREACHABLE = "Plenwick can't reach the server."


def low_level_words(j):
    return [t for t in j.texts(j.main_window()) if "refused" in t.lower() or "canceled" in t.lower()]


def sign_up_then_lose_the_server(j):
    users.sign_up_with_a_calendar(j, PERSON)
    j.processes.stop(j.stand_in.process)


def a_create_is_refused_in_words(j):
    j.click(j.find("push button", "New"))
    field = j.find("text", "Name it — event or task")
    j.focus_text(field, "Offline plan tomorrow at 3pm")
    j.click(j.find("push button", "Create"))
    j.find("alert", "Couldn't create event: " + UNREACHABLE)
    assert not low_level_words(j), low_level_words(j)
    # The line typed is still there for another try.
    journey.wait_for(lambda: "Offline plan" in (j.find("text", "Name it — event or task").queryText().getText(0, -1)),
                     what="the typed line kept in the card")


if __name__ == "__main__":
    journey.run([sign_up_then_lose_the_server, a_create_is_refused_in_words], KNOWN_FAULTS)
