/*
 * Tests the countdown text beside the tray icon, the tray's tool tip and the place of the panel
 * that opens from it. Text and position are static functions checked from tables. The label and
 * the badge feed MenuBarItem, which joins them into one tool tip. The last parts need a live
 * session: a bus where a fake tray watcher can take the well-known name, and a screen to show a
 * window on.
 */
#include "App/MenuBarItem.h"
#include "App/MenuBarLabel.h"
#include "Services/Desktop/DockBadge.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QWindow>

#include <optional>

namespace tst_MenuBarLabel {
using namespace Qt::StringLiterals;

namespace {

// A tray watcher that has hung: it takes every call and answers none.
class SilentWatcher : public QDBusVirtualObject {
public:
    bool handleMessage(const QDBusMessage&, const QDBusConnection&) override {
        // Returning true tells Qt that the message was dealt with, so no error reply is sent and
        // the caller is left waiting. The count proves later that the watcher really was asked.
        ++calls;
        return true;
    }
    QString introspect(const QString&) const override { return {}; }
    int calls = 0;
};

}  // namespace

class TestMenuBarLabel : public QObject {
    Q_OBJECT

private slots:
    void text_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("isNow");
        QTest::addColumn<QString>("text");

        QTest::newRow("minutes") << 12 << false << u"Standup in 12m"_s;
        QTest::newRow("59 minutes") << 59 << false << u"Standup in 59m"_s;
        // From 60 minutes on the text has hours, and the minutes are padded to two digits: 65
        // gives 1h 05m. Below an hour there is no padding.
        QTest::newRow("exactly an hour") << 60 << false << u"Standup in 1h 00m"_s;
        QTest::newRow("hour and minutes") << 65 << false << u"Standup in 1h 05m"_s;
        QTest::newRow("two hours") << 120 << false << u"Standup in 2h 00m"_s;
        QTest::newRow("a minute") << 1 << false << u"Standup in 1m"_s;
        QTest::newRow("due") << 0 << false << u"Standup now"_s;
        // Before the start, zero and below both read as now. Once the event is under way the
        // minutes are those left, and an overrun keeps its minus sign.
        QTest::newRow("past due") << -3 << false << u"Standup now"_s;
        QTest::newRow("under way") << 75 << true << u"Standup \u00B7 1h 15m left"_s;
        QTest::newRow("under way, minutes") << 7 << true << u"Standup \u00B7 7m left"_s;
        QTest::newRow("under way, ending") << 0 << true << u"Standup \u00B7 0m left"_s;
        QTest::newRow("under way, overrun") << -2 << true << u"Standup \u00B7 -2m left"_s;
    }

    void text() {
        QFETCH(int, minutes);
        QFETCH(bool, isNow);
        QFETCH(QString, text);
        // The third value is the progress; it has no part in the text, so one fixed number serves
        // all rows.
        QCOMPARE(MenuBarLabel::text({u"Standup"_s, minutes, 0.4, isNow}), text);
    }

    void titleIsNeverShortenedHere() {
        const QString title = u"A title far longer than any menu bar would want"_s;
        QCOMPARE(MenuBarLabel::text({title, 5, 0, false}), title + u" in 5m"_s);
    }

    void labelFollowsTheCountdown() {
        MenuBarLabel label;
        QSignalSpy changes(&label, &MenuBarLabel::textChanged);
        QVERIFY(!label.hasText());

        label.setCountdown(MenuBarCountdown{u"Standup"_s, 12, 0, false});
        QCOMPARE(label.text(), u"Standup in 12m"_s);
        QVERIFY(label.hasText());
        QCOMPARE(changes.count(), 1);

        // Only the text matters to the label: a new progress redraws nothing.
        label.setCountdown(MenuBarCountdown{u"Standup"_s, 12, 0.5, false});
        QCOMPARE(changes.count(), 1);

        // An empty countdown clears the text, which is a change of its own and brings the count to
        // two.
        label.setCountdown(std::nullopt);
        QCOMPARE(label.text(), QString());
        QVERIFY(!label.hasText());
        QCOMPARE(changes.count(), 2);
    }

    void toolTip() {
        QCOMPARE(MenuBarLabel::toolTip(u"Plenwick (3)"_s, u"Standup in 12m"_s), u"Plenwick (3)\nStandup in 12m"_s);
        // With no label text the line break is left out too, so the tip does not end in an empty
        // line.
        QCOMPARE(MenuBarLabel::toolTip(u"Plenwick"_s, QString()), u"Plenwick"_s);
        // An event title that reads as markup stays plain text in the tray's tip.
        QVERIFY(!Qt::mightBeRichText(
            MenuBarLabel::toolTip(u"Plenwick"_s, u"<b>Standup</b> <img src=\"http://127.0.0.1:1/x.png\"> in 12m"_s)));
    }

    void trayToolTipFollowsTheBadgeAndTheLabel() {
        MenuBarLabel label;
        // The bus address leads nowhere, so this badge stays off the desktop, yet its count still
        // reaches the tool tip.
        DockBadge badge(QDBusConnection::connectToBus(u"unix:path=/nonexistent/bus"_s, u"no-bus"_s));
        MenuBarItem item(label, badge, {});
        QCOMPARE(item.toolTip(), u"Plenwick"_s);
        badge.setCount(3);
        QCOMPARE(item.toolTip(), u"Plenwick (3)"_s);
        label.setCountdown(MenuBarCountdown{u"Standup"_s, 75, 0, true});
        QCOMPARE(item.toolTip(), u"Plenwick (3)\nStandup \u00B7 1h 15m left"_s);
    }

