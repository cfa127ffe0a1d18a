/*
 * Turns connection records, fetched lists and the current time into the texts, flags and small
 * structs that the integration settings show. The functions keep no changing state between calls:
 * the clock, the running sign-in flow and the random source all come in as arguments. For the
 * page, allRows builds one Row per connection, and rowChip and rowAccessibleName turn a Row into
 * what is displayed and read out. For a connection card, head settles chip, menu and attention row
 * in one go. The Linear functions expand a stored selection, derive the chips offered and answer a
 * click with a SelectionChange, which the caller has to carry out.
 */
#include "Views/Settings/Integrations/IntegrationRules.h"

#include "Support/Fmt.h"
#include "Support/ServerAddress.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace integrationRules {

namespace {

// Seven days of 86,400 seconds. It is subtracted from the current time, so the window slides with
// the clock instead of starting on a fixed weekday.
constexpr qint64 kWeekSecs = 604800;
const QString kDot = u" · "_s;

// Only appends an "s", so the noun must form its plural that way. Zero takes the plural: 0 gives
// "0 tasks", 1 gives "1 task".
QString plural(int count, const QString& noun) {
    return QString::number(count) + u' ' + noun + (count == 1 ? QString() : u"s"_s);
}

// Up to three entries joined, more as a count.
QString listOrCount(const QStringList& entries, qsizetype count, const QString& noun) {
    // An empty list falls through to the count, which is passed separately because names may be
    // unknown: five ids without one stored name still read "5 teams". The noun is used as given,
    // so it must already be plural.
    if (!entries.isEmpty() && entries.size() <= 3) return entries.join(u", "_s);
    return QString::number(count) + u' ' + noun;
}

// The comparison is strict, so a task created exactly seven days ago no longer counts. Trashed
// tasks and those without a valid creation time are left out first.
bool createdThisWeek(const TaskItem& t, const QDateTime& now) {
    return !t.deletedAt && t.createdAt.isValid() && t.createdAt > now.addSecs(-kWeekSecs);
}

// The spoken counterpart of the chip text in rowChip; the two switches must keep the same wording.
// The reconnect title comes from the row because Fireflies says "New key" there.
QString statusText(const Row& row, const QDateTime& now) {
    switch (row.state.kind) {
    case RowState::Kind::synced: return syncedText(row.state.lastSync, now);
    case RowState::Kind::reconnect: return row.reconnectTitle;
    case RowState::Kind::error: return u"Sync error"_s;
    case RowState::Kind::paused: return u"Paused"_s;
    }
    // Reached only for a value outside the enumerators. Without a default label, a compiler that
    // checks enum switches can point out a Kind added later.
    return {};
}

}  // namespace

// ---- the integrations page --------------------------------------------------------------

QString syncedText(const std::optional<QDateTime>& lastSync, const QDateTime& now) {
    if (!lastSync) return u"Syncing…"_s;
    // Always the last sync: one stamped after the page's clock is just now.
    if (*lastSync >= now) return u"Synced just now"_s;
    // Relies on the exact word "now" from Fmt::relative. Another wording there would end up behind
    // "Synced " unchanged.
    const QString r = Fmt::relative(*lastSync, now);
    return r == u"now"_s ? u"Synced just now"_s : u"Synced "_s + r;
}

QString defaultReconnectReason() { return u"Its sign-in stopped working. Reconnect to pick up where it left off."_s; }

// The fields are filled by position: status, text, tooltip, clickable. Only the reconnect and
// error chips can be clicked or carry a tooltip.
ChipFace rowChip(const Row& row, const QDateTime& now, bool isSigningIn) {
    switch (row.state.kind) {
    case RowState::Kind::synced:
        return {kit::ConnectionStatus::connected, syncedText(row.state.lastSync, now), {}, false};
    case RowState::Kind::reconnect:
        // A row without its own reason gets the standard one as its tooltip. The click needs a
        // reconnect flow to exist and no sign-in to be running.
        return {kit::ConnectionStatus::actionNeeded, row.reconnectTitle,
                row.state.text.value_or(defaultReconnectReason()), row.hasReconnect && !isSigningIn};
    case RowState::Kind::error:
        // Stays clickable during a sign-in, unlike the reconnect chip. Without a message the
        // tooltip is empty, which means none.
        return {kit::ConnectionStatus::failed, u"Sync error"_s, row.state.text.value_or(QString()), true};
    case RowState::Kind::paused: return {kit::ConnectionStatus::paused, u"Paused"_s, {}, false};
    }
    return {};
}

