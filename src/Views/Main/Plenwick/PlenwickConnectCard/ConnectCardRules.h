#pragma once

// The rules of the chat's connect card and its two pickers, as plain values:
// the card's accounts, title and subtitle, which card of a service follows the
// connect state, the notes a confirmed picker posts and their keys; the
// calendars picker's order, count and once-only defaults; the Linear teams
// picker's first selection and what a save writes.

#include "Models/GCalendar.h"
#include "Models/GitHubConnection.h"
#include "Models/GoogleAccount.h"
#include "Models/LinearConnection.h"
#include "Models/PlenwickConnectCard.h"
#include "Models/PlenwickMessage.h"
#include "Models/SlackConnection.h"
#include "Services/Linear/LinearAPI.h"
#include "Store/Providers/ConnectOutcome.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace kit {
struct Integration;
}

namespace connectcard {

using Service = PlenwickConnectCard::Service;

// One connected account or workspace as the card lists it.
struct Account {
    QString id;
    QString name;
    bool needsReconnect = false;
    bool operator==(const Account&) const = default;
};

struct Sources {
    QList<GoogleAccount> accounts;
    QList<SlackConnection> slack;
    QList<LinearConnection> linear;
    QList<GitHubConnection> github;
};

QList<Account> accounts(Service service, const Sources& sources);
// The connect flow whose run the card waits for.
ConnectFlow flowOf(Service service);
const kit::Integration& integration(Service service);
// Google, Outlook and Linear open a picker under a landed account.
bool hasPicker(Service service);
// Whether the card of `messageID` is the newest card of its service: the last
// message with such a card decides.
bool isNewestCard(const QList<PlenwickMessage>& messages, Service service, const QString& messageID);
QString title(Service service, bool hasAccounts);
QString subtitle(Service service, const std::optional<QString>& reason, const QList<Account>& accounts);
QString addAnotherLabel(Service service);
// "Calendars" or "Teams"; empty for a service without a picker.
QString pickerLabel(Service service);
// The tooltip of an account's name.
QString accountHelp(const Account& account);

// How a picker was confirmed: right after a flow landed (`now`), for a new account (`isNew`).
struct After {
    bool isNew = false;
    bool now = false;
};
QString calendarsNote(Service service, After after, const QString& accountName, const QStringList& shown,
                      const QStringList& hidden);
QString calendarsKey(Service service, const QString& accountId, qint64 secondsSince1970);
// `names` empty: every team.
QString teamsNote(After after, const LinearConnection& connection, const QStringList& names);
QString teamsKey(const QString& connectionId, const QStringList& names, qint64 secondsSince1970);
QString workspaceName(const LinearConnection& connection);

// ---- the calendars picker ---------------------------------------------------------------

bool isWritable(const GCalendar& calendar);
// Primary first, then writable, then by name (ignoring case, in the locale); stable.
QList<GCalendar> orderedCalendars(QList<GCalendar> calendars, const QLocale& locale = QLocale());
// The keys the defaults switch off now: read-only calendars not yet defaulted.
QStringList defaultsToSwitchOff(const QList<GCalendar>& calendars, const QSet<QString>& defaulted);
// "3 of 5 on".
QString calendarsCount(int on, int total);

// ---- the Linear teams picker ------------------------------------------------------------

using TeamInfo = LinearAPI::TeamInfo;
using StateInfo = LinearAPI::StateInfo;

// The teams to check first: the saved filter (the store's copy before the
// handed-in one), narrowed to the listed teams; every team when nothing is left.
QSet<QString> initialTeams(const std::optional<LinearConnection>& storeCopy, const LinearConnection& handedIn,
                           const QList<TeamInfo>& teams);
// An empty only-list of columns: a save gives it the default columns.
bool needsDefaultColumns(const LinearConnection& connection);

struct TeamsSave {
    // None: every team (the `all` filter).
    std::optional<QStringList> ids;
    QHash<QString, QString> names;
    // Set when the columns are written: none inside means the `all` filter.
    std::optional<std::optional<QStringList>> columns;
    // The names handed back to the card; empty for every team.
    QStringList reported;
};
TeamsSave teamsSave(const LinearConnection& storeCopy, const QList<TeamInfo>& teams, const QSet<QString>& selected,
                    const QList<StateInfo>& states);
// "Pick at least one team." or "2 of 5 selected".
QString teamsStatus(int selected, int total);

}  // namespace connectcard
