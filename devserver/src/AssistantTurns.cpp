// The assistant's chat turns: a table of scripted rules played as an event stream.

#include "Assistant.h"
#include "Listener.h"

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

QString tl(const char* s) { return QString::fromLatin1(s); }
QString tq(const std::string& s) { return QString::fromStdString(s); }
QString isoUtc(const QDateTime& t) { return t.toUTC().toString(Qt::ISODate); }

const QJsonObject& shippedRules() {
    static const QJsonObject rules = [] {
        QFile file(QStringLiteral(":/devserver/assistant-rules.json"));
        if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("the assistant's rules are missing");
        return QJsonDocument::fromJson(file.readAll()).object();
    }();
    return rules;
}

// Does the message hold the phrase as whole words, in any case?
bool mentions(const QString& text, const QString& phrase) {
    const QRegularExpression re(
        tl("\\b") + QRegularExpression::escape(phrase) + tl("\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return re.match(text).hasMatch();
}

using Values = std::map<QString, QJsonValue>;

// Fills every "{{name}}" of the strings inside `v`; a string that is one
// placeholder alone takes the value's own type (a number stays a number).
QJsonValue fill(const QJsonValue& v, const Values& values) {
    if (v.isString()) {
        const QString s = v.toString();
        static const QRegularExpression one(tl(R"(^\{\{(\w+)\}\}$)"));
        if (const auto m = one.match(s); m.hasMatch())
            if (const auto it = values.find(m.captured(1)); it != values.end()) return it->second;
        QString out = s;
        static const QRegularExpression any(tl(R"(\{\{(\w+)\}\})"));
        for (auto it = any.globalMatch(s); it.hasNext();) {
            const auto m = it.next();
            const auto found = values.find(m.captured(1));
            const QJsonValue value = found == values.end() ? QJsonValue(QString()) : found->second;
            out.replace(m.captured(0), value.isDouble() ? QString::number(value.toDouble()) : value.toString());
        }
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
        for (auto it = o.begin(); it != o.end(); ++it) out.insert(it.key(), fill(it.value(), values));
        return out;
    }
    return v;
}

// ---- reading a request's words ----

QRegularExpression turnPattern(const char* pattern) {
    return QRegularExpression(QString::fromLatin1(pattern), QRegularExpression::CaseInsensitiveOption |
                                                                QRegularExpression::UseUnicodePropertiesOption);
}

// The day a request names ("today", "tomorrow", a weekday: the next one after
// today), or none.
std::optional<QDate> turnNamedDay(const QString& text, const QDate& today) {
    if (mentions(text, tl("tomorrow"))) return today.addDays(1);
    if (mentions(text, tl("today")) || mentions(text, tl("tonight"))) return today;
    static const char* const names[] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
    for (int i = 0; i < 7; ++i)
        if (mentions(text, tl(names[i]))) {
            int ahead = (i + 1 - today.dayOfWeek() + 7) % 7;
            if (ahead == 0) ahead = 7;
            return today.addDays(ahead);
        }
    return std::nullopt;
}

// The part of a day a request names, as local hours [from, to), or none.
std::optional<std::pair<int, int>> turnPartOfDay(const QString& text) {
    if (mentions(text, tl("morning"))) return std::make_pair(9, 12);
    if (mentions(text, tl("afternoon"))) return std::make_pair(12, 18);
    return std::nullopt;
}

// The length a request asks for in minutes ("an hour", "2 hours", "45 min"), or none.
std::optional<int> turnLength(const QString& text) {
    if (mentions(text, tl("half an hour")) || mentions(text, tl("half hour"))) return 30;
    if (const auto m = turnPattern(R"(\b(\d{1,3})\s*(?:min|mins|minutes?)\b)").match(text); m.hasMatch())
        return m.captured(1).toInt();
    if (const auto m = turnPattern(R"(\b(\d{1,2})\s*(?:h|hrs?|hours?)\b)").match(text); m.hasMatch())
        return m.captured(1).toInt() * 60;
    if (mentions(text, tl("an hour")) || mentions(text, tl("one hour"))) return 60;
    return std::nullopt;
}

// A clock time a request names as a meeting ("my 3pm", "the 10:30", "at 15:00"), as
// minutes after midnight, or none.
std::optional<int> turnNamedTime(const QString& text) {
    const auto m = turnPattern(R"(\b(?:my|the|at)\s+(\d{1,2})(?::(\d{2}))?\s*(am|pm)?(?!\w))").match(text);
    if (!m.hasMatch()) return std::nullopt;
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    const QString half = m.captured(3).toLower();
    if (m.captured(2).isEmpty() && half.isEmpty()) return std::nullopt;  // "my 2 tasks"
    if (hour > 23 || minute > 59 || (!half.isEmpty() && (hour < 1 || hour > 12))) return std::nullopt;
    if (half == tl("pm") && hour < 12) hour += 12;
    if (half == tl("am") && hour == 12) hour = 0;
    // "my 3" of a working day: an afternoon hour.
    return hour * 60 + minute;
}

QString turnClock(const QDateTime& t) {
    const QTime time = t.time();
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    const QString suffix = time.hour() < 12 ? tl("am") : tl("pm");
    return time.minute() == 0 ? QString::number(hour12) + tl(" ") + suffix
                              : QString::number(hour12) + u':' +
                                    QString::number(time.minute()).rightJustified(2, u'0') + tl(" ") + suffix;
}

QString turnDayWords(const QDate& date, const QDate& today) {
    if (date == today) return tl("today");
    if (date == today.addDays(1)) return tl("tomorrow");
    return QLocale::c().dayName(date.dayOfWeek(), QLocale::LongFormat);
}

// The first word of a name, lower case ("Sam Ortiz" → "sam").
QString turnFirstName(const QString& name) { return name.trimmed().section(u' ', 0, 0).section(u'.', 0, 0).toLower(); }

}  // namespace

QJsonArray Assistant::rules() {
    QJsonArray out;
    // Rules the control API added come first, the newest batch in its own order.
    for (const Row& r : m_server.db().query("SELECT rule FROM assistant_scripts ORDER BY seq"))
        out.append(QJsonDocument::fromJson(QByteArray::fromStdString(r.text(0))).object());
    for (const QJsonValue& v : shippedRules().value(tl("rules")).toArray()) out.append(v);
    return out;
}

void Assistant::readRequest(const std::string& userId, const QString& text, const QDateTime& now, const QTimeZone& zone,
                            Values& values, std::set<QString>& facts) {
    const QDate today = now.toTimeZone(zone).date();
    const auto label = [&zone](const QDateTime& t) {
        return QLocale::c().toString(t.toTimeZone(zone), tl("ddd HH:mm"));
    };
    const std::optional<QDate> namedDay = turnNamedDay(text, today);
    const std::optional<std::pair<int, int>> part = turnPartOfDay(text);
    const int minutes = std::clamp(turnLength(text).value_or(60), 5, 8 * 60);

    // ---- a free span of the asked length, on the day and in the part of it named ----
    const QDate spanDay = namedDay.value_or(today);
    const Day day{spanDay, zone};
    const QDateTime windowStart = part ? day.at(part->first) : day.at(0);
    const QDateTime windowEnd = part ? day.at(part->second) : day.at(0).addDays(1);
    std::optional<std::pair<QDateTime, QDateTime>> span = freeSpan(userId, day, std::max(now, windowStart), minutes);
    if (span && span->second > windowEnd) span.reset();
    // Nothing named: the next free span, today or tomorrow.
    if (!span && !namedDay && !part) span = freeSpan(userId, Day{today.addDays(1), zone}, now, minutes);
    QString when = namedDay ? turnDayWords(spanDay, today) : QString();
    if (part) when += (when.isEmpty() ? tl("this ") : tl(" ")) + (part->first < 12 ? tl("morning") : tl("afternoon"));
    if (when.isEmpty()) when = tl("today or tomorrow");
    values[tl("askedWhen")] = when;
    values[tl("askedLength")] = minutes % 60 == 0 ? (minutes == 60 ? tl("an hour") : tl("%1 hours").arg(minutes / 60))
                                                  : tl("%1 minutes").arg(minutes);
    if (span) {
        facts.insert(tl("freeSpan"));
        values[tl("spanStart")] = isoUtc(span->first);
        values[tl("spanEnd")] = isoUtc(span->second);
        values[tl("spanLabel")] = label(span->first);
    }

    // ---- the day an agenda question is about ----
    values[tl("agendaDay")] = spanDay.toString(Qt::ISODate);
    values[tl("agendaWords")] = turnDayWords(spanDay, today) == tl("today") ? tl("today")
                                : turnDayWords(spanDay, today) == tl("tomorrow")
                                    ? tl("tomorrow")
                                    : tl("on ") + turnDayWords(spanDay, today);

    // ---- the meeting the request names: by its time ("my 3pm") or its title ----
    const std::vector<Meeting> ahead = meetings(userId, Day{today, zone}.at(0), now.addDays(8));
    std::optional<Meeting> named;
    if (const std::optional<int> at = turnNamedTime(text)) {
        values[tl("askedMeeting")] = tl("a meeting at ") + turnClock(QDateTime(today, QTime(*at / 60, *at % 60), zone));
        facts.insert(tl("meetingAsked"));
        for (const Meeting& m : ahead) {
            const QDateTime local = m.start.toTimeZone(zone);
            if (local.time().hour() * 60 + local.time().minute() != *at) continue;
            if (m.end <= now && local.date() == today) continue;
            named = m;
            break;
        }
    }
    if (!named && !facts.count(tl("meetingAsked"))) {
        // The longest title found in the words, so "roadmap review" beats "review".
        for (const Meeting& m : ahead)
            if (!m.title.trimmed().isEmpty() && m.end > now && mentions(text, m.title.trimmed()) &&
                (!named || m.title.size() > named->title.size()))
                named = m;
        if (const auto m = turnPattern(R"(\b(?:invite|add)\s+\w+\s+to\s+(?:the\s+|my\s+)?(.+?)[.!?]*$)").match(text);
            m.hasMatch() && !named) {
            values[tl("askedMeeting")] = tl("“") + m.captured(1).trimmed() + tl("”");
            facts.insert(tl("meetingAsked"));
        }
    }
    if (named) {
        facts.insert(tl("namedMeeting"));
        values[tl("namedKey")] = named->key;
        values[tl("namedTitle")] = named->title;
        values[tl("namedStart")] = isoUtc(named->start);
        // Moved to the day named, at the same time of day when that is free.
        const QDate from = named->start.toTimeZone(zone).date();
        const QDate to = namedDay && *namedDay != from ? *namedDay : from.addDays(1);
        const qint64 length = named->start.secsTo(named->end);
        const QDateTime sameTime(to, named->start.toTimeZone(zone).time(), zone);
        std::optional<std::pair<QDateTime, QDateTime>> moved;
        const std::vector<Meeting> there = meetings(userId, sameTime, sameTime.addSecs(length));
        if (std::none_of(there.begin(), there.end(), [&](const Meeting& m) { return m.key != named->key; }))
            moved = std::make_pair(sameTime, sameTime.addSecs(length));
        else moved = freeSpan(userId, Day{to, zone}, std::max(now, Day{to, zone}.at(0)), int(length / 60));
        if (moved) {
            facts.insert(tl("namedMove"));
            values[tl("namedMovedStart")] = isoUtc(moved->first);
            values[tl("namedMovedEnd")] = isoUtc(moved->second);
            values[tl("namedMovedLabel")] = label(moved->first);
        }
        values[tl("namedToWords")] = turnDayWords(to, today);
    }

    // ---- a guest to invite ----
    if (const auto m = turnPattern(R"(\binvite\s+(\w+))").match(text); m.hasMatch())
        values[tl("invitee")] = m.captured(1);
    if (!values.count(tl("askedMeeting"))) values[tl("askedMeeting")] = tl("that meeting");

    // ---- a person on Slack ----
    const auto connection = m_server.db().one(
        "SELECT external_id FROM connections WHERE user_id = ? AND provider = 'slack' AND status != 'revoked' "
        "ORDER BY created_at LIMIT 1",
        {userId});
    QString asked;
    QString message;
    if (const auto m =
            turnPattern(
                R"(\b(?:tell|ping|message|dm|slack)\s+(\w+)(?:\s+(?:on|in|via)\s+slack)?[,:]?\s*(?:that\s+)?(.*)$)")
                .match(text);
        m.hasMatch()) {
        asked = m.captured(1);
        message = m.captured(2).trimmed();
    } else if (const auto r = turnPattern(R"(\breply\s+to\s+(\w+))").match(text); r.hasMatch()) {
        asked = r.captured(1);
    }
    if (asked.isEmpty()) asked = tl("Sam");  // a reply with no one named answers the message waiting on you
    values[tl("slackAsked")] = asked;
    if (!message.isEmpty()) message[0] = message[0].toUpper();
    values[tl("slackText")] = message.isEmpty() ? tl("Thanks — I'll take a look today.") : message;
    // Until Slack is connected there is no workspace to look the name up in.
    values[tl("slackUserId")] = tl("U0") + asked.toUpper();
    if (!connection) return;
    facts.insert(tl("slackConnected"));
    const std::string externalId = connection->text(0);
    const size_t bar = externalId.find('|');
    const std::string team = externalId.substr(0, bar);
    const std::string self = bar == std::string::npos ? std::string() : externalId.substr(bar + 1);
    values[tl("slackTeamId")] = tq(team);
    for (
        const Row& r : m_server.db().query(
            "SELECT id, data FROM sim_work WHERE provider = 'slack' AND scope = ? AND type = 'user' ORDER BY position, id",
            {team})) {
        if (r.text(0) == self) continue;
        const QJsonObject user = QJsonDocument::fromJson(QByteArray::fromStdString(r.text(1))).object();
        const QJsonObject profile = user.value(tl("profile")).toObject();
        QString name = profile.value(tl("real_name")).toString();
        if (name.isEmpty()) name = profile.value(tl("display_name")).toString();
        if (name.isEmpty()) name = user.value(tl("name")).toString();
        const QString wanted = asked.toLower();
        if (turnFirstName(name) != wanted && turnFirstName(profile.value(tl("display_name")).toString()) != wanted &&
            turnFirstName(user.value(tl("name")).toString()) != wanted)
            continue;
        facts.insert(tl("slackRecipient"));
        values[tl("slackUserId")] = tq(r.text(0));
        values[tl("slackName")] = name;
        break;
    }
}

std::vector<Assistant::TurnEvent> Assistant::playTurn(const std::string& userId, const QJsonObject& body) {
    const QString text = body.value(tl("text")).toString();
    const QTimeZone zone = zoneOf(body.value(tl("tz")).toString(tl("UTC")).toStdString());
    const QDateTime now = QDateTime::fromSecsSinceEpoch(nowSeconds(), QTimeZone::utc());
    const Day today{now.toTimeZone(zone).date(), zone};
    const auto label = [&zone](const QDateTime& t) {
        return QLocale::c().toString(t.toTimeZone(zone), tl("ddd HH:mm"));
    };

    // ---- what the placeholders stand for ----
    Values values;
    values[tl("text")] = text;
    static const QStringList services{tl("google"), tl("outlook"), tl("slack"), tl("linear"), tl("github")};
    static const QStringList serviceNames{tl("Google Calendar"), tl("Outlook"), tl("Slack"), tl("Linear"),
                                          tl("GitHub")};
    qsizetype service = 0;
    if (const auto m =
            QRegularExpression(tl(R"(\bconnect\s+(\w+))"), QRegularExpression::CaseInsensitiveOption).match(text);
        m.hasMatch() && services.contains(m.captured(1).toLower()))
        service = services.indexOf(m.captured(1).toLower());
    values[tl("service")] = services[service];
    values[tl("serviceName")] = serviceNames[service];
    QString reminder = text;
    if (const auto m =
            QRegularExpression(tl(R"(\bremind me(?:\s+to)?\s+(.+))"), QRegularExpression::CaseInsensitiveOption)
                .match(text);
        m.hasMatch())
        reminder = m.captured(1).trimmed();
    values[tl("reminder")] = reminder;
    values[tl("issueTitle")] = reminder;

    std::optional<std::pair<QDateTime, QDateTime>> freeHour = freeSpan(userId, today, now, 60);
    if (!freeHour) freeHour = freeSpan(userId, Day{today.date.addDays(1), zone}, now, 60);
    if (!freeHour) freeHour = std::make_pair(now.addSecs(3600), now.addSecs(7200));
    values[tl("nextFreeStart")] = isoUtc(freeHour->first);
    values[tl("nextFreeEnd")] = isoUtc(freeHour->second);
    values[tl("nextFreeLabel")] = label(freeHour->first);
    values[tl("sendAt")] = isoUtc(now.addSecs(3600));
    values[tl("sendAtLabel")] = label(now.addSecs(3600));
    const QDateTime meeting = Day{today.date.addDays(1), zone}.at(10);
    values[tl("meetingStart")] = isoUtc(meeting);
    values[tl("meetingEnd")] = isoUtc(meeting.addSecs(1800));
    values[tl("meetingLabel")] = label(meeting);
    values[tl("guest")] = tl("sam@example.com");

    std::set<QString> facts;
    const std::vector<Meeting> coming = meetings(userId, now, now.addDays(7));
    for (const Meeting& m : coming) {
        if (!m.organisedByMe) continue;
        facts.insert(tl("organisedMeeting"));
        values[tl("organisedKey")] = m.key;
        values[tl("organisedTitle")] = m.title;
        values[tl("organisedStart")] = isoUtc(m.start);
        const int minutes = int(m.start.secsTo(m.end) / 60);
        auto moved = freeSpan(userId, Day{m.start.toTimeZone(zone).date(), zone}, m.end, minutes);
        if (!moved) moved = std::make_pair(m.start.addDays(1), m.end.addDays(1));
        values[tl("movedStart")] = isoUtc(moved->first);
        values[tl("movedEnd")] = isoUtc(moved->second);
        values[tl("movedLabel")] = label(moved->first);
        break;
    }
    for (const Meeting& m : coming) {
        if (m.myResponse != tl("needsAction") || m.organisedByMe) continue;
        facts.insert(tl("invitation"));
        values[tl("invitationKey")] = m.key;
        values[tl("invitationTitle")] = m.title;
        break;
    }
    if (m_server.db().one("SELECT 1 FROM connections WHERE user_id = ? AND provider = 'linear' AND status != 'revoked'",
                          {userId}))
        facts.insert(tl("linearConnected"));
    values[tl("linearTeamId")] = tl("team-1");
    for (const auto& [key, issue] : m_feed.items(userId, "linearIssues")) {
        const QString type = issue.value(tl("stateType")).toString();
        if (!issue.value(tl("teamId")).toString().isEmpty()) values[tl("linearTeamId")] = issue.value(tl("teamId"));
        if (type == tl("completed") || type == tl("canceled")) continue;
        facts.insert(tl("linearIssue"));
        values[tl("linearIssueId")] = issue.value(tl("id"));
        values[tl("linearIssueTitle")] = issue.value(tl("identifier")).toString();
        break;
    }
    values[tl("reviewRepo")] = tl("acme/app");
    values[tl("reviewNumber")] = 1;
    for (const auto& [key, item] : m_feed.items(userId, "githubItems"))
        if (item.value(tl("kind")).toString() == tl("pull") && item.value(tl("state")).toString() != tl("closed")) {
            values[tl("reviewRepo")] = item.value(tl("repo"));
            values[tl("reviewNumber")] = item.value(tl("number"));
            break;
        }
    values[tl("taskId")] = tl("00000000-0000-0000-0000-000000000000");
    if (const auto doc =
            m_server.db().one("SELECT data FROM documents WHERE user_id = ? AND collection = 'tasks'", {userId})) {
        const QJsonDocument tasks = QJsonDocument::fromJson(QByteArray::fromStdString(doc->text(0)));
        const QJsonArray list = tasks.isArray() ? tasks.array() : tasks.object().value(tl("items")).toArray();
        for (const QJsonValue& t : list)
            if (t.toObject().value(tl("id")).isString() && t.toObject().value(tl("deletedAt")).isUndefined()) {
                values[tl("taskId")] = t.toObject().value(tl("id"));
                break;
            }
    }
    readRequest(userId, text, now, zone, values, facts);

    // ---- the rule ----
    QJsonObject rule = shippedRules().value(tl("fallback")).toObject();
    for (const QJsonValue& v : rules()) {
        const QJsonObject candidate = v.toObject();
        bool matched = false;
        for (const QJsonValue& phrase : candidate.value(tl("match")).toArray())
            matched = matched || mentions(text, phrase.toString());
        if (!matched) continue;
        const QString requirement = candidate.value(tl("requires")).toString();
        if (!requirement.isEmpty()) {
            const bool negated = requirement.startsWith(u'!');
            if (facts.count(negated ? requirement.mid(1) : requirement) == (negated ? 1u : 0u)) continue;
        }
        rule = candidate;
        break;
    }

    // ---- the thread and the user's message ----
    const std::string day = today.key();
    std::string threadId;
    if (body.value(tl("threadId")).isString() &&
        m_server.db().one("SELECT 1 FROM assistant_threads WHERE user_id = ? AND id = ?",
                          {userId, body.value(tl("threadId")).toString().toStdString()}))
        threadId = body.value(tl("threadId")).toString().toStdString();
    else threadId = threadOf(userId, day, true);
    const std::string userMessageId = nextId("msg");
    QJsonObject userMessage{{tl("id"), tq(userMessageId)},
                            {tl("role"), tl("user")},
                            {tl("text"), text},
                            {tl("at"), isoUtc(now)}};
    if (body.value(tl("auto")).toBool()) userMessage.insert(tl("auto"), true);
    addMessage(userId, threadId, userMessage);

    std::vector<TurnEvent> events{{"thread", QJsonObject{{tl("threadId"), tq(threadId)}}}};
    QString reply;
    QJsonArray actionIds, choices, cards;
    for (const QJsonValue& v : rule.value(tl("events")).toArray()) {
        const QJsonObject e = v.toObject();
        const std::string name = e.value(tl("event")).toString().toStdString();
        if (name == "action") {
            QJsonObject a = fill(e.value(tl("action")), values).toObject();
            const std::string id = nextId("act");
            a.insert(tl("id"), tq(id));
            a.insert(tl("threadId"), tq(threadId));
            a.insert(tl("createdAt"), isoUtc(now));
            storeAction(userId, day, "turn", a, true);
            values[tl("lastActionId")] = tq(id);
            actionIds.append(tq(id));
            events.push_back({name, a});
            continue;
        }
        const QJsonObject data = fill(e.value(tl("data")), values).toObject();
        if (name == "text" && e.value(tl("chunk")).toInt() > 0) {
            // A long reply in small pieces, as a model streams it.
            const QString delta = data.value(tl("delta")).toString();
            const qsizetype chunk = e.value(tl("chunk")).toInt();
            reply += delta;
            for (qsizetype at = 0; at < delta.size();) {
                qsizetype n = std::min(chunk, delta.size() - at);
                if (at + n < delta.size() && delta.at(at + n - 1).isHighSurrogate()) ++n;
                events.push_back({name, QJsonObject{{tl("delta"), delta.mid(at, n)}}});
                at += n;
            }
            continue;
        }
        if (name == "text") reply += data.value(tl("delta")).toString();
        if (name == "choices") choices = data.value(tl("choices")).toArray();
        if (name == "connect") cards.append(data.value(tl("connect")));
        events.push_back({name, data});
    }
    const QString end = rule.value(tl("end")).toString(tl("done"));
    if (end == tl("done")) {
        const std::string replyId = nextId("msg");
        addMessage(userId, threadId,
                   QJsonObject{{tl("id"), tq(replyId)},
                               {tl("role"), tl("assistant")},
                               {tl("text"), reply},
                               {tl("actions"), actionIds},
                               {tl("choices"), choices},
                               {tl("connect"), cards},
                               {tl("at"), isoUtc(now)}});
        events.push_back(
            {"done", QJsonObject{{tl("messageId"), tq(replyId)}, {tl("userMessageId"), tq(userMessageId)}}});
    }
    return events;
}

void Assistant::turn(const httplib::Request& req, httplib::Response& res) {
    const Accounts::Caller caller = m_accounts.authenticate(req);
    refuseWhenOff();
    const QJsonObject body = jsonBody(req);
    const QString text = QString::fromStdString(requireString(body, "text"));
    // Counted as a reader counts characters (grapheme clusters), as the client does.
    qsizetype characters = 0;
    for (QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text); finder.toNextBoundary() != -1;) ++characters;
    if (characters > kMaxTurnText)
        throw HttpError(413, "message_too_long", "That message is too long (8,000 characters max).");
    if (m_dev.knobs().flag("dailyLimit")) throw HttpError(429, "daily_limit", "You've hit today's limit.");
    const int connection = servingConnection();
    std::uint64_t number = 0;
    {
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
    const auto release = [this, userId = caller.userId, number] {
        std::lock_guard lock(m_turnMutex);
        if (const auto it = m_turning.find(userId); it != m_turning.end() && it->second.turn == number)
            m_turning.erase(it);
    };
    std::vector<TurnEvent> events;
    try {
        events = playTurn(caller.userId, body);
    } catch (...) {
        release();
        throw;
    }
    // What a turn records reaches the client through the turn's own events, not the sync stream.

    const auto pending = std::make_shared<std::vector<TurnEvent>>(std::move(events));
    const auto next = std::make_shared<size_t>(0);
    const std::int64_t delayMs = m_dev.knobs().seconds("assistantEventDelayMs");
    res.status = 200;
    res.set_header("Cache-Control", "no-cache");
    res.set_chunked_content_provider(
        "text/event-stream",
        [this, pending, next, delayMs, connection](size_t, httplib::DataSink& sink) {
            if (*next >= pending->size()) {
                sink.done();
                return true;
            }
            if (*next > 0 && delayMs > 0) {
                // Waits in small steps, so a stopping server is not held up, and
                // watches the connection, so the turn ends the moment its reader leaves.
                for (std::int64_t waited = 0; waited < delayMs && !m_server.stopping(); waited += 20)
                    if (clientGone(connection, std::chrono::milliseconds(std::min<std::int64_t>(20, delayMs - waited))))
                        return false;
            }
            if (m_server.stopping() || !sink.is_writable()) return false;
            const TurnEvent& e = (*pending)[(*next)++];
            const std::string bytes = eventFrame(e.name, e.data);
            return sink.write(bytes.data(), bytes.size());
        },
        [release](bool) { release(); });
}

}  // namespace devserver