QString rowAccessibleName(const Row& row, const QDateTime& now) {
    // Built on the first call and then reused. The keys must match the integration strings set by
    // the row builders, since an unknown one yields an empty name in the spoken text.
    static const auto names = [] {
        QHash<QString, QString> n{{u"gcal"_s, u"Google Calendar"_s}, {u"outlook"_s, u"Outlook"_s},
                                  {u"linear"_s, u"Linear"_s},        {u"slack"_s, u"Slack"_s},
                                  {u"github"_s, u"GitHub"_s},        {u"fireflies"_s, u"Fireflies"_s}};
        return n;
    }();
    return row.name + u", "_s + names.value(row.integration) + u", "_s + statusText(row, now);
}

// The order of the tests is the rule: a connection that needs a new sign-in, has an error text and
// is switched off shows reconnect, with the error text as its reason. A switched-off connection
// with an error shows the error, not "Paused".
RowState toolState(bool needsReauth, const std::optional<QString>& lastErrorText, bool enabled,
                   const std::optional<QDateTime>& lastSync) {
    if (needsReauth) return {RowState::Kind::reconnect, std::nullopt, lastErrorText};
    if (lastErrorText) return {RowState::Kind::error, std::nullopt, lastErrorText};
    if (enabled) return {RowState::Kind::synced, lastSync, std::nullopt};
    return {RowState::Kind::paused, std::nullopt, std::nullopt};
}

QList<Row> calendarRows(const PageInput& in) {
    QList<GoogleAccount> ordered;
    // Two passes keep the store order inside each group. The first takes every provider other than
    // Microsoft, so one added later would be listed here and labelled as Google Calendar below.
    for (const GoogleAccount& a : in.accounts)
        if (a.provider != CalendarProvider::microsoft) ordered << a;
    for (const GoogleAccount& a : in.accounts)
        if (a.provider == CalendarProvider::microsoft) ordered << a;
    QList<Row> rows;
    for (const GoogleAccount& a : ordered) {
        Row r;
        r.kind = Row::Kind::calendar;
        // The prefix keeps row ids apart between tools, even if two connections share an id. The
        // key stays bare for looking up the account.
        r.id = u"g:"_s + a.email;
        r.key = a.email;
        r.integration = a.provider == CalendarProvider::microsoft ? u"outlook"_s : u"gcal"_s;
        r.name = a.email;
        // Calling an empty std::function throws, so an unset callback counts as 0 calendars.
        r.detail = plural(in.calendarCount ? in.calendarCount(a.email) : 0, u"calendar"_s);
        // A lost sign-in wins over missing photo access, and both win over the enabled switch, so
        // a switched-off account can still ask to be reconnected. The first case leaves the reason
        // empty and so gets the standard text. Healthy accounts all share one refresh time.
        if (a.needsReauth) r.state = {RowState::Kind::reconnect, std::nullopt, std::nullopt};
        else if (in.accountsNeedingPhotoReauth.contains(a.email))
            r.state = {RowState::Kind::reconnect, std::nullopt, u"Reconnect to show guest photos"_s};
        else if (a.isEnabled) r.state = {RowState::Kind::synced, in.lastRefresh, std::nullopt};
        else r.state = {RowState::Kind::paused, std::nullopt, std::nullopt};
        r.reconnectTitle = u"Reconnect"_s;
        r.hasReconnect = true;
        r.openTitle = u"Calendars…"_s;
        // Follows the switch and not the state, so a row that shows reconnect can be paused as
        // well.
        r.paused = !a.isEnabled;
        r.hasSyncNow = true;
        rows << r;
    }
    return rows;
}

// The pointer is tested first because a task from another source has no Slack reference.
int slackTasksThisWeek(const QString& connectionID, const QList<TaskItem>& tasks, const QDateTime& now) {
    return int(std::count_if(tasks.cbegin(), tasks.cend(), [&](const TaskItem& t) {
        const SlackRef* ref = t.source.slackRef();
        return ref && ref->connectionID == connectionID && createdThisWeek(t, now);
    }));
}

