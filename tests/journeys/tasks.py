"""Tasks: add one on the Tasks page, rename it to a long title with emoji, a
right-to-left mark and markup, find it renamed after a restart, and complete
it, each reaching the stand-in's tasks document; reorder tasks by dragging them in the list, where
the rows stay one under the other and the order reaches the stand-in; place
one from the "To schedule" tray, where the next row's offer gets room of its
own; and drag one onto the calendar's week, which books it there."""

import datetime
import json
import re

import account
import journey

# Steps that fail today for a fault being mended elsewhere: step -> what is wrong.
KNOWN_FAULTS = {}

TITLE = "Water the journey plants"
# Added after TITLE, in this order; the list shows them in the order they were added.
MORE = ["Alpha journey task", "Beta journey task", "Gamma journey task", "Delta journey task"]
ROW_HEIGHT = 44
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


def extents(node):
    return node.queryComponent().getExtents(journey.pyatspi.DESKTOP_COORDS)


def check_of(j, title):
    return j.find("check box", f"Complete “{title}”")


def add_by_new_task(j, title):
    """Adds a task from the Tasks page's "New task", checked in the stand-in's tasks
    document; gives back the add field, which keeps the caret."""
    j.click(j.find("push button", "Tasks"))
    j.find("page tab", "Today")
    j.click(j.find("push button", "New task"))
    # "New task" puts the caret into the add field.
    field = j.find("text", "Add a task")
    journey.wait_for(lambda: field.getState().contains(journey.pyatspi.STATE_FOCUSED), what="focus in the add field")
    j.type(title)
    j.key("Return")
    check_of(j, title)
    journey.wait_for(lambda: title in tasks_document(j), what="the task in the stand-in's tasks document")
    return field


def add_a_task(j):
    account.sign_up_and_onboard(j)
    add_by_new_task(j, TITLE)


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
    x, y = j.centre(j.find("check box", f"Complete “{TITLE}”"))
    j.click(None, button=3, at=(x + 120, y))
    j.click(j.find("menu item", "Rename"))
    field = j.find("text", "Task title")
    journey.wait_for(lambda: field.getState().contains(journey.pyatspi.STATE_FOCUSED), what="focus in the title field")
    enter_text(j, field, RENAMED)
    j.key("Return")
    j.find("check box", f"Complete “{RENAMED}”")
    journey.wait_for(lambda: RENAMED in tasks_document(j), what="the new title in the stand-in's tasks document")


def renamed_after_a_restart(j):
    account.quit_and_start_again(j)
    j.click(j.find("push button", "Tasks"))
    j.find("check box", f"Complete “{RENAMED}”")
    j.gone("check box", f"Complete “{TITLE}”", timeout=5)


def complete_it(j):
    j.click(check_of(j, RENAMED))

    def completed():
        task = tasks_document(j).get(RENAMED) or {}
        return task.get("isCompleted") is True

    journey.wait_for(completed, what="the task completed in the stand-in's tasks document")


def add_more_tasks(j):
    for title in MORE:
        # The add field under the list (the empty state's own one is hidden by now).
        field = j.find_all("text", "Add a task")[-1]
        if field.getState().contains(journey.pyatspi.STATE_FOCUSED):
            j.type(title)
        else:
            j.focus_text(field, title)
        j.key("Return")
        check_of(j, title)
    journey.wait_for(lambda: all(t in tasks_document(j) for t in MORE), what="the tasks at the stand-in")
    journey.wait_for(lambda: shown_order(j) == MORE, what=f"the tasks listed as added: {MORE}")


def shown_order(j):
    """The open tasks of MORE from top to bottom as drawn, once every row lies one
    row's height under the one above (none drawn over another, no gap)."""
    rows = sorted((extents(node)[1], title) for title in MORE for node in j.find_all("check box", f"Complete “{title}”"))
    if len(rows) != len(MORE):
        return None
    if any(b[0] - a[0] != ROW_HEIGHT for a, b in zip(rows, rows[1:])):
        return None
    return [title for _, title in rows]


def stored_order(j):
    document = tasks_document(j)
    return sorted(MORE, key=lambda t: (document.get(t) or {}).get("sortOrder", 0))


