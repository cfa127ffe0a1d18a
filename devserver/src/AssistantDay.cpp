// The assistant's day: what it derives from the user's feed, the brief, the
// payload, another time for a focus hold, and the find-time plan.

#include "Assistant.h"
#include "Support/WireKeys.h"

#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace devserver {

namespace {

QString dq(const std::string& s) { return QString::fromStdString(s); }
QString dl(const char* s) { return QString::fromUtf8(s); }

QJsonObject dayParsed(const std::string& text) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

std::string daySerialized(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

QString isoZ(const QDateTime& t) { return t.toUTC().toString(Qt::ISODate); }

constexpr int kWorkStartHour = 9;
constexpr int kWorkEndHour = 18;

}  // namespace

QTimeZone Assistant::zoneOf(const std::string& tz) {
    const QTimeZone zone(QByteArray::fromStdString(tz));
    return zone.isValid() ? zone : QTimeZone::utc();
}

Assistant::Day Assistant::dayOf(const httplib::Request& req) {
    const QTimeZone zone = zoneOf(req.has_param("tz") ? req.get_param_value("tz") : "UTC");
    QDate date = QDate::fromString(dq(req.get_param_value("date")), Qt::ISODate);
    if (!date.isValid()) date = QDateTime::fromSecsSinceEpoch(nowSeconds(), zone).date();
    return Day{date, zone};
}

std::vector<Assistant::Meeting> Assistant::meetings(const std::string& userId, const QDateTime& from,
                                                    const QDateTime& to, bool withAllDay) {
    std::vector<Meeting> out;
    // Calendars of other people the user may only read: their meetings are not the user's.
    std::set<QString> othersCalendars;
    for (const auto& [key, cal] : m_feed.items(userId, "calendarSources")) {
        const QString role = cal.value(dl("accessRole")).toString();
        if (role == dl("reader") || role == dl("freeBusyReader"))
            othersCalendars.insert(cal.value(dl("accountEmail")).toString().toLower() + u'|' +
                                   cal.value(dl("id")).toString());
    }
    for (const auto& [key, e] : m_feed.items(userId, "events")) {
        const bool allDay = e.value(dl("isAllDay")).toBool();
        if ((allDay && !withAllDay) || e.value(dl("status")).toString() == dl("cancelled")) continue;
        const QString response = e.value(dl("myResponse")).toString();
        if (response == dl("declined")) continue;
        const QDateTime start = QDateTime::fromString(e.value(dl("start")).toString(), Qt::ISODate);
        const QDateTime end = QDateTime::fromString(e.value(dl("end")).toString(), Qt::ISODate);
        if (!start.isValid() || !end.isValid() || end <= from || start >= to) continue;
        const QJsonObject organizer = e.value(dl("organizer")).toObject();
        const bool mine = organizer.value(dl("isSelf")).toBool() ||
                          organizer.value(dl("email"))
                                  .toString()
                                  .compare(e.value(dl("accountEmail")).toString(), Qt::CaseInsensitive) == 0;
        if (!mine && response.isEmpty() &&
            othersCalendars.count(e.value(dl("accountEmail")).toString().toLower() + u'|' +
                                  e.value(dl("calendarId")).toString()))
            continue;
        out.push_back(Meeting{e.value(dl("id")).toString(dq(key)), e.value(dl("title")).toString(), start, end, mine,
                              response, e.value(dl("attendeeCount")).toInt(), e, allDay});
    }
    std::sort(out.begin(), out.end(), [](const Meeting& a, const Meeting& b) {
        return a.start != b.start ? a.start < b.start : a.key < b.key;
    });
    return out;
}

// Where the Linear and GitHub mirrors feed the assistant: the open items of
// the user's feed collections "linearIssues" and "githubItems".
std::vector<Assistant::WorkItem> Assistant::workItems(const std::string& userId) {
    std::vector<WorkItem> out;
    for (const auto& [key, issue] : m_feed.items(userId, "linearIssues")) {
        const QString type = issue.value(dl("stateType")).toString();
        if (type == dl("completed") || type == dl("canceled")) continue;
        const QString meta = issue.value(dl("identifier")).toString() +
                             (issue.value(dl("stateName")).toString().isEmpty()
                                  ? QString()
                                  : QStringLiteral(" \u00b7 ") + issue.value(dl("stateName")).toString());
        out.push_back(WorkItem{dl("linear"), issue.value(dl("id")).toString(dq(key)),
                               issue.value(dl("title")).toString(), issue.value(dl("url")).toString(), meta});
    }
    for (const auto& [key, item] : m_feed.items(userId, "githubItems")) {
        if (item.value(dl("state")).toString() == dl("closed")) continue;
        const QJsonArray reasons = item.value(dl("reasons")).toArray();
        if (!reasons.contains(dl("assigned")) && !reasons.contains(dl("review_requested"))) continue;
        const QString meta =
            item.value(dl("repo")).toString() + u'#' + QString::number(item.value(dl("number")).toInt());
        out.push_back(WorkItem{dl("github"), item.value(dl("id")).toString(dq(key)), item.value(dl("title")).toString(),
                               item.value(dl("url")).toString(), meta});
    }
    return out;
}

Assistant::Spans Assistant::heldSpans(const std::string& userId, const std::string& except) {
    Spans out;
    for (const Task& t : tasks(userId))
        if (t.scheduled && !t.completed) out.emplace_back(*t.scheduled, t.scheduled->addSecs(qint64(t.minutes) * 60));
    static const QStringList placed{dl("hold_time"), dl("create_event"), dl("schedule_task"), dl("move_event")};
    for (const Row& r : m_server.db().query("SELECT id, data FROM assistant_actions WHERE user_id = ?", {userId})) {
        if (r.text(0) == except) continue;
        const QJsonObject a = dayParsed(r.text(1));
        const QString status = a.value(wirekeys::status).toString(dl("pending"));
        // Carried-out ones are on the calendar or in the tasks by now; the rest is settled.
        if ((status != dl("proposed") && status != dl("pending")) ||
            !placed.contains(a.value(wirekeys::kind).toString()))
            continue;
        const QJsonObject payload = a.value(wirekeys::payload).toObject();
        const QDateTime start = QDateTime::fromString(payload.value(wirekeys::start).toString(), Qt::ISODate);
        QDateTime end = QDateTime::fromString(payload.value(wirekeys::end).toString(), Qt::ISODate);
        const QJsonValue length = payload.value(wirekeys::durationMinutes);
        if (!end.isValid() && start.isValid())
            end = start.addSecs(qint64((length.isString() ? length.toString().toDouble() : length.toDouble(30)) * 60));
        if (start.isValid() && end > start) out.emplace_back(start, end);
    }
    return out;
}

std::optional<std::pair<QDateTime, QDateTime>> Assistant::freeSpan(const std::string& userId, const Day& day,
                                                                   const QDateTime& notBefore, int minutes,
                                                                   const Spans& others, const std::string& except) {
    const QDateTime workStart = day.at(kWorkStartHour), workEnd = day.at(kWorkEndHour);
    Spans busy = heldSpans(userId, except);
    for (const Meeting& m : meetings(userId, workStart, workEnd)) busy.emplace_back(m.start, m.end);
    busy.insert(busy.end(), others.begin(), others.end());
    // Candidates on the half hour, from the start of work or the first half hour after notBefore.
    QDateTime t = workStart;
    while (t < notBefore) t = t.addSecs(30 * 60);
    for (; t.addSecs(minutes * 60) <= workEnd; t = t.addSecs(30 * 60)) {
        const QDateTime end = t.addSecs(minutes * 60);
        const bool clear =
            std::none_of(busy.begin(), busy.end(), [&](const auto& b) { return b.first < end && b.second > t; });
        if (clear) return std::make_pair(t, end);
    }
    return std::nullopt;
}

QJsonObject Assistant::brief(const std::string& userId, const Day& day) {
    const QDateTime workStart = day.at(kWorkStartHour), workEnd = day.at(kWorkEndHour);
    const std::vector<Meeting> all = meetings(userId, day.at(0), day.at(0).addDays(1));
    std::int64_t meetingMinutes = 0;
    QJsonObject notes;
    for (const Meeting& m : all) {
        meetingMinutes += m.start.secsTo(m.end) / 60;
        notes.insert(m.key, m.myResponse == dl("needsAction") ? dl("Awaiting your reply.")
                            : m.organisedByMe                 ? dl("You organise this.")
                            : m.attendeeCount > 1             ? dl("With %1 people.").arg(m.attendeeCount - 1)
                                                              : dl("Just you."));
    }
    // Working hours cut into meetings and the gaps between them.
    QJsonArray segments;
    QDateTime cursor = workStart;
    std::int64_t freeMinutes = 0;
    for (const Meeting& m : all) {
        const QDateTime s = std::max(m.start, workStart), e = std::min(m.end, workEnd);
        if (e <= cursor) continue;
        if (s > cursor) {
            segments.append(QJsonObject{{wirekeys::start, isoZ(cursor)},
                                        {wirekeys::end, isoZ(s)},
                                        {wirekeys::kind, dl("free")},
                                        {wirekeys::color, dl("grid")}});
            freeMinutes += cursor.secsTo(s) / 60;
        }
        const QDateTime from = std::max(s, cursor);
        segments.append(QJsonObject{{wirekeys::start, isoZ(from)},
                                    {wirekeys::end, isoZ(e)},
                                    {wirekeys::kind, dl("meeting")},
                                    {wirekeys::color, dl("blue")}});
        cursor = e;
    }
    if (cursor < workEnd) {
        segments.append(QJsonObject{{wirekeys::start, isoZ(cursor)},
                                    {wirekeys::end, isoZ(workEnd)},
                                    {wirekeys::kind, dl("free")},
                                    {wirekeys::color, dl("grid")}});
        freeMinutes += cursor.secsTo(workEnd) / 60;
    }
    const std::int64_t tasks = std::int64_t(workItems(userId).size());
    const QString headline =
        all.empty()
            ? dl("A clear day")
            : dl("%1 meeting%2, %3 h free").arg(all.size()).arg(all.size() == 1 ? "" : "s").arg(freeMinutes / 60);
    const QString summary =
        all.empty() ? dl("Nothing on the calendar.")
                    : dl("First up: %1 at %2.")
                          .arg(all.front().title, all.front().start.toTimeZone(day.zone).toString(dl("HH:mm")));
    return QJsonObject{{wirekeys::date, dq(day.key())},
                       {wirekeys::generatedAt, dq(isoTime(nowSeconds()))},
                       {wirekeys::headline, headline},
                       {wirekeys::summary, summary},
                       {wirekeys::stats, QJsonObject{{wirekeys::meetingMinutes, qint64(meetingMinutes)},
                                                     {wirekeys::focusMinutes, qint64(freeMinutes)},
                                                     {wirekeys::taskCount, qint64(tasks)}}},
                       {wirekeys::segments, segments},
                       {wirekeys::eventNotes, notes}};
}

void Assistant::derive(const std::string& userId, const Day& day) {
    Database& db = m_server.db();
    Transaction tx(db);
    const auto row = db.one("SELECT derived FROM assistant_days WHERE user_id = ? AND day = ?", {userId, day.key()});
    if (row && row->integer(0) == 0) return;
    const QString created = dq(isoTime(nowSeconds()));
    std::vector<std::string> items, actions;
    const std::vector<Meeting> all = meetings(userId, day.at(0), day.at(0).addDays(1));

    for (const Meeting& m : all) {
        if (m.myResponse != dl("needsAction") || m.organisedByMe) continue;
        const QString actionId = dl("rsvp:") + m.key, itemId = dl("invite:") + m.key;
        const QJsonObject organizer = m.data.value(dl("organizer")).toObject();
        const QString from = organizer.value(dl("name")).toString(organizer.value(dl("email")).toString());
        storeAction(userId, day.key(), "derived",
                    QJsonObject{{wirekeys::id, actionId},
                                {wirekeys::kind, dl("rsvp")},
                                {wirekeys::scope, dl("shared")},
                                {wirekeys::status, dl("proposed")},
                                {wirekeys::summary, dl("Accept ") + m.title},
                                {wirekeys::payload,
                                 QJsonObject{{wirekeys::eventKey, m.key}, {wirekeys::response, dl("accepted")}}},
                                {wirekeys::triageItemId, itemId},
                                {wirekeys::createdAt, created}},
                    false);
        storeItem(userId, day.key(), "derived", "needs_you",
                  QJsonObject{{wirekeys::id, itemId},
                              {wirekeys::source, dl("invite")},
                              {wirekeys::title, m.title},
                              {wirekeys::meta, from.isEmpty() ? dl("Invitation") : dl("Invitation from ") + from},
                              {wirekeys::at, isoZ(m.start)},
                              {wirekeys::ref, itemId},
                              {wirekeys::suggestion, dl("You're free then.")},
                              {wirekeys::choices, QJsonArray{QJsonObject{{wirekeys::label, dl("Accept")},
                                                                         {wirekeys::kind, dl("accept")},
                                                                         {wirekeys::actionId, actionId}},
                                                             QJsonObject{{wirekeys::label, dl("Skip")},
                                                                         {wirekeys::kind, dl("dismiss")},
                                                                         {wirekeys::actionId, actionId}}}}});
        items.push_back(itemId.toStdString());
        actions.push_back(actionId.toStdString());
    }
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size() && all[j].start < all[i].end; ++j) {
            const QString itemId = dl("conflict:") + all[i].key + u'+' + all[j].key;
            storeItem(userId, day.key(), "derived", "needs_you",
                      QJsonObject{{wirekeys::id, itemId},
                                  {wirekeys::source, dl("conflict")},
                                  {wirekeys::title, all[i].title + dl(" overlaps ") + all[j].title},
                                  {wirekeys::meta, all[j].start.toTimeZone(day.zone).toString(dl("HH:mm"))},
                                  {wirekeys::at, isoZ(all[j].start)},
                                  {wirekeys::ref, itemId},
                                  {wirekeys::choices, QJsonArray{QJsonObject{{wirekeys::label, dl("Sort it out")},
                                                                             {wirekeys::kind, dl("ask")}}}}});
            items.push_back(itemId.toStdString());
        }
    const std::vector<WorkItem> work = workItems(userId);
    for (const WorkItem& w : work) {
        const QString itemId = w.source + u':' + w.id;
        QJsonObject item{{wirekeys::id, itemId},
                         {wirekeys::source, w.source},
                         {wirekeys::title, w.title},
                         {wirekeys::meta, w.meta},
                         {wirekeys::ref, itemId},
                         {wirekeys::choices,
                          QJsonArray{QJsonObject{{wirekeys::label, dl("Open")}, {wirekeys::kind, dl("open")}},
                                     QJsonObject{{wirekeys::label, dl("Dismiss")}, {wirekeys::kind, dl("dismiss")}}}}};
        if (!w.url.isEmpty()) item.insert(wirekeys::url, w.url);
        storeItem(userId, day.key(), "derived", "needs_you", item);
        items.push_back(itemId.toStdString());
    }
    if (!work.empty()) {
        const WorkItem& top = work.front();
        const QDateTime now = QDateTime::fromSecsSinceEpoch(nowSeconds(), QTimeZone::utc());
        const QString actionId = dl("focus:") + dq(day.key());
        if (const auto span = freeSpan(userId, day, now, 60, {}, actionId.toStdString())) {
            QJsonObject workRef{{wirekeys::source, top.source}, {wirekeys::id, top.id}, {wirekeys::title, top.title}};
            if (!top.url.isEmpty()) workRef.insert(wirekeys::url, top.url);
            storeAction(userId, day.key(), "derived",
                        QJsonObject{{wirekeys::id, actionId},
                                    {wirekeys::kind, dl("hold_time")},
                                    {wirekeys::scope, dl("shared")},
                                    {wirekeys::status, dl("proposed")},
                                    {wirekeys::summary, dl("Focus on ") + top.title},
                                    {wirekeys::payload, QJsonObject{{wirekeys::start, isoZ(span->first)},
                                                                    {wirekeys::end, isoZ(span->second)},
                                                                    {wirekeys::title, dl("Focus: ") + top.title},
                                                                    {wirekeys::work, workRef}}},
                                    {wirekeys::triageItemId, top.source + u':' + top.id},
                                    {wirekeys::createdAt, created}},
                        false);
            actions.push_back(actionId.toStdString());
        }
    }
    // What no longer follows from the feed goes, unless the user already acted on it.
    for (const Row& r : db.query("SELECT id FROM assistant_items WHERE user_id = ? AND day = ? AND origin = 'derived' "
                                 "AND state = 'needs_you'",
                                 {userId, day.key()}))
        if (std::find(items.begin(), items.end(), r.text(0)) == items.end())
            db.run("DELETE FROM assistant_items WHERE user_id = ? AND id = ?", {userId, r.text(0)});
    for (const Row& r :
         db.query("SELECT id, data FROM assistant_actions WHERE user_id = ? AND day = ? AND origin = 'derived'",
                  {userId, day.key()}))
        if (std::find(actions.begin(), actions.end(), r.text(0)) == actions.end() &&
            dayParsed(r.text(1)).value(wirekeys::status).toString() == dl("proposed"))
            db.run("DELETE FROM assistant_actions WHERE user_id = ? AND id = ?", {userId, r.text(0)});
    tx.commit();
}

