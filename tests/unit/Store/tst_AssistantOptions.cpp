// What the user sets on an action before it runs, as rules: the calendar it
// goes on, pickers and confirmations, the accept-and-block label and modes, a
// Slack reply's text and send time, the edits merged into the executor's
// copy, and the texts of failures and new connections.

#include "TimeZoneScope.h"

#include "Services/Server/AssistantAPIError.h"
#include "Store/Assistant/AssistantOptions.h"
#include "Store/Errors/PlenwickExecutionError.h"

#include <QTest>

namespace tst_AssistantOptions {
using namespace Qt::StringLiterals;

namespace {

using Kind = PlenwickAction::Kind;
using Status = PlenwickAction::Status;
using O = PlenwickJSON::Object;

// "account|id" with a trailing "*" for a primary calendar.
GCalendar cal(const QString& desc) {
    GCalendar c;
    QString s = desc;
    c.isPrimary = s.endsWith(u'*');
    // The star has to go before the split, or it would end up in the id and the calendar's key
    // would match nothing.
    if (c.isPrimary) s.chop(1);
    c.accountEmail = s.section(u'|', 0, 0);
    c.id = s.section(u'|', 1);
    return c;
}

// Keeps the order written, which the label checks rely on when they take the first or last
// calendar of the list.
QList<GCalendar> cals(const QString& descs) {
    QList<GCalendar> out;
    for (const QString& s : descs.split(u' ', Qt::SkipEmptyParts)) out << cal(s);
    return out;
}

// Pending and of scope own unless told otherwise, the state in which an event can wait for a
// calendar pick. Tests that need another scope change their copy afterwards.
PlenwickAction act(Kind kind, O payload, Status status = Status::pending) {
    PlenwickAction a;
    a.id = u"a1"_s;
    a.kind = kind;
    a.scope = PlenwickAction::Scope::own;
    a.status = status;
    a.payload = std::move(payload);
    return a;
}

// The "work" object in the payload is what turns a plain hold into a work hold. It names no
// calendar, so rules that read one from the payload find nothing here.
const O kWork{{u"work"_s, O{{u"source"_s, u"linear"_s}}}};

// Turns a missing calendar into "-", so a row can expect "none" as text and a failed comparison
// prints both keys.
QString keyOf(const std::optional<GCalendar>& c) { return c ? c->key() : u"-"_s; }

// The same day as the sendAt in the Slack payloads below, so utc(15) is the instant
// "2025-01-06T15:00:00Z".
QDateTime utc(int h, int m = 0) { return QDateTime(QDate(2025, 1, 6), QTime(h, m), Qt::UTC); }

}  // namespace

// Qt Test calls a function ending in _data once to fill its table, then runs the function of the
// same name once for each row. Row names are what a failure prints.
class TestAssistantOptions : public QObject {
    Q_OBJECT

private slots:
    // The rows walk down the order of preference: the user's pick, the calendar in the payload,
    // the task-block calendar for a work hold, then the first candidate. Each step is reached
    // because the ones before it have nothing to give.
    void chosenCalendar_data() {
        QTest::addColumn<PlenwickAction>("action");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QString>("blocks");  // the task-block calendar, or ""
        QTest::addColumn<QString>("expected");
        const O named{{u"accountEmail"_s, u"b@y.com"_s}, {u"calendarId"_s, u"team"_s}};
        QTest::newRow("the user's pick") << act(Kind::createEvent, named) << "a@x.com|home"
                                         << ""
                                         << "a@x.com|home";
        // "gone" is in no candidate, so the pick is passed over as if none had been made and the
        // payload's team calendar is next in line.
        QTest::newRow("a pick no longer writable: the payload's") << act(Kind::createEvent, named) << "a@x.com|gone"
                                                                  << ""
                                                                  << "b@y.com|team";
        QTest::newRow("the payload's calendar") << act(Kind::createEvent, named) << ""
                                                << ""
                                                << "b@y.com|team";
        // "home" is not the primary calendar, so a result of "home" can come from the block
        // calendar alone and not from the fallback.
        QTest::newRow("a work hold: the task-block calendar") << act(Kind::holdTime, kWork) << ""
                                                              << "a@x.com|home"
                                                              << "a@x.com|home";
        // The same block calendar as the row above but no "work" in the payload: the choice drops
        // to the first candidate, "work".
        QTest::newRow("a plain hold ignores the task-block calendar") << act(Kind::holdTime, {}) << ""
                                                                      << "a@x.com|home"
                                                                      << "a@x.com|work";
        QTest::newRow("else the first, primary first") << act(Kind::createEvent, {}) << ""
                                                       << ""
                                                       << "a@x.com|work";
    }
    void chosenCalendar() {
        QFETCH(PlenwickAction, action);
        QFETCH(QString, pick);
        QFETCH(QString, blocks);
        QFETCH(QString, expected);
        // "home" is written before the primary "work" on purpose: the list has to be reordered for
        // the fallback row to come out right.
        const QList<GCalendar> candidates =
            assistant::eventCalendars(cals(u"a@x.com|home a@x.com|work* b@y.com|team"_s));
        QCOMPARE(candidates.first().id, u"work"_s);
        // An empty column stands for no value at all. Passing the empty text on would make a
        // calendar with an empty key instead.
        const std::optional<GCalendar> blockCalendar = blocks.isEmpty() ? std::nullopt : std::optional(cal(blocks));
        QCOMPARE(keyOf(assistant::chosenCalendar(action, candidates,
                                                 pick.isEmpty() ? std::nullopt : std::optional(pick), blockCalendar)),
                 expected);
        QCOMPARE(keyOf(assistant::chosenCalendar(action, {}, std::nullopt, std::nullopt)), u"-"_s);
    }