// The Fireflies link is read from the task itself, not from its source as for Slack.
int firefliesTasksThisWeek(const QString& connectionID, const QList<TaskItem>& tasks, const QDateTime& now) {
    return int(std::count_if(tasks.cbegin(), tasks.cend(), [&](const TaskItem& t) {
        return t.fireflies && t.fireflies->connectionID == connectionID && createdThisWeek(t, now);
    }));
}

// Brings its own separator and is empty for zero, so callers can append it without a test.
QString weekSuffix(int count) { return count == 0 ? QString() : kDot + QString::number(count) + u" this week"_s; }

// A Slack, Linear or GitHub row: the tool rule, "Reconnect", Sync now.
template <class Connection>
Row toolRow(Row::Kind kind, const QString& prefix, const Connection& c, const QString& integration, QString name,
            QString detail, const QString& openTitle, bool hasReconnect) {
    // Connection can be any type with id, needsReauth, lastErrorText, isEnabled and lastSync. A
    // tool that lacks one of these needs its own builder.
    Row r;
    r.kind = kind;
    r.id = prefix + c.id;
    r.key = c.id;
    r.integration = integration;
    r.name = std::move(name);
    r.detail = std::move(detail);
    r.state = toolState(c.needsReauth, c.lastErrorText, c.isEnabled, c.lastSync);
    r.reconnectTitle = u"Reconnect"_s;
    r.hasReconnect = hasReconnect;
    r.openTitle = openTitle;
    r.paused = !c.isEnabled;
    r.hasSyncNow = true;
    return r;
}

// Only an OAuth connection can be reconnected through the browser. With a pasted token the row may
// still show the reconnect state, but its chip is not clickable.
Row slackRow(const SlackConnection& c, const QList<TaskItem>& tasks, const QDateTime& now) {
    return toolRow(Row::Kind::slack, u"s:"_s, c, u"slack"_s, slackName(c),
                   u"reactions become tasks"_s + weekSuffix(slackTasksThisWeek(c.id, tasks, now)), u"Slack settings…"_s,
                   c.usesOAuth);
}

// As for Slack, a connection made with a personal API key offers no reconnect.
Row linearRow(const LinearConnection& c) {
    return toolRow(Row::Kind::linear, u"l:"_s, c, u"linear"_s, linearName(c), linearDetail(c), u"Linear settings…"_s,
                   c.usesOAuth);
}

// Names the row by login, whereas githubDisplayName prefers the full name. Reconnect is offered
// for every GitHub connection.
Row githubRow(const GitHubConnection& c) {
    return toolRow(Row::Kind::github, u"h:"_s, c, u"github"_s, c.login, githubDetail(c), u"GitHub settings…"_s, true);
}

// Built apart from toolRow because the rules differ: there is no error state, the reconnect reason
// is fixed, the way back is a new key, and Sync now is not offered.
Row firefliesRow(const FirefliesConnection& c, const QList<TaskItem>& tasks, const QDateTime& now) {
    Row r;
    r.kind = Row::Kind::fireflies;
    r.id = u"f:"_s + c.id;
    r.key = c.id;
    r.integration = u"fireflies"_s;
    r.name = c.email.isEmpty() ? c.name : c.email;
    r.detail = u"action items from your calls"_s + weekSuffix(firefliesTasksThisWeek(c.id, tasks, now));
    if (c.needsReauth) r.state = {RowState::Kind::reconnect, std::nullopt, u"Needs a new API key"_s};
    else if (c.isEnabled) r.state = {RowState::Kind::synced, c.lastSync, std::nullopt};
    else r.state = {RowState::Kind::paused, std::nullopt, std::nullopt};
    r.reconnectTitle = u"New key"_s;
    r.hasReconnect = true;
    r.openTitle = u"Manage…"_s;
    r.paused = !c.isEnabled;
    r.hasSyncNow = false;
    return r;
}

QList<Row> allRows(const PageInput& in) {
    QList<Row> rows = calendarRows(in);
    for (const SlackConnection& c : in.slack) rows << slackRow(c, in.tasks, in.now);
    for (const LinearConnection& c : in.linear) rows << linearRow(c);
    for (const GitHubConnection& c : in.github) rows << githubRow(c);
    for (const FirefliesConnection& c : in.fireflies) rows << firefliesRow(c, in.tasks, in.now);
    return rows;
}

