#pragma once

#include "Models/GoogleAccount.h"

#include <QCoroTask>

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
    // Cancels the running connect attempt, if any; the flow reports its end.
    virtual void cancelConnect() = 0;
    // Signs the account in again (an Outlook account through Outlook).
    virtual void startGoogleReconnect(const GoogleAccount& account) = 0;
    // Removes the account here at once, then tells the server; never throws.
    virtual QCoro::Task<> removeAccount(GoogleAccount account) = 0;
};

}  // namespace ports
