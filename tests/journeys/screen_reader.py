"""Every main screen as a screen reader meets it: the week, the month, the
event card, quick create, the Tasks page, the side column (needs you, to
schedule, the chat) and each settings page. On each the tree is walked
(journey.check_tree): every control on show has a role and a name. And what
a screen reader user needs there is in the tree: the all-day chips, the card
of an event begun the day before with both its ends in full, the month's
weekday names and days with how much they hold, the guests and their answers,
quick create's people, calendar and notes fields, tasks as list items with a
check box that ticks them off, the composer as a text field, the chat's
answer as text, and the Calendars page's add button."""

import datetime
import re

import account
import journey
import tasks

# Steps that fail today for a fault being mended elsewhere: step -> what is wrong.
KNOWN_FAULTS = {}

ACCOUNT = "dev@plenwick.test"
ALL_DAY = "Reader offsite"
MEETING = "Reader planning"
OVERNIGHT = "Reader night shift"
TASK = "Reader task"
QUESTION = "journey reader"
ANSWER = "Here is what your day holds."
GUESTS = [
    {"email": "omar@example.com", "displayName": "Omar Haddad", "organizer": True, "responseStatus": "accepted"},
    {"email": "lena@example.com", "displayName": "Lena Park", "responseStatus": "tentative"},
    {"email": ACCOUNT, "self": True, "responseStatus": "needsAction"},
]


def shown_days(j):
    """The week's day columns as (date, column), in the order shown."""
    today = datetime.date.today()
    days = []
    for column in j.find_all("list", lambda t: re.fullmatch(r"[A-Z][a-z]+ \d{1,2} [A-Z][a-z]+", t) is not None):
        day_month = datetime.datetime.strptime(column.name.split(" ", 1)[1], "%d %B")
        # The year is the one that puts the day nearest today.
        candidates = [datetime.date(today.year + k, day_month.month, day_month.day) for k in (-1, 0, 1)]
        days.append((min(candidates, key=lambda d: abs((d - today).days)), column))
    return days


def seed(j, events):
    ids = j.stand_in.dev("sim/events", {"provider": "google", "account": ACCOUNT, "calendarId": ACCOUNT,
                                        "events": events})["ids"]
    j.stand_in.dev("sim/mirror", {"provider": "google", "externalId": ACCOUNT})
    return ids


def sign_up_and_seed(j):
    j.stand_in.dev("assistant/scripts", {"rules": [
        {"match": [QUESTION], "events": [{"event": "text", "data": {"delta": ANSWER}}]}]})
    account.sign_up_and_onboard(j)
    days = journey.wait_for(lambda: shown_days(j), what="the week's day columns")
    # Today when the week shows it (a hidden weekend day does not), else its first day.
    j.day = next((d for d, _ in days if d == datetime.date.today()), days[0][0])
    now = datetime.datetime.now().astimezone()
    # In the hour the week opens on, so its card is on screen.
    start = datetime.datetime.combine(j.day, datetime.time(now.hour), now.tzinfo)
    seed(j, [{"summary": ALL_DAY, "start": {"date": j.day.isoformat()},
              "end": {"date": (j.day + datetime.timedelta(days=1)).isoformat()}},
             {"summary": MEETING, "start": {"dateTime": start.isoformat(timespec="seconds")},
              "end": {"dateTime": (start + datetime.timedelta(minutes=45)).isoformat(timespec="seconds")},
              "organizer": {"email": "omar@example.com"}, "attendees": GUESTS},
             # Begun the evening before and still on in the hour on show: its card runs from midnight.
             {"summary": OVERNIGHT,
              "start": {"dateTime": datetime.datetime.combine(j.day - datetime.timedelta(days=1), datetime.time(22),
                                                              now.tzinfo).isoformat(timespec="seconds")},
              "end": {"dateTime": (start + datetime.timedelta(hours=2)).isoformat(timespec="seconds")}}])
    j.overnight_end = start + datetime.timedelta(hours=2)
    j.find("push button", lambda t: t.startswith(MEETING + ", "))


def clock(t):
    return f"{t.hour % 12 or 12}:{t:%M} {'AM' if t.hour < 12 else 'PM'}"


def the_week(j):
    j.find("heading", lambda t: t != "")
    j.find("push button", f"{ALL_DAY}, All day")
    # The card from midnight says both ends in full, the day it began with its start.
    end = j.overnight_end
    until = clock(end) if end.date() == j.day else f"{end:%a} {clock(end)}"
    began = j.day - datetime.timedelta(days=1)
    j.find("push button", f"{OVERNIGHT}, from {began:%a} 10:00 PM until {until}")
    j.check_tree("the week")