QString linearDetail(const LinearConnection& c) {
    QString teams;
    if (c.teamFilter.kind == LinearSelection::Kind::all) {
        teams = u"all teams"_s;
    } else if (c.teamFilter.ids.isEmpty()) {
        teams = u"no teams"_s;
    } else {
        QStringList names;
        // Ids without a stored name are skipped here, while the count passed to listOrCount still
        // covers all ids. Four named teams read "4 teams".
        for (const QString& id : c.teamFilter.ids)
            if (const auto it = c.teamNames.constFind(id); it != c.teamNames.cend()) names << *it;
        teams = listOrCount(names, c.teamFilter.ids.size(), u"teams"_s);
    }
    // The ids of the column filter are the column names themselves, so they need no lookup.
    QString columns;
    if (c.stateFilter.kind == LinearSelection::Kind::all) columns = u"all columns"_s;
    else if (c.stateFilter.ids.isEmpty()) columns = u"no columns"_s;
    else columns = listOrCount(c.stateFilter.ids, c.stateFilter.ids.size(), u"columns"_s);
    return teams + kDot + columns;
}

QString githubDetail(const GitHubConnection& c) {
    QStringList parts;
    if (c.includeReviewRequests) parts << u"reviews"_s;
    if (c.includeAssigned) parts << u"assigned issues"_s;
    if (c.includeAuthored) parts << u"your pull requests"_s;
    if (c.includeMentions) parts << u"mentions"_s;
    if (parts.isEmpty()) return u"nothing switched on"_s;
    if (parts.size() == 1) return parts.first();
    // The last part must come off before the join, or it would appear twice. Three parts give
    // "reviews, assigned issues and mentions"; two give "reviews and mentions" without a comma.
    const QString last = parts.takeLast();
    return parts.join(u", "_s) + u" and "_s + last;
}

// Comparing an empty optional with a flow is simply false, so no running flow ends in the empty
// string.
QString calendarWaiting(const std::optional<ConnectFlow>& flow) {
    if (flow == ConnectFlow::google) return u"Waiting for Google in your browser…"_s;
    if (flow == ConnectFlow::microsoft) return u"Waiting for Microsoft in your browser…"_s;
    return {};
}

QString slackWaiting(const std::optional<ConnectFlow>& flow) {
    return flow == ConnectFlow::slack ? u"Waiting for Slack in your browser…"_s : QString();
}

QString linearOrGitHubWaiting(const std::optional<ConnectFlow>& flow) {
    if (flow == ConnectFlow::linear) return u"Waiting for Linear in your browser…"_s;
    if (flow == ConnectFlow::github) return u"Waiting for GitHub in your browser…"_s;
    return {};
}

QString firefliesAddTitle(bool hasConnections) {
    return hasConnections ? u"Add another Fireflies account"_s : u"Add Fireflies"_s;
}

// ---- the connection card kit --------------------------------------------------------------

HeadFace head(const HeadInput& in, const QDateTime& now, bool isSigningIn) {
    kit::ConnectionStatus status = kit::ConnectionStatus::connected;
    QString text;
    bool clickable = false;
    // Same precedence as toolState: sign-in, error, paused, then synced. Only the first branch can
    // make the chip clickable.
    if (in.needsReauth) {
        status = kit::ConnectionStatus::actionNeeded;
        text = u"Reconnect"_s;
        clickable = in.hasReconnect && !isSigningIn;
    } else if (in.error) {
        status = kit::ConnectionStatus::failed;
        text = u"Sync error"_s;
    } else if (!in.enabled) {
        status = kit::ConnectionStatus::paused;
        text = u"Paused"_s;
    } else {
        // A running sync shows in the chip only when nothing ranks higher; a card with an error
        // keeps "Sync error" during a retry.
        text = in.syncing ? u"Syncing…"_s : syncedText(in.lastSync, now);
    }
    // Does not look at the enabled switch, so a paused card can still ask for attention.
    const bool attention = in.needsReauth || in.error.has_value();
    // The attention button has two roles. With a reconnect flow it says "Reconnect" and is blocked
    // by a running sign-in; without one it says "Try again" and is busy and blocked during a sync.
    // For an error alone it still says "Reconnect" if the flow exists, but is not primary. The
    // detail text is filled even when attention is false, so the flag decides whether to show the
    // row.
    return {
        .chipStatus = ConnectionStatuses::of(status),
        .chipText = text,
        .chipClickable = clickable,
        .syncNowEnabled = in.enabled && !in.syncing,
        .hasReconnect = in.hasReconnect,
        .reconnectEnabled = !isSigningIn,
        .pauseTitle = in.enabled ? u"Pause"_s : u"Resume"_s,
        .attention = attention,
        .attentionTitle =
            attention ? in.integrationName + (in.needsReauth ? u" sign-in stopped working"_s : u" stopped answering"_s)
                      : QString(),
        .attentionDetail = in.error.value_or(u"Reconnect to pick up where it left off."_s),
        .attentionButton = in.hasReconnect ? u"Reconnect"_s : u"Try again"_s,
        .attentionPrimary = in.hasReconnect && in.needsReauth,
        .attentionBusy = !in.hasReconnect && in.syncing,
        .attentionEnabled = in.hasReconnect ? !isSigningIn : !in.syncing,
    };
}

