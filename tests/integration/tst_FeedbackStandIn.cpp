// The feedback form against the stand-in: a message is kept with the body the
// form built, the rate-limit knob gives the few-in-a-row text, and the
// endpoint refuses bodies whose four members are not all strings.

#include "AsyncTest.h"
#include "DevServerProcess.h"
#include "Models/UserSession.h"
#include "ReadModelFixtures.h"
#include "Store/AppStoreSetup.h"
#include "Support/AppInfo.h"
#include "Views/Main/Feedback/FeedbackSheetModel.h"

#include <QJsonArray>
#include <QTest>

namespace tst_FeedbackStandIn {
using namespace Qt::StringLiterals;

// One server process lives for the whole class, so its stored messages and knobs would carry over
// from test to test if init() did not reset them.
class TestFeedbackStandIn : public QObject {
    Q_OBJECT

    DevServerProcess m_server;

private slots:
    void initTestCase() {
        QVERIFY(m_server.start());
        // The refusal text checked in theKnobRefusesWithTheFewInARowText() ends with this address,
        // so it is fixed here once for the run.
        AppInfo::overrideForTesting(AppInfo::kSupportEmail, u"help@example.com"_s);
    }
    // Qt Test calls this before each data row as well as each plain test. The exact counts of kept
    // messages rely on that.
    void init() { QVERIFY(m_server.reset()); }

    void sentMessageIsKeptAndThanked() {
        // Declared first, so it is destroyed last: the model goes before the store it points to,
        // and the store before this.
        readmodel::ScratchData data;
        AppStore store(AppStore::Setup{});
        UserSession session;
        session.email = u"ana@example.com"_s;
        session.name = u"Ana Lima"_s;
        store.setSession(session);
        FeedbackSheetModel model;
        model.setStore(&store);
        model.setBaseURL(m_server.baseUrl());
        model.setKind(u"other"_s);
        // The blank lines and spaces at both ends must be gone from the kept message, while the
        // kind turns up as the bracketed heading in front of it.
        model.setMessage(u"\n  Could the week start on Saturday?  \n"_s);
        model.setIncludeDetails(false);

        asynctest::run(model.sendNow());
        // Compared before sent(), so a failed send prints its error text rather than a bare false.
        QCOMPARE(model.errorText(), QString());
        QVERIFY(model.sent());

        const auto kept = m_server.request("GET", u"/_dev/contact"_s);
        QCOMPARE(kept.status, 200);
        const QJsonArray messages = kept.json[u"messages"_s].toArray();
        QCOMPARE(messages.size(), 1);
        // The whole object is compared, so an extra member, or details added although they were
        // switched off, fails too.
        QCOMPARE(
            messages.first().toObject(),
            (QJsonObject{{u"name"_s, u"Ana Lima"_s},
                         {u"email"_s, u"ana@example.com"_s},
                         {u"topic"_s, u"feedback"_s},
                         {u"message"_s, u"[Something else · from the app]\n\nCould the week start on Saturday?"_s}}));
    }

    void theKnobRefusesWithTheFewInARowText() {
        // A second reset after the one in init(), this time with the knob that makes the contact
        // endpoint refuse.
        QVERIFY(m_server.reset({{u"contact429"_s, true}}));
        FeedbackSheetModel model;
        model.setBaseURL(m_server.baseUrl());
        model.setMessage(u"Another one about the sidebar"_s);
        asynctest::run(model.sendNow());
        QVERIFY(!model.sent());
        QCOMPARE(model.errorText(),
                 u"That’s a few in a row — try again in a few minutes, or email help@example.com."_s);
        // A refusal must leave the form ready to send again.
        QVERIFY(model.canSend());
        QVERIFY(m_server.request("GET", u"/_dev/contact"_s).json[u"messages"_s].toArray().isEmpty());
    }

    void endpointWantsFourStrings_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        // Each refused row changes one member of this accepted body. The empty email passes
        // because it is still a string.
        const QJsonObject good{{u"name"_s, u"Plenwick user"_s},
                               {u"email"_s, QString()},
                               {u"topic"_s, u"support"_s},
                               {u"message"_s, u"[Something’s broken · from the app]\n\nIt broke"_s}};
        QTest::newRow("signed out") << good << 204;
        QJsonObject noEmail = good;
        noEmail.remove(u"email"_s);
        QTest::newRow("no email") << noEmail << 400;
        QJsonObject numberName = good;
        numberName[u"name"_s] = 5;
        QTest::newRow("a number for a name") << numberName << 400;
        QJsonObject nullMessage = good;
        // Assigning null keeps the key in the object, so this row differs from the removed email
        // above.
        nullMessage[u"message"_s] = QJsonValue::Null;
        QTest::newRow("a null message") << nullMessage << 400;
    }
    void endpointWantsFourStrings() {
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        QCOMPARE(m_server.postJson(u"/v1/contact"_s, body).status, status);
        // The status alone is not enough: a 204 must leave one message and a 400 none.
        QCOMPARE(m_server.request("GET", u"/_dev/contact"_s).json[u"messages"_s].toArray().size(),
                 status == 204 ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TestFeedbackStandIn)
}  // namespace tst_FeedbackStandIn
#include "tst_FeedbackStandIn.moc"
