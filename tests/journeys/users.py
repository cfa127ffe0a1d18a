"""Two people on one computer: Robin signs up, sets up her calendar and leaves it on
a day of her choosing, then signs out; Sam signs up on the same computer, skips
the calendar, moves to a week of his own and signs out; Robin signs in again and
finds her own place: no first-run steps, her day, nothing of Sam's. The stand-in
shows that Sam's sign-up sent nothing of Robin's and Robin's return took her own
data back instead of sending an empty one."""

import subprocess

import journey

KNOWN_FAULTS = {}

ROBIN = ("Robin Vale", "robin@example.com", "a long journey password")
SAM = ("Sam Oduya", "sam@example.com", "another long password")


def step_label(number=None):
    if number is None:
        return lambda text: text.startswith("Step ") and " of 7" in text
    return lambda text: text.startswith(f"Step {number} of 7")


def selected(node):
    return node.getState().contains(journey.pyatspi.STATE_SELECTED)


def main(j):
    return j.main_window()


def last_seq(j):
    return max([r.get("seq", 0) for r in j.stand_in.requests()] or [0])


def fill_sign_up(j, person):
    name, email, password = person
    j.find("heading", "Create your account")
    if j.find_all("push button", "Use email instead"):
        j.click(j.find("push button", "Use email instead"))
    j.focus_text(j.find("text", "Your name (optional)"), name)
    j.focus_text(j.find("text", "you@example.com"), email)
    j.focus_text(j.find("password text", "Choose a password"), password)
    j.click(j.find("push button", "Create account"))


def mode_button(j, mode):
    return j.find("push button", mode, within=main(j))


def events_shown(j):
    """The names of the events the calendar's days show ("Stand-up, 9:30 – 9:45")."""
    return {n.name for day in j.find_all("list", within=main(j)) for n in j.find_all("push button", within=day)}


def first_day_shown(j):
    """The name of the first day the calendar shows ("Monday, March 1"): where it stands."""
    days = j.find_all("list", within=main(j))
    return days[0].name if days else None


def has_events(j, timeout=5):
    """Whether the day shown holds events, once they have had time to arrive."""
    try:
        return bool(journey.wait_for(lambda: events_shown(j), timeout=timeout, what="events"))
    except journey.JourneyFailure:
        return False


def sign_out(j, person):
    j.click(j.find("push button", person[0]))
    settings = j.window("Plenwick Settings")
    # Taken off the screen after an earlier sign-out, Settings is put back as a window manager would.
    subprocess.run(["xdotool", "search", "--name", "^Plenwick Settings$", "windowmap", "--sync", "windowraise"],
                   check=True)
    j.click(j.find("push button", "Sign out", within=settings))
    j.find("heading", "Welcome back", within=main(j))
    # No window manager here: Settings is taken off the screen as one would unmap it.
    subprocess.run(["xdotool", "search", "--name", "^Plenwick Settings$", "windowunmap", "--sync"], check=True)


def sign_up_with_a_calendar(j, person):
    """A new user's sign-up and whole first run with the stand-in's Google calendar, into the shell."""
    j.launch()
    j.click(j.find("push button", "Get started"))
    fill_sign_up(j, person)
    j.find("unknown", step_label(3))
    j.click(j.find("push button", "Connect Google Calendar"))
    status, _ = j.follow_consent()
    assert status == 200, status
    j.find("unknown", step_label(4))
    j.click(j.find("push button", "Continue"))
    j.find("unknown", step_label(5))
    j.click(j.find("push button", "Continue"))
    j.find("unknown", step_label(6))
    j.click(j.find("push button", "Continue"))
    j.find("unknown", step_label(7))
    j.click(j.find("push button", "Open Plenwick"))
    j.find("push button", person[0])
    # The welcome curtain takes every click until it has gone: the rail's tool tip shows once it has.
    j.xdotool("mousemove", "--sync", *j.centre(j.find("push button", "Tasks")))
    j.find("tool tip", "Tasks")