    // Offering a picker and waiting for it are separate: a proposed event shows the picker but can
    // still be accepted as it is, while a pending one is held back until the user confirms.
    void pickers_data() {
        QTest::addColumn<PlenwickAction>("action");
        QTest::addColumn<int>("calendars");
        QTest::addColumn<bool>("offers");
        QTest::addColumn<bool>("waits");  // own, pending, not confirmed
        QTest::newRow("a new event, two calendars") << act(Kind::createEvent, {}) << 2 << true << true;
        // With one calendar there is nothing to choose, so the action must not wait either, or it
        // would stay pending with no picker to release it.
        QTest::newRow("a new event, one calendar") << act(Kind::createEvent, {}) << 1 << false << false;
        QTest::newRow("a proposed event offers, does not wait")
            << act(Kind::createEvent, {}, Status::proposed) << 2 << true << false;
        QTest::newRow("an applied event") << act(Kind::createEvent, {}, Status::applied) << 2 << false << false;
        QTest::newRow("a plain hold") << act(Kind::holdTime, {}) << 2 << true << true;
        // A work hold gets its calendar from the block pick, tested in acceptModesAndBlockLabel,
        // so this picker stays away.
        QTest::newRow("a work hold") << act(Kind::holdTime, kWork) << 2 << false << false;
        QTest::newRow("a hold for a task") << act(Kind::holdTime, {{u"taskId"_s, u"t"_s}}) << 2 << false << false;
        // JSON null counts as a missing task id. If the key alone were checked, this hold would
        // pass for one that belongs to a task and lose its picker.
        QTest::newRow("a null task id is none") << act(Kind::holdTime, {{u"taskId"_s, nullptr}}) << 2 << true << true;
        QTest::newRow("a task") << act(Kind::createTask, {}) << 2 << false << false;
    }
    void pickers() {
        QFETCH(PlenwickAction, action);
        QFETCH(int, calendars);
        QFETCH(bool, offers);
        QFETCH(bool, waits);
        QCOMPARE(assistant::offersCalendarPick(action, calendars), offers);
        // The second argument says whether the user has confirmed a calendar. It is false here, so
        // the row's kind, status and number of calendars decide.
        QCOMPARE(assistant::needsCalendarPick(action, false, calendars), waits);
        QVERIFY(!assistant::needsCalendarPick(action, true, calendars));
        // The fetched action is this run's own copy, so the new scope does not leak into other
        // rows. An action of shared scope does not wait for a calendar even where one of scope own
        // would.
        action.scope = PlenwickAction::Scope::shared;
        QVERIFY(!assistant::needsCalendarPick(action, false, calendars));
    }

