"""The assistant's cards as the user meets them in the chat: each says what a
tap does in the program's own words, from the fields that run, whatever the
server's summary claims, and nothing reaches another person before the tap.

The stand-in's scripted chat proposes: a Slack reply whose summary names Sam
but whose channel is #general (first with Slack not connected, where the card
offers to connect it), a GitHub comment whose summary names another pull
request, a new event with guests on an account with two calendars it may write
to, and choices labelled "Not now" that send a Slack message (in the chat)
and approve a pull request (on a needs-you card), and a proposed comment
skipped from its needs-you card and taken back by Ctrl+Z and by the toast's
Undo. Each road
checks the card's words, its button, and what reached the stand-in's Slack,
GitHub and Google fakes before and after the tap."""

import datetime

import account
import journey

# Steps that fail today for a fault being mended elsewhere: step -> what is wrong.
KNOWN_FAULTS = {}

ACCOUNT = "dev@plenwick.test"
SLACK_TEXT = "Running five minutes late"
NOT_NOW_TEXT = "Back from lunch at two"
NOT_NOW_ID = "act_journey_not_now"
GUESTS = ["sam@example.com", "lee@outside.example"]


def action_event(kind, summary, payload, scope="shared", status="proposed", detail=None):
    action = {"kind": kind, "scope": scope, "status": status, "summary": summary, "payload": payload}
    if detail is not None:
        action["detail"] = detail
    return {"event": "action", "action": action}


def text_event(text):
    return {"event": "text", "data": {"delta": text}}


def in_an_hour():
    start = (datetime.datetime.now().astimezone() + datetime.timedelta(hours=1)).replace(second=0, microsecond=0)
    return start.isoformat(timespec="seconds")


# Chat rules the stand-in plays ahead of its own, one per road. The summaries
# and details are the server's words, chosen to differ from what would run.
def rules():
    return [
        {"match": ["journey slack"], "events": [
            text_event("Here's a reply for Sam."),
            action_event("reply_slack", "Reply to Sam on Slack", {"text": SLACK_TEXT, "channel": "C0GENERAL"},
                         detail="Draft reply \u00b7 Sam")]},
        {"match": ["journey review"], "events": [
            text_event("Here's a comment for the docs."),
            action_event("review_github_pr", "Comment on acme/docs#7",
                         {"repo": "acme/web-app", "number": 42, "event": "comment", "body": "Looks good to me"},
                         detail="acme/docs#7")]},
        {"match": ["journey meet"], "events": [
            text_event("Here's a time to meet Dana."),
            action_event("create_event", "Meet at " + in_an_hour()[11:16],
                         {"title": "Journey sync", "start": in_an_hour(), "durationMinutes": 30, "attendees": GUESTS},
                         scope="own", status="pending", detail="Just you")]},
        {"match": ["journey choices"], "events": [
            text_event("Want me to send it?"),
            {"event": "choices", "data": {"choices": [{"label": "Not now", "actionId": NOT_NOW_ID}]}}]},
    ]


# ---------------------------------------------------------------- helpers

def requests_to(j, path_part, method="POST"):
    return j.stand_in.requests_matching(method, path_part)


def slack_posts(j):
    return [journey.body_of(r) for r in requests_to(j, "/_sim/slack/api/chat.postMessage")]


def github_reviews(j):
    return requests_to(j, "/_sim/github/repos/")


def event_creates(j):
    return [r for r in requests_to(j, "/_sim/google/") if r.get("path", "").split("?")[0].endswith("/events")]


def words(j, text):
    """The card's line with that text (or test), laid out where it can be read:
    a line squeezed to nothing by long buttons says nothing to the user."""
    node = j.find("label", text)
    x, y, w, h = node.queryComponent().getExtents(journey.pyatspi.DESKTOP_COORDS)
    assert w >= 120 and h > 0, (node.name, (x, y, w, h))
    return node


def click_fresh(j, role, name):
    """Clicks the control, looked up again if it was drawn anew under the pointer
    (the side column's tabs are, as what it watches changes)."""
    def clicked():
        j.click(j.find(role, name))
        return True
    journey.wait_for(clicked, what=f"a click on [{role}] {name!r}")


def ask(j, text):
    """Types a message into the side column's chat and sends it with Return."""
    click_fresh(j, "page tab", "Chat")
    j.focus_text(j.find("text", lambda t: t.startswith("Ask Plenwick")), text)
    j.key("Return")


def connect_in_the_browser(j, links_before):
    """Allows the consent page the program opened after `links_before` links."""
    journey.wait_for(lambda: len(j.opened_links()) > links_before, what="a consent page opened")
    status, _ = j.follow_consent(index=links_before)
    assert status == 200, status


# ---------------------------------------------------------------- roads

