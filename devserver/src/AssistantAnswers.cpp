// The assistant's answers from the user's own data: who someone is, a day or
// a week summed up, the day wrapped up, what came in, a meeting to prepare
// for, someone to invite and tasks to plan or change.

#include "Assistant.h"
#include "AssistantWords.h"
#include "Calendars.h"
#include "Support/WireKeys.h"
#include "Text.h"

#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace devserver {

namespace {

// The time goes to UTC first, so the text ends in "Z" and means the same moment in whatever zone
// it is read: 10:00 at +02:00 becomes 08:00:00Z. The payload times of the proposals below are
// written this way.
QString isoOf(const QDateTime& t) { return t.toUTC().toString(Qt::ISODate); }

// Reads an ISO time from JSON. A missing key, a null, a number and a malformed string all come out
// as nullopt, because toString() gives an empty string for anything that isn't a string and an
// empty string doesn't parse. Callers can therefore pass value(...) without checking the key
// first.
std::optional<QDateTime> timeOf(const QJsonValue& v) {
    const QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODate);
    return t.isValid() ? std::optional(t) : std::nullopt;
}

// The address stands in for people known by address alone, such as an attendee listed without a
// name.
QString displayName(const Assistant::Person& p) { return p.name.isEmpty() ? p.email : p.name; }

// "Maya" of "Maya Chen", as the reply calls someone.
QString calledBy(const QString& name) {
    // Splits at the first space, so an address, which has none, comes back whole. A blank name is
    // returned as it was given.
    const QString first = name.trimmed().section(u' ', 0, 0);
    return first.isEmpty() ? name : first;
}

