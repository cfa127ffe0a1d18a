/*
 * Computes the connect card's accounts, wording and picker decisions purely from the values passed
 * in, with no state kept between calls. accounts() flattens the connection records of one service
 * into Account entries, and subtitle() and accountHelp() read their reconnect flag to choose the
 * text. For calendars, isWritable() drives both the order and the defaults to switch off. For
 * Linear, initialTeams() gives a starting selection and teamsSave() turns a selection into the
 * filters to store. Its `reported` names follow the convention teamsNote() expects, where an empty
 * list means every team.
 */
#include "Views/Main/Plenwick/PlenwickConnectCard/ConnectCardRules.h"

#include "Support/Kit/Integration.h"

#include <QCollator>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace connectcard {

QList<Account> accounts(Service service, const Sources& sources) {
    QList<Account> out;
    switch (service) {
    case Service::google:
    case Service::outlook: {
        const bool microsoft = service == Service::outlook;
        // Google and Outlook accounts share one list. For Google the test keeps whatever is not
        // Microsoft, so an account with any other provider value is listed under Google. The email
        // serves as both id and name.
        for (const GoogleAccount& a : sources.accounts)
            if ((a.provider == CalendarProvider::microsoft) == microsoft)
                out << Account{a.email, a.email, a.needsReauth};
        break;
    }
    case Service::slack:
        // An error text alone marks a Slack workspace for reconnecting only when it uses OAuth;
        // without OAuth, needsReauth has to be set. Linear below follows the same rule.
        for (const SlackConnection& c : sources.slack)
            out << Account{c.id, c.teamName.isEmpty() ? c.userName : c.teamName,
                           c.needsReauth || (c.usesOAuth && c.lastErrorText.has_value())};
        break;
    case Service::linear:
        for (const LinearConnection& c : sources.linear)
            out << Account{c.id, workspaceName(c), c.needsReauth || (c.usesOAuth && c.lastErrorText.has_value())};
        break;
    case Service::github:
        // Unlike Slack and Linear, any error text marks a GitHub account for reconnecting,
        // whatever way it was connected.
        for (const GitHubConnection& c : sources.github)
            out << Account{c.id, u"@"_s + c.login, c.needsReauth || c.lastErrorText.has_value()};
        break;
    }
    return out;
}

ConnectFlow flowOf(Service service) {
    switch (service) {
    case Service::google: return ConnectFlow::google;
    case Service::outlook: return ConnectFlow::microsoft;
    case Service::slack: return ConnectFlow::slack;
    case Service::linear: return ConnectFlow::linear;
    case Service::github: return ConnectFlow::github;
    }
    // Reached only by a value outside the cases above. The switch has no default, so a compiler
    // can warn when a new service is left out.
    return ConnectFlow::google;
}

const kit::Integration& integration(Service service) {
    switch (service) {
    case Service::google: return kit::Integration::googleCalendar();
    case Service::outlook: return kit::Integration::outlook();
    case Service::slack: return kit::Integration::slack();
    case Service::linear: return kit::Integration::linear();
    case Service::github: return kit::Integration::github();
    }
    return kit::Integration::googleCalendar();
}

bool hasPicker(Service service) {
    return service == Service::google || service == Service::outlook || service == Service::linear;
}

bool isNewestCard(const QList<PlenwickMessage>& messages, Service service, const QString& messageID) {
    // Searches from the end and stops at the first message holding a card of this service. With
    // messages A (Slack), B (Linear) and C (Slack), the Slack card of C is the newest and that of
    // A is not, while B still counts for Linear.
    for (auto it = messages.crbegin(); it != messages.crend(); ++it)
        for (const PlenwickConnectCard& card : it->connect)
            if (card.service == service) return it->id == messageID;
    return false;
}

QString title(Service service, bool hasAccounts) {
    const QString& name = integration(service).name;
    return hasAccounts ? name : u"Connect "_s + name;
}