def robin_signs_up_and_leaves_a_day(j):
    sign_up_with_a_calendar(j, ROBIN)

    # Her place: the day view, two days on, or back to an earlier day where
    # those two hold none of her events (the stand-in fills one working week).
    j.click(mode_button(j, "Day"))
    journey.wait_for(lambda: selected(mode_button(j, "Day")), what="Day chosen")
    first_day = journey.wait_for(lambda: first_day_shown(j), what="the day shown")
    for button in ["Next", "Next"] + ["Previous"] * 10:
        if button == "Previous" and first_day_shown(j) != first_day and has_events(j):
            break
        shown = first_day_shown(j)
        j.click(j.find("push button", lambda t, b=button: t.startswith(b), within=main(j)))
        journey.wait_for(lambda: first_day_shown(j) not in (None, shown), what=f"the day after {button}")
    j.robin_place = first_day_shown(j)
    j.robin_events = journey.wait_for(lambda: events_shown(j), what="Robin's events on her day")
    assert j.robin_place != first_day
    journey.log("Robin leaves the calendar on", j.robin_place,
                [d.name for d in j.find_all("list", within=main(j))][:10])
    sign_out(j, ROBIN)


def sam_signs_up_and_leaves_a_week(j):
    j.mark = last_seq(j)
    # The computer holds Robin's data: the form opens for signing in; Sam creates an account.
    j.click(j.find("link", "Create an account", within=main(j)))
    fill_sign_up(j, SAM)
    # A new user: the first run starts at the calendar step, which he skips.
    j.find("unknown", step_label(3))
    j.click(j.find("push button", "Skip"))
    j.find("unknown", step_label(5))
    j.click(j.find("push button", "Skip"))
    j.find("push button", SAM[0])
    j.gone("unknown", step_label(), timeout=10)
    # Nothing of Robin's is on screen: not her day, not her name.
    journey.wait_for(lambda: first_day_shown(j), what="Sam's calendar")
    assert first_day_shown(j) != j.robin_place, "Sam's calendar opened on Robin's day"
    assert not selected(mode_button(j, "Day")), "Sam's calendar opened in Robin's day view"
    assert not j.find_all("push button", ROBIN[0]), "Robin's name is on Sam's rail"
    assert not events_shown(j) & j.robin_events, f"Robin's events show for Sam: {events_shown(j) & j.robin_events}"
    # Nothing of Robin's went to Sam's documents on the server.
    for request in j.stand_in.requests(j.mark):
        if request.get("method") == "PUT" and "/v1/sync/" in request.get("path", ""):
            body = journey.body_of(request)
            assert "dev@plenwick.test" not in str(body), f"Robin's calendar account went to Sam's {request['path']}"

    j.click(mode_button(j, "Week"))
    journey.wait_for(lambda: selected(mode_button(j, "Week")), what="Week chosen")
    j.click(j.find("push button", lambda t: t.startswith("Next"), within=main(j)))
    sign_out(j, SAM)


def robin_finds_her_own_place(j):
    mark = last_seq(j)
    j.focus_text(j.find("text", "you@example.com", within=main(j)), ROBIN[1])
    j.focus_text(j.find("password text", "Password", within=main(j)), ROBIN[2])
    j.key("Return")
    j.find("push button", ROBIN[0])
    # Straight into her shell: the first run is behind her.
    j.gone("unknown", step_label(), timeout=10)
    journey.wait_for(lambda: selected(mode_button(j, "Day")), what="Robin's day view")
    journey.wait_for(lambda: first_day_shown(j) == j.robin_place, what=f"Robin's day {j.robin_place}")
    assert not j.find_all("push button", SAM[0]), "Sam's name is on Robin's rail"
    # Her documents came back from the server; none went up empty in their place.
    journey.wait_for(lambda: [r for r in j.stand_in.requests_matching("GET", "/v1/sync", mark)
                              if r.get("path", "").split("?")[0] == "/v1/sync"],
                     what="Robin's documents pulled")
    for request in j.stand_in.requests(mark):
        if request.get("method") == "PUT" and request.get("path", "").endswith("/v1/sync/accounts"):
            body = journey.body_of(request)
            assert "dev@plenwick.test" in str(body), f"Robin's accounts were sent without her account: {body}"
    # Her calendar came back with her data: her events on her day.
    journey.wait_for(lambda: events_shown(j) & j.robin_events, what="Robin's events back on her day")


if __name__ == "__main__":
    journey.run([robin_signs_up_and_leaves_a_day, sam_signs_up_and_leaves_a_week, robin_finds_her_own_place],
                KNOWN_FAULTS)