// A name as typed, without "@", a possessive or quotes around it.
QString cleanName(QString asked) {
    asked = asked.simplified();
    // Three alternatives: an opening "@" or quotes, closing quotes, and a possessive at the very
    // end.
    static const QRegularExpression edges(l(R"(^[@"“'‘]+|["”'’]+$|['’]s$)"));
    // One pass is not enough, since the end of the text moves as things are taken off. For
    // “Maya's” in quotes the first pass drops both quotes, which leaves the possessive at the end;
    // the second drops that and the third finds nothing to change. An empty input skips the loop,
    // because a null string equals an empty one.
    for (QString before; before != asked;) {
        before = asked;
        asked.remove(edges);
        asked = asked.trimmed();
    }
    return asked;
}

// The people a typed name means: the full name or address first, then a first
// name, an address's local part or a Slack handle.
std::vector<Assistant::Person> peopleCalled(const std::vector<Assistant::Person>& all, const QString& asked) {
    // Both sides are compared in lower case; p.email is stored that way already. The order of the
    // tests matters, since a full match hides the looser ones: for "maya", someone whose Slack
    // handle is exactly "maya" is returned alone, and Maya Chen appears when no such exact match
    // exists. More than one result means the name is ambiguous, which the callers handle.
    const QString wanted = cleanName(asked).toLower();
    std::vector<Assistant::Person> exact, loose;
    // An empty name must stop here: it would equal the empty email or handle of people who lack
    // one and return them all as exact matches.
    if (wanted.isEmpty()) return exact;
    for (const Assistant::Person& p : all) {
        // The else keeps a person from landing in both lists.
        if (p.email == wanted || p.name.toLower() == wanted || p.slackHandle.toLower() == wanted) exact.push_back(p);
        else if (words::firstName(p.name) == wanted || p.email.section(u'@', 0, 0) == wanted ||
                 p.email.section(u'@', 0, 0).section(u'.', 0, 0) == wanted || words::firstName(p.slackHandle) == wanted)
            loose.push_back(p);
    }
    return exact.empty() ? loose : exact;
}

bool attends(const Assistant::Meeting& m, const QString& email) {
    // Without this guard an empty address would match any attendee listed without one.
    if (email.isEmpty()) return false;
    // The organiser is checked apart from the attendees, as an event need not list its organiser
    // among them.
    if (m.data.value(l("organizer")).toObject().value(l("email")).toString().compare(email, Qt::CaseInsensitive) == 0)
        return true;
    for (const QJsonValue& a : m.data.value(l("attendees")).toArray())
        if (a.toObject().value(l("email")).toString().compare(email, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString organizerName(const Assistant::Meeting& m) {
    const QJsonObject o = m.data.value(l("organizer")).toObject();
    // The address is the fallback when "name" is missing or not a string; a name that is present
    // but empty is returned as it is.
    return o.value(l("name")).toString(o.value(l("email")).toString());
}

// The others on a meeting: name (or address) and answer, without the user and rooms.
std::vector<std::pair<QString, QString>> guestsOf(const Assistant::Meeting& m) {
    std::vector<std::pair<QString, QString>> out;
    for (const QJsonValue& v : m.data.value(l("attendees")).toArray()) {
        const QJsonObject a = v.toObject();
        if (a.value(l("isSelf")).toBool() || a.value(l("isResource")).toBool()) continue;
        // The answer is kept as the raw status word and may be empty; answerWords() turns it into
        // text for a reader.
        out.emplace_back(a.value(l("name")).toString(a.value(l("email")).toString()),
                         a.value(l("responseStatus")).toString());
    }
    return out;
}

// Anything but the three known answers, "needsAction" and an empty status included, reads as no
// answer yet.
QString answerWords(const QString& response) {
    if (response == l("accepted")) return l("coming");
    if (response == l("declined")) return l("declined");
    if (response == l("tentative")) return l("maybe");
    return l("no answer yet");
}

// Working-hours minutes not taken by `busy`, and the longest free stretch.
struct FreeTime {
    // Sum of the gaps, each cut down to whole minutes.
    qint64 minutes = 0;
    // Unset when no gap at all was found, so test it before use.
    std::optional<std::pair<QDateTime, QDateTime>> longest;
};
// Sweeps the sorted spans with a cursor marking the end of the time already accounted for. From
// 09:00 to 18:00 with 08:30–10:00, 09:30–11:00 and 12:00–13:00 busy, the cursor goes 09:00, 10:00,
// 11:00, 13:00; the gaps are 11:00–12:00 and 13:00–18:00, so 360 minutes are free and the longest
// stretch starts at 13:00. The spans are taken by value because they are sorted here.
FreeTime freeTimeOf(Assistant::Spans busy, const QDateTime& from, const QDateTime& to) {
    std::sort(busy.begin(), busy.end());
    FreeTime out;
    QDateTime cursor = from;
    const auto gap = [&](const QDateTime& a, const QDateTime& b) {
        // Overlapping spans, or a cursor already past the end, give a gap that runs backwards.
        // Dropping it keeps such time from being subtracted from the total.
        if (b <= a) return;
        out.minutes += a.secsTo(b) / 60;
        // The strict comparison keeps the earlier of two equally long gaps.
        if (!out.longest || a.secsTo(b) > out.longest->first.secsTo(out.longest->second)) out.longest = {a, b};
    };
    for (const auto& [s, e] : busy) {
        // Spans wholly behind the cursor or wholly after the window change nothing. One that
        // straddles an edge still counts, clipped by the min() and max() below.
        if (e <= cursor || s >= to) continue;
        gap(cursor, std::min(s, to));
        cursor = std::max(cursor, e);
    }
    // The stretch after the last meeting; with no spans at all this is the whole window.
    gap(cursor, to);
    return out;
}

QString counted(qsizetype n, const char* one, const char* many) {
    // Zero takes the plural: "0 meetings", "1 meeting", "2 meetings".
    return QString::number(n) + u' ' + (n == 1 ? l(one) : l(many));
}

// The C locale gives English day and month names whatever the machine is set to, matching the
// English text around them.
QString dayTitle(const QDate& date) { return QLocale::c().toString(date, l("dddd d MMMM")); }

QJsonObject replyChoice(const QString& label, const QString& prompt, const QString& detail = {},
                        const QString& source = {}, const QString& ref = {}, const QString& url = {}) {
    // Empty fields are left out rather than sent as empty strings, so a choice holds just the keys
    // that have something to say.
    QJsonObject c{{wirekeys::label, label}};
    if (!prompt.isEmpty()) c.insert(wirekeys::prompt, prompt);
    if (!detail.isEmpty()) c.insert(wirekeys::detail, detail);
    if (!source.isEmpty()) c.insert(wirekeys::source, source);
    if (!ref.isEmpty()) c.insert(wirekeys::ref, ref);
    if (!url.isEmpty()) c.insert(wirekeys::url, url);
    return c;
}

// The common shape of what the assistant offers to do. No id is set here. The answers below use
// scope "own" for the user's own tasks and holds and "shared" for an event with other people on
// it.
QJsonObject proposedAction(const char* kind, const char* scope, const char* status, const QString& summary,
                           const QJsonObject& payload) {
    return QJsonObject{{wirekeys::kind, l(kind)},
                       {wirekeys::scope, l(scope)},
                       {wirekeys::status, l(status)},
                       {wirekeys::summary, summary},
                       {wirekeys::payload, payload}};
}

// Built the same way wherever it is offered as a choice's ref and looked up among the ignored
// refs. If the two forms drifted apart, ignored messages would show up again.
QString slackRef(const Assistant::SlackMessage& m) { return l("slack:") + m.channel + u':' + m.ts; }

}  // namespace

// ---- what the answers read --------------------------------------------------------------------

std::vector<Assistant::SlackMessage> Assistant::waitingOnMe(const SlackView& view) {
    // Depends on view.messages running from oldest to newest: each assignment overwrites the one
    // before, so what remains per conversation is its last message and the time of the user's last
    // post. The pointers refer to elements of view.messages and hold as long as the view is not
    // changed.
    std::map<QString, const SlackMessage*> lastInDirect;
    std::map<QString, QDateTime> myLast;
    for (const SlackMessage& m : view.messages) {
        // The team is part of the key so that the same channel id in two workspaces stays two
        // conversations.
        const QString where = m.team + u'|' + m.channel;
        if (m.mine) myLast[where] = m.at;
        if (m.direct) lastInDirect[where] = &m;
    }
    std::vector<SlackMessage> out;
    // A direct conversation whose last word came from a bot, which has no author, does not wait on
    // the user.
    for (const auto& [where, m] : lastInDirect)
        if (!m->mine && !m->author.isEmpty()) out.push_back(*m);
    for (const SlackMessage& m : view.messages) {
        if (m.direct || m.mine || !m.mentionsMe) continue;
        const auto mine = myLast.find(m.team + u'|' + m.channel);
        // Any later post by the user in the channel counts as the answer. A mention at 10:00 is
        // settled by a post at 10:05 but not by one at 09:55. Times are whole seconds, and a post
        // in the same second settles it too. Each unsettled mention is kept, so one channel can
        // give several.
        if (mine == myLast.end() || mine->second < m.at) out.push_back(m);
    }
    // The direct messages and the mentions were collected separately, so the order has to be made
    // here. Callers that stop after a few entries rely on getting the newest.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.at > b.at; });
    return out;
}

std::vector<Assistant::Task> Assistant::tasks(const std::string& userId) {
    std::vector<Task> out;
    const auto doc =
        m_server.db().one("SELECT data FROM documents WHERE user_id = ? AND collection = 'tasks'", {userId});
    // A user who has never synchronised tasks has no document, which simply means no tasks.
    if (!doc) return out;
    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(doc->text(0)));
    // Takes either a bare array or an object with the list under "items". Text that is not valid
    // JSON gives an empty object here and so an empty list.
    const QJsonArray list = json.isArray() ? json.array() : json.object().value(l("items")).toArray();
    for (const QJsonValue& v : list) {
        const QJsonObject o = v.toObject();
        // Proposals refer to a task by its id, so an entry without a string id could not be acted
        // on.
        if (!o.value(l("id")).isString()) continue;
        // A deleted task stays in the document with a time in "deletedAt"; a null there means it
        // is still live.
        if (o.contains(l("deletedAt")) && !o.value(l("deletedAt")).isNull()) continue;
        Task t;
        t.id = o.value(l("id")).toString();
        t.title = o.value(l("title")).toString().simplified();
        t.due = timeOf(o.value(l("dueDate")));
        t.scheduled = timeOf(o.value(l("scheduledStart")));
        t.completedAt = timeOf(o.value(l("completedAt")));
        // Without a usable length a task counts as 30 minutes. The clamp keeps it between 5
        // minutes and 8 hours, so a length of 0 becomes 5 and 600 becomes 480, which is what the
        // search for a free span will be asked to fit.
        t.minutes = std::clamp(o.value(l("durationMinutes")).toInt(30), 5, 8 * 60);
        t.completed = o.value(l("isCompleted")).toBool();
        t.someday = o.value(l("isSomeday")).toBool();
        out.push_back(t);
    }
    return out;
}

Assistant::SlackView Assistant::slack(const std::string& userId) {
    SlackView view;
    Database& db = m_server.db();
    // Goes through the connected workspaces one by one and pours their messages into one list; a
    // revoked connection is left out as if it did not exist.
    for (const Row& c : db.query("SELECT external_id FROM connections WHERE user_id = ? AND provider = 'slack' "
                                 "AND status != 'revoked' ORDER BY created_at, id",
                                 {userId})) {
        // Set before any message is read, so an empty workspace still counts as connected and the
        // answers can tell "nothing new" from "not connected".
        view.connected = true;
        const std::string externalId = c.text(0);
        // The external id holds the workspace and the user's own id with a bar between: "T1|U2"
        // gives team "T1" and self "U2". Without a bar the whole id is the team, since substr() up
        // to npos takes everything.
        const std::string team = externalId.substr(0, externalId.find('|'));
        // With no bar, self stays empty; then no message can be marked as the user's own or as
        // mentioning them.
        const QString self =
            externalId.find('|') == std::string::npos ? QString() : q(externalId.substr(externalId.find('|') + 1));
        // Loads one kind of record of this workspace, keyed by id. Users, channels and teams are
        // read once, before the messages, so that each message needs only map lookups.
        const auto objects = [&](const char* type) {
            std::map<QString, QJsonObject> out;
            for (const Row& r : db.query(
                     "SELECT id, data FROM sim_work WHERE provider = 'slack' AND scope = ? AND type = ?", {team, type}))
                out[q(r.text(0))] = parsed(r.text(1));
            return out;
        };
        const std::map<QString, QJsonObject> users = objects("user"), channels = objects("channel"),
                                             teams = objects("team");
        const auto teamIt = teams.find(q(team));
        const QString base = teamIt == teams.end()
                                 ? l("https://slack.example/")
                                 : teamIt->second.value(l("url")).toString(l("https://slack.example/"));
        const auto nameOf = [&users](const QString& id) {
            const auto it = users.find(id);
            if (it == users.end()) return QString();
            const QJsonObject profile = it->second.value(l("profile")).toObject();
            // The first of these that is not blank is used. An empty result means the user is
            // unknown or nameless, and it is up to the caller to choose other words.
            for (const QString& n :
                 {profile.value(l("real_name")).toString(), profile.value(l("display_name")).toString(),
                  it->second.value(l("name")).toString()})
                if (!n.trimmed().isEmpty()) return n.trimmed();
            return QString();
        };
        for (const auto& [id, data] : objects("message")) {
            SlackMessage m;
            m.team = q(team);
            m.channel = data.value(l("channel")).toString();
            m.ts = data.value(l("ts")).toString();
            const auto channel = channels.find(m.channel);
            // A channel with no record counts as an ordinary channel, and its id is then shown
            // after the "#".
            m.direct = channel != channels.end() && channel->second.value(l("is_im")).toBool();
            m.place = m.direct
                          ? l("a direct message")
                          : u'#' + (channel == channels.end() ? m.channel
                                                              : channel->second.value(l("name")).toString(m.channel));
            // The part of "ts" before the dot is whole seconds since 1970; the part after it tells
            // apart messages of the same second and is lost here, which is why "ts" is kept as
            // well.
            m.at = QDateTime::fromSecsSinceEpoch(m.ts.section(u'.', 0, 0).toLongLong(), QTimeZone::utc());
            m.author = data.value(l("user")).toString();
            // No author means a bot. An author whose name cannot be found becomes "Someone" on the
            // next line, so the replies always have a name to print.
            m.authorName = m.author.isEmpty() ? l("A bot") : nameOf(m.author);
            if (m.authorName.isEmpty()) m.authorName = l("Someone");
            m.mine = !self.isEmpty() && m.author == self;
            QString text = data.value(l("text")).toString();
            // Has to look at the raw text: the loop below rewrites the mention marks this test
            // searches for.
            m.mentionsMe = !self.isEmpty() && text.contains(l("<@") + self + u'>');
            // Mentions read as names.
            static const QRegularExpression mention(l(R"(<@(\w+)>)"));
            // The iterator keeps its own copy of the text, so replacing inside the loop does not
            // disturb the matching. A replacement changes every copy of that mention at once, and
            // a later match of the same one finds nothing left to change. An id without a known
            // name is shown as the id.
            for (auto it = mention.globalMatch(text); it.hasNext();) {
                const auto found = it.next();
                const QString who = found.captured(1) == self ? l("you") : nameOf(found.captured(1));
                text.replace(found.captured(0), u'@' + (who.isEmpty() ? found.captured(1) : who));
            }
            m.text = text;
            // The link form wants the timestamp without its dot: "1700000000.000200" becomes
            // "p1700000000000200".
            m.permalink = base + l("archives/") + m.channel + l("/p") + QString(m.ts).remove(u'.');
            view.messages.push_back(m);
        }
    }
    // Messages come from the store in id order and workspace by workspace, so they are put into
    // one timeline here. waitingOnMe() and the "last message" searches depend on it. Within one
    // second the full "ts" decides.
    std::sort(view.messages.begin(), view.messages.end(),
              [](const SlackMessage& a, const SlackMessage& b) { return a.at != b.at ? a.at < b.at : a.ts < b.ts; });
    return view;
}

// Gathers people in three passes whose order matters: directory and contacts, then the people on
// meetings, then Slack. A name already set is not replaced by a later pass, and the Slack pass
// joins people by name, so the calendars' people must be there before it runs.
std::vector<Assistant::Person> Assistant::people(const std::string& userId) {
    std::vector<Person> out;
    Database& db = m_server.db();
    // The user's own addresses, in lower case: the sign-in address and the one of each connected
    // calendar account. They keep the user from turning up among the people they know.
    QStringList mine;
    if (const auto u = db.one("SELECT email FROM users WHERE id = ?", {userId})) mine << q(u->text(0)).toLower();
    const std::vector<Row> accounts = db.query(
        "SELECT external_id FROM connections WHERE user_id = ? AND provider IN ('google', 'microsoft') "
        "AND status != 'revoked' ORDER BY created_at, id",
        {userId});
    for (const Row& a : accounts) mine << q(a.text(0)).toLower();
    // Adds a person or merges into one already listed. With an address, only the address decides,
    // so two people of the same name stay apart; without one, the name is compared regardless of
    // case.
    const auto add = [&](const QString& rawName, const QString& rawEmail, const QString& source) {
        const QString email = rawEmail.trimmed().toLower(), name = rawName.simplified();
        // Entries with neither name nor address are dropped here, which lets the passes below hand
        // over missing fields unchecked.
        if ((email.isEmpty() && name.isEmpty()) || (!email.isEmpty() && mine.contains(email))) return;
        auto it = std::find_if(out.begin(), out.end(), [&](const Person& p) {
            return email.isEmpty() ? p.name.compare(name, Qt::CaseInsensitive) == 0 : p.email == email;
        });
        // Inserting may move the vector's storage, so the iterator is taken from insert() and not
        // reused from before.
        if (it == out.end()) it = out.insert(out.end(), Person{{}, email, {}, {}, {}, {}});
        if (it->name.isEmpty()) it->name = name;
        if (!it->sources.contains(source)) it->sources << source;
    };
    for (const Row& a : accounts)
        for (const Row& r : db.query("SELECT data FROM sim_people WHERE account = ? ORDER BY position",
                                     {q(a.text(0)).toLower().toStdString()})) {
            const QJsonObject p = parsed(r.text(0));
            // Only the first source and the first address of a record are used. An empty array
            // yields an empty string, not an error.
            const QString source = p.value(l("sources")).toArray().at(0).toString();
            add(p.value(l("name")).toString(), p.value(l("emails")).toArray().at(0).toString(),
                source == l("directory") ? l("directory") : l("contacts"));
        }
    for (const auto& [key, e] : m_feed.items(userId, "events")) {
        // The organiser is added to a copy of the attendee list so both go through the same
        // filter. An event without one adds an empty entry, which add() drops.
        QJsonArray everyone = e.value(l("attendees")).toArray();
        everyone.append(e.value(l("organizer")));
        for (const QJsonValue& v : everyone) {
            const QJsonObject a = v.toObject();
            if (a.value(l("isSelf")).toBool() || a.value(l("isResource")).toBool()) continue;
            add(a.value(l("name")).toString(), a.value(l("email")).toString(), l("calendar"));
        }
    }
    for (const Row& c : db.query("SELECT external_id FROM connections WHERE user_id = ? AND provider = 'slack' "
                                 "AND status != 'revoked' ORDER BY created_at, id",
                                 {userId})) {
        const std::string externalId = c.text(0);
        const std::string team = externalId.substr(0, externalId.find('|'));
        // The user's own Slack id, used below to leave them out of the list.
        const std::string self =
            externalId.find('|') == std::string::npos ? std::string() : externalId.substr(externalId.find('|') + 1);
        for (
            const Row& r : db.query(
                "SELECT id, data FROM sim_work WHERE provider = 'slack' AND scope = ? AND type = 'user' ORDER BY position, id",
                {team})) {
            const QJsonObject u = parsed(r.text(1));
            // The user, bots and deactivated members are not people one would ask about or invite.
            if (r.text(0) == self || u.value(l("is_bot")).toBool() || u.value(l("deleted")).toBool()) continue;
            const QJsonObject profile = u.value(l("profile")).toObject();
            QString name = profile.value(l("real_name")).toString().simplified();
            const QString handle = profile.value(l("display_name")).toString(u.value(l("name")).toString()).trimmed();
            // Slack profiles may lack a real name; the handle and then the account name take its
            // place, as matching by an empty name would join unrelated people.
            if (name.isEmpty()) name = handle.isEmpty() ? u.value(l("name")).toString() : handle;
            // Someone Slack knows joins the person of the same name the calendars know.
            auto it = std::find_if(out.begin(), out.end(),
                                   [&](const Person& p) { return p.name.compare(name, Qt::CaseInsensitive) == 0; });
            // Someone only Slack knows gets no address. That later keeps them out of the meeting
            // lookup and out of invitations.
            if (it == out.end()) it = out.insert(out.end(), Person{name, {}, {}, {}, {}, {}});
            // A person holds one Slack identity. Id, team and handle are set together so they
            // describe the same workspace; with a match in several, the one read last stays.
            it->slackId = q(r.text(0));
            it->slackTeam = q(team);
            it->slackHandle = handle.isEmpty() ? u.value(l("name")).toString() : handle;
            if (!it->sources.contains(l("slack"))) it->sources << l("slack");
        }
    }
    return out;
}

// ---- the answers --------------------------------------------------------------------------------

QString Assistant::aboutPerson(const std::string& userId, const Person& p, const SlackView& chat, const QDateTime& now,
                               const QTimeZone& zone) {
    using namespace words;
    // The bold heading shows the full name; the sentences after it use the short form.
    const QString first = calledBy(displayName(p));
    QStringList out;
    out << l("**") + displayName(p) + l("**") +
               (p.email.isEmpty() || p.name.isEmpty() ? QString() : l(" · ") + p.email);
    QStringList where;
    if (p.sources.contains(l("directory"))) where << l("in your company directory");
    if (p.sources.contains(l("contacts"))) where << l("in your contacts");
    // Being on a meeting is mentioned only when neither the directory nor the contacts know the
    // person, since it is the weakest thing to say about where they are known from.
    if (where.isEmpty() && p.sources.contains(l("calendar"))) where << l("on your meetings");
    if (p.sources.contains(l("slack"))) where << l("on Slack as @") + p.slackHandle;
    if (!where.isEmpty()) out << first + l(" is ") + list(where) + u'.';

    // Meetings are matched by address, so for someone known only from Slack this whole part is
    // left out instead of claiming there are no meetings.
    if (!p.email.isEmpty()) {
        // One query covers both directions: 30 days back for the last meeting and 14 days ahead
        // for the next. The list comes ordered by start, which the uses of front() and back()
        // below rely on.
        const std::vector<Meeting> around = meetings(userId, now.addDays(-30), now.addDays(14));
        std::vector<Meeting> ahead, behind;
        for (const Meeting& m : around)
            if (attends(m, p.email)) (m.end > now ? ahead : behind).push_back(m);
        if (!ahead.empty()) {
            const Meeting& next = ahead.front();
            const qsizetype week =
                std::count_if(ahead.begin(), ahead.end(), [&](const Meeting& m) { return m.start < now.addDays(7); });
            const qsizetype theirs = std::count_if(ahead.begin(), ahead.end(), [&](const Meeting& m) {
                return m.start < now.addDays(7) && m.data.value(l("organizer"))
                                                           .toObject()
                                                           .value(l("email"))
                                                           .toString()
                                                           .compare(p.email, Qt::CaseInsensitive) == 0;
            });
            QString line = l("Next together: **") + next.title + l("**, ") + dayHm(next.start, zone) + u'.';
            // With a single meeting this week the line above has already said it, so the count
            // appears from two on.
            if (week > 1)
                line +=
                    u' ' + counted(week, "meeting", "meetings") + l(" together in the next 7 days") +
                    (theirs > 0 ? l(", ") + QString::number(theirs) + l(" of them organised by ") + first : QString()) +
                    u'.';
            out << line;
            // Reports the first unanswered invitation from this person and stops there, to keep
            // the answer short.
            for (const Meeting& m : ahead)
                if (m.myResponse == l("needsAction") && !m.organisedByMe &&
                    organizerName(m).compare(displayName(p), Qt::CaseInsensitive) == 0) {
                    out << first + l("'s invitation to **") + m.title + l("** (") + dayHm(m.start, zone) +
                               l(") is waiting for your answer.");
                    break;
                }
        } else {
            out << l("No meetings with ") + first + l(" in the next two weeks.");
        }
        if (!behind.empty())
            out << l("Last together: ") + behind.back().title + l(", ") + dayHm(behind.back().start, zone) + u'.';
    }
    if (!p.slackId.isEmpty()) {
        // The messages run from oldest to newest, so the last assignment leaves the latest one.
        // The team is compared too, as a user id belongs to its workspace.
        const SlackMessage* last = nullptr;
        for (const SlackMessage& m : chat.messages)
            if (m.author == p.slackId && m.team == p.slackTeam) last = &m;
        if (last)
            out << l("Last on Slack, in ") + last->place + l(" (") + dayHm(last->at, zone) + l("): ") +
                       quoted(last->text) + u'.';
        // This list runs the other way, newest first, so the first match is the latest message
        // that waits.
        for (const SlackMessage& m : waitingOnMe(chat))
            if (m.author == p.slackId && m.team == p.slackTeam) {
                out << l("Waiting on you: ") + first + l("'s message in ") + m.place + l(", ") + quoted(m.text) + u'.';
                break;
            }
    }
    return out.join(l("\n\n"));
}

QString Assistant::daySummary(const std::string& userId, const Day& day, const QDateTime& now) {
    using namespace words;
    std::vector<Meeting> all;
    QStringList allDay;
    // The query reaches a day to each side so that a meeting running over midnight and all-day
    // events are found; what does not touch the day is filtered out below.
    for (const Meeting& m : meetings(userId, day.at(0).addDays(-1), day.at(0).addDays(2), true)) {
        if (!m.allDay) {
            // Keeps whatever overlaps the day, so a meeting from 23:00 to 01:00 shows on both
            // days. addDays(1) gives the next local midnight, also on days that are 23 or 25 hours
            // long.
            if (m.end > day.at(0) && m.start < day.at(0).addDays(1)) all.push_back(m);
            continue;
        }
        const QDate first = QDate::fromString(m.data.value(l("startDate")).toString(), Qt::ISODate);
        const QDate end = QDate::fromString(m.data.value(l("endDate")).toString(), Qt::ISODate);
        // The end date is the first day after the event: from 4 May to 6 May it covers the 4th and
        // 5th. Without a readable end date it covers its first day alone.
        if (first.isValid() && first <= day.date && (end.isValid() ? day.date < end : day.date == first))
            allDay << l("**") + m.title + l("**");
    }
    QStringList out;
    // Due and planned times are moved to the day's zone before the dates are compared, since a
    // time late in the UTC evening can belong to the next local day. A task that is both due and
    // planned that day is listed once.
    const std::vector<Task> open = [&] {
        std::vector<Task> list;
        for (const Task& t : tasks(userId))
            if (!t.completed && !t.someday &&
                ((t.due && t.due->toTimeZone(day.zone).date() == day.date) ||
                 (t.scheduled && t.scheduled->toTimeZone(day.zone).date() == day.date)))
                list.push_back(t);
        return list;
    }();
    if (all.empty()) {
        out << l("**") + dayTitle(day.date) +
                   (allDay.isEmpty() ? l("** is clear: nothing on your calendar.") : l("** has no meetings."));
    } else {
        // The total adds up each meeting's full length, while the free time below counts
        // overlapping time once and looks only at 09:00–18:00. Two meetings both at 10:00–11:00
        // give 2 hours in all and 8 hours free.
        qint64 total = 0;
        Spans busy;
        for (const Meeting& m : all) {
            total += m.start.secsTo(m.end) / 60;
            busy.emplace_back(m.start, m.end);
        }
        const FreeTime free = freeTimeOf(busy, day.at(9), day.at(18));
        out << l("**") + dayTitle(day.date) + l("**: ") + counted(qsizetype(all.size()), "meeting", "meetings") +
                   l(", ") + duration(total) + l(" in all; ") + duration(free.minutes) +
                   l(" free between 09:00 and 18:00.");
        QStringList rows;
        for (const Meeting& m : all) {
            QStringList notes;
            if (m.organisedByMe) notes << l("you organise it");
            if (m.myResponse == l("needsAction")) notes << l("awaiting your answer");
            if (m.myResponse == l("tentative")) notes << l("you said maybe");
            const auto guests = guestsOf(m);
            if (!guests.empty()) {
                QStringList names;
                // Names at most two guests and counts the rest: three guests read as two names and
                // "1 other", five as two names and "3 others".
                for (size_t i = 0; i < guests.size() && i < 2; ++i) names << guests[i].first;
                if (guests.size() > 2)
                    names << QString::number(guests.size() - 2) + (guests.size() == 3 ? l(" other") : l(" others"));
                notes << l("with ") + list(names);
            }
            if (m.end <= now) notes << l("done");
            rows << l("- ") + hm(m.start, day.zone) + l("–") + hm(m.end, day.zone) + l(" **") + m.title + l("**") +
                        (notes.isEmpty() ? QString() : l(" · ") + notes.join(l(" · ")));
        }
        out << rows.join(u'\n');
        QStringList extra;
        // Because the meetings are ordered by start, the inner loop can stop at the first one that
        // starts at or after the end of meeting i. With 09:00–10:00, 09:30–10:30 and 10:00–11:00
        // it reports the first with the second and the second with the third; touching ends are
        // not an overlap.
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size() && all[j].start < all[i].end; ++j)
                extra << l("**") + all[i].title + l("** overlaps **") + all[j].title + l("** at ") +
                             hm(all[j].start, day.zone) + u'.';
        if (free.longest)
            extra << l("Longest free stretch: ") + hm(free.longest->first, day.zone) + l("–") +
                         hm(free.longest->second, day.zone) + u'.';
        if (!extra.isEmpty()) out << extra.join(u' ');
    }
    if (!allDay.isEmpty()) out << l("All day: ") + list(allDay) + u'.';
    if (!open.empty()) {
        QStringList names;
        for (const Task& t : open) names << quoted(t.title, 60);
        out << l("Tasks for the day: ") + list(names) + u'.';
    }
    return out.join(l("\n\n"));
}

// Any connection of that provider that is not revoked is enough, whatever other status it has.
bool Assistant::connectedTo(const std::string& userId, const char* provider) {
    return m_server.db()
        .one("SELECT 1 FROM connections WHERE user_id = ? AND provider = ? AND status != 'revoked'",
             {userId, std::string(provider)})
        .has_value();
}

void Assistant::readAnswers(const std::string& userId, const QString& text, const QDateTime& now, const QTimeZone& zone,
                            Placeholders& values, Facts& facts) {
    // The values are given in the order of Reading's fields, so the two must change together. The
    // empty braces hold the places of namedDate, waiting and ignored, which are filled in below
    // because they are worked out from the text, the chat and the database. "Today" is the date in
    // the user's zone, which can differ from the UTC date.
    Reading r{userId, text, now, zone, now.toTimeZone(zone).date(), {}, slack(userId), {}, {}, people(userId)};
    r.namedDate = words::namedDay(text, r.today);
    r.waiting = waitingOnMe(r.chat);
    for (const Row& row : m_server.db().query("SELECT ref FROM assistant_ignored WHERE user_id = ?", {userId}))
        r.ignored.insert(q(row.text(0)));
    // All the answers are worked out for each request, whatever it asks; the placeholders and
    // facts they leave are what a rule picks from. answerPrep() reads "namedKey", which none of
    // these sets, so it must already be in values when this is called.
    answerWho(r, values, facts);
    answerWeek(r, values, facts);
    answerPrep(r, values, facts);
    answerCatchUp(r, values, facts);
    answerWrapUp(r, values, facts);
    answerInvite(r, values, facts);
    answerTasks(r, values, facts);
}

// Who someone is, from the people the user's tools know.
void Assistant::answerWho(const Reading& r, Placeholders& values, Facts& facts) {
    using namespace words;
    const std::string& userId = r.userId;
    const QString& text = r.text;
    const QDateTime& now = r.now;
    const QTimeZone& zone = r.zone;
    const SlackView& chat = r.chat;
    // Takes what follows "who is" or "what do you know about" up to the end, without closing
    // punctuation, so the question has to be the last thing in the text.
    static const QRegularExpression whoIs =
        pattern(R"(\b(?:who(?:'s|’s|\s+is)|what\s+do\s+(?:you|i)\s+know\s+about)\s+(.+?)\s*[?.!]*$)");
    // "Who's on the review?" asks about a meeting; "who's free?" about no one in particular.
    static const QRegularExpression notSomeone =
        pattern(R"(^(?:on|in|at|coming|going|invited|attending|joining|free|available|busy|around)\b)");
    const auto m = whoIs.match(text);
    // Tested before any lookup, since "who's on the review" would otherwise be taken for a person
    // called "on the review". It sets the fact "whoOnMeeting"; "who's free" sets nothing here.
    if (m.hasMatch() && notSomeone.match(m.captured(1)).hasMatch()) {
        if (!pattern(R"(^(?:free|available|busy|around)\b)").match(m.captured(1)).hasMatch())
            facts.insert(l("whoOnMeeting"));
    } else if (m.hasMatch()) {
        const QString asked = cleanName(m.captured(1));
        // Set before the lookup, so "askedPerson" without "person" tells a rule that someone was
        // asked about and nobody matched.
        facts.insert(l("askedPerson"));
        values[l("askedPerson")] = asked;
        const std::vector<Person> found = peopleCalled(r.people, asked);
        if (!found.empty()) {
            facts.insert(l("person"));
            QStringList about;
            // When several people fit the name, all are described and the text opens by saying how
            // many there are, instead of one being picked.
            for (const Person& p : found) about << aboutPerson(userId, p, chat, now, zone);
            values[l("personAbout")] = (found.size() > 1 ? l("I know ") + QString::number(found.size()) +
                                                               l(" people called ") + asked + l(".\n\n")
                                                         : QString()) +
                                       about.join(l("\n\n"));
        }
    }
    values[l("peopleSources")] = l("your calendars, contacts or Slack");
    if (!connectedTo(r.userId, "google") && !connectedTo(r.userId, "microsoft") && !chat.connected)
        facts.insert(l("nothingConnected"));
}

// A day or a week summed up, and for a week's plan two free hours to hold.
void Assistant::answerWeek(const Reading& r, Placeholders& values, Facts& facts) {
    using namespace words;
    const std::string& userId = r.userId;
    const QString& text = r.text;
    const QDateTime& now = r.now;
    const QTimeZone& zone = r.zone;
    const QDate& today = r.today;
    const std::optional<QDate>& namedDate = r.namedDate;
    values[l("daySummary")] = daySummary(userId, Day{namedDate.value_or(today), zone}, now);
    {
        QDate base = namedDate.value_or(today);
        // "Next week" wins over a day the text names.
        if (mentions(text, l("next week"))) base = today.addDays(7);
        // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Wednesday goes back 2 days, a
        // Sunday 6 and a Monday none.
        const QDate monday = base.addDays(1 - base.dayOfWeek());
        QStringList rows;
        qint64 total = 0;
        qsizetype meetingsInWeek = 0;
        std::optional<std::pair<QDate, qint64>> busiest, openest;
        QStringList invitations;
        for (int i = 0; i < 7; ++i) {
            const Day d{monday.addDays(i), zone};
            const std::vector<Meeting> all = meetings(userId, d.at(0), d.at(0).addDays(1));
            // Saturday and Sunday get a row only when something is on them.
            if (i >= 5 && all.empty()) continue;
            qint64 minutes = 0;
            Spans busy;
            QStringList titles;
            for (const Meeting& m : all) {
                minutes += m.start.secsTo(m.end) / 60;
                busy.emplace_back(m.start, m.end);
                if (titles.size() < 4) titles << m.title;
                // Invitations to meetings that are already over are not worth chasing.
                if (m.myResponse == l("needsAction") && !m.organisedByMe && m.end > now) invitations << m.title;
            }
            if (all.size() > 4) titles << QString::number(all.size() - 4) + l(" more");
            const qint64 free = freeTimeOf(busy, d.at(9), d.at(18)).minutes;
            total += minutes;
            meetingsInWeek += qsizetype(all.size());
            // A day without meetings cannot be the busiest. For the most open day only Monday to
            // Friday compete, and there an empty day does count. On a tie the earlier day stays.
            if (!all.empty() && (!busiest || minutes > busiest->second)) busiest = {d.date, minutes};
            if (i < 5 && (!openest || free > openest->second)) openest = {d.date, free};
            const QString name = QLocale::c().toString(d.date, l("ddd d"));
            rows << (all.empty()
                         ? l("- **") + name + l("** · no meetings")
                         : l("- **") + name + l("** · ") + counted(qsizetype(all.size()), "meeting", "meetings") +
                               l(" (") + duration(minutes) + l("), ") + duration(free) + l(" free · ") +
                               titles.join(l(", ")));
        }
        const QString weekOf = l("Week of ") + QLocale::c().toString(monday, l("d MMMM"));
        QStringList week;
        if (meetingsInWeek == 0) {
            week << l("**") + weekOf + l("** is clear: no meetings on your calendar.");
        } else {
            week << l("**") + weekOf + l("**: ") + counted(meetingsInWeek, "meeting", "meetings") + l(", ") +
                        duration(total) + l(" in all.");
            week << rows.join(u'\n');
            QStringList notes;
            if (busiest)
                notes << l("Busiest: ") + QLocale::c().dayName(busiest->first.dayOfWeek(), QLocale::ShortFormat) +
                             l(" (") + duration(busiest->second) + l(" of meetings).");
            if (openest)
                notes << l("Most open: ") + QLocale::c().dayName(openest->first.dayOfWeek(), QLocale::ShortFormat) +
                             l(" (") + duration(openest->second) + l(" free).");
            if (!invitations.isEmpty())
                notes << counted(invitations.size(), "invitation", "invitations") +
                             l(" still waiting for your answer: ") + list(invitations) + u'.';
            week << notes.join(u' ');
        }
        values[l("weekSummary")] = week.join(l("\n\n"));
        // Two free hours for focus on the most open working day still ahead.
        std::optional<std::pair<QDateTime, QDateTime>> hold;
        // Starts below zero so that the first day with a fitting span is taken even if its count
        // of free minutes is 0.
        qint64 room = -1;
        for (int i = 0; i < 5; ++i) {
            const Day d{monday.addDays(i), zone};
            // Days behind today are skipped. On a Saturday that leaves nothing of the current
            // week, and then no hold is offered and "weekHold" stays unset.
            if (d.date < today) continue;
            // A day qualifies only with one unbroken span of 120 minutes, and freeSpan() also
            // keeps clear of planned tasks and waiting proposals. The count below looks at
            // meetings alone and serves to rank the days.
            const auto found = freeSpan(userId, d, now, 120);
            if (!found) continue;
            Spans busy;
            for (const Meeting& m : meetings(userId, d.at(0), d.at(0).addDays(1))) busy.emplace_back(m.start, m.end);
            // Today is measured from now, not from 09:00, so hours already gone do not make it
            // look open. After 18:00 the window runs backwards and counts as 0.
            const qint64 free = freeTimeOf(busy, std::max(now, d.at(9)), d.at(18)).minutes;
            if (free > room) {
                room = free;
                hold = found;
            }
        }
        if (hold) {
            facts.insert(l("weekHold"));
            const QString when = span(hold->first, hold->second, zone);
            values[l("weekHoldLabel")] = when;
            values[l("weekHold")] = QJsonArray{proposedAction("hold_time", "own", "proposed", l("Focus time, ") + when,
                                                              QJsonObject{{wirekeys::start, isoOf(hold->first)},
                                                                          {wirekeys::end, isoOf(hold->second)},
                                                                          {wirekeys::title, l("Focus")}})};
        }
    }
}

// The meeting the request named, to prepare for: when, where, who, notes, what its people wait on.
void Assistant::answerPrep(const Reading& r, Placeholders& values, Facts& facts) {
    using namespace words;
    const std::string& userId = r.userId;
    const QDateTime& now = r.now;
    const QTimeZone& zone = r.zone;
    const Day todayDay{r.today, r.zone};
    const std::vector<SlackMessage>& waiting = r.waiting;
    // Asks with count() because operator[] would add an empty "namedKey" to the placeholders.
    if (values.count(l("namedKey"))) {
        const QString key = values[l("namedKey")].toString();
        for (const Meeting& m : meetings(userId, todayDay.at(0).addDays(-1), now.addDays(9), true)) {
            if (m.key != key) continue;
            QStringList out;
            const QDate first = QDate::fromString(m.data.value(l("startDate")).toString(), Qt::ISODate);
            // The end date is the day after the last one, so a one-day event has its last day
            // equal to its first and takes the short form below. An end date that cannot be read
            // sorts before any real date and leads to that form too.
            const QDate last = QDate::fromString(m.data.value(l("endDate")).toString(), Qt::ISODate).addDays(-1);
            QString head = l("**") + m.title + l("** · ") +
                           (!m.allDay       ? span(m.start, m.end, zone)
                            : first >= last ? l("all day ") + QLocale::c().toString(first, l("ddd d MMM"))
                                            : l("all day ") + QLocale::c().toString(first, l("ddd d")) + l(" – ") +
                                                  QLocale::c().toString(last, l("ddd d MMM")));
            if (const QString where = m.data.value(l("location")).toString().simplified(); !where.isEmpty())
                head += l(" · ") + where;
            if (const QString link = m.data.value(l("meetingURL")).toString(); !link.isEmpty())
                head += l(" · [Join](") + link + u')';
            out << head;
            QStringList who;
            for (const auto& [name, response] : guestsOf(m)) who << name + l(" (") + answerWords(response) + u')';
            QString people = m.organisedByMe ? l("You organise it.") : l("Organised by ") + organizerName(m) + u'.';
            if (!who.isEmpty()) people += l(" With ") + list(who) + u'.';
            if (m.myResponse == l("needsAction")) people += l(" You haven't answered yet.");
            out << people;
            // Long notes are cut to 299 characters plus the ellipsis, 300 in all.
            if (const QString notes = m.data.value(l("descriptionText")).toString().simplified(); !notes.isEmpty())
                out << l("Notes: ") + (notes.size() > 300 ? notes.left(299) + l("…") : notes);
            // What the people on it are waiting on from the user.
            QStringList owed;
            // Slack messages carry no address, so guests are matched to authors by name,
            // regardless of case. A guest known only by address therefore finds no messages.
            for (const SlackMessage& s : waiting)
                for (const auto& [name, response] : guestsOf(m))
                    if (name.compare(s.authorName, Qt::CaseInsensitive) == 0)
                        owed << s.authorName + l("'s message in ") + s.place + l(", ") + quoted(s.text);
            if (!owed.isEmpty()) out << l("Before it: ") + list(owed) + l(" still waits on you.");
            // The time just before it.
            QDateTime before = Day{m.start.toTimeZone(zone).date(), zone}.at(9);
            for (const Meeting& o : meetings(userId, Day{m.start.toTimeZone(zone).date(), zone}.at(0), m.start))
                if (o.key != m.key && o.end <= m.start) before = std::max(before, o.end);
            // Left out for all-day events, for meetings already begun and for those that start
            // before 09:00, where there is no such time to report.
            if (!m.allDay && before < m.start && m.start > now)
                out << duration(std::max(before, now).secsTo(m.start) / 60) + l(" free before it.");
            values[l("prepText")] = out.join(l("\n\n"));
            facts.insert(l("prepMeeting"));
            break;
        }
    }
}

// What came in: Slack, Linear, GitHub, the calendar and the day's list, with choices to act on.
void Assistant::answerCatchUp(const Reading& r, Placeholders& values, Facts&) {
    using namespace words;
    const std::string& userId = r.userId;
    const QString& text = r.text;
    const QDateTime& now = r.now;
    const QTimeZone& zone = r.zone;
    const QDate& today = r.today;
    const Day todayDay{r.today, r.zone};
    const SlackView& chat = r.chat;
    const std::vector<SlackMessage>& waiting = r.waiting;
    const std::set<QString>& ignored = r.ignored;
    // Without a time in the request, "what came in" covers the last 24 hours. The words for the
    // period are set along with the start so the text matches what was filtered.
    QDateTime since = now.addDays(-1);
    QString sinceWords = l("since yesterday ") + hm(since, zone);
    // The first phrase that fits decides, so a request that says both "today" and "yesterday" is
    // read as today.
    if (mentionsAny(text, {"this morning", "today"})) {
        since = todayDay.at(0);
        sinceWords = l("since this morning");
    } else if (mentions(text, l("yesterday"))) {
        since = Day{today.addDays(-1), zone}.at(0);
        sinceWords = l("since yesterday morning");
    } else if (mentions(text, l("this week"))) {
        since = Day{today.addDays(1 - today.dayOfWeek()), zone}.at(0);
        sinceWords = l("this week");
    }
    QStringList sections;
    // At most four choices are offered in total. The sections fill them in the order Slack,
    // Linear, GitHub, calendar, so a full Slack list can leave none for the rest. Cards are the
    // offers to connect a missing tool.
    QJsonArray choices, cards;
    // Set when a section has something to report; it decides the opening sentence at the end.
    bool anything = false;

    QString slackPart = l("**Slack**");
    if (!chat.connected) {
        slackPart += l(" — not connected, so I can't read it.");
        cards.append(QJsonObject{{wirekeys::service, l("slack")},
                                 {wirekeys::reason, l("Connect Slack so I can catch you up on it.")}});
    } else {
        QStringList lines;
        // Messages that wait are listed whatever their age: an unanswered question from last week
        // still waits. The period applies only to the counts further down.
        for (const SlackMessage& m : waiting) {
            if (ignored.count(slackRef(m))) continue;
            lines << l("- Waiting on you: ") + m.authorName + l(" in ") + m.place + l(", ") + quoted(m.text);
            if (choices.size() < 4)
                choices.append(replyChoice(l("Answer ") + calledBy(m.authorName),
                                           l("Reply to ") + calledBy(m.authorName), m.text.simplified(), l("slack"),
                                           slackRef(m), m.permalink));
            if (lines.size() == 3) break;
        }
        std::map<QString, int> perPlace;
        QStringList asked;
        int fresh = 0;
        for (const SlackMessage& m : chat.messages) {
            // Only other people's and bots' messages in channels count as new; direct messages are
            // covered by the waiting list above.
            if (m.mine || m.at < since || m.direct) continue;
            ++fresh;
            ++perPlace[m.place];
            // A question that mentions the user is left out here because it belongs to the waiting
            // list. Two at most are shown.
            if (m.text.contains(u'?') && !m.mentionsMe && !m.author.isEmpty() && asked.size() < 2)
                asked << m.authorName + l(" in ") + m.place + l(": ") + quoted(m.text);
        }
        std::vector<std::pair<int, QString>> places;
        // The count is stored negated so that a plain ascending sort puts the busiest place first
        // and orders ties by name: 5 in #eng and 2 in #ops sort as -5, -2. The sign is turned back
        // when printed.
        for (const auto& [place, n] : perPlace) places.emplace_back(-n, place);
        std::sort(places.begin(), places.end());
        QStringList named;
        for (size_t i = 0; i < places.size() && i < 3; ++i)
            named << places[i].second + l(" (") + QString::number(-places[i].first) + u')';
        if (places.size() > 3) named << QString::number(places.size() - 3) + l(" more");
        if (fresh > 0) lines << l("- ") + counted(fresh, "message", "messages") + l(" in ") + list(named) + u'.';
        for (const QString& a : asked) lines << l("- Asked: ") + a;
        if (lines.isEmpty()) slackPart += l(" — nothing new ") + sinceWords + u'.';
        else {
            anything = true;
            slackPart += u'\n' + lines.join(u'\n');
        }
    }
    sections << slackPart;

    QString linearPart = l("**Linear** — ");
    if (!connectedTo(r.userId, "linear")) {
        linearPart += l("not connected, so I can't read it.");
        cards.append(QJsonObject{{wirekeys::service, l("linear")},
                                 {wirekeys::reason, l("Connect Linear so I can catch you up on your issues.")}});
    } else {
        std::vector<QJsonObject> open, changed;
        for (const auto& [key, issue] : m_feed.items(userId, "linearIssues")) {
            const QString type = issue.value(l("stateType")).toString();
            if (type == l("completed") || type == l("canceled")) continue;
            if (ignored.count(l("linear:") + issue.value(l("id")).toString())) continue;
            open.push_back(issue);
            // An issue without a readable update time stays in the open list but is not reported
            // as changed.
            if (const auto at = timeOf(issue.value(l("updatedAt"))); at && *at >= since) changed.push_back(issue);
        }
        // Orders by priority number, smallest first, with 0 behind all others: 2, 0, 1 becomes 1,
        // 2, 0. Within one priority the latest update comes first; the ISO times are compared as
        // text.
        const auto rank = [](const QJsonObject& a, const QJsonObject& b) {
            const int pa = a.value(l("priority")).toInt(), pb = b.value(l("priority")).toInt();
            if ((pa == 0) != (pb == 0)) return pb == 0;
            if (pa != pb) return pa < pb;
            return a.value(l("updatedAt")).toString() > b.value(l("updatedAt")).toString();
        };
        std::sort(changed.begin(), changed.end(), rank);
        std::sort(open.begin(), open.end(), rank);
        if (open.empty()) linearPart += l("no open issues assigned to you.");
        else {
            // Open issues that have not changed are still listed, but they are not news and do not
            // stop the reply from saying "all caught up".
            anything = anything || !changed.empty();
            // Not empty at this point, as open has entries and is the fallback, so front() below
            // is valid.
            const std::vector<QJsonObject>& shown = changed.empty() ? open : changed;
            QStringList names;
            for (size_t i = 0; i < shown.size() && i < 3; ++i) {
                const QJsonObject& issue = shown[i];
                names << issue.value(l("identifier")).toString() + u' ' + issue.value(l("title")).toString() +
                             (issue.value(l("stateName")).toString().isEmpty()
                                  ? QString()
                                  : l(" (") + issue.value(l("stateName")).toString() + u')');
            }
            linearPart +=
                counted(qsizetype(open.size()), "open issue", "open issues") + l(" assigned to you") +
                (changed.empty() ? l(", none changed ") + sinceWords + l(". At the top: ")
                                 : l("; ") + QString::number(changed.size()) + l(" changed ") + sinceWords + l(": ")) +
                list(names) + u'.';
            const QJsonObject& top = shown.front();
            if (choices.size() < 4)
                choices.append(replyChoice(
                    l("Make time for ") + top.value(l("identifier")).toString(),
                    l("Block an hour for ") + top.value(l("identifier")).toString(), top.value(l("title")).toString(),
                    l("linear"), l("linear:") + top.value(l("id")).toString(), top.value(l("url")).toString()));
        }
    }
    sections << linearPart;

    QString githubPart = l("**GitHub** — ");
    if (!connectedTo(r.userId, "github")) {
        githubPart += l("not connected, so I can't read it.");
        cards.append(QJsonObject{{wirekeys::service, l("github")},
                                 {wirekeys::reason, l("Connect GitHub so review requests reach you here.")}});
    } else {
        QStringList reviews, assigned;
        std::optional<QJsonObject> firstReview;
        for (const auto& [key, item] : m_feed.items(userId, "githubItems")) {
            if (item.value(l("state")).toString() == l("closed")) continue;
            if (ignored.count(l("github:") + item.value(l("id")).toString())) continue;
            const QJsonArray reasons = item.value(l("reasons")).toArray();
            const QString name = item.value(l("repo")).toString() + u'#' +
                                 QString::number(item.value(l("number")).toInt()) + u' ' +
                                 item.value(l("title")).toString();
            // An item that is both assigned to the user and up for their review is listed once, as
            // a review, because that is the request that waits on them.
            if (reasons.contains(l("review_requested"))) {
                reviews << name;
                if (!firstReview) firstReview = item;
            } else if (reasons.contains(l("assigned")) || reasons.contains(l("mentioned"))) {
                assigned << name;
            }
        }
        if (reviews.isEmpty() && assigned.isEmpty()) githubPart += l("nothing waiting on you.");
        else {
            // Review requests and assigned items count as something to report regardless of when
            // they arrived; no time is compared here.
            anything = true;
            QStringList lines;
            // The count is the full number while the names stop at three.
            if (!reviews.isEmpty())
                lines << counted(reviews.size(), "review request", "review requests") + l(": ") +
                             list(reviews.mid(0, 3)) + u'.';
            if (!assigned.isEmpty())
                lines << counted(assigned.size(), "item", "items") + l(" assigned to you or mentioning you: ") +
                             list(assigned.mid(0, 3)) + u'.';
            githubPart += lines.join(u' ');
        }
        if (firstReview && choices.size() < 4) {
            const QString ref = firstReview->value(l("repo")).toString() + u'#' +
                                QString::number(firstReview->value(l("number")).toInt());
            choices.append(replyChoice(l("Review #") + QString::number(firstReview->value(l("number")).toInt()),
                                       l("Review ") + ref, firstReview->value(l("title")).toString(), l("github"),
                                       l("github:") + firstReview->value(l("id")).toString(),
                                       firstReview->value(l("url")).toString()));
        }
    }
    sections << githubPart;

    {
        QStringList lines;
        for (const Meeting& m : meetings(userId, now, now.addDays(14))) {
            // Meetings the user organises need no answer from them, and an ignored invitation
            // stays away.
            if (m.myResponse != l("needsAction") || m.organisedByMe || ignored.count(l("invite:") + m.key)) continue;
            lines << l("- Invitation to answer: **") + m.title + l("**, ") + dayHm(m.start, zone) + l(" (from ") +
                         organizerName(m) + l(")");
            if (choices.size() < 4)
                choices.append(replyChoice(l("Accept ") + m.title, l("Accept ") + m.title,
                                           l("Invitation from ") + organizerName(m) + l(" for ") + dayHm(m.start, zone),
                                           l("invite"), l("invite:") + m.key));
            if (lines.size() == 3) break;
        }
        for (const auto& [key, e] : m_feed.items(userId, "events")) {
            // Reports cancellations by others in the coming 7 days; what the user cancelled
            // themselves is no news. They follow the invitations, outside the limit of three.
            if (e.value(l("status")).toString() != l("cancelled") ||
                e.value(l("organizer")).toObject().value(l("isSelf")).toBool())
                continue;
            const auto start = timeOf(e.value(l("start")));
            if (!start || *start < now || *start > now.addDays(7)) continue;
            const QJsonObject o = e.value(l("organizer")).toObject();
            lines << l("- Cancelled: ") + e.value(l("title")).toString() + l(", ") + dayHm(*start, zone) +
                         (o.isEmpty()
                              ? QString()
                              : l(" (by ") + o.value(l("name")).toString(o.value(l("email")).toString()) + u')');
        }
        if (!lines.isEmpty()) {
            anything = true;
            sections << l("**Calendar**\n") + lines.join(u'\n');
        }
    }

    // What the day's needs-you list holds beyond what the tools above gave.
    QStringList also;
    // Items of origin "derived" are left out because they are made from the same invitations,
    // issues and reviews the sections above already show. The row here is also named r and hides
    // the request, which is why the loop uses the userId taken from it earlier.
    for (const Row& r :
         m_server.db().query("SELECT data FROM assistant_items WHERE user_id = ? AND day = ? AND state = 'needs_you' "
                             "AND origin != 'derived' ORDER BY seq",
                             {userId, todayDay.key()})) {
        const QJsonObject item = parsed(r.text(0));
        if (ignored.count(item.value(wirekeys::ref).toString())) continue;
        also << item.value(wirekeys::title).toString() + (item.value(wirekeys::meta).toString().isEmpty()
                                                              ? QString()
                                                              : l(" (") + item.value(wirekeys::meta).toString() + u')');
    }
    if (!also.isEmpty()) {
        anything = true;
        sections << l("**Also waiting**\n- ") + also.mid(0, 5).join(l("\n- "));
    }
    const bool readable = chat.connected || connectedTo(r.userId, "linear") || connectedTo(r.userId, "github");
    // Three openings: something came in, nothing new although at least one tool could be read, or
    // no tool to read at all. The first wins even with no tool connected, as a calendar invitation
    // alone is enough for it. The sections follow in each case.
    values[l("catchUpText")] =
        (anything   ? l("Here's what came in ") + sinceWords + l(".\n\n")
         : readable ? l("You're all caught up: nothing new ") + sinceWords + l(".\n\n")
                    : l("I can't catch you up yet: Slack, Linear and GitHub aren't connected.\n\n")) +
        sections.join(l("\n\n"));
    values[l("catchUpChoices")] = choices;
    values[l("catchUpCards")] = cards;
}

// The day wrapped up: what got done, what moves to tomorrow (as proposals), what the user owes.
void Assistant::answerWrapUp(const Reading& r, Placeholders& values, Facts&) {
    using namespace words;
    const std::string& userId = r.userId;
    const QDateTime& now = r.now;
    const QTimeZone& zone = r.zone;
    const QDate& today = r.today;
    const Day todayDay{r.today, r.zone};
    const SlackView& chat = r.chat;
    const std::vector<SlackMessage>& waiting = r.waiting;
    QStringList out{l("Here's your day, wrapped up.")};
    QStringList done, ahead;
    for (const Meeting& m : meetings(userId, todayDay.at(0), todayDay.at(0).addDays(1)))
        (m.end <= now ? done : ahead) << (m.end <= now ? m.title : m.title + l(" at ") + hm(m.start, zone));
    std::vector<Task> finished, leftOver;
    for (const Task& t : tasks(userId)) {
        if (t.completed) {
            // A completed task without a completion time cannot be placed on a day and is not
            // reported as done today.
            if (t.completedAt && t.completedAt->toTimeZone(zone).date() == today) finished.push_back(t);
            continue;
        }
        if (t.someday) continue;
        // Being due counts from today backwards, so overdue tasks are included. Being planned
        // counts for today only.
        const bool due = t.due && t.due->toTimeZone(zone).date() <= today;
        const bool planned = t.scheduled && t.scheduled->toTimeZone(zone).date() == today;
        if (due || planned) leftOver.push_back(t);
    }
    QStringList doneLines;
    doneLines << (done.isEmpty() ? l("- No meetings behind you today.")
                                 : l("- ") + counted(done.size(), "meeting", "meetings") + l(": ") + list(done) + u'.');
    QStringList finishedNames;
    for (const Task& t : finished) finishedNames << quoted(t.title, 60);
    doneLines << (finished.empty() ? l("- No tasks completed today.")
                                   : l("- ") + counted(qsizetype(finished.size()), "task", "tasks") +
                                         l(" completed: ") + list(finishedNames) + u'.');
    out << l("**Done**\n") + doneLines.join(u'\n');

    QJsonArray moves;
    QStringList moveLines;
    // Spans given out in this loop. They are not stored yet, so freeSpan() could not know of them
    // by itself and would offer the same hour to two tasks.
    Spans taken;
    const Day tomorrow{today.addDays(1), zone};
    for (const Task& t : leftOver) {
        // Stops at six proposals. Tasks that found no free span do not count towards the six,
        // though they are still listed.
        if (moves.size() == 6) break;
        const bool due = t.due && t.due->toTimeZone(zone).date() <= today;
        // Two kinds of move. A task that is due, even if also planned, just gets tomorrow as its
        // due date and needs no free time. One that was only planned needs a free span tomorrow of
        // its own length.
        if (due) {
            moveLines << l("- ") + quoted(t.title, 60) + l(" (due ") +
                             (t.due->toTimeZone(zone).date() == today
                                  ? l("today")
                                  : dayWords(t.due->toTimeZone(zone).date(), today)) +
                             l(")");
            moves.append(proposedAction(
                "update_task", "own", "proposed", l("Move ") + quoted(t.title, 60) + l(" to tomorrow"),
                QJsonObject{{wirekeys::taskId, t.id}, {wirekeys::dueDate, tomorrow.date.toString(Qt::ISODate)}}));
            continue;
        }
        const auto slot = freeSpan(userId, tomorrow, now, t.minutes, taken);
        // The line is written before the check for a span, so a task that fits nowhere tomorrow is
        // still named as left over. The planned time can be read here without a test, because a
        // task that is not due got into this list by being planned.
        moveLines << l("- ") + quoted(t.title, 60) + l(" (planned for ") + hm(*t.scheduled, zone) + u')';
        if (!slot) continue;
        taken.push_back(*slot);
        moves.append(proposedAction("schedule_task", "own", "proposed",
                                    l("Plan ") + quoted(t.title, 60) + l(" for ") + dayHm(slot->first, zone),
                                    QJsonObject{{wirekeys::taskId, t.id},
                                                {wirekeys::start, isoOf(slot->first)},
                                                {wirekeys::durationMinutes, t.minutes}}));
    }
    // The offer to move things appears only when at least one proposal was made.
    if (moveLines.isEmpty()) moveLines << l("- Nothing left over.");
    else if (!moves.isEmpty()) moveLines << l("I can move them to tomorrow: OK the changes below.");
    if (!ahead.isEmpty()) moveLines << l("- Still ahead today: ") + list(ahead) + u'.';
    out << l("**Moves to tomorrow**\n") + moveLines.join(u'\n');

    QStringList owed;
    // The limits are on the running total, not per source: Slack stops at 3, invitations go on
    // until there are 5 and reviews until there are 6. With no Slack messages, up to five
    // invitations can appear.
    for (const SlackMessage& m : waiting)
        if (owed.size() < 3) owed << l("- ") + m.authorName + l(": a reply in ") + m.place + l(", ") + quoted(m.text);
    for (const Meeting& m : meetings(userId, now, now.addDays(14)))
        if (m.myResponse == l("needsAction") && !m.organisedByMe && owed.size() < 5)
            owed << l("- ") + organizerName(m) + l(": an answer to **") + m.title + l("**, ") + dayHm(m.start, zone);
    for (const auto& [key, item] : m_feed.items(userId, "githubItems"))
        if (item.value(l("state")).toString() != l("closed") &&
            item.value(l("reasons")).toArray().contains(l("review_requested")) && owed.size() < 6)
            owed << l("- A review of ") + item.value(l("repo")).toString() + u'#' +
                        QString::number(item.value(l("number")).toInt()) + u' ' +
                        quoted(item.value(l("title")).toString(), 60);
    // Comes before the note about Slack, so that with Slack missing the reply says both that
    // nothing is known to wait and that messages could not be seen.
    if (owed.isEmpty()) owed << l("- Nobody is waiting on you.");
    if (!chat.connected) owed << l("- Slack isn't connected, so I can't see messages waiting on you.");
    out << l("**You owe**\n") + owed.join(u'\n');

    const std::vector<Meeting> next = meetings(userId, tomorrow.at(0), tomorrow.at(0).addDays(1));
    out << (next.empty()
                ? l("**Tomorrow** is clear.")
                : l("**Tomorrow**: ") + counted(qsizetype(next.size()), "meeting", "meetings") + l(", the first ") +
                      next.front().title + l(" at ") + hm(next.front().start, zone) + u'.');
    values[l("wrapUpText")] = out.join(l("\n\n"));
    values[l("wrapUpMoves")] = moves;
}

// Someone to invite: the people named, and a time that suits them all.
void Assistant::answerInvite(const Reading& r, Placeholders& values, Facts& facts) {
    using namespace words;
    const std::string& userId = r.userId;
    const QString& text = r.text;
    const QDateTime& now = r.now;
    const QTimeZone& zone = r.zone;
    const QDate& today = r.today;
    const std::optional<QDate>& namedDate = r.namedDate;
    static const QRegularExpression invite = pattern(R"(\binvite\s+(.+)$)");
    static const QRegularExpression with = pattern(R"(\bwith\s+(.+)$)");
    QString named;
    // "Invite" is looked for first and "with" is used only without it, so in "invite Maya to lunch
    // with Tom" the names come from "Maya to lunch with Tom", later cut to "Maya".
    if (const auto m = invite.match(text); m.hasMatch()) named = m.captured(1);
    else if (const auto w = with.match(text); w.hasMatch()) named = w.captured(1);
    // Who, up to where the when or the what begins.
    static const QRegularExpression stop = pattern(
        R"(\s+(?:to|for|on|at|about|tomorrow|today|tonight|this|next|in|monday|tuesday|wednesday|thursday|friday|saturday|sunday|morning|afternoon|sometime|soon|please)\b.*$|[.?!;:](?:\s.*)?$)");
    // "Maya and Tom tomorrow at 3" becomes "Maya and Tom". The cut is at whole words after a
    // space, so "Tom" does not trip on "to". Punctuation cuts only when a space or the end follows
    // it, which keeps the dots inside an address.
    named.remove(stop);
    static const QRegularExpression separators = pattern(R"(\s*(?:,|&|\band\b)\s*)");
    static const QRegularExpression address = pattern(R"(^[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,}$)");
    // Names and emails are filled in pairs, so the same index means the same person in both; the
    // calendar check below depends on it.
    QStringList missing, names, emails;
    QJsonArray pick;
    for (QString asked : named.split(separators, Qt::SkipEmptyParts)) {
        asked = cleanName(asked);
        if (asked.isEmpty() || asked.compare(l("me"), Qt::CaseInsensitive) == 0) continue;
        // A typed address is accepted even if none of the user's tools know it; it then serves as
        // the name too.
        if (address.match(asked).hasMatch()) {
            const QString email = asked.toLower();
            const auto known =
                std::find_if(r.people.begin(), r.people.end(), [&](const Person& p) { return p.email == email; });
            names << (known == r.people.end() ? email : displayName(*known));
            emails << email;
            continue;
        }
        std::vector<Person> found;
        // An invitation needs an address, so someone known only from Slack is reported as missing
        // rather than offered.
        for (const Person& p : peopleCalled(r.people, asked))
            if (!p.email.isEmpty()) found.push_back(p);
        if (found.empty()) missing << asked;
        else if (found.size() > 1) {
            // Offers one choice per candidate, whose prompt is the user's own sentence with the
            // name swapped for that person's address. Sent back as a new request, it takes the
            // address path above and is no longer ambiguous. The name is escaped because typed
            // text may hold characters with a meaning in a pattern.
            for (const Person& p : found) {
                QString prompt = text;
                prompt.replace(QRegularExpression(l("\\b") + QRegularExpression::escape(asked) + l("\\b"),
                                                  QRegularExpression::CaseInsensitiveOption),
                               p.email);
                pick.append(replyChoice(displayName(p), prompt, p.email));
            }
            values[l("inviteAmbiguous")] = asked;
        } else {
            names << displayName(found.front());
            emails << found.front().email;
        }
    }
    // Set as soon as the text names anyone, before it matters whether they were found.
    if (!named.trimmed().isEmpty()) facts.insert(l("inviteNamed"));
    // The order is deliberate: an unknown name is reported first, an ambiguous one asked about
    // next, and a time is sought only when every name is settled. Nobody is invited while another
    // name is still open.
    if (!missing.isEmpty()) {
        facts.insert(l("inviteMissing"));
        values[l("inviteMissing")] = list(missing);
    } else if (!pick.isEmpty()) {
        facts.insert(l("invitePick"));
        values[l("invitePick")] = pick;
    } else if (!emails.isEmpty()) {
        // Half an hour unless the text gives a length, held between 5 minutes and 8 hours.
        const int minutes = std::clamp(length(text).value_or(30), 5, 8 * 60);
        const std::optional<std::pair<int, int>> part = partOfDay(text);
        // "next week" looks from the Monday after this one.
        const bool nextWeek = !namedDate && mentions(text, l("next week"));
        // Counts to the coming Monday: from a Wednesday (3) it adds 5 days, from a Sunday (7) one,
        // and from a Monday (1) seven, so it does not land on today.
        const QDate first = namedDate.value_or(nextWeek ? today.addDays(8 - today.dayOfWeek()) : today);
        Spans theirs;
        QStringList unseen;
        // Eight days of the others' calendars cover the seven days the search below may try.
        const QDateTime from = Day{first, zone}.at(0), to = from.addDays(8);
        for (qsizetype i = 0; i < emails.size(); ++i) {
            bool known = false;
            for (const QJsonValue& r : m_calendars.busyOf(emails[i], from, to, &known)) {
                const auto s = timeOf(r.toObject().value(l("start"))), e = timeOf(r.toObject().value(l("end")));
                if (s && e) theirs.emplace_back(*s, *e);
            }
            // Remembers whose calendar could not be read. The time may not suit them, and the
            // reply says so instead of claiming they are free.
            if (!known) unseen << calledBy(names[i]);
        }
        std::optional<std::pair<QDateTime, QDateTime>> slot;
        // Tries up to seven days in order and takes the first with a fitting span. A day the user
        // named is the only one tried, and then a weekend is allowed; otherwise weekends are
        // skipped.
        for (int ahead = 0; ahead < 7 && !slot; ++ahead) {
            const QDate date = first.addDays(namedDate ? 0 : ahead);
            if (!namedDate && date.dayOfWeek() > 5) continue;
            const Day d{date, zone};
            const QDateTime windowStart = part ? d.at(part->first) : d.at(0);
            slot = freeSpan(userId, d, std::max(now, windowStart), minutes, theirs);
            // The part of the day is a limit at both ends: the search starts at its first hour,
            // and a span that runs past its last hour is thrown away.
            if (slot && part && slot->second > d.at(part->second)) slot.reset();
            if (namedDate) break;
        }
        values[l("inviteNames")] = list(names);
        values[l("inviteLength")] = lengthWords(minutes);
        if (!slot) {
            facts.insert(l("inviteNoTime"));
            QString when = nextWeek ? l("next week") : l("this week");
            if (namedDate)
                when = dayWords(*namedDate, today) +
                       (part ? (part->first < 12 ? l(" morning") : l(" afternoon")) : QString());
            values[l("inviteWhen")] = when;
        } else {
            facts.insert(l("inviteReady"));
            const QString when = span(slot->first, slot->second, zone);
            values[l("inviteSpan")] = when;
            // The wording keeps to what was checked: "both" or "all" free only if every guest's
            // calendar could be read.
            values[l("inviteFit")] =
                unseen.isEmpty()
                    ? (emails.size() == 1 ? l("when you're both free") : l("when you're all free"))
                    : l("when you're free; I can't see ") + list(unseen) + l("'s calendar, so check with them");
            values[l("inviteAction")] = QJsonArray{
                proposedAction("create_event", "shared", "proposed", l("Invite ") + list(names) + l(", ") + when,
                               QJsonObject{{wirekeys::title, l("Meeting with ") + list(names)},
                                           {wirekeys::start, isoOf(slot->first)},
                                           {wirekeys::end, isoOf(slot->second)},
                                           {wirekeys::attendees, QJsonArray::fromStringList(emails)},
                                           {wirekeys::addMeet, true}})};
        }
    }
}

// The task a request names, and the tasks without a time to plan.
void Assistant::answerTasks(const Reading& r, Placeholders& values, Facts& facts) {
    using namespace words;
    const std::string& userId = r.userId;
    const QString& text = r.text;
    const QDateTime& now = r.now;
    const QTimeZone& zone = r.zone;
    const QDate& today = r.today;
    const std::optional<QDate>& namedDate = r.namedDate;
    // The second list is a part of the first: tasks with no planned time that are not put off to
    // "someday". A someday task can still be named and changed but is not planned unasked.
    std::vector<Task> open, unplanned;
    for (const Task& t : tasks(userId))
        if (!t.completed && !t.title.isEmpty()) {
            open.push_back(t);
            if (!t.someday && !t.scheduled) unplanned.push_back(t);
        }
    // "rename X to Y": X names the task, Y is the new name.
    static const QRegularExpression rename = pattern(
        R"(\b(?:rename|retitle|update)\s+(?:the\s+|my\s+)?(?:task\s+|meeting\s+)?(.+?)\s+to\s+(.+?)\s*[.!?]*$)");
    QString target = text;
    if (const auto m = rename.match(text); m.hasMatch()) {
        // Only the old name is matched against the tasks from here on. With the whole sentence,
        // words of the new title could point to a different task.
        target = m.captured(1);
        values[l("newTitle")] = cleanName(m.captured(2));
        facts.insert(l("newTitle"));
    }
    // Points into open, which must not be changed after this. A score of 0 is no match, and of two
    // equal scores the earlier task stays.
    const Task* best = nullptr;
    int bestScore = 0;
    for (const Task& t : open)
        if (const int s = titleScore(target, t.title); s > bestScore) {
            best = &t;
            bestScore = s;
        }
    if (best) {
        facts.insert(l("taskNamed"));
        values[l("taskId")] = best->id;
        values[l("taskTitle")] = best->title;
    }
    QJsonArray which;
    // Builds a ready request from the first word of the text and a task's title, so "Delete it"
    // offers "Delete" followed by each of the first three titles in quotes.
    for (size_t i = 0; i < open.size() && i < 3; ++i)
        which.append(replyChoice(open[i].title, text.section(u' ', 0, 0) + l(" “") + open[i].title + l("”")));
    values[l("taskChoices")] = which;
    if (!open.empty()) facts.insert(l("openTasks"));

    std::vector<Task> toPlan;
    // What to plan, in this order: every unplanned task when the text asks for all, the named task
    // if it has no time yet, or else the first unplanned one.
    if (mentionsAny(text, {"everything", "all", "every task", "all my tasks"})) toPlan = unplanned;
    else if (best && std::any_of(unplanned.begin(), unplanned.end(), [&](const Task& t) { return t.id == best->id; }))
        toPlan.push_back(*best);
    else if (!unplanned.empty()) toPlan.push_back(unplanned.front());
    // Six proposals at most, as in the wrap-up.
    if (toPlan.size() > 6) toPlan.resize(6);
    if (unplanned.empty()) facts.insert(l("nothingToPlan"));
    QJsonArray plans;
    QStringList planned;
    Spans taken;
    for (const Task& t : toPlan) {
        std::optional<std::pair<QDateTime, QDateTime>> slot;
        // Looks at five days from the named day or today. The spans already given out in this loop
        // are passed along, so that two tasks do not get the same time.
        for (int ahead = 0; ahead < 5 && !slot; ++ahead)
            slot = freeSpan(userId, Day{namedDate.value_or(today).addDays(ahead), zone}, now, t.minutes, taken);
        // A task with no room in those five days is left out of both the text and the actions,
        // which keeps the two in step.
        if (!slot) continue;
        taken.push_back(*slot);
        planned << quoted(t.title, 60) + l(" on ") + dayHm(slot->first, zone);
        // These carry the status "pending", while the wrap-up's moves are "proposed".
        plans.append(proposedAction("schedule_task", "own", "pending",
                                    l("Plan ") + quoted(t.title, 60) + l(" for ") + dayHm(slot->first, zone),
                                    QJsonObject{{wirekeys::taskId, t.id},
                                                {wirekeys::start, isoOf(slot->first)},
                                                {wirekeys::durationMinutes, t.minutes}}));
    }
    // Separate from "nothingToPlan": if neither is set, there were tasks to plan but no free span
    // for them.
    if (!plans.isEmpty()) facts.insert(l("planReady"));
    values[l("planText")] = list(planned);
    values[l("planActions")] = plans;
}

}  // namespace devserver
