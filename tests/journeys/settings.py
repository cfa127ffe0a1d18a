"""Settings as a user meets them: opened with its keyboard shortcut over a
maximised main window, which stays maximised; "Show weekends" says Month is
among what it hides, and off, Month drops Saturday and Sunday; Software Update
claims nothing before a check; the Shortcuts page shows Linux keys and the
Integrations rows name the last sync; and, with Slack connected through the
stand-in's consent page, a capture emoji that cannot be one is refused with a
word and changes nothing, in the program or at the stand-in."""

import json
import re

import account
import journey

# Steps that fail today for a fault being mended elsewhere: step -> what is wrong.
KNOWN_FAULTS = {}

# Words the program may not show a Linux user for a key or a place.
NOT_LINUX = ["⌘", "⇧", "⌥", "⌃", "⏎", "Mac", "appcast"]
BAD_EMOJI = "not an emoji!! <>"
# A word that is on screen or not within this time: the page has been drawn by then.
SHORT = 10


def settings_window(j):
    return j.window("Plenwick Settings")


def open_page(j, title):
    settings = settings_window(j)
    j.click(j.find("push button", title, within=settings))
    return settings


def checked(node):
    return node.getState().contains(journey.pyatspi.STATE_CHECKED)


def opens_over_a_maximised_window(j):
    account.sign_up_and_onboard(j)
    main = j.main_window()
    # The journey's X server has no window manager to resize the window: the
    # program's own state, which its title bar shows, is what stays maximised.
    j.click(j.find("push button", "Maximise", within=main))
    j.find("push button", "Restore", within=main)
    j.key("ctrl+comma")
    settings_window(j)
    j.find("push button", "Restore", within=main)
    j.gone("push button", "Maximise", within=main, timeout=5)


def weekends_row_names_month(j):
    open_page(j, "Appearance")
    j.find(None, "Show weekends", within=settings_window(j))
    j.find(None, lambda text: "Show weekends" not in text and "Month" in text and "Saturday" in text,
           within=settings_window(j), timeout=SHORT)


def weekends_turned_off(j):
    settings = open_page(j, "Appearance")
    switch = j.find("check box", "Show weekends", within=settings)
    # A new user's calendar starts without weekends: turned on, then off again.
    assert not checked(switch), "weekends are hidden by default"
    j.click(switch)
    journey.wait_for(lambda: checked(switch), what="the Show weekends switch on")
    j.click(switch)
    journey.wait_for(lambda: not checked(switch), what="the Show weekends switch off")


def month_drops_the_weekend(j):
    main = j.main_window()
    # Settings is moved below the main window's tool bar, as a user would drag it.
    j.xdotool("search", "--name", "^Plenwick Settings$", "windowmove", "--sync", 240, 380)
    j.click(j.find("push button", "Month", within=main))
    names = lambda: [n.name for n in j.find_all("label", within=main)]
    j.find("label", lambda text: text.startswith("Mon"), within=main, timeout=SHORT)
    shown = names()
    assert not [n for n in shown if n.startswith(("Sat", "Sun"))], shown


def update_claims_nothing_unchecked(j):
    settings = open_page(j, "Software Update")
    j.find(None, "Check for updates automatically", within=settings)
    said = j.texts(settings)
    assert not [t for t in said if "up to date" in t.lower()], said
    assert not [t for t in said if any(word in t for word in NOT_LINUX)], said


def update_words_before_a_check(j):
    settings = open_page(j, "Software Update")
    j.find(None, lambda text: "not checked" in text.lower(), within=settings, timeout=SHORT)


def shortcuts_in_linux_keys(j):
    settings = open_page(j, "Shortcuts")
    j.find("label", "Ctrl+,", within=settings)
    # The rows' words are labels too: the keys are the labels naming a modifier.
    keys = [n.name for n in j.find_all("label", within=settings)
            if n.name and re.search(r"Ctrl|Alt|Shift|Super|Cmd|Meta|[⌘⇧⌥⌃]", n.name)]
    assert len(keys) >= 8 and all(re.fullmatch(r"(Ctrl|Alt|Shift)\+.*", k) for k in keys), keys
    said = j.texts(settings)
    assert not [t for t in said if any(word in t for word in NOT_LINUX)], said


def integrations_name_the_last_sync(j):
    settings = open_page(j, "Integrations")
    row = j.find("list item", lambda text: text.startswith("dev@plenwick.test, Google Calendar, "), within=settings)
    assert re.search(r"Synced (just now|\d+\s?\w+ ago)$", row.name), row.name
    said = j.texts(settings)
    assert not [t for t in said if "Synced in" in t], said


