"""Tasks: add one on the Tasks page and complete it, each reaching the
stand-in's tasks document."""

import json

import account
import journey

# Steps that fail today for a fault being mended elsewhere: step -> what is wrong.
KNOWN_FAULTS = {}

TITLE = "Water the journey plants"


def tasks_document(j):
    """The tasks the program last wrote to the stand-in, by title."""
    puts = [r for r in j.stand_in.requests() if r.get("method") == "PUT" and r.get("path") == "/v1/sync/tasks"]
    if not puts:
        return {}
    data = json.loads(puts[-1]["body"]).get("data")
    if isinstance(data, str):
        data = json.loads(data)
    items = data if isinstance(data, list) else (data or {}).get("tasks", [])
    return {item.get("title"): item for item in items if isinstance(item, dict)}


def add_a_task(j):
    account.sign_up_and_onboard(j)
    j.click(j.find("push button", "Tasks"))
    j.find("page tab", "Today")
    j.click(j.find("push button", "New task"))
    # "New task" puts the caret into the add field.
    field = j.find("text", "Add a task")
    journey.wait_for(lambda: field.getState().contains(journey.pyatspi.STATE_FOCUSED), what="focus in the add field")
    j.type(TITLE)
    j.key("Return")
    j.find("push button", f"Complete “{TITLE}”")
    journey.wait_for(lambda: TITLE in tasks_document(j), what="the task in the stand-in's tasks document")


def complete_it(j):
    j.click(j.find("push button", f"Complete “{TITLE}”"))

    def completed():
        task = tasks_document(j).get(TITLE) or {}
        return task.get("isCompleted") is True

    journey.wait_for(completed, what="the task completed in the stand-in's tasks document")


if __name__ == "__main__":
    journey.run([add_a_task, complete_it], KNOWN_FAULTS)
