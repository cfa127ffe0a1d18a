// The chat's quick-reply choices and the needs-you cards against the stand-in:
// choosing (kept under the local and the server's message id), settling and
// ignoring, each kind of card choice, card reads and their failures, the
// handled list's throttle, clearing the chat (and putting it back only into an
// empty chat) and clearing the done list.

#include "AssistantWorld.h"
#include "StoreFixture.h"

#include "Models/PlenwickWire.h"
#include "Store/AppStore.h"
#include "Store/Assistant/AssistantStore.h"
#include "Support/AppPaths.h"

#include <QTest>

namespace tst_AssistantCards {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using assistantworld::AssistantWorld;

// A record as the store hands it to QML, read back.
template <class T>
T wireRecord(const QVariant& value) {
    // PlenwickWire's own decoder is passed in, unlike the plain fromJson call that builds the
    // meeting in cardChoices. It is a named local because fromJson is handed the object itself for
    // the length of the read.
    json::Decoder decoder = PlenwickWire::decoder();
    return json::fromJson<T>(QJsonValue::fromVariant(value), decoder);
}

// Only the label is required. The optional parts come in the order action, prompt, detail,
// reference, so a test skips one by passing {}: chatChoice(label, {}, {}, {}, ref) sets the
// reference alone. An absent part matters as much as a given one, since the tests tell the
// outcomes apart by which parts are there.
PlenwickChoice chatChoice(const QString& label, std::optional<QString> actionId = {},
                          std::optional<QString> prompt = {}, std::optional<QString> detail = {},
                          std::optional<QString> ref = {}) {
    PlenwickChoice c;
    c.label = label;
    c.actionId = std::move(actionId);
    c.prompt = std::move(prompt);
    c.detail = std::move(detail);
    c.ref = std::move(ref);
    return c;
}

QJsonObject item(const QString& id, const QJsonArray& choices, const QJsonObject& more = {}) {
    QJsonObject o{{"id", id},
                  {"title", "Review the design doc"},
                  {"meta", "Linear · LIN-4"},
                  {"source", "linear"},
                  {"choices", choices}};
    // insert replaces a key that is already there, so `more` can override the defaults above as
    // well as add to them.
    for (auto it = more.begin(); it != more.end(); ++it) o.insert(it.key(), it.value());
    return o;
}

}  // namespace

class TestAssistantCards : public QObject {
    Q_OBJECT

    DevServerProcess m_server;
    // Built from m_server, so it must stay declared after it: members are constructed in
    // declaration order and destroyed in reverse.
    AssistantWorld m_world{m_server};

    storefixture::StoreFixture& fx() const { return m_world.fx(); }
    QDateTime now() const { return fx().clock.now(); }
    // Gives a store whose day is already read, so tests use triage() and the actions straight
    // away. Tests that need to see the first refresh, or a second store over the same settings,
    // call m_world.make() instead.
    AssistantStore& ready() { return m_world.ready(); }
    // The texts of the chat turns sent since `since`.
    QStringList turnsSent(qint64 since) const {
        QStringList out;
        for (const QJsonValue v : m_world.requests(since, u"/v1/assistant/turn"_s))
            out << QJsonDocument::fromJson(v[u"body"_s].toString().toUtf8())[u"text"_s].toString();
        return out;
    }
    // Also called after actions that start no turn, as in most rows of cardChoices, so it has to
    // return when nothing is running.
    static void finishTurn(AssistantStore& a) { AssistantWorld::finishTurn(a); }

private slots:
    // Qt Test runs this once for the class, while init and cleanup run around every test function
    // and every data row. The server is therefore shared, and the world is set up anew for each
    // row.
    void initTestCase() { m_world.start(); }
    void init() { m_world.init(); }
    void cleanup() { m_world.cleanup(); }