ConnectRowFace connectRow(const QString& integrationName, const QString& blurb, const QString& unit, bool isFirst,
                          bool waiting) {
    const QString waitingText = u"Waiting for "_s + integrationName + u" in your browser…"_s;
    // The first connection keeps its shape and title while waiting; only the blurb gives way to
    // the waiting text. Later ones change shape instead.
    if (isFirst) return {ConnectRowFace::Shape::first, u"Connect "_s + integrationName, waiting ? waitingText : blurb};
    if (waiting) return {ConnectRowFace::Shape::waiting, u"Add another "_s + unit, waitingText};
    return {ConnectRowFace::Shape::addButton, u"Add another "_s + unit, {}};
}

QString scopeCountText(int selected, int total) {
    // Zero is tested before equality, so 0 of 0 reads as none and not as "all 0".
    if (selected == 0) return u"none — nothing syncs"_s;
    if (selected == total) return u"all "_s + QString::number(total);
    return QString::number(selected) + u" of "_s + QString::number(total);
}

QString hiddenTitle(int count, const QString& noun) { return plural(count, u"hidden "_s + noun); }

int hiddenCount(const QSet<QString>& dismissed, const QString& connectionID) {
    // The separator belongs to the prefix; without it connection "ab" would also count the entries
    // of "abc".
    const QString prefix = connectionID + u'|';
    return int(
        std::count_if(dismissed.cbegin(), dismissed.cend(), [&](const QString& id) { return id.startsWith(prefix); }));
}

QString taskCount(int count) { return plural(count, u"task"_s); }

// ---- Linear ---------------------------------------------------------------------------------

QString linearName(const LinearConnection& c) {
    return c.organizationName.isEmpty() ? c.viewerEmail : c.organizationName;
}

// Counts tasks of any age outside the trash, unlike the weekly counts on the page.
int linearTaskCount(const LinearConnection& c, const QList<TaskItem>& tasks) {
    return int(std::count_if(tasks.cbegin(), tasks.cend(), [&](const TaskItem& t) {
        const LinearRef* ref = t.source.linearRef();
        return ref && ref->connectionID == c.id && !t.deletedAt;
    }));
}

// Prefers the e-mail over the name, and the task count is always there, so the text is never
// empty. A name without an e-mail, a key and two tasks give "Ana · personal API key · 2 tasks".
QString linearSubtitle(const LinearConnection& c, int count) {
    QStringList parts;
    const QString who = c.viewerEmail.isEmpty() ? c.viewerName : c.viewerEmail;
    if (!who.isEmpty()) parts << who;
    if (!c.usesOAuth) parts << u"personal API key"_s;
    parts << taskCount(count);
    return parts.join(kDot);
}

// An empty id list means nothing chosen only under "only"; under "all" the ids are not looked at.
bool chosen(const LinearSelection& s) { return s.kind == LinearSelection::Kind::all || !s.ids.isEmpty(); }
bool isEmptyOnly(const LinearSelection& s) { return s.kind == LinearSelection::Kind::only && s.ids.isEmpty(); }

// Writes "all" out as concrete ids so that one team can be switched off and the rest kept. A
// stored list is returned as it is, even with ids that are not among the fetched teams.
QStringList selectedTeamIds(const LinearConnection& c, const QList<LinearAPI::TeamInfo>& teams) {
    if (c.teamFilter.kind == LinearSelection::Kind::only) return c.teamFilter.ids;
    QStringList ids;
    for (const LinearAPI::TeamInfo& t : teams) ids << t.id;
    return ids;
}

