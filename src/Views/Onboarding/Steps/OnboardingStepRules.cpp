/*
 * Works out what the first-run screens show from records the caller passes in. The only state kept
 * between calls is the busy time in CancelGuard and the caller's own `handled` set. Calendars go
 * through groups, which sorts each account's share, then flatKeys, whose list moved and
 * spaceTarget walk, so the cursor follows the order of the groups. For connecting, the number from
 * attemptSeq has to be taken when an attempt starts, because failure later compares the newest
 * outcome with it.
 */
#include "Views/Onboarding/Steps/OnboardingStepRules.h"

#include "Support/Fmt.h"

#include <QCollator>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace onboarding {

// ---- welcome ---------------------------------------------------------------------------------

namespace welcome {

double stageHeight(double height) { return std::max(0.0, height - 106); }
// A height of 800 gives a stage of 694 and a picture of 430; at 510 and below the picture stays at
// 140, even where the stage is shorter than that.
double glimpseHeight(double height) { return std::max(140.0, stageHeight(height) - 264); }
double glimpseWidth(double width) { return std::min(width - 150, 1040.0); }

}  // namespace welcome

// ---- calendar pick ---------------------------------------------------------------------------

namespace calendarpick {

bool isWritable(const GCalendar& calendar) {
    return calendar.accessRole == u"owner"_s || calendar.accessRole == u"writer"_s;
}

// The list is taken by value, so sorting in place leaves the caller's list as it was.
QList<GCalendar> sorted(QList<GCalendar> calendars) {
    QCollator collator(Fmt::locale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Each test decides only when the two calendars differ in it, which keeps the ordering
    // consistent as the sort requires. A primary calendar leads even if it is not writable.
    std::stable_sort(calendars.begin(), calendars.end(), [&](const GCalendar& a, const GCalendar& b) {
        if (a.isPrimary != b.isPrimary) return a.isPrimary;
        const bool wa = isWritable(a), wb = isWritable(b);
        if (wa != wb) return wa;
        // Compares the summary itself, so a calendar without one sorts by an empty name and not by
        // the id that title shows.
        return collator.compare(a.summary, b.summary) < 0;
    });
    return calendars;
}

QList<Group> groups(const QList<GoogleAccount>& accounts, const QList<GCalendar>& calendars) {
    QList<Group> out;
    for (const GoogleAccount& account : accounts) {
        QList<GCalendar> own;
        for (const GCalendar& c : calendars)
            if (c.accountEmail == account.email) own << c;
        // An account without calendars gets no group, and a calendar whose e-mail matches no
        // account appears in none, so the cursor cannot reach it.
        if (own.isEmpty()) continue;
        out << Group{account, sorted(std::move(own))};
    }
    return out;
}

QStringList flatKeys(const QList<Group>& groups) {
    QStringList keys;
    for (const Group& g : groups)
        for (const GCalendar& c : g.calendars) keys << c.key();
    return keys;
}

std::optional<QString> badge(const GCalendar& calendar) {
    // Tested before the access role: a primary calendar that is not writable reads "Primary",
    // though showsSharedNote still counts it.
    if (calendar.isPrimary) return u"Primary"_s;
    if (!isWritable(calendar)) return u"Shared"_s;
    return std::nullopt;
}

bool showsSharedNote(const QList<GCalendar>& calendars) {
    return std::any_of(calendars.cbegin(), calendars.cend(), [](const GCalendar& c) { return !isWritable(c); });
}

QString title(const GCalendar& calendar) { return calendar.summary.isEmpty() ? calendar.id : calendar.summary; }

QStringList defaultsToSwitchOff(const QList<GCalendar>& calendars, const QSet<QString>& defaultsFor,
                                QSet<QString>& handled) {
    QStringList off;
    if (defaultsFor.isEmpty()) return off;
    for (const GCalendar& c : calendars) {
        if (isWritable(c)) continue;
        const QString key = c.key();
        // The set holds lower-cased e-mails, so the calendar's is lowered for the lookup, unlike
        // the exact match in groups. A key already in `handled` is skipped, so a later call with
        // the same set does not switch off again a calendar the user has turned back on.
        if (handled.contains(key) || !defaultsFor.contains(c.accountEmail.toLower())) continue;
        handled.insert(key);
        off << key;
    }
    return off;
}

std::optional<QString> moved(const QStringList& keys, const std::optional<QString>& cursor, int step) {
    if (keys.isEmpty()) return std::nullopt;
    // No cursor and a cursor whose row has gone both become -1, and then the first row is taken
    // whatever the step.
    const qsizetype at = cursor ? keys.indexOf(*cursor) : -1;
    if (at < 0) return keys.first();
    // With three keys and the cursor on index 2, a step of +1 gives 3, clamped back to 2. The
    // empty check above keeps the upper bound from falling to -1, below the lower one.
    return keys.at(std::clamp<qsizetype>(at + step, 0, keys.size() - 1));
}

std::optional<QString> spaceTarget(const QStringList& keys, const std::optional<QString>& cursor) {
    if (keys.isEmpty()) return std::nullopt;
    if (cursor && keys.contains(*cursor)) return cursor;
    return keys.first();
}

// Index 3 waits 0.225 s; index 14 and all later ones wait 0.61 s, so a long group does not keep
// its last rows hidden.
double revealDelay(int indexInGroup) { return 0.12 + 0.035 * std::clamp(indexInGroup, 0, 14); }

}  // namespace calendarpick

// ---- the connect steps -----------------------------------------------------------------------

namespace connect {

bool belongs(ConnectFlow flow, Family family) {
    const bool calendar = flow == ConnectFlow::google || flow == ConnectFlow::microsoft;
    // Every flow other than the two calendar ones counts as a tool, including any added to the
    // enum later.
    return family == Family::calendars ? calendar : !calendar;
}

qint64 attemptSeq(const std::optional<ConnectOutcome>& latest) { return latest ? latest->seq : 0; }

std::optional<QString> failure(std::optional<qint64> attemptSeq, const std::optional<ConnectOutcome>& latest,
                               Family family) {
    if (!attemptSeq || !latest) return std::nullopt;
    // With 4 recorded at the start, outcome 4 is an old one and stays hidden, while 5 can show.
    // Only the latest outcome is looked at, so a newer one from the other family also clears the
    // message.
    if (latest->seq <= *attemptSeq || !belongs(latest->flow, family)) return std::nullopt;
    // A connect called off in the browser says it did not connect; one called off here says nothing.
    const bool refused =
        latest->result.kind() == ConnectOutcome::Result::Case::cancelled && !latest->result.text().isEmpty();
    if (latest->result.kind() != ConnectOutcome::Result::Case::failed && !refused) return std::nullopt;
    return latest->result.text();
}

void CancelGuard::busyChanged(bool busy, std::chrono::milliseconds now) {
    // A repeated busy call restarts the pause from the new time.
    if (busy) m_busySince = now;
    else m_busySince.reset();
}

bool CancelGuard::isDeliberate(std::chrono::milliseconds now) const {
    // Busy since 10000 ms, a Cancel at 10300 is ignored and one at 10800 counts. Both times must
    // come from the same clock.
    return !m_busySince || now - *m_busySince >= kPause;
}

std::optional<GoogleAccount> googleAccount(const QList<GoogleAccount>& accounts) {
    // Tests for "not Microsoft", so an account with any other provider fills this tile.
    for (const GoogleAccount& a : accounts)
        if (a.provider != CalendarProvider::microsoft) return a;
    return std::nullopt;
}

std::optional<GoogleAccount> outlookAccount(const QList<GoogleAccount>& accounts) {
    for (const GoogleAccount& a : accounts)
        if (a.provider == CalendarProvider::microsoft) return a;
    return std::nullopt;
}

QString tileHelp(const QString& name, bool busy) {
    return busy ? u"Stop waiting for the browser"_s : u"Connect "_s + name + u" in your browser"_s;
}

QString tileAccessibleName(const QString& name, bool busy) {
    return (busy ? u"Cancel connecting "_s : u"Connect "_s) + name;
}

QString slackDetail(const QList<SlackConnection>& connections) {
    return connections.isEmpty() ? QString() : connections.first().teamName;
}

QString linearDetail(const QList<LinearConnection>& connections) {
    return connections.isEmpty() ? QString() : connections.first().organizationName;
}

QString gitHubDetail(const QList<GitHubConnection>& connections) {
    // The "@" is added only when there is a connection, so an empty list does not leave a lone
    // sign.
    return connections.isEmpty() ? QString() : u"@"_s + connections.first().login;
}

}  // namespace connect

// ---- ready -----------------------------------------------------------------------------------

namespace ready {

QList<PlenwickTriageItem> found(const PlenwickTriage& triage) { return triage.needsYou.mid(0, 3); }

std::optional<QString> firstName(const std::optional<UserSession>& session) {
    if (!session || session->name.isEmpty()) return std::nullopt;
    const QStringList words = session->name.split(u' ', Qt::SkipEmptyParts);
    // A name made only of spaces passes the first check but splits into no words, and first()
    // needs at least one.
    if (words.isEmpty()) return std::nullopt;
    return words.first();
}

QString title(qsizetype foundCount, const std::optional<QString>& firstName) {
    switch (foundCount) {
    case 0: return firstName ? u"You\u2019re all set, "_s + *firstName + u"."_s : u"You\u2019re all set."_s;
    case 1: return u"Plenwick already found one thing."_s;
    case 2: return u"Plenwick already found two things."_s;
    // Three is the most that found returns, so the default stands for exactly that count when
    // given its size.
    default: return u"Plenwick already found three things."_s;
    }
}

QString subtitle(qsizetype foundCount, bool assistantOn) {
    if (foundCount > 0) return u"Here\u2019s what needs you today. Everything else is handled."_s;
    if (assistantOn) return u"Your day is ready. Plenwick will have a fresh brief waiting every morning."_s;
    return u"Your day is ready."_s;
}

QString sourceIcon(PlenwickTriageSource source) {
    switch (source) {
    case PlenwickTriageSource::slack: return u"message-square"_s;
    case PlenwickTriageSource::linear: return u"square-kanban"_s;
    case PlenwickTriageSource::github: return u"gh-mark"_s;
    case PlenwickTriageSource::fireflies: return u"notebook-text"_s;
    case PlenwickTriageSource::invite:
    case PlenwickTriageSource::conflict: return u"calendar-plus"_s;
    case PlenwickTriageSource::calendar: return u"calendar"_s;
    case PlenwickTriageSource::other: break;
    }
    // Reached by `other` and by any value without a case of its own.
    return u"inbox"_s;
}

QList<SetupRow> setupRows(const QList<GoogleAccount>& accounts, bool slack, bool linear, bool gitHub,
                          bool assistantOn) {
    QList<SetupRow> rows;
    if (!accounts.isEmpty()) {
        const QString detail =
            accounts.size() == 1 ? accounts.first().email : QString::number(accounts.size()) + u" accounts"_s;
        // The entrance orders 2, 3 and 4 are fixed per row, so a missing row leaves a gap and the
        // later rows keep their timing.
        rows << SetupRow{u"calendars"_s, u"calendar"_s, u"Calendars"_s, detail, true, 2};
    }
    QStringList tools;
    if (slack) tools << u"Slack"_s;
    if (linear) tools << u"Linear"_s;
    if (gitHub) tools << u"GitHub"_s;
    if (!tools.isEmpty()) rows << SetupRow{u"tools"_s, u"layers"_s, u"Tools"_s, tools.join(u", "_s), true, 3};
    // Added whatever is connected, so the summary is never empty.
    rows << SetupRow{u"assistant"_s, u"plenwick"_s,
                     u"Plenwick"_s,  assistantOn ? u"Watching for what needs you"_s : u"Warming up"_s,
                     assistantOn,    4};
    return rows;
}

std::optional<QString> handledLine(qint64 handledCount) {
    if (handledCount < 1) return std::nullopt;
    if (handledCount == 1) return u"1 handled quietly while you set up"_s;
    return QString::number(handledCount) + u" handled quietly while you set up"_s;
}

}  // namespace ready

}  // namespace onboarding