    // A picked choice is kept under the message's local id and the server's; one
    // with context settles; one naming a known action accepts it, one naming an
    // unknown action goes out as a turn, as does one with a prompt.
    void chatChoices() {
        m_world.seedActions({AssistantWorld::action(u"p1"_s, u"create_task"_s, u"shared"_s, u"proposed"_s, now(),
                                                    {{"title", "Draft the agenda"}})});
        AssistantStore& a = ready();
        a.chat()->send(u"What next?"_s, std::nullopt, false);
        finishTurn(a);
        const PlenwickMessage reply = a.chat()->messages().last();
        // The reply has two ids: the local one the message was made with, and the server's, looked
        // up here by the local one.
        const QString serverID = a.chat()->serverIDs().value(reply.id);
        QVERIFY(!serverID.isEmpty());

        // Marked after the opening turn, so "What next?" is not among the turns compared at the
        // end.
        const qint64 since = fx().lastRequest();
        // One choice per path: the first has a prompt and a detail, the second names the seeded
        // p1, and the third names an action that does not exist and has no prompt.
        const QList<PlenwickChoice> choices{chatChoice(u"Tell me more"_s, {}, u"More about the agenda"_s, u"Because"_s),
                                            chatChoice(u"Yes"_s, u"p1"_s), chatChoice(u"Gone"_s, u"nope"_s)};
        a.choose(choices.at(0), reply.id);
        // Checked before the turn ends: the pick is remembered when it is made, not when the
        // answer arrives.
        QCOMPARE(a.chosenLabel(reply.id, choices), std::optional(u"Tell me more"_s));
        QCOMPARE(a.chosenLabel(serverID, choices), std::optional(u"Tell me more"_s));
        QVERIFY(a.settledChoices().contains(choices.at(0).id()));
        // The turn must be over before the next choices, since the last of them sends a turn of
        // its own.
        finishTurn(a);
        a.choose(choices.at(1), std::nullopt);
        QTRY_COMPARE_WITH_TIMEOUT(AssistantWorld::statusOf(a, u"p1"_s), u"accepted"_s, 10000);
        // Accepting an action does not settle a choice by itself: this one has no detail, so it
        // stays unsettled.
        QVERIFY(!a.settledChoices().contains(choices.at(1).id()));
        a.choose(choices.at(2), std::nullopt);
        finishTurn(a);
        // "Yes" is missing because it accepted p1 and sent no turn. "Gone" has no prompt, so its
        // label became the text.
        QCOMPARE(turnsSent(since), (QStringList{u"More about the agenda"_s, u"Gone"_s}));

        // Kept across a restart.
        AssistantStore& b = m_world.make();
        QCOMPARE(b.chosenLabel(serverID, choices), std::optional(u"Tell me more"_s));
        QVERIFY(b.settledChoices().contains(choices.at(0).id()));
    }