namespace {
QSet<QString> teamIdSet(const QList<LinearAPI::TeamInfo>& teams) {
    QSet<QString> ids;
    for (const LinearAPI::TeamInfo& t : teams) ids.insert(t.id);
    return ids;
}
// Comparing as sets ignores order and duplicates, which matters because a team switched back on is
// appended at the end.
QSet<QString> asSet(const QStringList& list) { return QSet<QString>(list.cbegin(), list.cend()); }
}  // namespace

bool allTeamsSelected(const LinearConnection& c, const QList<LinearAPI::TeamInfo>& teams) {
    if (c.teamFilter.kind == LinearSelection::Kind::all) return true;
    // Without the emptiness test, an empty selection would equal a still empty team list and pass
    // for all teams.
    return !teams.isEmpty() && asSet(c.teamFilter.ids) == teamIdSet(teams);
}

QStringList visibleStates(const LinearConnection& c, const QList<LinearAPI::StateInfo>& states) {
    const bool all = c.teamFilter.kind == LinearSelection::Kind::all;
    const QSet<QString> teams = asSet(c.teamFilter.ids);
    QList<LinearAPI::StateInfo> kept;
    QSet<QString> names;
    for (const LinearAPI::StateInfo& s : states) {
        if (!all && !teams.contains(s.teamId)) continue;
        // The column filter works by name, so teams that each have a "Done" column share one chip.
        // The first one met supplies the type and position used for sorting.
        if (names.contains(s.name)) continue;
        names.insert(s.name);
        kept << s;
    }
    // The names are unique by now, so the last comparison settles every remaining tie.
    std::stable_sort(kept.begin(), kept.end(), [](const LinearAPI::StateInfo& a, const LinearAPI::StateInfo& b) {
        if (a.typeOrder() != b.typeOrder()) return a.typeOrder() < b.typeOrder();
        if (a.position != b.position) return a.position < b.position;
        return a.name < b.name;
    });
    QStringList out;
    for (const LinearAPI::StateInfo& s : kept) out << s.name;
    return out;
}

SelectionChange setTeam(const LinearConnection& c, const QList<LinearAPI::TeamInfo>& teams, const QString& id,
                        bool included) {
    // With teams A, B and C under "all", switching B off asks for A and C. Switching it on again
    // makes A, C, B, which equals the full set and goes back to "all".
    QStringList list = selectedTeamIds(c, teams);
    if (included) {
        // Already on, so the default result tells the caller to do nothing. Switching off has no
        // such test and always asks for a call.
        if (list.contains(id)) return {};
        list << id;
    } else {
        list.removeAll(id);
    }
    // A call without ids means "all". A selected id that is not among the fetched teams keeps the
    // sets different, so the explicit list stays.
    if (asSet(list) == teamIdSet(teams)) return {true, std::nullopt};
    return {true, list};
}

SelectionChange setState(const LinearConnection& c, const QStringList& visible, const QString& name, bool included) {
    // Works like setTeam, but on column names: "all" is written out as the columns now visible, so
    // the caller must pass the list from visibleStates for this connection.
    QStringList list = c.stateFilter.kind == LinearSelection::Kind::all ? visible : c.stateFilter.ids;
    if (included) {
        if (list.contains(name)) return {};
        list << name;
    } else {
        list.removeAll(name);
    }
    if (asSet(list) == asSet(visible)) return {true, std::nullopt};
    return {true, list};
}

QVariantMap teamNames(const LinearConnection& c, const QList<LinearAPI::TeamInfo>& teams, const QStringList& ids) {
    QVariantMap names;
    for (const QString& id : ids) {
        const auto fetched =
            std::find_if(teams.cbegin(), teams.cend(), [&](const LinearAPI::TeamInfo& t) { return t.id == id; });
        // Scans the fetched teams for each id. A repeated id overwrites its own entry, and the
        // resulting map is ordered by id, not by the order of ids.
        if (fetched != teams.cend()) names.insert(id, fetched->name);
        else names.insert(id, c.teamNames.value(id, id));
    }
    return names;
}