QString subtitle(Service service, const std::optional<QString>& reason, const QList<Account>& accounts) {
    // A missing reason and an empty one both fall back to the integration's blurb.
    if (accounts.isEmpty()) return reason && !reason->isEmpty() ? *reason : integration(service).blurb;
    const auto needing =
        std::count_if(accounts.cbegin(), accounts.cend(), [](const Account& a) { return a.needsReconnect; });
    // Accounts that need a sign-in take over the line from the connected count. Of three accounts,
    // none needing it gives "3 connected", one gives "1 needs a fresh sign-in" and two give "2
    // need a fresh sign-in".
    if (needing == 0) return accounts.size() == 1 ? u"Connected"_s : QString::number(accounts.size()) + u" connected"_s;
    if (accounts.size() == 1) return u"Needs a fresh sign-in"_s;
    return QString::number(needing) + u" need"_s + (needing == 1 ? u"s"_s : QString()) + u" a fresh sign-in"_s;
}

QString addAnotherLabel(Service service) {
    switch (service) {
    case Service::google: return u"Add another Google account"_s;
    case Service::outlook: return u"Add another Outlook account"_s;
    case Service::slack:
    case Service::linear: return u"Add another workspace"_s;
    case Service::github: return u"Add another account"_s;
    }
    return {};
}

QString pickerLabel(Service service) {
    switch (service) {
    case Service::google:
    case Service::outlook: return u"Calendars"_s;
    case Service::linear: return u"Teams"_s;
    case Service::slack:
    case Service::github: return {};
    }
    return {};
}

QString accountHelp(const Account& account) {
    return account.needsReconnect ? account.name + u" needs a fresh sign-in"_s : account.name;
}

QString calendarsNote(Service service, After after, const QString& accountName, const QStringList& shown,
                      const QStringList& hidden) {
    QString note;
    // `isNew` matters only together with `now`; a later edit of the picker always reads as an
    // update.
    if (after.now)
        note = (after.isNew ? u"Connected"_s : u"Reconnected"_s) + u' ' +
               (service == Service::outlook ? u"Outlook"_s : u"Google Calendar"_s) + u" account "_s;
    else note = u"Updated which calendars show for "_s;
    note += accountName;
    // With nothing shown the note ends here, so the hidden calendars are not listed.
    if (shown.isEmpty()) return note + u" \u2014 no calendars switched on."_s;
    note += u" \u2014 showing "_s + shown.join(u", "_s);
    if (!hidden.isEmpty()) note += u"; hidden: "_s + hidden.join(u", "_s);
    return note + u'.';
}

// The time has whole-second resolution: confirming the same account twice within one second gives
// the same key, a later second gives a new one.
QString calendarsKey(Service service, const QString& accountId, qint64 secondsSince1970) {
    return (service == Service::outlook ? u"outlook|"_s : u"google|"_s) + accountId + u'|' +
           QString::number(secondsSince1970);
}

QString workspaceName(const LinearConnection& connection) {
    return connection.organizationName.isEmpty() ? connection.viewerEmail : connection.organizationName;
}

QString teamsNote(After after, const LinearConnection& connection, const QStringList& names) {
    // Reads "every team", "team Design" or "teams Design, Ops", so both sentences below can use it
    // unchanged.
    const QString watched = names.isEmpty()
                                ? u"every team"_s
                                : u"team"_s + (names.size() == 1 ? QString() : u"s"_s) + u' ' + names.join(u", "_s);
    if (after.now)
        return (after.isNew ? u"Connected"_s : u"Reconnected"_s) + u" Linear workspace "_s + workspaceName(connection) +
               u" \u2014 watching "_s + watched + u'.';
    return u"Changed the Linear teams for "_s + workspaceName(connection) + u" \u2014 now watching "_s + watched + u'.';
}

QString teamsKey(const QString& connectionId, const QStringList& names, qint64 secondsSince1970) {
    return u"linear|"_s + connectionId + u'|' + names.join(u',') + u'|' + QString::number(secondsSince1970);
}

// The match is exact, so every other role, an empty one included, counts as read-only.
bool isWritable(const GCalendar& calendar) {
    return calendar.accessRole == u"owner"_s || calendar.accessRole == u"writer"_s;
}

