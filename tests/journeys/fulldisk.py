"""A full disk, with the stand-in out of reach at the same time: the window
says the changes cannot be saved, a task added then is kept, also across a
quit and a start while the disk is still full, and it reaches the data folder
once there is space and the stand-in once it answers again. The data folder is
a small memory file system of the journey's own, filled up."""

import errno
import json
import os
import subprocess
import sys

import account
import journey

# Steps that fail today for a fault being mended elsewhere: step -> what is wrong.
KNOWN_FAULTS = {}

TITLE = "Written while the disk is full"
FULL = "Plenwick can’t save your changes: the disk is full."


def data_folder():
    return os.path.join(os.environ["XDG_DATA_HOME"], "Plenwick", "Plenwick")


def filler():
    return os.path.join(data_folder(), "filler")


def mount_small_disk():
    """A 16 MB memory file system as the data folder; False where none can be mounted."""
    os.makedirs(data_folder(), exist_ok=True)
    done = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=16m,mode=0700", "tmpfs", data_folder()],
                          capture_output=True, text=True)
    if done.returncode != 0:
        journey.log("no file system can be mounted here:", done.stderr.strip())
    return done.returncode == 0


def fill_the_disk():
    with open(filler(), "ab", buffering=0) as out:
        for size in (65536, 512, 1):
            try:
                while True:
                    out.write(b"x" * size)
            except OSError as error:
                if error.errno != errno.ENOSPC:
                    raise


def stored_tasks():
    try:
        with open(os.path.join(data_folder(), "tasks.json")) as stored:
            return [t.get("title") for t in json.load(stored)]
    except (FileNotFoundError, ValueError):
        return []


def says_full(j):
    j.find(None, lambda text: text.startswith(FULL), within=j.main_window())


def sign_up(j):
    account.sign_up_and_onboard(j)


def a_task_while_the_disk_is_full_and_the_server_away(j):
    fill_the_disk()
    j.processes.stop(j.stand_in.process)
    j.click(j.find("push button", "Tasks"))
    j.focus_text(j.find_all("text", "Add a task")[-1], TITLE)
    j.key("Return")
    j.find("check box", f"Complete “{TITLE}”")
    says_full(j)
    assert TITLE not in stored_tasks()


def quit_and_start_while_still_full(j):
    assert j.program.quit() == 0
    assert TITLE not in stored_tasks()
    j.launch()
    # Without the stand-in the shell says it can't reach the server.
    j.find("label", "Can't reach the server")
    j.xdotool("mousemove", "--sync", *j.centre(j.find("push button", "Tasks")))
    j.find("tool tip", "Tasks")
    j.click(j.find("push button", "Tasks"))
    j.find("check box", f"Complete “{TITLE}”")
    says_full(j)


def saved_once_there_is_space(j):
    os.remove(filler())
    journey.wait_for(lambda: TITLE in stored_tasks(), what="the task in the data folder")
    j.gone(None, lambda text: text.startswith(FULL))


def sent_once_the_server_answers(j):
    # Started again on its own data: the same user and documents, a new control secret.
    os.remove(os.path.join(j.stand_in.data, "control-secret"))
    j.stand_in = journey.StandIn(j.processes, j.stand_in.data)

    def sent():
        for request in j.stand_in.requests():
            if request.get("method") == "PUT" and request.get("path") == "/v1/sync/tasks":
                data = journey.body_of(request).get("data")
                data = json.loads(data) if isinstance(data, str) else data
                if any(t.get("title") == TITLE for t in data or []):
                    return True
        return False
    # The event stream comes back after its back-off, and its first pass sends what waits.
    journey.wait_for(sent, timeout=3 * journey.TIMEOUT, what="the task at the stand-in")


if __name__ == "__main__":
    if not mount_small_disk():
        print("SKIP: no file system can be mounted for the journey")
        sys.exit(77)
    journey.run([sign_up, a_task_while_the_disk_is_full_and_the_server_away, quit_and_start_while_still_full,
                 saved_once_there_is_space, sent_once_the_server_answers], KNOWN_FAULTS)