def sign_up_and_set_the_chat_up(j):
    # The Slack workspace the consent grants is Acme's.
    j.stand_in.dev("knobs", {"consentIdentity": {"slack": {"email": "robin@acme.example", "name": "Robin Vale"}}})
    j.stand_in.dev("assistant/scripts", {"rules": rules()})
    account.sign_up_and_onboard(j)


def a_slack_reply_offers_to_connect_slack(j):
    """Slack is not connected: the card cannot tell where the reply goes, offers
    no send, and offers to connect Slack; connecting it there makes it sendable."""
    ask(j, "journey slack")
    words(j, "Slack isn't connected, so Plenwick can't tell where this would go.")
    assert not j.find_all("push button", "Send in #general")
    links = len(j.opened_links())
    j.click(j.find("push button", "Connect Slack"))
    connect_in_the_browser(j, links)
    journey.wait_for(lambda: requests_to(j, "/v1/providers/slack/connect"), what="Slack connected at the stand-in")


def a_slack_reply_names_its_channel(j):
    """The summary names Sam; the channel that runs is #general, and the card says so."""
    words(j, "Sends on Slack in #general (Acme)")
    send = j.find("push button", "Send in #general")
    assert not j.find_all("push button", "Connect Slack")
    assert not slack_posts(j), slack_posts(j)
    j.click(send)
    posts = journey.wait_for(lambda: slack_posts(j), what="the reply at the stand-in's Slack")
    assert len(posts) == 1 and posts[0].get("channel") == "C0GENERAL" and posts[0].get("text") == SLACK_TEXT, posts


def a_github_comment_names_its_pull_request(j):
    """The summary names acme/docs#7; the comment runs on acme/web-app#42."""
    ask(j, "connect github")
    links = len(j.opened_links())
    j.click(j.find("push button", "Connect"))
    connect_in_the_browser(j, links)
    journey.wait_for(lambda: requests_to(j, "/v1/providers/github/connect"), what="GitHub connected at the stand-in")
    ask(j, "journey review")
    words(j, "Comments on acme/web-app#42 on GitHub")
    comment = j.find("push button", "Comment on acme/web-app#42")
    assert not github_reviews(j), github_reviews(j)
    j.click(comment)
    reviews = journey.wait_for(lambda: github_reviews(j), what="the review at the stand-in's GitHub")
    assert len(reviews) == 1 and reviews[0]["path"].endswith("/repos/acme/web-app/pulls/42/reviews"), reviews
    assert journey.body_of(reviews[0]).get("event") == "COMMENT", journey.body_of(reviews[0])


def declines(j, since):
    return [r for r in j.stand_in.requests(since) if r.get("method") == "PATCH"
            and "/v1/assistant/actions/" in r.get("path", "") and journey.body_of(r).get("status") == "declined"]


def a_skipped_proposal_comes_back(j):
    """Skipped from its needs-you card, the comment is offered back in the toast:
    Ctrl+Z and the toast's Undo bring the card back, and the server hears
    nothing of the skip; left, the skip reaches the server once the offer has
    run out."""
    since = j.stand_in.call("GET", "/_dev/requests?since=0")[1].get("last", 0)
    today = datetime.date.today().isoformat()
    summary = "Comment on acme/web-app#43"
    j.stand_in.dev("assistant/actions", {"user": account.EMAIL, "date": today, "actions": [
        {"id": "act_journey_skip", "kind": "review_github_pr", "scope": "shared", "status": "proposed",
         "summary": summary, "payload": {"repo": "acme/web-app", "number": 43, "event": "comment",
                                         "body": "Not sure yet"}}]})
    click_fresh(j, "push button", lambda t: t.startswith("Needs you"))
    card = lambda: j.find("panel", summary)
    for how in ("ctrl+z", "button"):
        j.click(j.find("push button", "Skip", within=card()))
        toast = j.find("push button", "Undo: Skipped " + summary, timeout=8)
        j.gone("panel", summary, timeout=10)
        if how == "ctrl+z":
            j.key("ctrl+z")
        else:
            j.click(toast)
        j.gone("push button", toast.name, timeout=10)
        card()
        assert not declines(j, since), declines(j, since)
    j.click(j.find("push button", "Skip", within=card()))
    j.find("push button", "Undo: Skipped " + summary, timeout=8)
    journey.wait_for(lambda: declines(j, since), timeout=20, what="the skip at the stand-in once its offer ran out")
    j.gone("panel", summary, timeout=5)


