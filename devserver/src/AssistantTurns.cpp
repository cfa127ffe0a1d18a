// The assistant's chat turns: a table of scripted rules played as an event stream.

#include "Assistant.h"
#include "Listener.h"

#include <QFile>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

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
    const QRegularExpression re(tl("\\b") + QRegularExpression::escape(phrase) + tl("\\b"),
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

}  // namespace

QJsonArray Assistant::rules() {
    QJsonArray out;
    // Rules the control API added come first, the newest batch in its own order.
    for (const Row& r : m_server.db().query("SELECT rule FROM assistant_scripts ORDER BY seq"))
        out.append(QJsonDocument::fromJson(QByteArray::fromStdString(r.text(0))).object());
    for (const QJsonValue& v : shippedRules().value(tl("rules")).toArray()) out.append(v);
    return out;
}

std::vector<Assistant::TurnEvent> Assistant::playTurn(const std::string& userId, const QJsonObject& body) {
    const QString text = body.value(tl("text")).toString();
    const QTimeZone zone = zoneOf(body.value(tl("tz")).toString(tl("UTC")).toStdString());
    const QDateTime now = QDateTime::fromSecsSinceEpoch(nowSeconds(), QTimeZone::utc());
    const Day today{now.toTimeZone(zone).date(), zone};
    const auto label = [&zone](const QDateTime& t) { return QLocale::c().toString(t.toTimeZone(zone), tl("ddd HH:mm")); };

    // ---- what the placeholders stand for ----
    Values values;
    values[tl("text")] = text;
    static const QStringList services{tl("google"), tl("outlook"), tl("slack"), tl("linear"), tl("github")};
    static const QStringList serviceNames{tl("Google Calendar"), tl("Outlook"), tl("Slack"), tl("Linear"), tl("GitHub")};
    qsizetype service = 0;
    if (const auto m = QRegularExpression(tl(R"(\bconnect\s+(\w+))"), QRegularExpression::CaseInsensitiveOption).match(text);
        m.hasMatch() && services.contains(m.captured(1).toLower()))
        service = services.indexOf(m.captured(1).toLower());
    values[tl("service")] = services[service];
    values[tl("serviceName")] = serviceNames[service];
    QString reminder = text;
    if (const auto m = QRegularExpression(tl(R"(\bremind me(?:\s+to)?\s+(.+))"), QRegularExpression::CaseInsensitiveOption)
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
    if (const auto doc = m_server.db().one("SELECT data FROM documents WHERE user_id = ? AND collection = 'tasks'", {userId})) {
        const QJsonDocument tasks = QJsonDocument::fromJson(QByteArray::fromStdString(doc->text(0)));
        const QJsonArray list = tasks.isArray() ? tasks.array() : tasks.object().value(tl("items")).toArray();
        for (const QJsonValue& t : list)
            if (t.toObject().value(tl("id")).isString() && t.toObject().value(tl("deletedAt")).isUndefined()) {
                values[tl("taskId")] = t.toObject().value(tl("id"));
                break;
            }
    }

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
    else
        threadId = threadOf(userId, day, true);
    const std::string userMessageId = nextId("msg");
    QJsonObject userMessage{{tl("id"), tq(userMessageId)}, {tl("role"), tl("user")}, {tl("text"), text},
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
                   QJsonObject{{tl("id"), tq(replyId)}, {tl("role"), tl("assistant")}, {tl("text"), reply},
                               {tl("actions"), actionIds}, {tl("choices"), choices}, {tl("connect"), cards},
                               {tl("at"), isoUtc(now)}});
        events.push_back({"done", QJsonObject{{tl("messageId"), tq(replyId)}, {tl("userMessageId"), tq(userMessageId)}}});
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
