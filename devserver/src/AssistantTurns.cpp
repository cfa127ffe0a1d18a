// The assistant's chat turns: a table of scripted rules played as an event stream.

#include "Assistant.h"
#include "AssistantWords.h"
#include "Listener.h"
#include "Support/WireKeys.h"
#include "Text.h"

#include <QFile>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <chrono>
#include <map>

namespace devserver {

namespace {

// Converts to UTC before formatting, so the text ends in "Z" whatever zone the time was worked out
// in.
QString isoUtc(const QDateTime& t) { return t.toUTC().toString(Qt::ISODate); }

// Read and parsed once, on the first call, then shared by reference for the life of the process.
// If the lambda throws, the static stays uninitialised and the next call tries again.
const QJsonObject& shippedRules() {
    static const QJsonObject rules = [] {
        QFile file(QStringLiteral(":/devserver/assistant-rules.json"));
        if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("the assistant's rules are missing");
        // Text that does not parse as a JSON object gives an empty object here, not an error.
        // readers then see no rules and an empty fallback.
        return QJsonDocument::fromJson(file.readAll()).object();
    }();
    return rules;
}

using Values = std::map<QString, QJsonValue>;

// Fills every "{{name}}" of the strings inside `v`; a string that is one
// placeholder alone takes the value's own type (a number stays a number, a
// list a list). What a value brings in is not read for placeholders again.
QJsonValue fill(const QJsonValue& v, const Values& values) {
    if (v.isString()) {
        const QString s = v.toString();
        static const QRegularExpression one(l(R"(^\{\{(\w+)\}\}$)"));
        // Only a known name returns here. An unknown lone placeholder falls through to the general
        // path below and becomes an empty string. With reviewNumber = 42, "{{reviewNumber}}" gives
        // the number 42, while "#{{reviewNumber}}" gives the text "#42".
        if (const auto m = one.match(s); m.hasMatch())
            if (const auto it = values.find(m.captured(1)); it != values.end()) return it->second;
        QString out;
        qsizetype at = 0;
        static const QRegularExpression any(l(R"(\{\{(\w+)\}\})"));
        for (auto it = any.globalMatch(s); it.hasNext();) {
            const auto m = it.next();
            // Copies the literal text between the previous placeholder and this one; `at` marks
            // the end of what has been consumed.
            out += QStringView(s).sliced(at, m.capturedStart(0) - at);
            const auto found = values.find(m.captured(1));
            const QJsonValue value = found == values.end() ? QJsonValue(QString()) : found->second;
            // toString() on a JSON number gives an empty string, so numbers need their own
            // conversion. Lists, objects and booleans inside a longer string come out empty.
            out += value.isDouble() ? QString::number(value.toDouble()) : value.toString();
            at = m.capturedEnd(0);
        }
        // The tail after the last placeholder; for a string without placeholders this is the whole
        // string.
        out += QStringView(s).sliced(at);
        return out;
    }
    if (v.isArray()) {
        QJsonArray out;
        for (const QJsonValue& e : v.toArray()) out.append(fill(e, values));
        return out;
    }
    if (v.isObject()) {
        QJsonObject out;
        const QJsonObject o = v.toObject();
        // Only the values are filled; placeholders in keys stay as written.
        for (auto it = o.begin(); it != o.end(); ++it) out.insert(it.key(), fill(it.value(), values));
        return out;
    }
    return v;
}

// Does every requirement of a rule hold? One fact, "!fact" for its absence, or a list of them.
bool holds(const QJsonValue& requirement, const std::set<QString>& facts) {
    // A single requirement is wrapped so one loop serves both forms. A rule with no requirement at
    // all yields one empty string, which the loop skips, so it holds.
    const QJsonArray all = requirement.isArray() ? requirement.toArray() : QJsonArray{requirement};
    for (const QJsonValue& v : all) {
        const QString r = v.toString();
        if (r.isEmpty()) continue;
        const bool negated = r.startsWith(u'!');
        // Fails when presence and negation agree: "pull" fails when the fact is absent (false ==
        // false), "!pull" when it is present (true == true).
        if ((facts.count(negated ? r.mid(1) : r) > 0) == negated) return false;
    }
    return true;
}

// Words that stand where a name would but name nobody ("reply to the last ask").
bool namesNobody(const QString& word) {
    static const QStringList none{l("the"),  l("a"),    l("an"),    l("my"),   l("that"),   l("this"),
                                  l("last"), l("it"),   l("them"),  l("him"),  l("her"),    l("me"),
                                  l("what"), l("from"), l("about"), l("back"), l("whoever")};
    // The list is lower case, so the word is lowered before the look-up.
    return none.contains(word.toLower());
}

}  // namespace

QJsonArray Assistant::rules() {
    // The order of this array is the priority: playTurn takes the first rule that fits, so an
    // added rule hides a shipped one matching the same request. The table is queried on each call,
    // so a change counts from the next turn.
    QJsonArray out;
    // Rules the control API added come first, the newest batch in its own order.
    for (const Row& r : m_server.db().query("SELECT rule FROM assistant_scripts ORDER BY seq"))
        out.append(QJsonDocument::fromJson(QByteArray::fromStdString(r.text(0))).object());
    for (const QJsonValue& v : shippedRules().value(l("rules")).toArray()) out.append(v);
    return out;
}

// Turns the request into two outputs: `facts`, which holds() tests to pick a rule, and `values`,
// which fill() puts into that rule's events. A fact is mostly set together with the values it
// vouches for, so a rule should require the fact before using them. The Slack part at the end
// returns early when no one is named; code added after it would not run for those requests.
void Assistant::readRequest(const std::string& userId, const QString& text, const QDateTime& now, const QTimeZone& zone,
                            Values& values, std::set<QString>& facts) {
    using namespace words;
    // The day is the user's, not UTC's: at 23:30 UTC a zone two hours ahead is already on the next
    // date.
    const QDate today = now.toTimeZone(zone).date();
    const std::optional<QDate> namedDate = namedDay(text, today);
    const std::optional<std::pair<int, int>> part = partOfDay(text);
    // An hour when no length is given, and otherwise held between 5 and 480 minutes: 2 becomes 5,
    // 600 becomes 480.
    const int minutes = std::clamp(length(text).value_or(60), 5, 8 * 60);

    // ---- the service a request names ----
    static const char* const services[][3] = {
        {"google", "Google Calendar", "google"}, {"outlook", "Outlook", "outlook"},
        {"outlook", "Outlook", "microsoft"},     {"slack", "Slack", "slack"},
        {"linear", "Linear", "linear"},          {"github", "GitHub", "github"}};
    // The table's order decides, not the order in the text: a request naming both Slack and Google
    // gives Google. Outlook has two rows so that "microsoft" finds it too.
    for (const auto& s : services)
        if (mentions(text, l(s[2]))) {
            facts.insert(l("serviceNamed"));
            values[l("service")] = l(s[0]);
            values[l("serviceName")] = l(s[1]);
            break;
        }

    // ---- a free span of the asked length, on the day and in the part of it named ----
    const QDate spanDay = namedDate.value_or(today);
    const Day day{spanDay, zone};
    const QDateTime windowStart = part ? day.at(part->first) : day.at(0);
    const QDateTime windowEnd = part ? day.at(part->second) : day.at(0).addDays(1);
    // Starts no earlier than now, so a part of today that has already begun offers only what is
    // left of it.
    std::optional<std::pair<QDateTime, QDateTime>> free = freeSpan(userId, day, std::max(now, windowStart), minutes);
    // freeSpan is not given the window's end, so it is checked here. With a part ending at 12, a
    // 60-minute span found at 11:30 is dropped. A dropped span stays dropped when a day or part
    // was named, rather than being replaced by one outside it.
    if (free && free->second > windowEnd) free.reset();
    // Nothing named: the next free span, today or tomorrow.
    if (!free && !namedDate && !part) free = freeSpan(userId, Day{today.addDays(1), zone}, now, minutes);
    QString when = namedDate ? dayWords(spanDay, today) : QString();
    // Gives "this morning" when only the part was named and "tomorrow afternoon" when both were. A
    // part starting at 12 or later reads as afternoon.
    if (part) when += (when.isEmpty() ? l("this ") : l(" ")) + (part->first < 12 ? l("morning") : l("afternoon"));
    if (when.isEmpty()) when = l("today or tomorrow");
    // Set whether or not a span is found, so a reply that there is no room can still say what was
    // looked for.
    values[l("askedWhen")] = when;
    values[l("askedLength")] = lengthWords(minutes);
    if (free) {
        facts.insert(l("freeSpan"));
        values[l("spanStart")] = isoUtc(free->first);
        values[l("spanEnd")] = isoUtc(free->second);
        values[l("spanLabel")] = dayHm(free->first, zone);
        values[l("spanRange")] = span(free->first, free->second, zone);
    }
    // A hold for a work item the request names takes its name.
    values[l("holdTitle")] = l("Focus");
    // Matches upper-case keys such as "ENG-42"; "eng-42" is not taken for one. Without a match
    // captured(1) is empty, which the Linear part below reads as "no issue named".
    static const QRegularExpression issueKey(l(R"(\b([A-Z][A-Z0-9]{0,9}-\d+)\b)"));
    const QString namedIssue = issueKey.match(text).captured(1);

    if (mentions(text, l("week"))) facts.insert(l("weekAsked"));

    // ---- the day an agenda question is about ----
    values[l("agendaDay")] = spanDay.toString(Qt::ISODate);
    // Relative words stand alone in a sentence ("today"); other day names get "on " in front.
    const QString words = dayWords(spanDay, today);
    values[l("agendaWords")] =
        words == l("today") || words == l("tomorrow") || words == l("yesterday") ? words : l("on ") + words;

    // ---- the meeting the request names: by its time ("my 3pm"), its title, or "my next meeting" ----
    const std::vector<Meeting> ahead = meetings(userId, Day{today, zone}.at(0), now.addDays(8), true);
    std::optional<Meeting> named;
    // namedTime counts minutes from midnight: 3pm is 900, which becomes QTime(15, 0).
    if (const std::optional<int> at = namedTime(text)) {
        values[l("askedMeeting")] = l("a meeting at ") + spokenClock(QTime(*at / 60, *at % 60));
        // Set even if no meeting starts then. It keeps the title search below from picking some
        // other meeting when the asked time matches nothing.
        facts.insert(l("meetingAsked"));
        for (const Meeting& m : ahead) {
            const QDateTime local = m.start.toTimeZone(zone);
            // The start must match to the minute in the user's zone, and all-day meetings have no
            // time to match.
            if (m.allDay || local.time().hour() * 60 + local.time().minute() != *at) continue;
            // A meeting of today that is already over is passed by, so "my 3pm" asked at 5pm can
            // mean a later day's.
            if (m.end <= now && local.date() == today) continue;
            // A named date can be the meeting's own day or the day to move it to. "My 3pm
            // tomorrow" keeps only tomorrow's meetings, while "move my 3pm to tomorrow" contains
            // "to tomorrow" and leaves the meeting's own day open.
            if (namedDate && local.date() != *namedDate && !mentions(text, l("to ") + dayWords(*namedDate, today)))
                continue;
            named = m;
            break;
        }
    }
    if (!named && !facts.count(l("meetingAsked"))) {
        if (mentionsAny(text, {"next meeting", "my next", "next call"})) {
            // Tests the end, not the start, so a meeting already under way counts as the next one.
            for (const Meeting& m : ahead)
                if (m.end > now && !m.allDay) {
                    named = m;
                    break;
                }
        } else {
            // Inviting names the meeting after "to"; a request without one names none.
            QString about = text;
            bool look = true;
            if (mentions(text, l("invite"))) {
                // Takes what follows "to" without its article and closing punctuation: "invite Sam
                // to the design review." gives "design review".
                static const QRegularExpression to =
                    pattern(R"(\binvite\s+.+?\s+to\s+(?:the\s+|my\s+|our\s+)?(.+?)[.!?]*$)");
                const auto m = to.match(text);
                // An invite that names no meeting switches the title search off, so the guest's
                // name is not scored against titles.
                look = m.hasMatch();
                about = m.captured(1).trimmed();
                if (look) {
                    values[l("askedMeeting")] = l("“") + about + l("”");
                    facts.insert(l("meetingAsked"));
                }
            }
            // Starting at 0 with a strict comparison means a title sharing nothing never wins, and
            // on a tie the earlier entry of the list stays.
            int best = 0;
            for (const Meeting& m : ahead)
                if (look && m.end > now)
                    if (const int score = titleScore(about, m.title); score > best) {
                        best = score;
                        named = m;
                    }
        }
    }
    if (named) {
        facts.insert(l("namedMeeting"));
        if (named->organisedByMe) facts.insert(l("namedMine"));
        // These values exist only together with the namedMeeting fact.
        values[l("namedKey")] = named->key;
        values[l("namedTitle")] = named->title;
        values[l("namedStart")] = isoUtc(named->start);
        if (named->allDay) facts.insert(l("namedAllDay"));
    }
    if (named && !named->allDay) {
        // Moved to the day named, at the same time of day when that is free, else the first free time there.
        const QDate from = named->start.toTimeZone(zone).date();
        // The target is the named day if it differs from the meeting's own, else the day after the
        // meeting. For a Tuesday meeting, "Friday" gives Friday; "Tuesday" or no day gives
        // Wednesday.
        const QDate to = namedDate && *namedDate != from ? *namedDate : from.addDays(1);
        const Day target{to, zone};
        const qint64 length = named->start.secsTo(named->end);
        // Built from date, wall-clock time and zone, so 15:00 stays 15:00 even when the clocks
        // change in between.
        const QDateTime sameTime(to, named->start.toTimeZone(zone).time(), zone);
        const QDateTime partStart = part ? target.at(part->first) : target.at(0);
        const QDateTime partEnd = part ? target.at(part->second) : target.at(0).addDays(1);
        Spans busy = heldSpans(userId);
        // The meeting being moved is left out, or it could block its own new time.
        for (const Meeting& m : meetings(userId, sameTime, sameTime.addSecs(length)))
            if (m.key != named->key) busy.emplace_back(m.start, m.end);
        // Clear means not in the past, inside the named part of the day, and overlapping nothing.
        // The overlap test is strict on both sides, so a meeting that ends at 15:00 does not block
        // one that starts at 15:00.
        const bool clear = sameTime >= std::max(now, partStart) && sameTime.addSecs(length) <= partEnd &&
                           std::none_of(busy.begin(), busy.end(), [&](const auto& b) {
                               return b.first < sameTime.addSecs(length) && b.second > sameTime;
                           });
        std::optional<std::pair<QDateTime, QDateTime>> moved;
        if (clear) moved = std::make_pair(sameTime, sameTime.addSecs(length));
        else moved = freeSpan(userId, target, std::max(now, partStart), int(length / 60));
        // As with the free span above, a result running past the named part is discarded;
        // namedMove then stays unset.
        if (moved && moved->second > partEnd) moved.reset();
        if (moved) {
            facts.insert(l("namedMove"));
            values[l("namedMovedStart")] = isoUtc(moved->first);
            values[l("namedMovedEnd")] = isoUtc(moved->second);
            values[l("namedMovedLabel")] = dayHm(moved->first, zone);
        }
        // Set even when no new time was found, so the reply can still name the day that was tried.
        values[l("namedToWords")] =
            dayWords(to, today) + (part ? (part->first < 12 ? l(" morning") : l(" afternoon")) : QString());
    }

    // ---- a guest to invite to a meeting already there ----
    if (const auto m = pattern(R"(\binvite\s+(.+?)(?:\s+to\b|$))").match(text); m.hasMatch())
        values[l("invitee")] = m.captured(1).trimmed();
    // Fills in only when neither the time branch nor the invite branch has written a phrase, so
    // this must come after both.
    if (!values.count(l("askedMeeting"))) values[l("askedMeeting")] = l("that meeting");

    // ---- meetings of the coming week the user organises, and an invitation to answer ----
    const std::vector<Meeting> coming = meetings(userId, now, now.addDays(14));
    for (const Meeting& m : coming) {
        // The list covers 14 days for the sake of the invitations below; a meeting of the user's
        // own counts only if it starts within 7. The first that fits ends the loop.
        if (!m.organisedByMe || m.start > now.addDays(7)) continue;
        facts.insert(l("organisedMeeting"));
        values[l("organisedKey")] = m.key;
        values[l("organisedTitle")] = m.title;
        values[l("organisedStart")] = isoUtc(m.start);
        const int length = int(m.start.secsTo(m.end) / 60);
        // Looks for room later on the meeting's own day, from its end onward; failing that, the
        // suggestion is the same slot one day later.
        auto moved = freeSpan(userId, Day{m.start.toTimeZone(zone).date(), zone}, m.end, length);
        if (!moved) moved = std::make_pair(m.start.addDays(1), m.end.addDays(1));
        values[l("movedStart")] = isoUtc(moved->first);
        values[l("movedEnd")] = isoUtc(moved->second);
        values[l("movedLabel")] = dayHm(moved->first, zone);
        break;
    }
    // The meeting someone else organises that the request names by its title (an answer
    // can be changed), else the first invitation waiting; none when it names one of the
    // user's own meetings, which has nothing to answer.
    std::optional<Meeting> invitation, waitingFirst, ownNamed;
    int invitationScore = 0, ownScore = 0;
    for (const Meeting& m : coming) {
        // The whole request is scored against each title. The user's own meetings and other
        // people's keep separate best scores, which are compared after the loop.
        const int score = titleScore(text, m.title);
        if (m.organisedByMe) {
            if (score > ownScore) {
                ownScore = score;
                ownNamed = m;
            }
            continue;
        }
        if (score > invitationScore) {
            invitationScore = score;
            invitation = m;
        }
        // Remembers the first unanswered invitation as the default for a request such as "accept
        // it" that names no title.
        if (!waitingFirst && m.myResponse == l("needsAction")) waitingFirst = m;
    }
    // The user's own meeting must score strictly higher. Own 2 against 1 sets answerOwn and no
    // invitation; equal scores keep the other person's meeting; 0 against 0 falls to the first one
    // waiting.
    if (ownScore > invitationScore) {
        invitation.reset();
        facts.insert(l("answerOwn"));
        values[l("answerOwnTitle")] = ownNamed->title;
    } else if (!invitation) {
        invitation = waitingFirst;
    }
    if (invitation) {
        facts.insert(l("invitation"));
        values[l("invitationKey")] = invitation->key;
        values[l("invitationTitle")] = invitation->title;
        values[l("invitationWhen")] = dayHm(invitation->start, zone);
        QStringList clashes;
        // The invitation overlaps itself and is skipped by key. Other invitations still unanswered
        // do not count as clashes.
        for (const Meeting& m : meetings(userId, invitation->start, invitation->end))
            if (m.key != invitation->key && m.myResponse != l("needsAction")) clashes << m.title;
        if (!clashes.isEmpty()) {
            facts.insert(l("invitationClash"));
            values[l("invitationClash")] = list(clashes);
        }
    }
    // Declining is tested before maybe, and accepting is the default. The values are set on every
    // turn; whether they are used is up to the rule.
    const bool declining = mentionsAny(text, {"decline", "can't make", "cannot make", "say no"});
    const bool maybe = mentionsAny(text, {"maybe", "tentative", "tentatively"});
    values[l("rsvpResponse")] = declining ? l("declined") : maybe ? l("tentative") : l("accepted");
    values[l("rsvpVerb")] = declining ? l("Decline") : maybe ? l("Say maybe to") : l("Accept");

    // ---- Linear: the issue named, and the team a new one goes to ----
    if (m_server.db().one("SELECT 1 FROM connections WHERE user_id = ? AND provider = 'linear' AND status != 'revoked'",
                          {userId}))
        facts.insert(l("linearConnected"));
    // Filled completely before `issue` points into it below; adding to it after that could leave
    // the pointer dangling.
    std::vector<QJsonObject> openIssues;
    for (const auto& [key, issue] : m_feed.items(userId, "linearIssues")) {
        // The first issue that has a team decides where a new one goes. Finished issues count for
        // this, though they are not kept as open.
        if (!issue.value(l("teamId")).toString().isEmpty() && !values.count(l("linearTeamId")))
            values[l("linearTeamId")] = issue.value(l("teamId"));
        const QString type = issue.value(l("stateType")).toString();
        if (type != l("completed") && type != l("canceled")) openIssues.push_back(issue);
    }
    // With no team known from the issues, the connections are tried, oldest first, until one leads
    // to a team.
    if (!values.count(l("linearTeamId")))
        for (const Row& c : m_server.db().query("SELECT external_id FROM connections WHERE user_id = ? AND provider = "
                                                "'linear' AND status != 'revoked' ORDER BY created_at, id",
                                                {userId})) {
            // Keeps the part before "_usr_": "acme_usr_7" gives "acme". Without that marker find()
            // returns npos and the whole id is kept.
            const std::string org = c.text(0).substr(0, c.text(0).find("_usr_"));
            if (const auto team = m_server.db().one("SELECT id FROM sim_work WHERE provider = 'linear' AND scope = ? "
                                                    "AND type = 'team' ORDER BY position, id LIMIT 1",
                                                    {org})) {
                values[l("linearTeamId")] = q(team->text(0));
                break;
            }
        }
    if (values.count(l("linearTeamId"))) facts.insert(l("linearTeam"));
    const QJsonObject* issue = nullptr;
    int issueScore = 0;
    for (const QJsonObject& i : openIssues) {
        // A named key is all or nothing: the issue carrying it scores 100 and the rest 0, so a
        // similar title cannot stand in for it. Without a key the titles are compared.
        const int score = !namedIssue.isEmpty() ? (i.value(l("identifier")).toString() == namedIssue ? 100 : 0)
                                                : titleScore(text, i.value(l("title")).toString());
        if (score > issueScore) {
            issueScore = score;
            issue = &i;
        }
    }
    // The only open issue is assumed when the request gives no key. A key that matched nothing
    // leaves `issue` null, so the reply does not speak of a different issue.
    if (!issue && namedIssue.isEmpty() && openIssues.size() == 1) issue = &openIssues.front();
    if (issue) {
        facts.insert(l("linearIssue"));
        values[l("linearIssueId")] = issue->value(l("id"));
        values[l("linearIssueTitle")] = issue->value(l("identifier")).toString();
        // Replaces the plain "Focus" set earlier. The value linearIssueTitle carries the
        // identifier; the issue's full title appears here.
        values[l("holdTitle")] =
            l("Focus: ") + issue->value(l("identifier")).toString() + u' ' + issue->value(l("title")).toString();
    }
    values[l("askedIssue")] = namedIssue.isEmpty() ? l("that issue") : namedIssue;
    // Takes what follows the word, less a joining word and closing punctuation: "create an issue
    // about login fails." gives "login fails", then "Login fails". The emptiness check must come
    // before title[0] is touched.
    static const QRegularExpression issueTitle =
        pattern(R"(\b(?:issue|ticket|bug)\b\s*(?::|to|about|for|called|titled|saying|that)?\s*(.+?)\s*[.!?]*$)");
    if (QString title = issueTitle.match(text).captured(1).trimmed(); !title.isEmpty()) {
        title[0] = title[0].toUpper();
        facts.insert(l("issueTitle"));
        values[l("issueTitle")] = title;
    }

    // ---- GitHub: the pull request named, else the first one waiting for the user's review ----
    static const QRegularExpression pullRef = pattern(R"((?:\b([\w.-]+/[\w.-]+))?#(\d+)\b)");
    // Group 1 is the optional repository and group 2 the number: "acme/web#42" gives both, "#42"
    // only the number.
    const auto ref = pullRef.match(text);
    std::optional<QJsonObject> pull;
    for (const auto& [key, item] : m_feed.items(userId, "githubItems")) {
        if (item.value(l("kind")).toString() != l("pull") || item.value(l("state")).toString() == l("closed")) continue;
        if (ref.hasMatch()) {
            if (item.value(l("number")).toInt() != ref.captured(2).toInt()) continue;
            // The repository narrows the search only when it was written; compare() returns
            // non-zero for a different name, ignoring case.
            if (!ref.captured(1).isEmpty() &&
                item.value(l("repo")).toString().compare(ref.captured(1), Qt::CaseInsensitive))
                continue;
            pull = item;
            break;
        }
        const bool asked = item.value(l("reasons")).toArray().contains(l("review_requested"));
        // Without a reference the first open pull request is held, and gives way once to the first
        // that asks for the user's review. After that neither condition can replace it.
        if (!pull || (asked && !pull->value(l("reasons")).toArray().contains(l("review_requested")))) pull = item;
    }
    values[l("askedPull")] = ref.hasMatch() ? ref.captured(0) : l("a pull request");
    if (pull) {
        facts.insert(l("pull"));
        values[l("reviewRepo")] = pull->value(l("repo"));
        values[l("reviewNumber")] = pull->value(l("number"));
        values[l("reviewTitle")] = pull->value(l("title"));
        // Only a pull request the user referred to names the hold. This runs after the Linear
        // part, so it wins when both are named.
        if (ref.hasMatch())
            values[l("holdTitle")] = l("Focus: ") + pull->value(l("repo")).toString() + u'#' +
                                     QString::number(pull->value(l("number")).toInt());
    }

    // ---- a person on Slack ----
    const SlackView chat = slack(userId);
    QString asked;
    QString message;
    static const QRegularExpression replyTo = pattern(R"(\breply\s+to\s+(\w+))");
    // Splits name from message: "tell sam on slack that lunch moved" gives "sam" and "lunch
    // moved". "slack" itself counts as the verb only at the start of the text.
    static const QRegularExpression tell = pattern(
        R"((?:\b(?:tell|ping|message|dm)|^\s*slack)\s+(\w+)(?:\s+(?:on|in|via)\s+slack)?[,:]?\s*(?:that\s+)?(.*)$)");
    // "Reply to" is tried first and carries no message, so slackText takes its default wording.
    if (const auto r = replyTo.match(text); r.hasMatch() && mentions(text, l("reply"))) {
        asked = r.captured(1);
    } else if (const auto m = tell.match(text); m.hasMatch()) {
        asked = m.captured(1);
        message = m.captured(2).trimmed();
    }
    // Clearing the name sends "reply to the last ask" down the path for no one named. A message
    // already captured is kept.
    if (namesNobody(asked)) asked.clear();
    if (!message.isEmpty()) message[0] = message[0].toUpper();
    values[l("slackText")] = message.isEmpty() ? l("Thanks — I'll take a look today.") : message;
    if (chat.connected) facts.insert(l("slackConnected"));
    if (asked.isEmpty()) {
        // No one named: the message waiting longest on the user is answered.
        std::vector<SlackMessage> waiting = waitingOnMe(chat);
        // Nothing addressed to the user: the latest question someone asked in a channel today.
        if (waiting.empty())
            for (auto it = chat.messages.rbegin(); it != chat.messages.rend(); ++it)
                if (!it->mine && !it->direct && !it->author.isEmpty() && it->text.contains(u'?') &&
                    it->at >= now.addDays(-1)) {
                    waiting.push_back(*it);
                    break;
                }
        // Nobody to write to: slackRecipient stays unset and slackNobody lets a rule answer for
        // this case.
        if (waiting.empty()) {
            facts.insert(l("slackNobody"));
            return;
        }
        const SlackMessage& last = waiting.front();
        facts.insert(l("slackRecipient"));
        values[l("slackAsked")] = last.authorName;
        values[l("slackName")] = last.authorName;
        values[l("slackUserId")] = last.author;
        values[l("slackTeamId")] = last.team;
        // A direct message needs no thread or channel, so those values are set only for a message
        // written in a channel.
        if (!last.direct) {
            // A mention is answered in its thread, where it was asked.
            facts.insert(l("slackThread"));
            values[l("slackChannel")] = last.channel;
            values[l("slackThreadTs")] = last.ts;
            values[l("slackPlace")] = last.place;
        }
        return;
    }
    values[l("slackAsked")] = asked;
    // Until Slack is connected there is no workspace to look the name up in.
    values[l("slackUserId")] = l("U0") + asked.toUpper();
    // Replaces the provisional id when a known person's first name or Slack handle matches; the
    // first match wins. If none does, slackRecipient stays unset and slackAsked still holds the
    // name as typed.
    for (const Person& p : people(userId)) {
        if (p.slackId.isEmpty()) continue;
        const QString wanted = asked.toLower();
        if (firstName(p.name) != wanted && firstName(p.slackHandle) != wanted) continue;
        facts.insert(l("slackRecipient"));
        values[l("slackUserId")] = p.slackId;
        values[l("slackTeamId")] = p.slackTeam;
        values[l("slackName")] = p.name;
        break;
    }
}

// Works out the complete turn before anything is sent: reads the request, picks one rule, stores
// the user's message, then plays the rule's events, storing actions on the way. The caller streams
// the returned list, so the records are written even if the reader leaves midway.
std::vector<Assistant::TurnEvent> Assistant::playTurn(const std::string& userId, const QJsonObject& body) {
    const QString text = body.value(wirekeys::text).toString();
    const QTimeZone zone = zoneOf(body.value(wirekeys::tz).toString(l("UTC")).toStdString());
    // Read once and passed on, so the spans, the stored messages and the actions of one turn share
    // the same moment.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(nowSeconds(), QTimeZone::utc());
    const Day today{now.toTimeZone(zone).date(), zone};

    // ---- what the placeholders stand for ----
    Values values;
    values[l("text")] = text;
    // The whole text, unless it has the form "remind me to water the plants", which leaves "water
    // the plants".
    QString reminder = text;
    if (const auto m = words::pattern(R"(\bremind me(?:\s+to)?\s+(.+))").match(text); m.hasMatch())
        reminder = m.captured(1).trimmed();
    values[l("reminder")] = reminder;
    values[l("sendAt")] = isoUtc(now.addSecs(3600));
    values[l("sendAtLabel")] = words::dayHm(now.addSecs(3600), zone);
    std::set<QString> facts;
    // Lets a rule tell turns flagged as automatic from typed ones, through "auto" or "!auto".
    if (body.value(wirekeys::isAuto).toBool()) facts.insert(l("auto"));
    readRequest(userId, text, now, zone, values, facts);
    readAnswers(userId, text, now, zone, values, facts);

    // ---- the rule ----
    QJsonObject rule = shippedRules().value(l("fallback")).toObject();
    // A rule fits when at least one phrase is mentioned and its requirements all hold. A rule
    // without phrases never fits, and the fallback is used without checking either.
    for (const QJsonValue& v : rules()) {
        const QJsonObject candidate = v.toObject();
        bool matched = false;
        for (const QJsonValue& phrase : candidate.value(l("match")).toArray())
            matched = matched || words::mentions(text, phrase.toString());
        if (!matched || !holds(candidate.value(l("requires")), facts)) continue;
        rule = candidate;
        break;
    }

    // ---- the thread and the user's message ----
    const std::string day = today.key();
    // A thread id from the request is accepted only if it belongs to this user; otherwise the
    // message goes to the thread of the user's current day.
    std::string threadId;
    if (body.value(wirekeys::threadId).isString() &&
        m_server.db().one("SELECT 1 FROM assistant_threads WHERE user_id = ? AND id = ?",
                          {userId, body.value(wirekeys::threadId).toString().toStdString()}))
        threadId = body.value(wirekeys::threadId).toString().toStdString();
    else threadId = threadOf(userId, day, true);
    const std::string userMessageId = nextId("msg");
    QJsonObject userMessage{{wirekeys::id, q(userMessageId)},
                            {wirekeys::role, l("user")},
                            {wirekeys::text, text},
                            {wirekeys::at, isoUtc(now)}};
    if (body.value(wirekeys::isAuto).toBool()) userMessage.insert(wirekeys::isAuto, true);
    addMessage(userId, threadId, userMessage);

    // The thread comes first, so the client knows where the following events belong.
    std::vector<TurnEvent> events{{str(wirekeys::turn::thread), QJsonObject{{wirekeys::threadId, q(threadId)}}}};
    QString reply;
    QJsonArray actionIds, choices, cards;
    // Stamps, stores and queues one action. The id, thread and time are written over whatever the
    // rule supplied.
    const auto propose = [&](QJsonObject a) {
        const std::string id = nextId("act");
        a.insert(wirekeys::id, q(id));
        a.insert(wirekeys::threadId, q(threadId));
        a.insert(wirekeys::createdAt, isoUtc(now));
        storeAction(userId, day, "turn", a, true);
        // Lets a later event of the same rule refer to this action with "{{lastActionId}}". That
        // is why the events are filled one at a time inside the loop and not all beforehand.
        values[l("lastActionId")] = q(id);
        actionIds.append(q(id));
        events.push_back({str(wirekeys::turn::action), a});
    };
    for (const QJsonValue& v : rule.value(l("events")).toArray()) {
        const QJsonObject e = v.toObject();
        const std::string name = e.value(l("event")).toString().toStdString();
        if (name == str(wirekeys::turn::action)) {
            // One action, or a list the answer made ("actions"), each proposed in turn.
            if (e.contains(l("actions"))) {
                // The list is filled as a whole before its first action is proposed. A placeholder
                // without a value gives a string, toArray() makes that an empty list, and nothing
                // is proposed.
                for (const QJsonValue& a : fill(e.value(l("actions")), values).toArray())
                    if (a.isObject()) propose(a.toObject());
            } else {
                propose(fill(e.value(l("action")), values).toObject());
            }
            continue;
        }
        // Each card goes out as its own event and is also collected for the stored reply.
        if (name == str(wirekeys::turn::connect) && e.contains(l("cards"))) {
            for (const QJsonValue& card : fill(e.value(l("cards")), values).toArray()) {
                cards.append(card);
                events.push_back({name, QJsonObject{{wirekeys::connect, card}}});
            }
            continue;
        }
        const QJsonObject data = fill(e.value(l("data")), values).toObject();
        // A text whose placeholder had no value comes out empty and is left out of the stream; the
        // same goes for an empty list of choices.
        if (name == str(wirekeys::turn::text) && data.value(wirekeys::delta).toString().isEmpty()) continue;
        if (name == str(wirekeys::turn::choices) && data.value(wirekeys::choices).toArray().isEmpty()) continue;
        if (name == str(wirekeys::turn::text) && e.value(l("chunk")).toInt() > 0) {
            // A long reply in small pieces, as a model streams it.
            const QString delta = data.value(wirekeys::delta).toString();
            const qsizetype chunk = e.value(l("chunk")).toInt();
            reply += delta;
            for (qsizetype at = 0; at < delta.size();) {
                qsizetype n = std::min(chunk, delta.size() - at);
                // Sizes count UTF-16 units, so a cut could fall inside a surrogate pair and split
                // an emoji. If a piece of 4 would end on the first half, it takes 5.
                if (at + n < delta.size() && delta.at(at + n - 1).isHighSurrogate()) ++n;
                events.push_back({name, QJsonObject{{wirekeys::delta, delta.mid(at, n)}}});
                at += n;
            }
            continue;
        }
        if (name == str(wirekeys::turn::text)) reply += data.value(wirekeys::delta).toString();
        if (name == str(wirekeys::turn::choices)) choices = data.value(wirekeys::choices).toArray();
        if (name == str(wirekeys::turn::connect)) cards.append(data.value(wirekeys::connect));
        events.push_back({name, data});
    }
    // "done" is the default. With any other ending no assistant message is stored and no done
    // event is sent, though the user's message and the proposed actions remain.
    const QString end = rule.value(l("end")).toString(l("done"));
    if (end == l("done")) {
        const std::string replyId = nextId("msg");
        addMessage(userId, threadId,
                   QJsonObject{{wirekeys::id, q(replyId)},
                               {wirekeys::role, l("assistant")},
                               {wirekeys::text, reply},
                               {wirekeys::actions, actionIds},
                               {wirekeys::choices, choices},
                               {wirekeys::connect, cards},
                               {wirekeys::at, isoUtc(now)}});
        events.push_back({str(wirekeys::turn::done),
                          QJsonObject{{wirekeys::messageId, q(replyId)}, {wirekeys::userMessageId, q(userMessageId)}}});
    }
    return events;
}

// The checks come first, then the user's slot is claimed, the turn is played, and the events are
// streamed. Each refusal has to be thrown before the stream is set up, while a status code can
// still be chosen.
void Assistant::turn(const httplib::Request& req, httplib::Response& res) {
    const Accounts::Caller caller = m_accounts.authenticate(req);
    refuseWhenOff();
    const QJsonObject body = jsonBody(req);
    const QString text = QString::fromStdString(requireString(body, wirekeys::text));
    // Counted as a reader counts characters (grapheme clusters), as the client does.
    qsizetype characters = 0;
    // An emoji built from several code points counts as one character here.
    for (QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text); finder.toNextBoundary() != -1;) ++characters;
    if (characters > kMaxTurnText)
        throw HttpError(413, "message_too_long", "That message is too long (8,000 characters max).");
    // Tested before the slot is claimed, so a refusal leaves nothing to release.
    if (m_dev.knobs().flag("dailyLimit")) throw HttpError(429, "daily_limit", "You've hit today's limit.");
    const int connection = servingConnection();
    std::uint64_t number = 0;
    {
        // The look and the claim share one lock, so two requests from the same user cannot both
        // find the slot free.
        std::lock_guard lock(m_turnMutex);
        // A turn whose reader has gone is over, even before its stream notices:
        // a user who stops a reply and sends again at once is answered. Its
        // connection stays open until the turn's entry goes, so the look is safe.
        const auto running = m_turning.find(caller.userId);
        if (running != m_turning.end() && !clientGone(running->second.connection))
            throw HttpError(409, "turn_in_progress", "Plenwick is still working on your last message.");
        number = ++m_turns;
        m_turning[caller.userId] = Streaming{number, connection};
    }
    // Removes the entry only if it is still this turn's. If turn 8 took over after turn 7's reader
    // left, the late release of 7 finds number 8 and leaves it alone. The captures are copies
    // because this runs after turn() has returned.
    const auto release = [this, userId = caller.userId, number] {
        std::lock_guard lock(m_turnMutex);
        if (const auto it = m_turning.find(userId); it != m_turning.end() && it->second.turn == number)
            m_turning.erase(it);
    };
    std::vector<TurnEvent> events;
    try {
        events = playTurn(caller.userId, body);
    } catch (...) {
        // The stream, which normally releases the slot, is not set up yet when playTurn throws.
        // Without this the user's next message could be refused as still in progress.
        release();
        throw;
    }
    // What a turn records reaches the client through the turn's own events, not the sync stream.

