#pragma once

namespace ports {

// Starting the connect of a calendar account (a new Google or Outlook account).
// Each start replaces a connect attempt still running and returns at once; while
// the flow runs, the store's `connecting` names it and `isSigningIn` is true,
// and its end is reported as a connect outcome.
class CalendarConnects {
public:
    virtual ~CalendarConnects() = default;
    virtual void startGoogleConnect() = 0;
    virtual void startMicrosoftConnect() = 0;
};

}  // namespace ports