    // A mode is a flag: false accepts the work as it is, true also blocks the time. The list holds
    // one entry per way of accepting that the card offers.
    void acceptModesAndBlockLabel() {
        using Modes = QList<bool>;
        QCOMPARE(assistant::workAcceptModes(u"accept"_s), Modes{false});
        QCOMPARE(assistant::workAcceptModes(u"block"_s), Modes{true});
        // The empty text and an unknown word fall back to both modes, plain first. The parentheses
        // around the expected list keep its comma from splitting the macro's arguments.
        for (const QString& other : {u"both"_s, QString(), u"sometimes"_s})
            QCOMPARE(assistant::workAcceptModes(other), (Modes{false, true}));

        const PlenwickAction work = act(Kind::holdTime, kWork, Status::proposed);
        // Three things must hold at once: blocking is among the modes, there is more than one
        // calendar, and the work is still proposed. Each of the next three checks takes one of
        // them away.
        QVERIFY(assistant::offersBlockCalendarPick(work, {false, true}, 2));
        QVERIFY(!assistant::offersBlockCalendarPick(work, {false}, 2));
        QVERIFY(!assistant::offersBlockCalendarPick(work, {true}, 1));
        QVERIFY(!assistant::offersBlockCalendarPick(act(Kind::holdTime, kWork), {true}, 2));

        const QList<GCalendar> one = cals(u"a@x.com|work a@x.com|home"_s);
        QCOMPARE(assistant::blockLabel(one, one.first()), u"Accept & block"_s);
        // The accounts differ by domain, so "y.com" is enough to tell them apart.
        const QList<GCalendar> domains = cals(u"a@x.com|work b@y.com|team"_s);
        QCOMPARE(assistant::blockLabel(domains, domains.last()), u"Accept & block · y.com"_s);
        // Both accounts are at x.com, where the domain would say nothing, so the label gives the
        // whole address.
        const QList<GCalendar> shared = cals(u"a@x.com|work b@x.com|team"_s);
        QCOMPARE(assistant::blockLabel(shared, shared.last()), u"Accept & block · b@x.com"_s);
        QCOMPARE(assistant::blockLabel(domains, std::nullopt), u"Accept & block"_s);
        // An account without an @ has no domain to show, and the label stays plain instead of
        // ending in an empty suffix.
        QCOMPARE(assistant::blockLabel(cals(u"a@x.com|w nobody|t"_s), cal(u"nobody|t"_s)), u"Accept & block"_s);
    }

    void slackTextAndSendTime() {
        const PlenwickAction reply =
            act(Kind::replySlack, {{u"text"_s, u"On it"_s}, {u"sendAt"_s, u"2025-01-06T15:00:00Z"_s}});
        QCOMPARE(assistant::slackText(reply, std::nullopt), u"On it"_s);
        // A blank edit is shown as typed, so the user can clear the field. It is withEdits that
        // puts the server's text back when the action runs.
        QCOMPARE(assistant::slackText(reply, u"   "_s), u"   "_s);
        QCOMPARE(assistant::slackSendAt(reply, std::nullopt), std::optional(utc(15)));
        QCOMPARE(assistant::slackSendAt(reply, utc(16)), std::optional(utc(16)));
        // sendNow() is an edit with a value, unlike nullopt, which means no edit. It overrides the
        // proposed 15:00 and reads as no send time.
        QCOMPARE(assistant::slackSendAt(reply, assistant::sendNow()), std::optional<QDateTime>());
        // Once sent, the server's time counts, not the edit.
        PlenwickAction sent = reply;
        sent.status = Status::applied;
        // Payload 15:00, edit 16:00 and result 17:00 all differ, so the check shows which of the
        // three was read.
        sent.result = PlenwickJSON(O{{u"scheduledFor"_s, u"2025-01-06T17:00:00Z"_s}});
        QCOMPARE(assistant::slackSendAt(sent, utc(16)), std::optional(utc(17)));
        // Without a result there is no time to show. Neither the proposal's 15:00 nor the edit's
        // 16:00 may stand in for what the server did.
        sent.result.reset();
        QCOMPARE(assistant::slackSendAt(sent, utc(16)), std::optional<QDateTime>());
        // Back to the proposal keeps no edit; now is the distant past.
        QCOMPARE(assistant::sendAtEdit(reply, utc(15)), std::optional<QDateTime>());
        QCOMPARE(assistant::sendAtEdit(reply, utc(16)), std::optional(utc(16)));
        // Here nullopt is the user's choice of "now". As the proposal has a time, the choice must
        // be kept as the sendNow() mark, or it would look like no edit and the reply would go at
        // 15:00.
        QCOMPARE(assistant::sendAtEdit(reply, std::nullopt), std::optional(assistant::sendNow()));
        // Without a proposed time, sending now is already what happens, so there is no edit to
        // keep.
        QCOMPARE(assistant::sendAtEdit(act(Kind::replySlack, {}), std::nullopt), std::optional<QDateTime>());
    }