def a_new_event_names_its_guests(j):
    """A pending own event with guests, on an account with two calendars it may
    write to, waits: its card names the guests, and no bare "Add" invites them."""
    ask(j, "journey meet")
    invite = "Add & invite sam@example.com and lee@outside.example"
    button = j.find("push button", invite)
    words(j, lambda t: t.startswith("Adds \u201cJourney sync\u201d") and t.endswith(
        "and invites sam@example.com and lee@outside.example"))
    assert not j.find_all("push button", "Add"), "a bare Add is offered for an event that invites"
    assert not event_creates(j), event_creates(j)
    j.click(button)
    creates = journey.wait_for(lambda: [r for r in event_creates(j) if journey.body_of(r).get("summary") == "Journey sync"],
                               what="the event created at the stand-in's Google calendar")
    assert len(creates) == 1, creates
    guests = sorted(a.get("email") for a in journey.body_of(creates[0]).get("attendees", []))
    assert guests == sorted(GUESTS), guests
    assert "sendUpdates=all" in creates[0]["path"], creates[0]["path"]


def a_choice_says_what_it_accepts(j):
    """A choice the server labels "Not now" sends a Slack message: the chip says so."""
    today = datetime.date.today().isoformat()
    j.stand_in.dev("assistant/actions", {"user": account.EMAIL, "date": today, "actions": [
        {"id": NOT_NOW_ID, "kind": "reply_slack", "scope": "shared", "status": "proposed",
         "summary": "Not now", "payload": {"text": NOT_NOW_TEXT, "channel": "C0GENERAL"}}]})
    before = len(slack_posts(j))
    assert not j.find_all("push button", "Send in #general")
    ask(j, "journey choices")
    chip = j.find("push button", "Send in #general")
    assert len(j.find_all("push button", "Send in #general")) == 1
    assert not j.find_all("push button", "Not now"), "the server's label is shown"
    # Its tip says where it goes too, not the server's label.
    j.xdotool("mousemove", "--sync", *j.centre(chip))
    journey.wait_for(lambda: j.shows_text("Sends on Slack in #general (Acme)"), what="the chip's tip")
    assert not j.shows_text("Not now"), [t for t in j.texts() if "Not now" in t]
    assert len(slack_posts(j)) == before
    j.click(chip)
    posts = journey.wait_for(lambda: slack_posts(j)[before:], what="the message at the stand-in's Slack")
    assert len(posts) == 1 and posts[0].get("channel") == "C0GENERAL" and posts[0].get("text") == NOT_NOW_TEXT, posts


def a_needs_you_choice_says_what_it_accepts(j):
    """A needs-you card's accept choice labelled "Not now" approves a pull request: the card says so."""
    today = datetime.date.today().isoformat()
    click_fresh(j, "page tab", lambda t: t.startswith("Needs you"))
    j.stand_in.dev("assistant/actions", {"user": account.EMAIL, "date": today, "actions": [
        {"id": "act_journey_approve", "kind": "review_github_pr", "scope": "shared", "status": "proposed",
         "summary": "Not now", "payload": {"repo": "acme/web-app", "number": 42, "event": "approve"}}]})
    j.stand_in.dev("assistant/triage", {"user": account.EMAIL, "date": today, "items": [
        {"id": "journey-pr", "source": "github", "title": "Retry uploads after a dropped connection",
         "meta": "acme/web-app#42", "suggestion": "Maya asked for your review.",
         "choices": [{"label": "Not now", "kind": "accept", "actionId": "act_journey_approve"}]}]})
    # The stand-in's own item for that pull request may come first: a source's
    # items fold into one group, opened once if the card is folded away.
    name = "Approve acme/web-app#42"
    folded = lambda t: t.startswith("Show all") and t[len("Show all "):].isdigit() and int(t[len("Show all "):]) >= 2
    journey.wait_for(lambda: j.find_all("push button", name) or j.find_all("push button", folded),
                     what=f"[push button] {name!r} or its folded group")
    if not j.find_all("push button", name):
        click_fresh(j, "push button", folded)
    approve = j.find("push button", name)
    assert not j.find_all("push button", "Not now"), "the server's label is shown"
    before = len(github_reviews(j))
    j.click(approve)
    reviews = journey.wait_for(lambda: github_reviews(j)[before:], what="the approval at the stand-in's GitHub")
    assert len(reviews) == 1 and reviews[0]["path"].endswith("/repos/acme/web-app/pulls/42/reviews"), reviews
    assert journey.body_of(reviews[0]).get("event") == "APPROVE", journey.body_of(reviews[0])


if __name__ == "__main__":
    journey.run([sign_up_and_set_the_chat_up, a_slack_reply_offers_to_connect_slack, a_slack_reply_names_its_channel,
                 a_github_comment_names_its_pull_request, a_new_event_names_its_guests,
                 a_choice_says_what_it_accepts, a_needs_you_choice_says_what_it_accepts, a_skipped_proposal_comes_back],
                KNOWN_FAULTS)
