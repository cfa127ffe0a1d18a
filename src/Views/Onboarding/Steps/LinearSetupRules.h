#pragma once

// The first run's Linear setup as plain rules over one connection and the
// workspace's teams and workflow states: which chips are on, what a tap on a
// team or a column stores, which columns show and in which order, and when a
// change finishes the setup.

#include "Models/LinearCompleteAction.h"
#include "Models/LinearConnection.h"
#include "Services/Linear/LinearAPI.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace onboarding::linearsetup {

// "Leaves the issue as it is", "Moves the issue to Done", "Moves the issue to Canceled".
QString completeText(LinearCompleteAction action);

bool includesTeam(const LinearConnection& live, const QString& teamId);
// What an empty choice means, said under its chips; empty while something is chosen.
QString noTeamsNote(const LinearConnection& live);
QString noColumnsNote(const LinearConnection& live);
bool includesState(const LinearConnection& live, const QString& name);

// What a tap stores: `ids` none means every one (`all`).
struct TeamChoice {
    std::optional<QStringList> ids;
    QMap<QString, QString> names;
    bool operator==(const TeamChoice&) const = default;
};
// A team chip turned on or off; none when nothing changes (turning on a team
// already chosen). Choosing exactly the loaded teams stores `all` with no
// names; otherwise the ids with a name for each, from the loaded teams, else
// the connection's names, else the id itself.
std::optional<TeamChoice> setTeam(const LinearConnection& live, const QList<LinearAPI::TeamInfo>& teams,
                                  const QString& teamId, bool included);

// The column names to offer, in column order, one per name: the states of the
// chosen teams (of every team while the filter is `all` or an empty list, so
// that turning the last team off still shows the columns), the first state of
// a name standing for all of that name.
QStringList visibleStates(const LinearSelection& teamFilter, const QList<LinearAPI::StateInfo>& states);

// A column chip turned on or off; none when nothing changes. Choosing exactly
// the offered columns stores every one (`ids` none).
std::optional<std::optional<QStringList>> setState(const LinearConnection& live, const QStringList& visible,
                                                   const QString& name, bool included);

// Columns by workflow type (backlog, unstarted, started, completed, canceled,
// any other), then position, then name in plain text order.
bool columnBefore(const LinearAPI::StateInfo& a, const LinearAPI::StateInfo& b);

// A change finishes the setup while the nudge names this connection and at
// least one team and one column are chosen (`all` counts as chosen).
bool finishes(const std::optional<QString>& nudge, const LinearConnection& live);

}  // namespace onboarding::linearsetup