    // The expected payloads are canonical JSON, with sorted keys and no spaces, so they can be
    // compared as text. A new row must write its keys in that order.
    void withEdits_data() {
        QTest::addColumn<PlenwickAction>("action");
        QTest::addColumn<QString>("edits");  // space-separated: block, plain, setting=…, picked, draft=…, now, at=HH
        QTest::addColumn<QString>("payload");
        const O slack{{u"text"_s, u"On it"_s}, {u"sendAt"_s, u"2025-01-06T15:00:00Z"_s}};
        // No pick was made, so the setting decides: block becomes true and the chosen calendar's
        // account and id go in with it.
        QTest::newRow("a work hold with the setting block")
            << act(Kind::holdTime, kWork) << "setting=block"
            << R"({"accountEmail":"a@x.com","block":true,"calendarId":"work","work":{"source":"linear"}})";
        // The user's pick wins over the setting. Without a block no calendar is needed, so none is
        // written.
        QTest::newRow("a work hold, picked plain") << act(Kind::holdTime, kWork) << "setting=block plain"
                                                   << R"({"block":false,"work":{"source":"linear"}})";
        QTest::newRow("a new event on the picked calendar") << act(Kind::createEvent, {}) << "picked"
                                                            << R"({"accountEmail":"a@x.com","calendarId":"work"})";
        // The test always fills in a chosen calendar, but it reaches a new event's payload only
        // once the user has picked it.
        QTest::newRow("a new event without a pick is left") << act(Kind::createEvent, {}) << ""
                                                            << R"({})";
        QTest::newRow("a reply's edited text, trimmed") << act(Kind::replySlack, slack) << "draft=Sure"
                                                        << R"({"sendAt":"2025-01-06T15:00:00Z","text":"Sure"})";
        QTest::newRow("a blank edit keeps the server's text") << act(Kind::replySlack, slack) << "draft="
                                                              << R"({"sendAt":"2025-01-06T15:00:00Z","text":"On it"})";
        QTest::newRow("send now drops the time") << act(Kind::replySlack, slack) << "now"
                                                 << R"({"text":"On it"})";
        // 16:00 UTC is 17:00 in Berlin, which is an hour ahead in January. The text carries its
        // offset, so the instant stays the same.
        QTest::newRow("another time, in the local zone") << act(Kind::replySlack, slack) << "at=16"
                                                         << R"({"sendAt":"2025-01-06T17:00:00+01:00","text":"On it"})";
        QTest::newRow("other kinds are left") << act(Kind::createTask, {{u"title"_s, u"T"_s}}) << "picked setting=block"
                                              << R"({"title":"T"})";
    }
    void withEdits() {
        QFETCH(PlenwickAction, action);
        QFETCH(QString, edits);
        QFETCH(QString, payload);
        // Must be in place before withEdits writes a time, since the expected offset of +01:00
        // depends on the local zone.
        TimeZoneScope zone("Europe/Berlin");
        assistant::Edits e;
        e.chosen = cal(u"a@x.com|work"_s);
        for (const QString& w : edits.split(u' ', Qt::SkipEmptyParts)) {
            // Leaving blockPick unset differs from "plain": then the setting decides. Each draft
            // gets trailing spaces and a newline, so "draft=Sure" tests the trimming and "draft="
            // gives a blank text, not an empty one. The hour after "at=" is in UTC.
            if (w == u"block"_s || w == u"plain"_s) e.blockPick = w == u"block"_s;
            else if (w.startsWith(u"setting="_s)) e.acceptOptions = w.mid(8);
            else if (w == u"picked"_s) e.calendarPicked = true;
            else if (w.startsWith(u"draft="_s)) e.draft = w.mid(6) + u"  \n"_s;
            else if (w == u"now"_s) e.sendAt = assistant::sendNow();
            else if (w.startsWith(u"at="_s)) e.sendAt = utc(w.mid(3).toInt());
        }
        const PlenwickAction out = assistant::withEdits(action, e);
        QCOMPARE(QString::fromUtf8(out.payload.canonicalJson()), payload);
        // The stored action keeps the server's payload.
        QCOMPARE(out.id, action.id);
    }

    // The line is made of two sentences: what could not be done, by kind, and why, from the
    // action's error or a general reason when it has none.
    void failureLines() {
        PlenwickAction a = act(Kind::createTask, {});
        QCOMPARE(assistant::failureLine(a), u"Couldn't do that. Something went wrong."_s);
        a.error = u"Couldn't find that task."_s;
        QCOMPARE(assistant::failureLine(a), u"Couldn't do that. Couldn't find that task."_s);
        // The error stays as set above, so only the first sentence may change with the kind.
        a.kind = Kind::replySlack;
        QCOMPARE(assistant::failureLine(a), u"Couldn't send that Slack message. Couldn't find that task."_s);
    }