std::optional<ScopeCount> teamCount(const LinearConnection& c, const QList<LinearAPI::TeamInfo>& teams) {
    // No count at all until teams are known, so the caller can tell "not loaded" from "none
    // selected".
    if (teams.isEmpty()) return std::nullopt;
    if (c.teamFilter.kind == LinearSelection::Kind::all) return ScopeCount{int(teams.size()), int(teams.size())};
    const QSet<QString> on = asSet(c.teamFilter.ids);
    // Counts fetched teams that are selected, not selected ids, so the number cannot exceed the
    // total: ids A and X against teams A and B give 1 of 2.
    const int selected =
        int(std::count_if(teams.cbegin(), teams.cend(), [&](const auto& t) { return on.contains(t.id); }));
    return ScopeCount{selected, int(teams.size())};
}

std::optional<ScopeCount> stateCount(const LinearConnection& c, const QStringList& visible) {
    if (visible.isEmpty()) return std::nullopt;
    if (c.stateFilter.kind == LinearSelection::Kind::all) return ScopeCount{int(visible.size()), int(visible.size())};
    const QSet<QString> on = asSet(c.stateFilter.ids);
    // Counted over the visible columns, so a selected name that no chosen team offers is left out.
    const int selected =
        int(std::count_if(visible.cbegin(), visible.cend(), [&](const QString& n) { return on.contains(n); }));
    return ScopeCount{selected, int(visible.size())};
}

bool allStatesOn(const LinearConnection& c, const QStringList& visible) {
    if (c.stateFilter.kind == LinearSelection::Kind::all) return true;
    return !visible.isEmpty() && asSet(c.stateFilter.ids) == asSet(visible);
}

SetupSteps setupSteps(const LinearConnection& c) {
    const bool teams = chosen(c.teamFilter);
    const bool states = chosen(c.stateFilter);
    // Filled by position in the order teamsDone, columnsUnlocked, columnsDone, completionUnlocked;
    // all are bool, so reordering the struct would mix them up silently. Columns chosen without a
    // team do not count as done.
    return {teams, teams, teams && states, teams && states};
}

std::optional<LinearConnection> toastConnection(const std::optional<QString>& nudge, bool onLinearPage,
                                                const QList<LinearConnection>& connections) {
    if (!nudge || onLinearPage) return std::nullopt;
    // Returns a copy of the connection. A nudge for an id no longer in the list gives no toast.
    for (const LinearConnection& c : connections)
        if (c.id == *nudge) return c;
    return std::nullopt;
}

QString toastTitle(const LinearConnection& c) { return u"Finish setting up "_s + linearName(c); }

QList<Piece> celebrationPieces(const Uniform& uniform) {
    QList<Piece> pieces;
    constexpr int kCount = 26;
    for (int i = 0; i < kCount; ++i) {
        // Four draws per piece in a fixed order, 104 in all, so a repeatable source yields the
        // same pieces. Changing the order changes the result for a given source.
        const double jitter = uniform(-8, 8);
        const double distance = uniform(70, 150);
        const double size = uniform(5, 9);
        const double spin = uniform(-200, 200);
        // The cast comes before the division, since integer division would put every piece at 0.
        // The step is 360 / 26, about 13.8°, so piece 13 sits at 180° plus its jitter; the first
        // one can fall below 0°. The colour index cycles through 0 to 5.
        pieces << Piece{double(i) / kCount * 360 + jitter, distance, size, i % 6, spin};
    }
    return pieces;
}

// ---- Slack ----------------------------------------------------------------------------------

QString slackName(const SlackConnection& c) { return c.teamName.isEmpty() ? c.userName : c.teamName; }

int slackTaskCount(const SlackConnection& c, const QList<TaskItem>& tasks) {
    return int(std::count_if(tasks.cbegin(), tasks.cend(), [&](const TaskItem& t) {
        const SlackRef* ref = t.source.slackRef();
        return ref && ref->connectionID == c.id && !t.deletedAt;
    }));
}

// "pasted token" marks the same connections for which slackRow offers no reconnect.
QString slackSubtitle(const SlackConnection& c, int count) {
    QStringList parts;
    if (!c.userName.isEmpty()) parts << c.userName;
    if (!c.usesOAuth) parts << u"pasted token"_s;
    parts << taskCount(count);
    return parts.join(kDot);
}

// Takes the bare emoji name, as the colons are added here.
QString slackEmojiDetail(const QString& emoji) {
    return u"React to a message with :"_s + emoji + u": and it lands in Tasks"_s;
}

// ---- GitHub ---------------------------------------------------------------------------------

QString githubDisplayName(const GitHubConnection& c) { return c.name.isEmpty() ? c.login : c.name; }