    const auto pending = std::make_shared<std::vector<TurnEvent>>(std::move(events));
    // Shared ownership keeps the list and the position alive after this function returns, and
    // carries the position from one provider call to the next.
    const auto next = std::make_shared<size_t>(0);
    const std::int64_t delayMs = m_dev.knobs().seconds("assistantEventDelayMs");
    res.status = 200;
    res.set_header("Cache-Control", "no-cache");
    // httplib calls the provider again and again until it reports done or returns false, then runs
    // the last argument, which frees the user's slot however the stream ended.
    res.set_chunked_content_provider(
        "text/event-stream",
        [this, pending, next, delayMs, connection](size_t, httplib::DataSink& sink) {
            if (*next >= pending->size()) {
                sink.done();
                return true;
            }
            // The first event goes out at once. A delay of 50 ms is then waited as 20, 20 and 10.
            if (*next > 0 && delayMs > 0) {
                // Waits in small steps, so a stopping server is not held up, and
                // watches the connection, so the turn ends the moment its reader leaves.
                for (std::int64_t waited = 0; waited < delayMs && !m_server.stopping(); waited += 20)
                    if (clientGone(connection, std::chrono::milliseconds(std::min<std::int64_t>(20, delayMs - waited))))
                        return false;
            }
            // Checked again after the wait, since the server may have begun stopping or the
            // connection may have closed meanwhile.
            if (m_server.stopping() || !sink.is_writable()) return false;
            // One event per call; the position advances before the write, so no event is sent
            // twice.
            const TurnEvent& e = (*pending)[(*next)++];
            const std::string bytes = eventFrame(e.name, e.data);
            return sink.write(bytes.data(), bytes.size());
        },
        [release](bool) { release(); });
}

}  // namespace devserver