    void cardReadErrors_data() {
        QTest::addColumn<int>("kind");  // -1: not an assistant error, else AssistantAPIError::Kind
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("text");
        using K = AssistantAPIError::Kind;
        QTest::newRow("another error") << -1 << 0 << ""
                                       << "Couldn't load this. Try again in a moment.";
        QTest::newRow("network") << int(K::network) << 0 << ""
                                 << "Couldn't reach Plenwick. Check your connection.";
        QTest::newRow("off") << int(K::unavailable) << 0 << ""
                             << "Plenwick is off right now.";
        QTest::newRow("session") << int(K::unauthorized) << 0 << ""
                                 << "Your session has expired. Sign in again.";
        QTest::newRow("unreadable") << int(K::decoding) << 0 << ""
                                    << "Couldn't read the answer. Try again in a moment.";
        // The error code is looked at before the message: the body also carries "x", which must
        // not be shown.
        QTest::newRow("slack reconnect") << int(K::http) << 409 << R"({"error":"slack_reconnect","message":"x"})"
                                         << "Reconnect Slack to read this.";
        // A message from the server beats the text for its status. The next row has the same
        // status with an empty body and gets the fixed text.
        QTest::newRow("the server's message") << int(K::http) << 502 << R"({"message":"Slack is down."})"
                                              << "Slack is down.";
        QTest::newRow("502") << int(K::http) << 502 << ""
                             << "Couldn't reach where this lives. Try again in a moment.";
        QTest::newRow("429") << int(K::http) << 429 << ""
                             << "Plenwick is busy. Try again in a moment.";
        QTest::newRow("404") << int(K::http) << 404 << ""
                             << "This isn't there any more.";
        // A status without a text of its own ends on the same general line as an error of another
        // type.
        QTest::newRow("500") << int(K::http) << 500 << ""
                             << "Couldn't load this. Try again in a moment.";
    }
    void cardReadErrors() {
        QFETCH(int, kind);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, text);
        using K = AssistantAPIError::Kind;
        // -1 is no assistant error kind, so this case has to leave before the number is turned
        // into one.
        if (kind < 0) {
            QCOMPARE(assistant::cardReadError(PlenwickExecutionError::noCalendar()), text);
            return;
        }
        // Each kind is built with what it carries: a status and body for http, a network error and
        // its text for network, and nothing more for the others.
        const AssistantAPIError error = K(kind) == K::http ? AssistantAPIError::http(status, body)
                                        : K(kind) == K::network
                                            ? AssistantAPIError::network(QNetworkReply::TimeoutError, u"timed out"_s)
                                            : AssistantAPIError::of(K(kind));
        QCOMPARE(assistant::cardReadError(error), text);
        // The text must not depend on how the error arrives, directly or caught and passed on as
        // an exception pointer.
        QCOMPARE(assistant::cardReadError(std::make_exception_ptr(error)), text);
    }

    // The note looks the account up by id in its service's list. The flag tells a new connection
    // from a renewed one and picks "Connected" or "Reconnected".
    void connectedNotes() {
        using S = PlenwickConnectCard::Service;
        GitHubConnection gh;
        gh.id = u"gh1"_s;
        gh.login = u"ann"_s;
        SlackConnection team;
        team.id = u"T1|U1"_s;
        team.teamName = u"Acme"_s;
        team.userName = u"ann"_s;
        SlackConnection personal = team;
        personal.id = u"T2|U1"_s;
        // The copy still has the user name "ann", which the note falls back on when a workspace
        // has no name.
        personal.teamName.clear();
        QCOMPARE(assistant::connectedNote(S::github, u"gh1"_s, true, {}, {gh}), u"Connected GitHub account @ann."_s);
        QCOMPARE(assistant::connectedNote(S::github, u"nope"_s, true, {}, {gh}), u"Connected GitHub account ."_s);
        QCOMPARE(assistant::connectedNote(S::slack, u"T1|U1"_s, false, {team, personal}, {}),
                 u"Reconnected Slack workspace Acme."_s);
        QCOMPARE(assistant::connectedNote(S::slack, u"T2|U1"_s, true, {team, personal}, {}),
                 u"Connected Slack workspace ann."_s);
    }
};

QTEST_GUILESS_MAIN(TestAssistantOptions)
}  // namespace tst_AssistantOptions
#include "tst_AssistantOptions.moc"
