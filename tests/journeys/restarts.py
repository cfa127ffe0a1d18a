"""What the user did survives restarts and damaged files: a Linear task
completed here stays completed after a restart while the stand-in's copy of
Linear still says In Progress, and a settings file found damaged at the next
start gives way to the settings the stand-in holds instead of being written
over them. Each is checked at the stand-in's request log."""

import json
import os
import urllib.parse

import account
import journey

# Steps that fail today for a fault being mended elsewhere: step -> what is wrong.
KNOWN_FAULTS = {}

ISSUE = "Fix the sync retry after a dropped connection"


def data_folder():
    return os.path.join(os.environ["XDG_DATA_HOME"], "Plenwick", "Plenwick")


def debug_lines():
    try:
        with open(os.path.join(data_folder(), "debug.log"), errors="replace") as log:
            return log.read().splitlines()
    except FileNotFoundError:
        return []


def body_data(request):
    """The document a PUT of the sync API carried."""
    data = journey.body_of(request).get("data")
    return json.loads(data) if isinstance(data, str) else data


def task_puts(j, since=0):
    return [body_data(r) for r in j.stand_in.requests(since)
            if r.get("method") == "PUT" and r.get("path") == "/v1/sync/tasks"]


def issue_task(tasks):
    return next((t for t in tasks or [] if t.get("title") == ISSUE), None)


def last_tasks(j, since=0):
    puts = task_puts(j, since)
    return puts[-1] if puts else []


def linear_state(j):
    """The state of the issue at the stand-in's Linear."""
    puts = [body_data(r) for r in j.stand_in.requests()
            if r.get("method") == "PUT" and r.get("path") == "/v1/sync/linearConnections"]
    if not puts or not puts[-1]:
        return None
    connection = urllib.parse.quote(puts[-1][0]["id"], safe="")
    status, answer = j.stand_in.call("GET", f"/_dev/sim/linear/issues?externalId={connection}")
    issues = (answer or {}).get("issues", []) if status == 200 else []
    return next((i.get("stateName") for i in issues if i.get("title") == ISSUE), None)


def last_seq(j):
    requests = j.stand_in.requests()
    return requests[-1]["seq"] if requests else 0


def start_again(j):
    assert j.program.quit() == 0
    j.launch()
    account.show_main_window(j)


def sign_up_with_linear(j):
    """Signs up and onboards with the Google calendar and a Linear workspace whose
    completed tasks move their issue to Done."""
    def connect_linear(j):
        opened = len(j.opened_links())
        j.click(j.find("push button", "Connect Linear"))
        journey.wait_for(lambda: len(j.opened_links()) > opened, what="Linear's consent page opened")
        status, _ = j.follow_consent(index=opened)
        assert status == 200, status
        j.click(j.find("push button", "Engineering"))
        j.click(j.find("push button", "In Progress"))
        j.click(j.find("push button", lambda text: text.startswith("Completing a task:")))
        j.click(j.find("menu item", "Moves the issue to Done"))
        j.find("push button", "Completing a task: Moves the issue to Done")

    account.sign_up_and_onboard(j, tools=connect_linear)
    j.find("label", lambda text: text.startswith("Watching your calendar") and "Linear" in text)


def completed_linear_task_stays_completed(j):
    j.click(j.find("push button", "Tasks"))
    j.click(j.find("check box", f"Complete “{ISSUE}”"))
    journey.wait_for(lambda: (issue_task(last_tasks(j)) or {}).get("isCompleted") is True,
                     what="the completion in the stand-in's tasks document")
    journey.wait_for(lambda: linear_state(j) == "Done", what="the issue moved to Done at Linear")

    restart = last_seq(j)
    merges = len([line for line in debug_lines() if "Linear merge" in line])
    start_again(j)
    journey.wait_for(lambda: len([line for line in debug_lines() if "Linear merge" in line]) > merges,
                     what="the first Linear pass after the start")
    # A change after that pass carries the whole task list: the issue's task is still completed.
    j.click(j.find("push button", "Tasks"))
    field = j.find_all("text", "Add a task")[-1]
    j.focus_text(field, "Something after the restart")
    j.key("Return")
    journey.wait_for(lambda: any(t.get("title") == "Something after the restart" for t in last_tasks(j, restart)),
                     what="the new task at the stand-in")
    for tasks in task_puts(j, restart):
        task = issue_task(tasks)
        assert task is None or task.get("isCompleted") is True, task
    j.gone("check box", f"Complete “{ISSUE}”", timeout=5)


def damaged_settings_give_way_to_the_servers(j):
    # A new user's calendar hides the weekends: they are shown, and so the stand-in holds.
    j.key("ctrl+comma")
    settings = j.window("Plenwick Settings")
    j.click(j.find("push button", "Appearance", within=settings))
    switch = j.find("check box", "Show weekends", within=settings)
    assert not checked(switch), "weekends are hidden by default"
    j.click(switch)
    journey.wait_for(lambda: checked(switch), what="the Show weekends switch on")
    journey.wait_for(lambda: (sent_settings(j) or {}).get("hideWeekends") is False,
                     what="weekends shown in the stand-in's settings document")
    j.click(j.find("push button", "Calendar", within=j.main_window()))
    j.find("list", weekend_day)

    assert j.program.quit() == 0
    with open(os.path.join(data_folder(), "settings.json"), "w") as damaged:
        damaged.write('{"hideWeekends": false, "appear')
    restart = last_seq(j)
    j.launch()
    account.show_main_window(j)
    # The stand-in's settings come back (the week shows its weekend again), and
    # this computer's defaults never went over them.
    j.click(j.find("push button", "Calendar", within=j.main_window()))
    j.find("list", weekend_day)
    puts = [body_data(r) for r in j.stand_in.requests(restart)
            if r.get("method") == "PUT" and r.get("path") == "/v1/sync/settings"]
    assert all(p.get("hideWeekends") is False for p in puts), puts
    # The damaged bytes are kept beside.
    assert any(name.startswith("settings.json.corrupt-") for name in os.listdir(data_folder()))


def weekend_day(name):
    """A day column of the week grid that is a Saturday or a Sunday."""
    return name.startswith(("Saturday ", "Sunday "))


def checked(node):
    return node.getState().contains(journey.pyatspi.STATE_CHECKED)


def sent_settings(j):
    """The last settings document the program wrote to the stand-in."""
    puts = [body_data(r) for r in j.stand_in.requests()
            if r.get("method") == "PUT" and r.get("path") == "/v1/sync/settings"]
    return puts[-1] if puts else None


if __name__ == "__main__":
    journey.run([sign_up_with_linear, completed_linear_task_stays_completed, damaged_settings_give_way_to_the_servers],
                KNOWN_FAULTS)
