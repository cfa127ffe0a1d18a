/*
 * Checks what a "new" request hands over when it is taken: its kind, and either its own text or a
 * recently parked draft. A request is pending only while it has a kind, and its own text comes
 * before the draft. Taking it clears the pending kind and text, and removes the draft only if that
 * was used. A hand-moved clock makes the draft's age exact.
 */
#include "Views/Kit/NewIntent.h"

#include <QTest>

using namespace std::chrono_literals;

// Lets QTest carry the optional in its data columns and QFETCH read it back.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestKitNewIntent : public QObject {
    Q_OBJECT

private slots:
    // take() with what is left there before, on a clock that moves by hand.
    void take_data() {
        QTest::addColumn<bool>("pending");
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<int>("draftAgeSeconds");  // −1: no draft
        QTest::addColumn<bool>("taken");
        QTest::addColumn<std::optional<QString>>("takenText");
        QTest::addColumn<bool>("draftKept");
        const std::optional<QString> none;
        QTest::newRow("nothing pending leaves the draft") << false << none << 60 << false << none << true;
        QTest::newRow("a pending text wins and leaves the draft")
            << true << std::optional<QString>(QStringLiteral("Lunch with Sam")) << 60 << true
            << std::optional<QString>(QStringLiteral("Lunch with Sam")) << true;
        QTest::newRow("a nine-minute draft is taken")
            << true << none << 9 * 60 << true << std::optional<QString>(QStringLiteral("Draft")) << false;
        // The limit is exclusive: at 600 seconds the draft is refused and stays parked, while the
        // next row, at 599, still takes it.
        QTest::newRow("a ten-minute draft is too old") << true << none << 10 * 60 << true << none << true;
        QTest::newRow("just under ten minutes")
            << true << none << 10 * 60 - 1 << true << std::optional<QString>(QStringLiteral("Draft")) << false;
        // draftKept is false here because there was never a draft, not because one was used up.
        QTest::newRow("no draft, no text") << true << none << -1 << true << none << false;
        QTest::newRow("an empty pending text is a text")
            << true << std::optional<QString>(QString()) << 60 << true << std::optional<QString>(QString()) << true;
    }
    void take() {
        QFETCH(bool, pending);
        QFETCH(std::optional<QString>, text);
        QFETCH(int, draftAgeSeconds);
        QFETCH(bool, taken);
        QFETCH(std::optional<QString>, takenText);
        QFETCH(bool, draftKept);

        async::ManualClock clock;
        NewIntent intent(clock);
        if (draftAgeSeconds >= 0) {
            // The draft's own kind is not consulted: the pending kind wins.
            intent.park(QStringLiteral("Draft"), QuickCreateKind::task);
            // The clock moves after park() has stamped the draft, so its age at take() is exactly
            // this many seconds.
            clock.advance(std::chrono::seconds(draftAgeSeconds));
        }
        // Only the kind makes a request pending; in the first row it stays unset and take() must
        // return nothing.
        if (pending) intent.pendingKind = QuickCreateKind::event;
        intent.pendingText = text;

        const auto result = intent.take();
        QCOMPARE(result.has_value(), taken);
        if (taken) {
            QCOMPARE(result->kind, QuickCreateKind::event);
            // Covers both sources, the pending text and the draft, as well as the case with
            // neither, where the result has a kind but no text.
            QCOMPARE(result->text, takenText);
            QVERIFY(!intent.pendingKind);
            QVERIFY(!intent.pendingText);
        } else {
            QCOMPARE(intent.pendingText, text);
        }
        QCOMPARE(intent.draft.has_value(), draftKept);
        // Once taken, nothing is pending any more.
        QVERIFY(!intent.take());
    }

    void parkStampsTheTime() {
        async::ManualClock clock;
        NewIntent intent(clock);
        intent.park(QStringLiteral("Call the bank"), QuickCreateKind::task);
        QVERIFY(intent.draft);
        // The clock has not moved since park(), so the times can be compared for equality.
        QCOMPARE(intent.draft->at, clock.now());
        QCOMPARE(intent.draft->kind, QuickCreateKind::task);
        QCOMPARE(intent.draft->text, QStringLiteral("Call the bank"));
    }
};

QTEST_GUILESS_MAIN(TestKitNewIntent)
#include "tst_KitNewIntent.moc"