def drag_row(j, title, onto):
    """Carries a row by its middle onto another row's middle and lets go."""
    x, y, w, h = extents(check_of(j, title))
    tx, ty, tw, th = extents(check_of(j, onto))
    # Past the check, over the title.
    j.drag((x + 200, y + h // 2), (tx + 200, ty + th // 2), steps=16)


def settled_as(j, expected, what):
    journey.wait_for(lambda: shown_order(j) == expected, what=f"the rows drawn in place as {expected} ({what})")
    journey.wait_for(lambda: stored_order(j) == expected, what=f"the order {expected} at the stand-in ({what})")
    # It stays so once the stand-in has answered.
    journey.wait_for(lambda: shown_order(j) == expected, what=f"the rows still in place as {expected}")


def reorder_by_drag(j):
    alpha, beta, gamma, delta = MORE
    # Down over two rows, let go on the second: it lands under it.
    drag_row(j, alpha, gamma)
    settled_as(j, [beta, gamma, alpha, delta], "dragged down")
    # Up over two rows, let go on the top one: it lands above it.
    drag_row(j, delta, beta)
    settled_as(j, [delta, beta, gamma, alpha], "dragged up")
    # One row down, at once one row back up.
    drag_row(j, beta, gamma)
    settled_as(j, [delta, gamma, beta, alpha], "one row down")
    drag_row(j, beta, gamma)
    settled_as(j, [delta, beta, gamma, alpha], "one row back")


def tray_rows(j):
    """The tray's rows, top to bottom: (title, y, height)."""
    rows = []
    for node in j.find_all("list item"):
        if node.name in MORE:
            x, y, w, h = extents(node)
            rows.append((node.name, y, h))
    return sorted(rows, key=lambda r: r[1])


def tray_laid_out(j):
    rows = tray_rows(j)
    return len(rows) >= 2 and all(a[1] + a[2] <= b[1] and b[1] - (a[1] + a[2]) <= 4 for a, b in zip(rows, rows[1:]))


def offer_in(j, row_title):
    row = j.find("list item", row_title)
    return j.find("push button", lambda t: t.startswith("Fits ") and t.endswith(" · Place it"), within=row)


def place_from_the_tray(j):
    j.click(j.find("push button", "Calendar"))
    j.click(j.find("page tab", "To schedule"))
    journey.wait_for(lambda: tray_rows(j) and tray_laid_out(j), what="the tray's rows")
    first = tray_rows(j)[0][0]
    j.click(offer_in(j, first))
    journey.wait_for(lambda: (tasks_document(j).get(first) or {}).get("scheduledStart"),
                     what=f"{first!r} booked at the stand-in")
    journey.wait_for(lambda: first not in [r[0] for r in tray_rows(j)], what=f"{first!r} to leave the tray")
    # The next row offers its slot, with room of its own for the offer.
    following = tray_rows(j)[0][0]
    offer = offer_in(j, following)
    journey.wait_for(lambda: tray_laid_out(j), what="the rows under the offer to make room for it")
    ox, oy, ow, oh = extents(offer)
    _, y, h = tray_rows(j)[0]
    assert y <= oy and oy + oh <= y + h, ("the offer outside its row", (ox, oy, ow, oh), (y, h))
    j.placed = first


def drag_onto_the_calendar(j):
    title = tray_rows(j)[-1][0]
    row = j.find("list item", title)
    x, y, w, h = extents(row)
    tuesday = j.find("list", lambda t: t.startswith("Tuesday "))
    day = datetime.datetime.strptime(tuesday.name.split(" ", 1)[1], "%d %B")
    cx, cy, cw, ch = extents(tuesday)
    # The part of the column on screen: the grid scrolls it under the window's edges.
    wx, wy, ww, wh = extents(j.main_window())
    top, bottom = max(cy, wy + 200), min(cy + ch, wy + wh - 100)
    j.drag((x + w // 3, y + h // 2), (cx + cw // 2, (top + bottom) // 2), steps=20)

    def booked_on_tuesday():
        start = (tasks_document(j).get(title) or {}).get("scheduledStart")
        return start and re.match(r"\d{4}-\d{2}-\d{2}", start) and start[5:10] == day.strftime("%m-%d") and start

    start = journey.wait_for(booked_on_tuesday, what=f"{title!r} booked on {tuesday.name} at the stand-in")
    journey.log("booked at", start)
    journey.wait_for(lambda: title not in [r[0] for r in tray_rows(j)], what=f"{title!r} to leave the tray")
    # The booked task shows on the grid.
    j.find(None, lambda t: t.startswith(title + ","))


if __name__ == "__main__":
    journey.run([add_a_task, rename_it, renamed_after_a_restart, complete_it, add_more_tasks, reorder_by_drag, place_from_the_tray,
                 drag_onto_the_calendar], KNOWN_FAULTS)
