/*
 * Checks a badge from two sides: the label and tool tip it returns, and the messages that a second
 * connection receives over a real session bus. initTestCase() opens that connection, or skips the
 * whole class when there is no bus. Delivery is asynchronous, so a case waits for the listener's
 * signal before it looks at the stored messages. The last case gives the badge a connection that
 * cannot open.
 */
#include "Services/Desktop/DockBadge.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

namespace tst_DockBadge {
// Hears what a dock would hear on the session bus.
class LauncherListener : public QObject {
    Q_OBJECT
public:
    QList<QDBusMessage> updates;
signals:
    void received();
public slots:
    // Stores the message before signalling, so a test woken by received() finds it in the list.
    void onUpdate(const QDBusMessage& message) {
        updates.append(message);
        emit received();
    }
};

class TestDockBadge : public QObject {
    Q_OBJECT

    std::optional<QDBusConnection> listenerBus;
    LauncherListener listener;

private slots:
    void initTestCase() {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("needs a session bus: run under dbus-run-session (scripts/test-session.sh)");
        // A separately named connection has its own address on the bus, so the badge's messages
        // really travel through the bus.
        listenerBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "launcher-listener");
        // Only this process's badge: other programs on the test bus send updates of their own.
        QVERIFY(listenerBus->connect(QDBusConnection::sessionBus().baseService(), QString(),
                                     "com.canonical.Unity.LauncherEntry", "Update", &listener,
                                     SLOT(onUpdate(QDBusMessage))));
    }
    void cleanupTestCase() {
        // Left empty when initTestCase() skipped, in which case there is nothing to close.
        if (listenerBus) QDBusConnection::disconnectFromBus("launcher-listener");
    }

    void sendsCountToTheLauncher() {
        listener.updates.clear();
        DockBadge badge;
        QSignalSpy changed(&badge, &DockBadge::changed);
        QSignalSpy received(&listener, &LauncherListener::received);
        QCOMPARE(badge.toolTip(), "Plenwick");

        badge.setCount(0);  // already showing nothing: nothing to say
        badge.setCount(3);
        QVERIFY(received.wait());
        QCOMPARE(badge.label(), std::optional<QString>("3"));
        QCOMPARE(badge.toolTip(), "Plenwick (3)");

        badge.setCount(3);   // unchanged: nothing sent
        badge.setCount(-2);  // below one: the badge goes away
        QVERIFY(received.wait());
        QCOMPARE(badge.label(), std::nullopt);
        QCOMPARE(badge.toolTip(), "Plenwick");
        // Four calls make two changes: 0 at the start and the repeated 3 do not count.
        QCOMPARE(changed.count(), 2);

        // The bus keeps one sender's messages in order, so an update for the repeated 3 would have
        // arrived before the hiding one and would be counted here.
        QCOMPARE(listener.updates.size(), 2);
        const QDBusMessage shown = listener.updates[0];
        QCOMPARE(shown.path(), QString(DockBadge::kObjectPath));
        QCOMPARE(shown.signature(), "sa{sv}");
        QCOMPARE(shown.arguments()[0].toString(), "application://app.plenwick.Plenwick.desktop");
        const QVariantMap on = qdbus_cast<QVariantMap>(shown.arguments()[1]);
        // The type is checked on its own because toLongLong() would also convert a narrower
        // integer.
        QCOMPARE(on.value("count").metaType(), QMetaType::fromType<qlonglong>());
        QCOMPARE(on.value("count").toLongLong(), 3);
        QCOMPARE(on.value("count-visible").toBool(), true);

        const QVariantMap off = qdbus_cast<QVariantMap>(listener.updates[1].arguments()[1]);
        // The count of -2 goes out as 0 and hidden, not as a negative number.
        QCOMPARE(off.value("count").toLongLong(), 0);
        QCOMPARE(off.value("count-visible").toBool(), false);
    }

    void withoutABusOnlyTheToolTipChanges() {
        // The connection fails to open, yet setCount() must still update the tool tip.
        DockBadge badge(QDBusConnection::connectToBus(QString("unix:path=/nonexistent/bus"), "no-bus"));
        badge.setCount(12);
        QCOMPARE(badge.toolTip(), "Plenwick (12)");
        QDBusConnection::disconnectFromBus("no-bus");
    }
};

QTEST_GUILESS_MAIN(TestDockBadge)
}  // namespace tst_DockBadge
#include "tst_DockBadge.moc"