    // The desktop's tray watcher is asked without holding the main thread, and
    // one that never answers means no tray, well before the bus gives up (25 s).
    void aHungTrayWatcherMeansNoTray() {
        const QString name = u"tst_MenuBarLabel.watcher"_s;
        const QString watcherService = u"org.kde.StatusNotifierWatcher"_s;
        SilentWatcher watcher;
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        // Gives up the connection, and with it the watcher's name, even when a check below ends
        // the test early.
        const auto release = qScopeGuard([&name] { QDBusConnection::disconnectFromBus(name); });
        QVERIFY(bus.isConnected());
        // The object is registered before the name is taken, so anyone who sees the service appear
        // finds it there already.
        QVERIFY(bus.registerVirtualObject(u"/StatusNotifierWatcher"_s, &watcher, QDBusConnection::SubPath));
        // Another suite on the test bus may hold the name for a while.
        QTRY_VERIFY_WITH_TIMEOUT(bus.registerService(watcherService), 60000);

        MenuBarLabel label;
        DockBadge badge(QDBusConnection::connectToBus(u"unix:path=/nonexistent/bus"_s, u"no-bus"_s));
        MenuBarItem item(label, badge, {});
        std::optional<bool> inTray;
        QElapsedTimer waited;
        waited.start();
        // 300 ms is how long the watcher may take to answer. The wait below allows far more for a
        // slow machine, but stays under the bus's own 25 seconds, so that limit cannot be what
        // ends it.
        item.installWhenTrayAnswers([&inTray](bool in) { inTray = in; }, std::chrono::milliseconds(300));
        QVERIFY(!inTray);  // asked, not waited on
        QTRY_VERIFY_WITH_TIMEOUT(inTray.has_value(), 20000);
        QCOMPARE(*inTray, false);
        QVERIFY(!item.isInstalled());
        // Without a call the result would prove nothing, as a tray that was never asked would look
        // the same.
        QVERIFY(watcher.calls > 0);
        QVERIFY(waited.elapsed() < 20000);
    }

    void panelPosition_data() {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QPoint>("position");

        // A 1920 × 1080 screen without panels; the panel is 360 × 400.
        QTest::newRow("under an icon at the top") << QRect(1000, 0, 24, 24) << QPoint(1011 - 180, 24 + 6);
        QTest::newRow("above an icon at the bottom") << QRect(1000, 1056, 24, 24) << QPoint(831, 1056 - 6 - 400);
        // Centring on 1909 would put the panel at 1729 and past the edge, so x is held at 1920 -
        // 360 = 1560. On the left, 9 - 180 is negative and becomes 0.
        QTest::newRow("kept inside on the right") << QRect(1900, 0, 20, 24) << QPoint(1920 - 360, 30);
        QTest::newRow("kept inside on the left") << QRect(0, 0, 20, 24) << QPoint(0, 30);
        QTest::newRow("no icon: top-right corner") << QRect() << QPoint(1920 - 6 - 360, 6);
    }

    void panelPosition() {
        QFETCH(QRect, anchor);
        QFETCH(QPoint, position);
        QCOMPARE(MenuBarItem::panelPosition(anchor, QSize(360, 400), QRect(0, 0, 1920, 1080)), position);
    }

    // The panel grows and shrinks with its content while it is open: above a tray
    // at the bottom its lower edge stays by the icon, under one at the top its
    // upper edge does.
    void theOpenPanelIsPlacedAgainWhenItsHeightChanges_data() {
        QTest::addColumn<bool>("atTheBottom");
        QTest::newRow("above a tray at the bottom") << true;
        QTest::newRow("under a tray at the top") << false;
    }

    void theOpenPanelIsPlacedAgainWhenItsHeightChanges() {
        QFETCH(bool, atTheBottom);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // Placed inside the available area, not the whole screen, so desktop panels on the test
        // machine do not shift the expected position.
        const QRect icon(area.center().x(), atTheBottom ? area.bottom() - 24 : area.top(), 24, 24);
        MenuBarLabel label;
        DockBadge badge;
        MenuBarItem item(label, badge, {});
        QWindow panel;
        panel.setFlags(Qt::Tool | Qt::FramelessWindowHint);
        panel.resize(360, 300);
        item.setPanel([&] { return &panel; });
        item.showPanelAt(icon);
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // Taken once the window is exposed, so the later comparison is against where the panel
        // really stood, not against a computed place.
        const int bottom = panel.y() + panel.height();
        const int top = panel.y();
        // The panel grows by 120. Above a bottom tray y must drop by the same 120 to keep the
        // lower edge in place; under a top one y stays.
        panel.resize(360, 420);
        QTRY_COMPARE(panel.height(), 420);
        if (atTheBottom) QTRY_COMPARE(panel.y() + panel.height(), bottom);
        else QTRY_COMPARE(panel.y(), top);
        // The width did not change, so placing the panel again must leave it centred on the icon:
        // half of 360 is 180.
        QCOMPARE(panel.x(), icon.center().x() - 180);
    }
};

QTEST_MAIN(TestMenuBarLabel)
}  // namespace tst_MenuBarLabel
#include "tst_MenuBarLabel.moc"
