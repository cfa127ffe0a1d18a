// The Ctrl+Z monitor of the undo toast that claims the shortcut: which presses
// of its window it takes, that a text field keeps its own undo, that one offer
// is undone once however fast the presses come, and that only an active
// monitor sees the keys at all.

#include "Views/Main/UndoToast/UndoShortcutMonitor.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace tst_UndoShortcutMonitor {
using namespace Qt::StringLiterals;

namespace {

// An item that counts the presses of Z delivered to it.
class KeyTarget : public QQuickItem {
public:
    explicit KeyTarget(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemIsFocusScope, false); }
    int presses = 0;

protected:
    // Accepting the event ends it here, so presses counts what reached the item. Modifiers are not
    // looked at: a Ctrl+Z the monitor lets through counts just like a plain Z.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Z) ++presses;
        event->accept();
    }
};

// A window whose focused item counts Z and whose monitor is active for "offer-1". The pointers are
// plain ones: the target belongs to the window's content item and goes with it.
struct Scene {
    QQuickWindow window;
    KeyTarget* target;
    UndoShortcutMonitor* monitor;

    Scene() {
        window.resize(300, 200);
        target = new KeyTarget(window.contentItem());
        target->setSize(QSizeF(300, 200));
        monitor = new UndoShortcutMonitor(window.contentItem());
        monitor->setOfferId(u"offer-1"_s);
        monitor->setActive(true);
        // show() does not wait for the window to appear, so a test waits for exposure before it
        // sends keys.
        window.show();
        target->forceActiveFocus();
    }
};

}  // namespace

class TestUndoShortcutMonitor : public QObject {
    Q_OBJECT

private slots:
    // taken serves as a number: 1 means one triggered signal and no press for the target, 0 means
    // no signal and one press.
    void takesCtrlZAlone_data() {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("taken");
        QTest::newRow("Ctrl") << int(Qt::ControlModifier) << 1;
        QTest::newRow("Ctrl+Shift") << int(Qt::ControlModifier | Qt::ShiftModifier) << 0;
        QTest::newRow("Ctrl+Alt") << int(Qt::ControlModifier | Qt::AltModifier) << 0;
        QTest::newRow("Ctrl+Meta") << int(Qt::ControlModifier | Qt::MetaModifier) << 0;
        QTest::newRow("none") << int(Qt::NoModifier) << 0;
    }
    void takesCtrlZAlone() {
        QFETCH(int, modifiers);
        QFETCH(int, taken);
        Scene scene;
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
        // Without this check, a row that expects 0 would also pass with a monitor that is not
        // listening at all.
        QVERIFY(scene.monitor->installed());
        QSignalSpy triggered(scene.monitor, &UndoShortcutMonitor::triggered);
        QTest::keyClick(&scene.window, Qt::Key_Z, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(triggered.size(), taken);
        // What the monitor leaves goes on to the item with the focus.
        QCOMPARE(scene.target->presses, 1 - taken);
    }

    void aTextFieldKeepsItsUndo() {
        Scene scene;
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nTextInput { width: 100; height: 20; text: \"typed\" }", QUrl());
        std::unique_ptr<QObject> made(component.create());
        auto* field = qobject_cast<QQuickItem*>(made.get());
        QVERIFY2(field, qPrintable(component.errorString()));
        // This sets the visual parent only; made still owns the field.
        field->setParentItem(scene.window.contentItem());
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
        field->forceActiveFocus();
        QVERIFY(field->hasActiveFocus());
        // A real edit gives the field something to undo: x turns "typed" into "typedx", and Ctrl+Z
        // must bring "typed" back while the monitor stays silent.
        QTest::keyClick(&scene.window, Qt::Key_X);
        QCOMPARE(field->property("text").toString(), u"typedx"_s);

        QSignalSpy triggered(scene.monitor, &UndoShortcutMonitor::triggered);
        QTest::keyClick(&scene.window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(triggered.size(), 0);
        QCOMPARE(field->property("text").toString(), u"typed"_s);
        // Deletes the field while the window it is shown in and its engine still exist.
        made.reset();
    }

    // Both presses come under the same offer id. The first triggers, the second passes on to the
    // target, so the counts are 1 and 1.
    void oneOfferIsUndoneOnce() {
        Scene scene;
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
        QSignalSpy triggered(scene.monitor, &UndoShortcutMonitor::triggered);
        QTest::keyClick(&scene.window, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(&scene.window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(triggered.size(), 1);
        QCOMPARE(scene.target->presses, 1);
        // A newer offer in the same slot can be undone again.
        scene.monitor->setOfferId(u"offer-2"_s);
        // The new id alone makes the monitor ready again; setActive() is not called in between,
        // and the signal count goes from 1 to 2.
        QTest::keyClick(&scene.window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(triggered.size(), 2);
    }

    // The same key press is sent before and after setActive(true), so the active state is what
    // makes the difference.
    void onlyAnActiveMonitorListens() {
        Scene scene;
        scene.monitor->setActive(false);
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
        QVERIFY(!scene.monitor->installed());
        QSignalSpy triggered(scene.monitor, &UndoShortcutMonitor::triggered);
        QTest::keyClick(&scene.window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(triggered.size(), 0);
        QCOMPARE(scene.target->presses, 1);
        scene.monitor->setActive(true);
        // Checked with no wait: in a window that is already exposed, activation has to take effect
        // at once.
        QVERIFY(scene.monitor->installed());
        QTest::keyClick(&scene.window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(triggered.size(), 1);
    }
};

QTEST_MAIN(TestUndoShortcutMonitor)
}  // namespace tst_UndoShortcutMonitor
#include "tst_UndoShortcutMonitor.moc"