int githubTaskCount(const GitHubConnection& c, const QList<TaskItem>& tasks) {
    return int(std::count_if(tasks.cbegin(), tasks.cend(), [&](const TaskItem& t) {
        const GitHubRef* ref = t.source.githubRef();
        return ref && ref->connectionID == c.id && !t.deletedAt;
    }));
}

// The login is always shown, while an empty e-mail is dropped with its separator.
QString githubSubtitle(const GitHubConnection& c, int count) {
    QStringList parts{u"@"_s + c.login};
    if (!c.email.isEmpty()) parts << c.email;
    parts << taskCount(count);
    return parts.join(kDot);
}

QString shortRepoName(const QString& fullName) {
    // Skipping empty parts lets a trailing slash pass: "team/web/" gives "web". A name made only
    // of slashes has no parts and comes back whole.
    const QStringList pieces = fullName.split(u'/', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? fullName : pieces.last();
}

QString repoSummary(const QStringList& subscribed) {
    if (subscribed.isEmpty()) return u"None — only what involves you"_s;
    // Up to two names are spelled out, so the count below starts at 3 and its fixed plural fits.
    if (subscribed.size() <= 2) {
        QStringList names;
        for (const QString& s : subscribed) names << shortRepoName(s);
        return names.join(u", "_s);
    }
    return QString::number(subscribed.size()) + u" repositories"_s;
}

QStringList allRepoNames(const QStringList& subscribed, const QList<GitHubAPI::RepoInfo>& available) {
    QSet<QString> fetched;
    for (const GitHubAPI::RepoInfo& r : available) fetched.insert(r.fullName);
    QStringList missing;
    // Drops repeated subscriptions as well as fetched names. Subscribed z, a, web against fetched
    // web, api gives a, z, web, api.
    for (const QString& s : subscribed)
        if (!fetched.contains(s) && !missing.contains(s)) missing << s;
    // Has to run before the fetched names are appended, or their order would be lost too.
    std::sort(missing.begin(), missing.end());
    for (const GitHubAPI::RepoInfo& r : available) missing << r.fullName;
    return missing;
}

QStringList visibleRepoNames(const QStringList& all, const QString& query) {
    // The bounds cannot cross, so a query of blanks shrinks to nothing and shows the whole list.
    // Blanks inside the query are kept and must match.
    qsizetype from = 0, to = query.size();
    while (from < to && (query.at(from) == u' ' || query.at(from) == u'\t')) ++from;
    while (to > from && (query.at(to - 1) == u' ' || query.at(to - 1) == u'\t')) --to;
    const QString q = query.mid(from, to - from);
    if (q.isEmpty()) return all;
    QStringList out;
    for (const QString& name : all)
        if (name.contains(q, Qt::CaseInsensitive)) out << name;
    return out;
}

std::optional<QStringList> toggledRepos(const QStringList& subscribed, const QString& name, bool on) {
    QStringList list = subscribed;
    if (on) {
        // No result means there is nothing to call, whereas an empty list is a real result: the
        // last subscription was switched off.
        if (list.contains(name)) return std::nullopt;
        list << name;
        return list;
    }
    list.removeAll(name);
    return list;
}

QString repoEmptyText(bool loading, bool anyNames) {
    // Loading comes first because a list that is still being fetched has no names either. The last
    // text is left for a filter without hits.
    if (loading) return u"Loading repositories…"_s;
    if (!anyNames) return u"No repositories came back for this account"_s;
    return u"Nothing matches"_s;
}

// ---- key forms ------------------------------------------------------------------------------

bool firefliesKeyUsable(const QString& key) { return key.trimmed().size() >= 10; }

QUrl firefliesKeyPage(const QUrl& server) {
    if (ServerAddress::isLocal(server)) return ServerAddress::join(server, u"/_sim/fireflies/integrations"_s);
    return QUrl(u"https://app.fireflies.ai/integrations/custom/fireflies"_s);
}

QString firefliesFallbackError() {
    return u"That key didn’t work — copy it again from Fireflies › Integrations › Fireflies API."_s;
}

QString firefliesTitle(const std::optional<FirefliesConnection>& managing) {
    if (!managing) return u"Connect Fireflies"_s;
    // Same e-mail-first rule as firefliesRow, so the title names the account as its row does.
    return u"Fireflies · "_s + (managing->email.isEmpty() ? managing->name : managing->email);
}

}  // namespace integrationRules
