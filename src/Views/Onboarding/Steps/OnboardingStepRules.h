#pragma once

// The rules of the first-run steps as plain functions over the store's records:
// the welcome screen's sizes; the calendar pick's order, groups, badges,
// defaults and cursor; the connect steps' failure line and the guard against a
// Cancel that is really the second click of a Connect; and the ready step's
// found items, texts and setup summary.

#include "Models/GCalendar.h"
#include "Models/GitHubConnection.h"
#include "Models/GoogleAccount.h"
#include "Models/LinearConnection.h"
#include "Models/PlenwickTriage.h"
#include "Models/SlackConnection.h"
#include "Models/UserSession.h"
#include "Store/Providers/ConnectOutcome.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace onboarding {

// ---- welcome ---------------------------------------------------------------------------------

namespace welcome {
// The stage above the footer: the height given less 106, at least 0.
double stageHeight(double height);
// The product picture's visible height: the stage less 264, at least 140.
double glimpseHeight(double height);
// The picture's width: the width given less 150, at most 1040.
double glimpseWidth(double width);
}  // namespace welcome

// ---- calendar pick ---------------------------------------------------------------------------

namespace calendarpick {

// "owner" and "writer" mark the user's own or writable calendars; any other role counts as shared.
bool isWritable(const GCalendar& calendar);
// Primary first, then writable ones, then by name ignoring case in the user's
// locale; ties keep the store's order.
QList<GCalendar> sorted(QList<GCalendar> calendars);

struct Group {
    GoogleAccount account;
    QList<GCalendar> calendars;
};
// One group per account with calendars, in the store's order of accounts; the
// account's calendars are those whose account e-mail is exactly its e-mail.
QList<Group> groups(const QList<GoogleAccount>& accounts, const QList<GCalendar>& calendars);
// The rows in the order they are shown, as keys.
QStringList flatKeys(const QList<Group>& groups);

// "Primary", "Shared", or none for a writable calendar that is not primary.
std::optional<QString> badge(const GCalendar& calendar);
// The note under the list shows when any calendar is shared.
bool showsSharedNote(const QList<GCalendar>& calendars);
// The row's title: its name, or its id when it has none.
QString title(const GCalendar& calendar);

// The shared calendars to switch off once: those of the accounts connected in
// this run (`defaultsFor`, lower-cased e-mails) not yet in `handled`, in the
// store's order; each is added to `handled`.
QStringList defaultsToSwitchOff(const QList<GCalendar>& calendars, const QSet<QString>& defaultsFor,
                                QSet<QString>& handled);

// The cursor after an arrow key (+1 down, -1 up): the first row when it is on
// none of `keys`, else one further, never past either end; none without rows.
std::optional<QString> moved(const QStringList& keys, const std::optional<QString>& cursor, int step);
// The row the space bar switches: the cursor's, else the first; none without rows.
std::optional<QString> spaceTarget(const QStringList& keys, const std::optional<QString>& cursor);

// When a row reveals itself, seconds after it comes on screen: 0.12, then 0.035
// more per place in its group, counting at most 14 places.
double revealDelay(int indexInGroup);

}  // namespace calendarpick

// ---- the connect steps -----------------------------------------------------------------------

namespace connect {

// The flows a step shows failures of.
enum class Family { calendars, tools };
bool belongs(ConnectFlow flow, Family family);
// The seq a start from the step records: the latest outcome's, or 0 before any.
qint64 attemptSeq(const std::optional<ConnectOutcome>& latest);
// The failure to show: the latest outcome's message when it came after the
// user's last start from the step, from one of the family's flows, and failed
// (or was called off in the browser, which says so).
std::optional<QString> failure(std::optional<qint64> attemptSeq, const std::optional<ConnectOutcome>& latest,
                               Family family);

// Keeps a Cancel that lands right after its row turned busy (the second click
// of a double click on Connect) from cancelling. Times are elapsed time.
class CancelGuard {
public:
    static constexpr std::chrono::milliseconds kPause{800};

    // The row's busy flag changed (not called for the value it is first shown with).
    void busyChanged(bool busy, std::chrono::milliseconds now);
    // A Cancel at `now` is meant: none yet, or 0.8 s or more after the row turned busy.
    bool isDeliberate(std::chrono::milliseconds now) const;
    const std::optional<std::chrono::milliseconds>& busySince() const { return m_busySince; }

private:
    std::optional<std::chrono::milliseconds> m_busySince;
};

// The calendar step's two tiles: the first account that is not Outlook, and the first that is.
std::optional<GoogleAccount> googleAccount(const QList<GoogleAccount>& accounts);
std::optional<GoogleAccount> outlookAccount(const QList<GoogleAccount>& accounts);
// A tile's hover text and spoken name, by whether it waits for the browser.
QString tileHelp(const QString& name, bool busy);
QString tileAccessibleName(const QString& name, bool busy);

// The tools step's detail lines, from each list's first connection; empty while there is none.
QString slackDetail(const QList<SlackConnection>& connections);
QString linearDetail(const QList<LinearConnection>& connections);
QString gitHubDetail(const QList<GitHubConnection>& connections);

}  // namespace connect

// ---- ready -----------------------------------------------------------------------------------

namespace ready {

// The first three items that need the user, in the server's order.
QList<PlenwickTriageItem> found(const PlenwickTriage& triage);
// The first word of the user's name (split at spaces only); none without one.
std::optional<QString> firstName(const std::optional<UserSession>& session);
QString title(qsizetype foundCount, const std::optional<QString>& firstName);
QString subtitle(qsizetype foundCount, bool assistantOn);
// The icon of a found card, by where the item comes from.
QString sourceIcon(PlenwickTriageSource source);

// One row of the summary shown when nothing was found.
struct SetupRow {
    QString id;  // "calendars", "tools", "assistant"
    QString icon;
    QString title;
    QString detail;
    bool ready = false;  // shows the "Ready" label
    int order = 0;       // its entrance order

    bool operator==(const SetupRow&) const = default;
};
QList<SetupRow> setupRows(const QList<GoogleAccount>& accounts, bool slack, bool linear, bool gitHub, bool assistantOn);
// "1 handled quietly while you set up", "12 handled …"; none below 1.
std::optional<QString> handledLine(qint64 handledCount);

}  // namespace ready

}  // namespace onboarding