    // Ignoring a choice without a reference only settles it; with one, its cards go,
    // the server hears of it and the day is read again. A failed ignore unsettles it.
    void ignoringChoices() {
        // Two cards with different references: LIN-4 for the ignore that succeeds, LIN-5 for the
        // one that fails.
        m_world.seedTriage({{"items", QJsonArray{item(u"i1"_s, {}, {{"ref", "linear:LIN-4"}}),
                                                 item(u"i2"_s, {}, {{"ref", "linear:LIN-5"}})}}});
        AssistantStore& a = ready();
        qint64 since = fx().lastRequest();
        const PlenwickChoice plain = chatChoice(u"Not now"_s);
        a.ignore(plain);
        QVERIFY(a.settledChoices().contains(plain.id()));
        QCOMPARE(m_world.requests(since, u"/v1/assistant/ignore"_s).size(), 0);

        const PlenwickChoice named = chatChoice(u"Never"_s, {}, {}, {}, u"linear:LIN-4"_s);
        QSignalSpy refreshes(&a, &AssistantStore::refreshFinished);
        a.ignore(named);
        // The card is gone before the server has answered: of i1 and i2 only i2 is left.
        QCOMPARE(a.triage().needsYou.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(refreshes.count(), 1, 10000);
        QCOMPARE(m_world.requests(since, u"/v1/assistant/ignore"_s).size(), 1);
        // Checked again after the day was read afresh, so the card did not come back with the
        // server's list.
        QCOMPARE(a.triage().needsYou.size(), 1);
        QCOMPARE(a.triage().needsYou.first().id, u"i2"_s);

        m_world.knob(u"assistant"_s, u"off"_s);
        const PlenwickChoice failing = chatChoice(u"Never"_s, {}, {}, {}, u"linear:LIN-5"_s);
        a.ignore(failing);
        // The spy counts on from the first ignore, so 2 means that a failed ignore is followed by
        // a refresh too. Waiting for it makes sure the failure has been dealt with before the
        // checks below.
        QTRY_COMPARE_WITH_TIMEOUT(refreshes.count(), 2, 10000);
        QVERIFY(!a.settledChoices().contains(failing.id()));
        QCOMPARE(fx().store->lastError(), std::optional(u"Couldn't ignore that: Plenwick is off on the server."_s));
    }

    // Each row makes one choice on the same card, i1, with the action p1 proposed beside it. The
    // columns are independent: a card may leave the list without the server being told of a
    // dismissal (accept), or stay although a link was opened (open).
    void cardChoices_data() {
        QTest::addColumn<QJsonObject>("choice");
        QTest::addColumn<bool>("stays");
        QTest::addColumn<QString>("opened");  // the link handed on, or ""
        QTest::addColumn<QString>("sent");    // the chat turn's text, or ""
        QTest::addColumn<QString>("status");  // p1's status afterwards
        QTest::addColumn<bool>("dismissed");  // the server was told
        QTest::newRow("accept") << QJsonObject{{"label", "Accept"}, {"kind", "accept"}, {"actionId", "p1"}} << false
                                << ""
                                << ""
                                << "accepted" << false;
        QTest::newRow("open") << QJsonObject{{"label", "Open"}, {"kind", "open"}} << true
                              << "https://linear.example/LIN-4"
                              << ""
                              << "proposed" << false;
        // The choice names p1, so skipping the card also declines the action. The join rows are
        // dismissed as well but name no action, and p1 stays proposed.
        QTest::newRow("dismiss") << QJsonObject{{"label", "Skip"}, {"kind", "dismiss"}, {"actionId", "p1"}} << false
                                 << ""
                                 << ""
                                 << "declined" << true;
        // The event id matches the meeting put into the store by the test, and the link comes from
        // that event, as the choice has none.
        QTest::newRow("join a meeting with a link")
            << QJsonObject{{"label", "Join"}, {"kind", "join"}, {"eventId", "ann@example.com|work|m1"}} << false
            << "https://meet.example/abc"
            << ""
            << "proposed" << true;
        // No event has the id "gone", so the choice's own url is used, not the card's
        // linear.example address.
        QTest::newRow("join without a link opens the choice's page") << QJsonObject{{"label", "Join"},
                                                                                    {"kind", "join"},
                                                                                    {"eventId", "gone"},
                                                                                    {"url", "https://zoom.example/j/1"}}
                                                                     << false << "https://zoom.example/j/1"
                                                                     << ""
                                                                     << "proposed" << true;
        // The text is put together from the choice and the card: label "Draft a reply", then meta
        // "Linear · LIN-4", then the title after a dash.
        QTest::newRow("any other kind asks the assistant")
            << QJsonObject{{"label", "Draft a reply"}, {"kind", "draft"}} << true << ""
            << "Draft a reply: Linear · LIN-4 — Review the design doc"
            << "proposed" << false;
    }
    void cardChoices() {
        QFETCH(QJsonObject, choice);
        QFETCH(bool, stays);
        QFETCH(QString, opened);
        QFETCH(QString, sent);
        QFETCH(QString, status);
        QFETCH(bool, dismissed);
        m_world.seedActions({AssistantWorld::action(u"p1"_s, u"create_task"_s, u"shared"_s, u"proposed"_s, now(),
                                                    {{"title", "Review"}})});
        // The card's url is what the "open" row expects to see opened, as that choice carries no
        // link itself.
        m_world.seedTriage({{"items", QJsonArray{item(u"i1"_s, {choice}, {{"url", "https://linear.example/LIN-4"}})}}});
        QJsonObject meeting = storefixture::eventData(u"ann@example.com|work|m1"_s);
        meeting.insert(u"meetingURL"_s, u"https://meet.example/abc"_s);
        fx().store->setEvents({json::fromJson<CalendarEvent>(meeting)});
        AssistantStore& a = ready();
        const qint64 since = fx().lastRequest();
        // Kept as a copy, because choosing can take the card out of the list while it is still in
        // use.
        const PlenwickTriageItem card = a.triage().needsYou.first();
        a.choose(card.choices.first(), card);
        finishTurn(a);
        QCOMPARE(!a.triage().needsYou.isEmpty(), stays);
        // Only the part before a "?" is compared, so query parameters on the opened link do not
        // matter. value(0) yields an empty link if nothing was opened, which fails the comparison
        // instead of reading past the end.
        if (opened.isEmpty()) QVERIFY(fx().openedLinks.isEmpty());
        else QCOMPARE(fx().openedLinks.value(0).toString().section(u'?', 0, 0), opened);
        QCOMPARE(turnsSent(since), sent.isEmpty() ? QStringList() : QStringList{sent});
        QTRY_COMPARE_WITH_TIMEOUT(AssistantWorld::statusOf(a, u"p1"_s), status, 10000);
        // The dismissal is sent in the background, so it is waited for. Where none is expected,
        // the count is taken once, after the turn and the status have settled.
        if (dismissed)
            QTRY_COMPARE_WITH_TIMEOUT(m_world.requests(since, u"/v1/assistant/triage/i1/dismiss"_s).size(), 1, 10000);
        else QCOMPARE(m_world.requests(since, u"/v1/assistant/triage/i1/dismiss"_s).size(), 0);
    }

    // Ignoring a card: with a reference the server hears of it; without, it is dismissed.
    void ignoringCards() {
        m_world.seedTriage({{"items", QJsonArray{item(u"i1"_s, {}, {{"ref", "linear:LIN-4"}}), item(u"i2"_s, {})}}});
        AssistantStore& a = ready();
        const qint64 since = fx().lastRequest();
        // i2, the card without a reference, goes first, which leaves i1 at index 0 for the second
        // half.
        a.ignore(a.triage().needsYou.at(1));
        QTRY_COMPARE_WITH_TIMEOUT(m_world.requests(since, u"/v1/assistant/triage/i2/dismiss"_s).size(), 1, 10000);
        QSignalSpy refreshes(&a, &AssistantStore::refreshFinished);
        a.ignore(a.triage().needsYou.at(0));
        QVERIFY(a.triage().needsYou.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(refreshes.count(), 1, 10000);
        QCOMPARE(m_world.requests(since, u"/v1/assistant/ignore"_s).size(), 1);
        // The refresh has replaced the list by now, and neither card has returned.
        QVERIFY(a.triage().needsYou.isEmpty());
    }

    // A card's summary and thread: loading, then loaded or failed; a loaded read
    // is not asked again, a failed one is; a read that ends after its card left keeps nothing.
    void cardReads() {
        m_world.seedTriage({{"items", QJsonArray{item(u"i1"_s, {}), item(u"i2"_s, {}), item(u"i3"_s, {})}},
                            {"summaries", QJsonObject{{"i3", "  \n"}}}});
        // Only the summary of i2 is made to fail; the other reads are answered normally.
        m_server.postJson(u"/_dev/assistant/read-failure"_s,
                          {{"itemId", "i2"}, {"read", "summarize"}, {"status", 502}, {"error", "upstream"}});
        AssistantStore& a = ready();
        // Read anew on each call, so the QTRY macros see the state change from loading to loaded
        // or failed.
        const auto summaryOf = [&](const QString& id) -> QVariant { return a.reads()->cardSummary(id); };
        const qint64 since = fx().lastRequest();
        const PlenwickTriageItem i1 = a.triage().needsYou.at(0);
        a.reads()->summarize(i1);
        QCOMPARE(summaryOf(u"i1"_s).toMap().value(u"state"_s).toString(), u"loading"_s);
        // Asked again while the first read is still out. Together with the third call after
        // loading, that is three calls and one request.
        a.reads()->summarize(i1);
        QTRY_COMPARE_WITH_TIMEOUT(summaryOf(u"i1"_s).toMap().value(u"state"_s).toString(), u"loaded"_s, 10000);
        QCOMPARE(summaryOf(u"i1"_s).toMap().value(u"text"_s).toString(), u"Review the design doc (Linear · LIN-4)."_s);
        a.reads()->summarize(i1);
        QCOMPARE(m_world.requests(since, u"/v1/assistant/triage/i1/summarize"_s).size(), 1);

        a.reads()->summarize(a.triage().needsYou.at(1));
        QTRY_COMPARE_WITH_TIMEOUT(summaryOf(u"i2"_s).toMap().value(u"state"_s).toString(), u"failed"_s, 10000);
        // The server's own words win over the status's text.
        QCOMPARE(summaryOf(u"i2"_s).toMap().value(u"text"_s).toString(), u"That read failed on purpose."_s);
        // A failed read is not kept as an answer, so this call sends a second request.
        a.reads()->summarize(a.triage().needsYou.at(1));
        QTRY_COMPARE_WITH_TIMEOUT(m_world.requests(since, u"/v1/assistant/triage/i2/summarize"_s).size(), 2, 10000);

        a.reads()->summarize(a.triage().needsYou.at(2));
        // i3 was seeded with a summary of blanks only, which counts as loaded but empty and is
        // shown as this sentence.
        QTRY_COMPARE_WITH_TIMEOUT(summaryOf(u"i3"_s).toMap().value(u"text"_s).toString(),
                                  u"Nothing to summarize here."_s, 10000);

        a.reads()->readFull(i1);
        QTRY_COMPARE_WITH_TIMEOUT(a.reads()->cardThread(u"i1"_s).toMap().value(u"state"_s).toString(), u"loaded"_s,
                                  10000);
        QCOMPARE(a.reads()->cardThread(u"i1"_s).toMap()[u"thread"_s].toMap()[u"title"_s].toString(),
                 u"Review the design doc"_s);

        // The card goes while its thread is read, and its summary goes with it; the
        // thread's answer, landing later, keeps nothing either.
        a.reads()->readFull(a.triage().needsYou.at(2));
        // Set up after the read has begun, so its change to loading is not counted. The first
        // signal is the dismissal dropping the entries of i3, the second the late answer. Waiting
        // for the second is what proves that the answer landed and was still not kept.
        QSignalSpy reads(a.reads(), &NeedsYouReads::cardReadsChanged);
        a.dismiss(a.triage().needsYou.at(2));
        QVERIFY(!a.reads()->summaries().contains(u"i3"_s) && !a.reads()->threads().contains(u"i3"_s));
        QCOMPARE(reads.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(reads.count(), 2, 10000);
        QVERIFY(!a.reads()->threads().contains(u"i3"_s) && !a.reads()->summaries().contains(u"i3"_s));
        QVERIFY(a.reads()->threads().contains(u"i1"_s));
    }

    // The handled list: asked at most once per 120 s of the same day; a failure lets the next ask go at once.
    void handledList() {
        m_world.seedTriage({{"items", QJsonArray{item(u"h1"_s, {})}}, {"state", "handled"}});
        // make() and not ready(), so that `since` is taken before the first refresh and the load
        // it triggers counts as request one.
        AssistantStore& a = m_world.make();
        const qint64 since = fx().lastRequest();
        // A refresh that applies the day loads it.
        QVERIFY(AssistantWorld::refreshed(a));
        QVERIFY(a.handledLoaded());
        QCOMPARE(a.handled().size(), 1);
        asynctest::run(a.loadHandled());
        // 119 s after the first load the list is still fresh, so neither this ask nor the one at 0
        // s reaches the server.
        fx().clock.advance(119s);
        asynctest::run(a.loadHandled());
        QCOMPARE(m_world.requests(since, u"/v1/assistant/handled"_s).size(), 1);
        // Now exactly 120 s: the limit itself already lets a request through. It is the second,
        // and it fails.
        fx().clock.advance(1s);
        m_world.knob(u"assistant"_s, u"off"_s);
        asynctest::run(a.loadHandled());
        QVERIFY(a.handledLoadFailed());
        // A failed load keeps the list from before and only raises the flag.
        QCOMPARE(a.handled().size(), 1);
        m_world.knob(u"assistant"_s, u"on"_s);
        // The clock has not moved since the failure, yet this request goes out. That makes three:
        // the refresh, the failed one and this one.
        asynctest::run(a.loadHandled());
        QVERIFY(!a.handledLoadFailed());
        QCOMPARE(m_world.requests(since, u"/v1/assistant/handled"_s).size(), 3);
    }

    // Clearing the chat: at once here, then at the server; a failure puts the old
    // chat back, unless a new conversation has begun meanwhile.
    void clearingTheChat_data() {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("newTurn");
        QTest::newRow("cleared") << false << false;
        QTest::newRow("failed: the chat comes back") << true << false;
        QTest::newRow("failed after a new turn began: the new chat stays") << true << true;
    }
    void clearingTheChat() {
        QFETCH(bool, fails);
        QFETCH(bool, newTurn);
        AssistantStore& a = ready();
        a.chat()->clearChat();
        QVERIFY(a.chat()->messages().isEmpty());
        a.chat()->send(u"Hello there"_s, std::nullopt, false);
        finishTurn(a);
        // The conversation and its thread id are saved now, because a failed clear has to bring
        // back both.
        const QList<PlenwickMessage> old = a.chat()->messages();
        const std::optional<QString> thread = a.chat()->threadID();
        QVERIFY(thread && a.chat()->canClearChat());
        const qint64 since = fx().lastRequest();
        // Switched off after the chat was filled and before it is cleared, so that the DELETE
        // fails and not the turn that fills it.
        if (fails) m_world.knob(u"assistant"_s, u"off"_s);
        a.chat()->clearChat();
        QVERIFY(a.chat()->messages().isEmpty() && !a.chat()->threadID() && !a.chat()->canClearChat());
        // Sent right after clearing, before the server's refusal is handled, so the failure finds
        // a chat that is no longer empty.
        if (newTurn) a.chat()->send(u"Something else"_s, std::nullopt, false);
        QTRY_COMPARE_WITH_TIMEOUT(m_world.requests(since, u"/v1/assistant/thread"_s, u"DELETE"_s).size(), 1, 10000);
        finishTurn(a);
        if (!fails) {
            QVERIFY(a.chat()->messages().isEmpty());
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(fx().store->lastError().has_value(), 10000);
        QCOMPARE(fx().store->lastError(), std::optional(u"Couldn't clear the chat: Plenwick is off on the server."_s));
        if (newTurn) {
            // Just the two messages of the new turn: the old ones are neither restored nor put in
            // front of it.
            QCOMPARE(a.chat()->messages().size(), 2);
            QCOMPARE(a.chat()->messages().first().text, u"Something else"_s);
        } else {
            QCOMPARE(a.chat()->messages(), old);
            QCOMPARE(a.chat()->threadID(), thread);
        }
    }

    // What QML holds: a choice from the chat model's row, a card and an action as
    // their wire objects, an action by its id alone.
    void asQmlHoldsThem() {
        m_world.seedActions({AssistantWorld::action(u"p1"_s, u"create_task"_s, u"shared"_s, u"proposed"_s, now(),
                                                    {{"title", "From QML"}})});
        m_world.seedTriage(
            {{"items", QJsonArray{item(u"i1"_s, {QJsonObject{{"label", "Skip"}, {"kind", "dismiss"}}})}}});
        // Any turn containing "pick" is answered with a choice whose label and prompt differ, so
        // the check on the sent text shows which of the two was used.
        m_world.script(R"({"rules": [{"match": ["pick"], "events": [
            {"event": "choices", "data": {"choices": [{"label": "Sure", "prompt": "Yes please"}]}}]}]})");
        AssistantStore& a = ready();
        a.chat()->send(u"pick one"_s, std::nullopt, false);
        finishTurn(a);
        AssistantMessages* model = a.chat()->messageModel();
        const QModelIndex reply = model->index(model->rowCount() - 1);
        const QVariantList choices = model->data(reply, AssistantMessages::ChoicesRole).toList();
        QCOMPARE(choices.size(), 1);
        const qint64 since = fx().lastRequest();
        const PlenwickChoice sure = wireRecord<PlenwickChoice>(choices.first());
        const QString replyID = model->data(reply, AssistantMessages::IdRole).toString();
        a.choose(sure, replyID);
        finishTurn(a);
        // The prompt goes out, not the label, while the label is what is remembered as chosen
        // below.
        QCOMPARE(turnsSent(since), QStringList{u"Yes please"_s});
        QCOMPARE(a.chosenLabel(replyID, {sure}), std::optional(u"Sure"_s));

        const QVariantMap card = a.property("triage").toMap();
        const QVariantMap first = card.value(u"needsYou"_s).toList().value(0).toMap();
        QCOMPARE(first.value(u"id"_s).toString(), u"i1"_s);
        // This dismissing choice has no action id, so p1 is left proposed and can still be
        // accepted further down.
        a.choose(wireRecord<PlenwickTriageItem::Choice>(first.value(u"choices"_s).toList().value(0)),
                 a.triage().needsYou.first());
        QVERIFY(a.triage().needsYou.isEmpty());

        const PlenwickAction p1 = a.actionValue(u"p1"_s);
        // Read through the meta-object, the way QML reaches a gadget's properties, so this fails
        // if "kind" stops being a Q_PROPERTY.
        const QMetaObject& meta = PlenwickAction::staticMetaObject;
        QCOMPARE(meta.property(meta.indexOfProperty("kind")).readOnGadget(&p1).toString(), u"create_task"_s);
        a.accept(p1);
        QTRY_COMPARE_WITH_TIMEOUT(AssistantWorld::statusOf(a, u"p1"_s), u"accepted"_s, 10000);
        // An accepted action already counts as done; it need not be applied first.
        QCOMPARE(a.property("doneActions").toList().size(), 1);
    }

