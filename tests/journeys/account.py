"""A new user's first run: sign up with e-mail, the whole onboarding with a
Google calendar (Slack's permission refused on the way), then quit and start again (the session is kept), then sign
out and sign in again."""

import subprocess

import journey

# Steps that fail today for a fault being mended elsewhere: step -> what is wrong.
KNOWN_FAULTS = {}

EMAIL = "robin@example.com"
PASSWORD = "a long journey password"


def step_label(number):
    return lambda text: text.startswith(f"Step {number} of 7")


def sign_up_and_onboard(j, tools=None):
    """Signs up and walks the first run; `tools(j)` does the tools step instead of
    the usual Slack refusal."""
    j.launch()
    j.click(j.find("push button", "Get started"))
    j.find("unknown", step_label(2))
    create_account_and_onboard(j, tools=tools)
    signups = j.stand_in.requests_matching("POST", "/v1/auth/signup")
    assert len(signups) == 1, signups


def create_account_and_onboard(j, name="Robin Vale", email=EMAIL, tools=None):
    """From the sign-up form: creates the account by e-mail and walks the rest of the first run."""
    # The form opens on the e-mail fields where a sign-in form was shown before.
    # A click that landed while the form was still coming in is made again.
    def name_field():
        fields = j.find_all("text", "Your name (optional)")
        if fields:
            return fields[0]
        swap = j.find_all("push button", "Use email instead")
        if swap:
            j.click(swap[0])
            return j.find("text", "Your name (optional)", timeout=10)
        return None
    j.focus_text(journey.wait_for(name_field, what="the sign-up form's e-mail fields"), name)
    j.focus_text(j.find("text", "you@example.com"), email)
    j.focus_text(j.find("password text", "Choose a password"), PASSWORD)
    j.click(j.find("push button", "Create account"))

    j.find("unknown", step_label(3))

    # The Google calendar: the program opens the consent page in the browser;
    # the user allows it and the browser follows the redirect back to the program.
    opened = len(j.opened_links())
    j.click(j.find("push button", "Connect Google Calendar"))
    journey.wait_for(lambda: len(j.opened_links()) > opened, what="Google's consent page opened")
    status, _ = j.follow_consent(index=opened)
    assert status == 200, status
    j.find("unknown", step_label(4))
    assert j.stand_in.requests_matching("POST", "/v1/providers/google/connect")
    # The account's calendars are offered to watch.
    j.find("push button", "dev@plenwick.test")
    j.click(j.find("push button", "Continue"))
    j.find("unknown", step_label(5))
    if tools:
        tools(j)
    else:
        refuse_slack(j)
    j.click(j.find("push button", "Continue"))
    j.find("unknown", step_label(6))
    j.click(j.find("push button", "Continue"))
    j.find("unknown", step_label(7))
    # With something that needs the user today (a clash in the sample week, which
    # depends on the day and hour), the step names it instead of the user.
    first_name = name.split()[0]
    j.find("heading", lambda text: text == f"You’re all set, {first_name}." or text.startswith("Plenwick already found"))
    j.click(j.find("push button", "Open Plenwick"))
    show_main_window(j, name)


def refuse_slack(j):
    # Slack's permission refused in the browser: the step says it did not connect.
    opened = len(j.opened_links())
    j.click(j.find("push button", "Connect Slack"))
    journey.wait_for(lambda: len(j.opened_links()) > opened, what="Slack's consent page opened")
    status, _ = j.follow_consent(index=opened, allow=False)
    assert status == 200, status
    j.find(None, lambda text: text.startswith("Slack didn’t connect"))
    j.find("push button", "Connect Slack")
    assert not j.stand_in.requests_matching("POST", "/v1/providers/slack/connect")


def show_main_window(j, name="Robin Vale"):
    j.find("push button", "Calendar")
    j.find("push button", "Tasks")
    j.find("push button", name)
    j.find("push button", "Week")
    # "Watching your calendar", or "… & Linear" and the like with a tool connected.
    j.find("label", lambda text: text.startswith("Watching your calendar"))
    # The welcome curtain covers the shell, which is in the tree already, and takes
    # every click until it has gone: the rail's tool tip shows once the pointer
    # reaches the shell itself.
    j.xdotool("mousemove", "--sync", *j.centre(j.find("push button", "Tasks")))
    j.find("tool tip", "Tasks")


def quit_and_start_again(j):
    assert j.program.quit() == 0
    # The session and the onboarding are kept: the next start opens the main window.
    j.launch()
    show_main_window(j)
    j.gone("unknown", step_label(1), timeout=5)


def sign_out_and_in(j):
    main = sign_out(j)
    sign_in(j, main)
    logins = j.stand_in.requests_matching("POST", "/v1/auth/login")
    assert len(logins) == 1, logins


def sign_out(j, name="Robin Vale"):
    """Signs out in Settings; returns the main window, which then asks to sign in again."""
    j.click(j.find("push button", name))
    # Settings taken off the screen at an earlier sign-out is still shown as the
    # program sees it: it comes back as a window manager would map it again.
    subprocess.run(["xdotool", "search", "--name", "^Plenwick Settings$", "windowmap", "--sync"], check=False)
    settings = j.window("Plenwick Settings")
    j.click(j.find("push button", "Sign out", within=settings))
    main = j.main_window()
    j.find("heading", "Welcome back", within=main)
    # Where the desktop does not composite, Settings has the desktop's own frame and no
    # drawn buttons; the journey's X server has no window manager to close it, so it is
    # taken off the screen as a window manager would unmap it.
    subprocess.run(["xdotool", "search", "--name", "^Plenwick Settings$", "windowunmap", "--sync"], check=True)
    return main


def sign_in(j, main, email=EMAIL, name="Robin Vale"):
    j.focus_text(j.find("text", "you@example.com", within=main), email)
    j.focus_text(j.find("password text", "Password", within=main), PASSWORD)
    j.key("Return")
    show_main_window(j, name)


if __name__ == "__main__":
    journey.run([sign_up_and_onboard, quit_and_start_again, sign_out_and_in], KNOWN_FAULTS)