def slack_connected(j):
    settings = open_page(j, "Integrations")
    opened = len(j.opened_links())
    j.click(j.find("push button", "Add Slack workspace", within=settings))
    journey.wait_for(lambda: len(j.opened_links()) > opened, what="Slack's consent page opened")
    status, _ = j.follow_consent(index=opened)
    assert status == 200, status
    journey.wait_for(lambda: j.stand_in.requests_matching("POST", "/v1/providers/slack/connect"),
                     what="Slack's connection at the stand-in")
    row = slack_row(j)
    assert re.search(r"Synced (just now|\d+\s?\w+ ago)$", row.name), row.name


def slack_row(j):
    return j.find("list item", lambda text: ", Slack, " in text, within=settings_window(j))


def open_slack_page(j):
    """The Slack page, through its row's menu on the Integrations page; gives back the emoji field."""
    settings = settings_window(j)
    j.click(j.find("push button", lambda name: name.startswith("More for"), within=slack_row(j)))
    j.click(j.find("menu item", "Slack settings…"))
    return j.find("text", None, within=settings)


def integration_row_opens_its_page(j):
    open_page(j, "Integrations")
    j.click(slack_row(j))
    j.find("text", None, within=settings_window(j), timeout=SHORT)


def start_again(j):
    assert j.program.quit() == 0
    j.launch()
    j.find("push button", "Robin Vale")
    # The welcome curtain takes every click until the rail's tool tip shows.
    j.xdotool("mousemove", "--sync", *j.centre(j.find("push button", "Tasks")))
    j.find("tool tip", "Tasks")


def emoji_text(field):
    return field.queryText().getText(0, -1)


def wait_for_emoji(field, wanted, what, timeout=journey.TIMEOUT):
    seen = []

    def shows():
        seen[:] = [emoji_text(field)]
        return seen[0] == wanted
    try:
        journey.wait_for(shows, timeout, what)
    except journey.JourneyFailure as error:
        raise journey.JourneyFailure(f"{error}; the field shows {seen[0] if seen else None!r}") from None


def emoji_refused(j):
    open_page(j, "Integrations")
    field = open_slack_page(j)
    wait_for_emoji(field, "bookmark", "the stored emoji in its field")
    j.click(field)
    journey.wait_for(lambda: field.getState().contains(journey.pyatspi.STATE_FOCUSED), what="focus in the emoji field")
    j.key("ctrl+a", "BackSpace")
    wait_for_emoji(field, "", "the emoji field emptied")
    j.type(BAD_EMOJI)
    wait_for_emoji(field, BAD_EMOJI, "the typed emoji in its field")
    j.key("Return", "Tab")
    # The Tab taken shows the Return before it was taken too.
    journey.wait_for(lambda: not field.getState().contains(journey.pyatspi.STATE_FOCUSED),
                     what="focus out of the emoji field")
    # What is stored is what the Slack page shows after a restart: still the old emoji.
    start_again(j)
    j.key("ctrl+comma")
    open_page(j, "Integrations")
    field = open_slack_page(j)
    wait_for_emoji(field, "bookmark", "the stored emoji unchanged")
    # Nothing the program sent carried the refused text.
    sent = [r for r in j.stand_in.requests() if "emoji!!" in json.dumps(r)]
    assert not sent, sent


def emoji_refusal_is_worded(j):
    open_page(j, "Integrations")
    field = open_slack_page(j)
    j.click(field)
    journey.wait_for(lambda: field.getState().contains(journey.pyatspi.STATE_FOCUSED), what="focus in the emoji field")
    j.key("ctrl+a", "BackSpace")
    j.type(BAD_EMOJI)
    wait_for_emoji(field, BAD_EMOJI, "the typed emoji in its field")
    j.key("Return")
    j.find(None, lambda text: "can't be an emoji name" in text, within=settings_window(j), timeout=SHORT)


def emoji_field_shows_what_is_stored(j):
    # Left with the refused text in it, the page shows the stored emoji again when it comes back.
    open_page(j, "Integrations")
    field = open_slack_page(j)
    wait_for_emoji(field, "bookmark", "the stored emoji in its field", SHORT)


if __name__ == "__main__":
    journey.run([opens_over_a_maximised_window, weekends_row_names_month, weekends_turned_off,
                 month_drops_the_weekend, update_claims_nothing_unchecked, update_words_before_a_check,
                 shortcuts_in_linux_keys, integrations_name_the_last_sync, slack_connected,
                 integration_row_opens_its_page, emoji_refused, emoji_refusal_is_worded,
                 emoji_field_shows_what_is_stored], KNOWN_FAULTS)
