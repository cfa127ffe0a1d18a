"""Events: create one by typing in the quick-create card, see it reach the
Google calendar at the stand-in, and take it back with Undo."""

import json

import account
import journey

# Steps that fail today for a fault being mended elsewhere: step -> what is wrong.
KNOWN_FAULTS = {}

TITLE = "Journey review"


def event_writes(j, method):
    """The requests of `method` the program sent to the stand-in's Google calendar."""
    return [r for r in j.stand_in.requests() if r.get("method") == method
            and "/_sim/google/" in r.get("path", "") and "/events" in r.get("path", "")]


def body_of(request):
    body = request.get("body")
    if isinstance(body, str):
        try:
            return json.loads(body)
        except ValueError:
            return {}
    return body or {}


def create_in_quick_create(j):
    account.sign_up_and_onboard(j)
    j.click(j.find("push button", "New"))
    field = j.find("text", "Name it — event or task")
    j.focus_text(field, f"{TITLE} tomorrow at 3pm")
    j.click(j.find("push button", "Create"))
    # The toast offering Undo comes at once; the journey's next step takes it.
    j.undo_button = j.find("push button", lambda t: t.startswith("Undo: "))
    created = journey.wait_for(lambda: [r for r in event_writes(j, "POST") if body_of(r).get("summary") == TITLE],
                               what="the event created at the stand-in")
    start = body_of(created[0]).get("start", {}).get("dateTime", "")
    assert "T15:00:00" in start, start
    assert not event_writes(j, "DELETE")


def undo_the_create_from_the_toast(j):
    j.click(j.undo_button)
    journey.wait_for(lambda: len(event_writes(j, "DELETE")) == 1, what="the created event deleted at the stand-in")


if __name__ == "__main__":
    journey.run([create_in_quick_create, undo_the_create_from_the_toast], KNOWN_FAULTS)