QList<GCalendar> orderedCalendars(QList<GCalendar> calendars, const QLocale& locale) {
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Each rule decides only when the two calendars differ in it, which keeps the comparison
    // consistent for the sort. Names that compare equal keep their incoming order.
    std::stable_sort(calendars.begin(), calendars.end(), [&collator](const GCalendar& a, const GCalendar& b) {
        if (a.isPrimary != b.isPrimary) return a.isPrimary;
        if (isWritable(a) != isWritable(b)) return isWritable(a);
        return collator.compare(a.summary, b.summary) < 0;
    });
    return calendars;
}

// Does not change `defaulted`: a read-only calendar keeps being returned until the set passed in
// contains its key.
QStringList defaultsToSwitchOff(const QList<GCalendar>& calendars, const QSet<QString>& defaulted) {
    QStringList keys;
    for (const GCalendar& c : calendars)
        if (!isWritable(c) && !defaulted.contains(c.key())) keys << c.key();
    return keys;
}

QString calendarsCount(int on, int total) {
    return QString::number(on) + u" of "_s + QString::number(total) + u" on"_s;
}

QSet<QString> initialTeams(const std::optional<LinearConnection>& storeCopy, const LinearConnection& handedIn,
                           const QList<TeamInfo>& teams) {
    // Only a filter of kind `only` counts as saved, so a store copy of another kind lets the
    // handed-in filter be consulted.
    std::optional<QStringList> saved;
    if (storeCopy && storeCopy->teamFilter.kind == LinearSelection::Kind::only) saved = storeCopy->teamFilter.ids;
    else if (handedIn.teamFilter.kind == LinearSelection::Kind::only) saved = handedIn.teamFilter.ids;
    QSet<QString> all;
    for (const TeamInfo& t : teams) all.insert(t.id);
    if (!saved || saved->isEmpty()) return all;
    QSet<QString> chosen;
    // Drops saved ids that are no longer listed. With teams A and B listed, a saved A and X
    // selects A, while a saved X alone selects both.
    for (const QString& id : *saved)
        if (all.contains(id)) chosen.insert(id);
    return chosen.isEmpty() ? all : chosen;
}

bool needsDefaultColumns(const LinearConnection& connection) {
    return connection.stateFilter.kind == LinearSelection::Kind::only && connection.stateFilter.ids.isEmpty();
}

TeamsSave teamsSave(const LinearConnection& storeCopy, const QList<TeamInfo>& teams, const QSet<QString>& selected,
                    const QList<StateInfo>& states) {
    TeamsSave save;
    QList<TeamInfo> chosen;
    // Walks the listed teams rather than the selection, so ids and names follow the list's order
    // and a selected id that is not listed is dropped.
    for (const TeamInfo& t : teams)
        if (selected.contains(t.id)) chosen << t;
    // Choosing all listed teams leaves `ids` unset, and so does an empty team list. An empty
    // selection over a non-empty list instead sets `ids` to an empty list.
    const bool everyTeam = chosen.size() == teams.size();
    if (!everyTeam) {
        QStringList ids;
        for (const TeamInfo& t : chosen) {
            ids << t.id;
            save.names.insert(t.id, t.name);
            save.reported << t.name;
        }
        save.ids = ids;
    }
    // Columns are written only for an empty only-list; otherwise `columns` stays unset and a
    // choice already made is left alone.
    if (needsDefaultColumns(storeCopy)) {
        QStringList names;
        for (const StateInfo& s : states)
            if ((s.type == u"unstarted"_s || s.type == u"started"_s) && (everyTeam || selected.contains(s.teamId)) &&
                !names.contains(s.name))
                names << s.name;
        std::sort(names.begin(), names.end());
        // The explicit inner optional matters: an empty one still leaves the outer one set,
        // meaning write the `all` filter. Assigning std::nullopt would clear the outer one and
        // mean write nothing.
        save.columns = names.isEmpty() ? std::optional<QStringList>() : std::optional<QStringList>(names);
    }
    return save;
}

QString teamsStatus(int selected, int total) {
    if (selected == 0) return u"Pick at least one team."_s;
    return QString::number(selected) + u" of "_s + QString::number(total) + u" selected"_s;
}

}  // namespace connectcard