QByteArray Assistant::todayBody(const std::string& userId, const Day& day) {
    derive(userId, day);
    Database& db = m_server.db();
    auto guard = db.lock();
    QJsonObject out;
    const auto user = db.one("SELECT enabled FROM assistant_users WHERE user_id = ?", {userId});
    out.insert(wirekeys::enabled, !user || user->integer(0) != 0);

    const auto dayRow = db.one(
        "SELECT brief, derived, handled_count, scanned_count FROM assistant_days "
        "WHERE user_id = ? AND day = ?",
        {userId, day.key()});
    const bool derived = !dayRow || dayRow->integer(1) != 0;
    if (dayRow && !dayRow->isNull(0)) {
        if (dayRow->text(0) != "null") out.insert(wirekeys::brief, dayParsed(dayRow->text(0)));
    } else if (derived) {
        out.insert(wirekeys::brief, brief(userId, day));
    }

    std::set<std::string> ignored;
    for (const Row& r : db.query("SELECT ref FROM assistant_ignored WHERE user_id = ?", {userId}))
        ignored.insert(r.text(0));
    QJsonArray needsYou;
    std::int64_t handled = 0;
    for (const Row& r : db.query("SELECT data, state FROM assistant_items WHERE user_id = ? AND day = ? ORDER BY seq",
                                 {userId, day.key()})) {
        const QJsonObject item = dayParsed(r.text(0));
        if (r.text(1) == "handled") ++handled;
        if (r.text(1) != "needs_you") continue;
        if (ignored.count(item.value(wirekeys::ref).toString().toStdString())) continue;
        needsYou.append(item);
    }
    const std::int64_t handledCount = dayRow && !dayRow->isNull(2) ? dayRow->integer(2) : handled;
    const std::int64_t scannedCount =
        dayRow && !dayRow->isNull(3) ? dayRow->integer(3) : handledCount + std::int64_t(needsYou.size());
    out.insert(wirekeys::triage, QJsonObject{{wirekeys::needsYou, needsYou},
                                             {wirekeys::handledCount, qint64(handledCount)},
                                             {wirekeys::scannedCount, qint64(scannedCount)}});

    QJsonArray actions;
    for (const Row& r :
         db.query("SELECT data FROM assistant_actions WHERE user_id = ? AND day = ? ORDER BY seq", {userId, day.key()}))
        actions.append(dayParsed(r.text(0)));
    out.insert(wirekeys::actions, actions);

    if (const std::string threadId = threadOf(userId, day.key(), false); !threadId.empty()) {
        QJsonArray messages;
        for (const Row& r :
             db.query("SELECT data FROM assistant_messages WHERE user_id = ? AND thread_id = ? ORDER BY seq",
                      {userId, threadId}))
            messages.append(dayParsed(r.text(0)));
        out.insert(wirekeys::thread, QJsonObject{{wirekeys::id, dq(threadId)}, {wirekeys::messages, messages}});
    }
    // Keys come out sorted, so the same state always gives the same bytes (and tag).
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

QJsonObject Assistant::anotherTime(const std::string& userId, const std::string& actionId, const QTimeZone& zone) {
    Database& db = m_server.db();
    Transaction tx(db);
    const auto row = db.one("SELECT data FROM assistant_actions WHERE user_id = ? AND id = ?", {userId, actionId});
    if (!row) throw HttpError(404, "unknown_action", "No such action.");
    QJsonObject a = dayParsed(row->text(0));
    QJsonObject payload = a.value(wirekeys::payload).toObject();
    const QDateTime start = QDateTime::fromString(payload.value(wirekeys::start).toString(), Qt::ISODate);
    QDateTime end = QDateTime::fromString(payload.value(wirekeys::end).toString(), Qt::ISODate);
    if (!end.isValid() && start.isValid())
        end = start.addSecs(qint64(payload.value(wirekeys::durationMinutes).toDouble()) * 60);
    if (a.value(wirekeys::kind).toString() != dl("hold_time") ||
        a.value(wirekeys::status).toString() != dl("proposed") || !payload.contains(wirekeys::work) ||
        !start.isValid() || !end.isValid() || end <= start)
        throw HttpError(409, "not_movable", "Only a proposed focus hold can move.");

    const int minutes = int(start.secsTo(end) / 60);
    const QDateTime now = QDateTime::fromSecsSinceEpoch(nowSeconds(), QTimeZone::utc());
    const QDate last = now.toTimeZone(zone).date().addDays(2);
    for (QDate d = start.toTimeZone(zone).date(); d <= last; d = d.addDays(1)) {
        const Day day{d, zone};
        // Another time: after the current one, never in the past.
        const auto span = freeSpan(userId, day, std::max(now, end), minutes, {}, actionId);
        if (!span) continue;
        payload.insert(wirekeys::start, isoZ(span->first));
        payload.insert(wirekeys::end, isoZ(span->second));
        payload.remove(wirekeys::durationMinutes);
        a.insert(wirekeys::payload, payload);
        db.run("UPDATE assistant_actions SET data = ? WHERE user_id = ? AND id = ?",
               {daySerialized(a), userId, actionId});
        tx.commit();
        const QString when = QLocale::c().toString(span->first.toTimeZone(zone), dl("ddd HH:mm"));
        return QJsonObject{{wirekeys::action, a}, {wirekeys::suggestion, dl("Moved to ") + when + u'.'}};
    }
    throw HttpError(409, "no_other_time", "No other free time for it before the day after tomorrow.");
}

namespace {

// "Tue 9:00 – 9:30 am", as a planner would name a slot.
QString slotLabel(const QDateTime& start, const QDateTime& end) {
    const QLocale c = QLocale::c();
    const QString from = c.toString(start, dl("ddd h:mm"));
    const QString to = c.toString(end, dl("h:mm ap")).toLower();
    const bool samePart = (start.time().hour() < 12) == (end.time().hour() < 12);
    return from + (samePart ? QString() : u' ' + c.toString(start, dl("ap")).toLower()) + QStringLiteral(" \u2013 ") +
           to;
}

}  // namespace

QJsonObject Assistant::findTimePlan(const std::string& userId, const QJsonObject& body) {
    const QString text = body.value(wirekeys::text).toString();
    static const QRegularExpression emailPattern(dl(R"([A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,})"));
    QStringList emails;
    for (auto it = emailPattern.globalMatch(text); it.hasNext();) {
        const QString e = it.next().captured(0).toLower();
        if (!emails.contains(e)) emails.append(e);
    }
    // Names after "with" ("with Omar", "with priya and Sam"), as the product's server reads them: the people in
    // the directories and contacts of the user's calendar accounts, by first or full name.
    static const QRegularExpression withPattern(dl(R"(\bwith\b(.*)$)"), QRegularExpression::CaseInsensitiveOption);
    if (const QString named = withPattern.match(text).captured(1); !named.trimmed().isEmpty()) {
        for (const Row& c :
             m_server.db().query("SELECT external_id FROM connections WHERE user_id = ? AND provider IN "
                                 "('google', 'microsoft') AND status != 'revoked' ORDER BY created_at, id",
                                 {userId}))
            for (const Row& r : m_server.db().query("SELECT data FROM sim_people WHERE account = ? ORDER BY position",
                                                    {dq(c.text(0)).toLower().toStdString()})) {
                const QJsonObject p = QJsonDocument::fromJson(QByteArray::fromStdString(r.text(0))).object();
                const QString name = p.value(dl("name")).toString().trimmed();
                const QString email = p.value(dl("emails")).toArray().at(0).toString().toLower();
                if (name.isEmpty() || email.isEmpty() || emails.contains(email)) continue;
                const QRegularExpression word(dl("\\b(") + QRegularExpression::escape(name) + u'|' +
                                                  QRegularExpression::escape(name.section(u' ', 0, 0)) + dl(")\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
                if (word.match(named).hasMatch()) emails.append(email);
            }
    }
    if (emails.isEmpty()) throw HttpError(422, "needs_input", "Say who to meet and for how long.");

    int minutes = 30;
    static const QRegularExpression durationPattern(dl(R"((\d+)\s*(min|minute|minutes|h|hr|hour|hours)\b)"),
                                                    QRegularExpression::CaseInsensitiveOption);
    if (const auto m = durationPattern.match(text); m.hasMatch()) {
        const int n = m.captured(1).toInt();
        minutes = m.captured(2).startsWith(u'h', Qt::CaseInsensitive) ? n * 60 : n;
        minutes = std::clamp(minutes, 5, 8 * 60);
    }
    const QTimeZone zone = zoneOf(body.value(wirekeys::timeZone).toString(dl("UTC")).toStdString());
    QDate date = QDate::fromString(body.value(wirekeys::date).toString(), Qt::ISODate);
    if (!date.isValid()) {
        date = QDateTime::fromSecsSinceEpoch(nowSeconds(), zone).date().addDays(1);
        while (date.dayOfWeek() > 5) date = date.addDays(1);
    }
    const Day day{date, zone};

    // The user's own account: the first connected calendar account.
    const auto account = m_server.db().one(
        "SELECT external_id FROM connections WHERE user_id = ? AND provider IN ('google', 'microsoft') "
        "AND status != 'revoked' ORDER BY created_at, id LIMIT 1",
        {userId});
    const QString self = account ? dq(account->text(0)) : QString();
    // "checked": the server read the person's calendar; "unknown": it is not shared.
    QJsonArray people;
    people.append(
        QJsonObject{{wirekeys::email, self}, {wirekeys::isSelf, true}, {wirekeys::availability, dl("checked")}});
    QJsonArray busy;
    std::vector<std::pair<QDateTime, QDateTime>> taken;
    QJsonArray own;
    const std::vector<Meeting> dayMeetings = meetings(userId, day.at(0), day.at(0).addDays(1));
    for (const Meeting& m : dayMeetings) {
        own.append(QJsonObject{{wirekeys::start, isoZ(m.start)}, {wirekeys::end, isoZ(m.end)}});
        taken.emplace_back(m.start, m.end);
    }
    // Planned tasks and the assistant's waiting holds take the time too, though no calendar shows them yet.
    for (const auto& held : heldSpans(userId)) taken.push_back(held);
    busy.append(QJsonObject{{wirekeys::email, self}, {wirekeys::ranges, own}});
    for (const QString& email : emails) {
        QJsonArray ranges;
        bool known = false;
        const auto add = [&](const QDateTime& s, const QDateTime& e) {
            if (e <= day.at(0) || s >= day.at(0).addDays(1)) return;
            ranges.append(QJsonObject{{wirekeys::start, isoZ(s)}, {wirekeys::end, isoZ(e)}});
            taken.emplace_back(s, e);
        };
        for (const Row& r :
             m_server.db().query("SELECT start, end FROM sim_busy WHERE lower(email) = ?", {email.toStdString()})) {
            known = true;
            add(QDateTime::fromSecsSinceEpoch(r.integer(0), QTimeZone::utc()),
                QDateTime::fromSecsSinceEpoch(r.integer(1), QTimeZone::utc()));
        }
        // The meetings of the user's own calendars the person is invited to.
        for (const Meeting& m : dayMeetings)
            for (const QJsonValue a : m.data.value(dl("attendees")).toArray())
                if (a.toObject().value(dl("email")).toString().compare(email, Qt::CaseInsensitive) == 0) {
                    known = true;
                    add(m.start, m.end);
                }
        QJsonObject person{{wirekeys::email, email},
                           {wirekeys::isSelf, false},
                           {wirekeys::availability, known ? dl("checked") : dl("unknown")}};
        // A name the directory of the user's accounts knows.
        if (const auto row = m_server.db().one("SELECT data FROM sim_people WHERE instr(lower(data), ?) > 0",
                                               {std::string("\"").append(email.toStdString()).append("\"")})) {
            const QString name =
                QJsonDocument::fromJson(QByteArray::fromStdString(row->text(0))).object().value(dl("name")).toString();
            if (!name.isEmpty()) person.insert(wirekeys::name, name);
        }
        people.append(person);
        busy.append(QJsonObject{{wirekeys::email, email}, {wirekeys::ranges, ranges}});
    }
    QJsonArray openings;
    for (QDateTime t = day.at(kWorkStartHour); t.addSecs(minutes * 60) <= day.at(kWorkEndHour) && openings.size() < 3;
         t = t.addSecs(30 * 60)) {
        const QDateTime e = t.addSecs(minutes * 60);
        if (std::any_of(taken.begin(), taken.end(), [&](const auto& r) { return r.first < e && r.second > t; }))
            continue;
        openings.append(QJsonObject{{wirekeys::start, isoZ(t)},
                                    {wirekeys::end, isoZ(e)},
                                    {wirekeys::label, slotLabel(t.toTimeZone(zone), e.toTimeZone(zone))},
                                    {wirekeys::reason, dl("Everyone is free")},
                                    {wirekeys::best, openings.isEmpty()}});
    }
    const QString title = dl("Meeting with ") + emails.join(dl(", "));
    QJsonObject draft{{wirekeys::title, title},
                      {wirekeys::addMeet, true},
                      {wirekeys::guests, QJsonArray::fromStringList(emails)}};
    if (!openings.isEmpty()) {
        draft.insert(wirekeys::start, openings.first().toObject().value(wirekeys::start));
        draft.insert(wirekeys::end, openings.first().toObject().value(wirekeys::end));
    } else {
        draft.insert(wirekeys::start, isoZ(day.at(kWorkStartHour)));
        draft.insert(wirekeys::end, isoZ(day.at(kWorkStartHour).addSecs(minutes * 60)));
    }
    if (!self.isEmpty()) {
        draft.insert(wirekeys::accountEmail, self);
        QString calendarId = self;
        for (const auto& [key, cal] : m_feed.items(userId, "calendarSources"))
            if (cal.value(dl("accountEmail")).toString().compare(self, Qt::CaseInsensitive) == 0 &&
                cal.value(dl("isPrimary")).toBool()) {
                calendarId = cal.value(dl("id")).toString();
                draft.insert(wirekeys::calendarName, cal.value(dl("summary")));
                break;
            }
        draft.insert(wirekeys::calendarId, calendarId);
    }
    return QJsonObject{
        {wirekeys::request, QJsonObject{{wirekeys::text, text},
                                        {wirekeys::durationMinutes, minutes},
                                        {wirekeys::workStart, dl("09:00")},
                                        {wirekeys::workEnd, dl("18:00")}}},
        {wirekeys::people, people},
        {wirekeys::summary,
         QJsonObject{{wirekeys::title, title},
                     {wirekeys::detail, openings.isEmpty() ? dl("No shared free time that day.")
                                                           : dl("%1 good times.").arg(openings.size())}}},
        {wirekeys::day, dq(day.key())},
        {wirekeys::busy, busy},
        {wirekeys::slotList, openings},
        {wirekeys::draft, draft}};
}

}  // namespace devserver
