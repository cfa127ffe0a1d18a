// When a hover tooltip may show: a hover shows it, a drag (or any busy spell)
// and a click hide it, and it comes back only after the pointer has left and
// come back.

#include "Views/Kit/HoverTipGate.h"

#include <QSignalSpy>
#include <QTest>

namespace tst_HoverTipGate {
using namespace Qt::StringLiterals;

class TestHoverTipGate : public QObject {
    Q_OBJECT

private slots:
    // Each row is a script of space-separated steps run in order on a fresh gate; only the state
    // after the last step is compared.
    void shows_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("shows");

        QTest::newRow("nothing") << u""_s << false;
        QTest::newRow("hovered") << u"enter"_s << true;
        QTest::newRow("left") << u"enter leave"_s << false;
        QTest::newRow("drag begins under the pointer") << u"enter busy"_s << false;
        // The end of a busy spell does not bring the tip back by itself. The hover it interrupted
        // stays spent until a later leave and enter.
        QTest::newRow("dropped under the pointer") << u"enter busy idle"_s << false;
        QTest::newRow("pointer left during the drag, dropped elsewhere") << u"enter busy leave idle"_s << false;
        QTest::newRow("left during the drag, back after the drop") << u"enter busy leave idle enter"_s << true;
        QTest::newRow("dropped here, then left and back") << u"enter busy idle leave enter"_s << true;
        // An enter during a busy spell is spent too, so the idle in the next row still shows
        // nothing.
        QTest::newRow("came back during the drag") << u"busy enter"_s << false;
        QTest::newRow("came back during the drag, dropped here") << u"busy enter idle"_s << false;
        QTest::newRow("clicked") << u"enter press"_s << false;
        QTest::newRow("clicked, left and back") << u"enter press leave enter"_s << true;
        // A press holds back the hover it lands on. With no hover under way it must leave nothing
        // behind for the next enter.
        QTest::newRow("a press elsewhere holds nothing") << u"press enter"_s << true;
        QTest::newRow("busy from the start, pointer away") << u"busy idle enter"_s << true;
    }
    void shows() {
        QFETCH(QString, steps);
        QFETCH(bool, shows);
        HoverTipGate gate;
        // SkipEmptyParts lets the empty script run zero steps; a plain split would give one empty
        // step and end in QFAIL.
        for (const QString& step : steps.split(u' ', Qt::SkipEmptyParts)) {
            if (step == "enter"_L1) gate.setHovered(true);
            else if (step == "leave"_L1) gate.setHovered(false);
            else if (step == "busy"_L1) gate.setBusy(true);
            else if (step == "idle"_L1) gate.setBusy(false);
            else if (step == "press"_L1) gate.pressed();
            else QFAIL(qPrintable(u"unknown step "_s + step));
        }
        QCOMPARE(gate.shows(), shows);
    }

    // QML bindings follow `shows` through the one change signal.
    void signalsItsChanges() {
        HoverTipGate gate;
        QSignalSpy spy(&gate, &HoverTipGate::changed);
        gate.setHovered(true);
        QCOMPARE(spy.count(), 1);
        // Setting the same value again must stay silent.
        gate.setHovered(true);
        QCOMPARE(spy.count(), 1);
        gate.pressed();
        QCOMPARE(spy.count(), 2);
        QVERIFY(!gate.shows());
        // The first press turned `shows` from true to false; this one changes nothing, so the
        // count stays at 2.
        gate.pressed();
        QCOMPARE(spy.count(), 2);
    }
};

QTEST_GUILESS_MAIN(TestHoverTipGate)
}  // namespace tst_HoverTipGate
#include "tst_HoverTipGate.moc"