    // The done list's clearances belong to their day.
    void clearingTheDoneList() {
        // An applied and a failed action both belong to the done list, while the proposed p1 does
        // not: hence 2 below, and only d1 and d2 among the cleared ids.
        m_world.seedActions({AssistantWorld::action(u"d1"_s, u"create_task"_s, u"own"_s, u"applied"_s, now()),
                             AssistantWorld::action(u"d2"_s, u"create_task"_s, u"own"_s, u"failed"_s, now()),
                             AssistantWorld::action(u"p1"_s, u"create_task"_s, u"shared"_s, u"proposed"_s, now())});
        AssistantStore& a = ready();
        QCOMPARE(a.doneActions().size(), 2);
        a.clearDone();
        QVERIFY(a.doneActions().isEmpty());
        // The ids are stored under a key that ends in the day, which is what lets a later store
        // find them and the next day start empty.
        QCOMPARE(m_world.defaults()->value(u"plenwick.clearedDone."_s + m_world.day()).toStringList(),
                 (QStringList{u"d1"_s, u"d2"_s}));
        AssistantStore& b = m_world.make();
        QCOMPARE(b.clearedDone(), (QSet<QString>{u"d1"_s, u"d2"_s}));
        // A full day on, the store made next looks under a new key, where nothing has been
        // written.
        fx().clock.advance(24h);
        AssistantStore& c = m_world.make();
        QVERIFY(c.clearedDone().isEmpty());
        QCOMPARE(c.clearedKey(), u"plenwick.clearedDone."_s + m_world.day());
    }
};

// The guiless main creates a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TestAssistantCards)
}  // namespace tst_AssistantCards
#include "tst_AssistantCards.moc"