def the_month(j):
    j.click(j.find("push button", "Month"))
    day = f"{j.day:%A}, {j.day:%B} {j.day.day}"
    # The seeded day holds the all-day event and the meeting at least.
    cell = j.find("list", lambda t: re.fullmatch(re.escape(day) + r", (\d+) events?(, \d+ tasks?)?", t) is not None
                  and int(t.split(", ")[2].split(" ")[0]) >= 2)
    journey.log("the day reads", repr(cell.name))
    weekdays = {n.name for n in j.find_all("label") if re.fullmatch(r"(Mon|Tue|Wed|Thu|Fri|Sat|Sun)", n.name or "")}
    assert {"Mon", "Tue", "Wed", "Thu", "Fri"} <= weekdays, weekdays
    # The night shift's row says both its ends, as the week's card does.
    end = j.overnight_end
    until = clock(end) if end.date() == j.day else f"{end:%a} {clock(end)}"
    began = j.day - datetime.timedelta(days=1)
    j.find("push button", f"{OVERNIGHT}, from {began:%a} 10:00 PM until {until}", within=cell)
    j.check_tree("the month")
    j.click(j.find("push button", "Week"))
    j.find("push button", f"{ALL_DAY}, All day")


def the_event_card(j):
    """The guests read as their count and answers, each face as its guest's name and answer."""
    j.press(j.find("push button", lambda t: t.startswith(MEETING + ", ")))
    j.find("heading", MEETING)
    guests = j.find("push button", "3 guests, 1 yes · 1 maybe · 1 awaiting")
    for face in ("Omar Haddad, Yes", "Lena Park, Maybe", "You, Awaiting"):
        j.find("image", face, within=guests)
    j.check_tree("the event card")
    # Unfolded, each guest is an item of the list with their answer.
    j.press(guests)
    j.find("list item", "Omar Haddad, Organizer, Yes")
    j.check_tree("the event card's guests")
    j.key("Escape")
    j.gone("heading", MEETING)


def quick_create(j):
    """The people, calendar and notes fields are there to a screen reader, and a guest added by address
    is a chip with its own remove button."""
    j.click(j.find("push button", "New"))
    j.find("text", "Name it — event or task")
    people = j.find("text", "Add people")
    j.find("push button", lambda t: t.startswith("Calendar: "))
    j.find("text", "Add notes or a location")
    j.check_tree("quick create")
    j.focus_text(people, "lee@outside.example")
    j.key("Return")
    j.find("push button", lambda t: t.startswith("Remove "))
    j.find("text", "Add more")
    j.check_tree("quick create with a guest")
    j.key("Escape")
    j.gone("text", "Name it — event or task")


def quick_create_times_by_keys(j):
    """The start list opens with the keys on the marked row, spoken as its time; Down moves to the next and
    Return picks it."""
    j.click(j.find("push button", "New"))
    field = j.find("text", "Name it — event or task")
    starts = j.find("push button", lambda t: t.startswith("Starts "))
    shown = starts.name[len("Starts "):]
    j.press(starts)
    marked = j.find("push button", shown)
    journey.wait_for(lambda: marked.getState().contains(journey.pyatspi.STATE_FOCUSED), what=f"the keys on {shown!r}")
    t = datetime.datetime.strptime(shown, "%I:%M %p")
    minutes = t.hour * 60 + t.minute
    if minutes < 23 * 60 + 45:
        j.key("Down")
        minutes = (minutes // 15 + 1) * 15
    else:
        j.key("Up")
        minutes = (minutes - 1) // 15 * 15
    j.key("Return")
    j.find("push button", "Starts " + clock(datetime.time(minutes // 60, minutes % 60)))
    j.gone("push button", shown)
    j.focus_text(field, "")
    j.key("Escape")
    j.gone("text", "Name it — event or task")


def the_tasks_page(j):
    """A task is an item of the list whose check box a screen reader ticks; the tick reaches the stand-in."""
    tasks.add_by_new_task(j, TASK)
    j.key("Escape")
    row = j.find("list item", TASK)
    check = j.find("check box", f"Complete “{TASK}”", within=row)
    j.check_tree("the Tasks page")
    check.queryAction().doAction(0)
    journey.wait_for(lambda: (tasks.tasks_document(j).get(TASK) or {}).get("isCompleted") is True,
                     what="the task ticked off in the stand-in's tasks document")
    j.find("check box", f"Mark “{TASK}” incomplete")


def the_side_column(j):
    """The composer is a text field; the chat's answer is text in the tree."""
    j.find("text", lambda t: t in ("Tell Plenwick what you need…", "Ask Plenwick anything…"))
    j.check_tree("the side column's needs-you tab")
    j.press(j.find("page tab", "To schedule"))
    j.check_tree("the side column's to-schedule tab")
    j.press(j.find("page tab", "Chat"))
    j.focus_text(j.find("text", lambda t: t.startswith("Ask Plenwick")), QUESTION)
    j.key("Return")
    j.find("label", ANSWER)
    j.find("label", QUESTION)
    j.check_tree("the chat")


def the_settings_pages(j):
    j.key("ctrl+comma")
    settings = j.window("Plenwick Settings")
    pages = ["General", "Appearance", "Notifications", "Shortcuts", "Calendars", "Tasks & Events", "Integrations",
             "Linear", "Account", "Software Update", "About"]
    for page in pages:
        j.press(j.find("push button", page, within=settings))
        if page == "Calendars":
            j.find("push button", "Add account", within=settings)
            j.find("check box", f"Show {ACCOUNT}", within=settings)
        j.check_tree(f"the {page} settings", within=settings)


if __name__ == "__main__":
    journey.run([sign_up_and_seed, the_week, the_month, the_event_card, quick_create, quick_create_times_by_keys,
                 the_tasks_page, the_side_column, the_settings_pages], KNOWN_FAULTS)
