"""Tasks: add one on the Tasks page, rename it to a long title with emoji, a
right-to-left mark and markup, find it renamed after a restart, and complete
it, each reaching the stand-in's tasks document."""

import json

import account
import journey

# Steps that fail today for a fault being mended elsewhere: step -> what is wrong.
KNOWN_FAULTS = {}

TITLE = "Water the journey plants"
# 300 characters: emoji, a right-to-left mark and text that looks like markup, kept as typed.
RENAMED = ("Water 🌱 the \u200fjourney <b>plants</b> · " * 10)[:299] + "."
assert len(RENAMED) == 300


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


def enter_text(j, field, text):
    """Replaces the field's text with `text`, character by character as typed.
    xdotool types a character outside the keyboard's map by remapping a key for
    it, which a busy X server can lose: each character is checked in the field
    and typed again if it did not arrive."""
    def content():
        return field.queryText().getText(0, -1)

    j.key("ctrl+a", "BackSpace")
    journey.wait_for(lambda: content() == "", what="the field emptied")
    for index, character in enumerate(text):
        wanted = text[:index + 1]
        for attempt in range(6):
            j.type(character)
            try:
                journey.wait_for(lambda: content() == wanted, timeout=3, what=f"{character!r} in the field")
                break
            except journey.JourneyFailure:
                journey.log(f"typing {character!r} again")
                while len(content()) > index:
                    j.key("BackSpace")
        else:
            raise journey.JourneyFailure(f"could not type {character!r}")


def rename_it(j):
    # The row's menu, opened on its title, just past the check.
    x, y = j.centre(j.find("push button", f"Complete “{TITLE}”"))
    j.click(None, button=3, at=(x + 120, y))
    j.click(j.find("menu item", "Rename"))
    field = j.find("text", "Task title")
    journey.wait_for(lambda: field.getState().contains(journey.pyatspi.STATE_FOCUSED), what="focus in the title field")
    enter_text(j, field, RENAMED)
    j.key("Return")
    j.find("push button", f"Complete “{RENAMED}”")
    journey.wait_for(lambda: RENAMED in tasks_document(j), what="the new title in the stand-in's tasks document")


def renamed_after_a_restart(j):
    account.quit_and_start_again(j)
    j.click(j.find("push button", "Tasks"))
    j.find("push button", f"Complete “{RENAMED}”")
    j.gone("push button", f"Complete “{TITLE}”", timeout=5)


def complete_it(j):
    j.click(j.find("push button", f"Complete “{RENAMED}”"))

    def completed():
        task = tasks_document(j).get(RENAMED) or {}
        return task.get("isCompleted") is True

    journey.wait_for(completed, what="the task completed in the stand-in's tasks document")


if __name__ == "__main__":
    journey.run([add_a_task, rename_it, renamed_after_a_restart, complete_it], KNOWN_FAULTS)
