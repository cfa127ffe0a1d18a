// How the undo toasts stack and which one answers Ctrl+Z, for the four offers
// made in any order, and which key presses it takes.

#include "Views/Main/UndoToast/UndoToastRules.h"

#include <QTest>

#include <algorithm>

namespace tst_UndoToastRules {
using namespace Qt::StringLiterals;
using undotoast::Slot;

// Runs the undotoast functions on plain values, with no window or item. Tables hold chosen cases
// with readable names, while theNewestAnswersCtrlZ() goes through the possible sets and orders of
// the four offers.
class TestUndoToastRules : public QObject {
    Q_OBJECT

private slots:
    // The offers standing as the turns they were made in (0: none): the stack's
    // order top to bottom, and the toast that answers Ctrl+Z.
    void order_data() {
        // The first four columns stand in the order in which order() fills Offers by position;
        // swapping two of them would give the turns to the wrong offers.
        QTest::addColumn<int>("cancel");
        QTest::addColumn<int>("create");
        QTest::addColumn<int>("assistant");
        QTest::addColumn<int>("edit");
        QTest::addColumn<QString>("stack");
        QTest::addColumn<QString>("owner");
        // With no offer the stack is empty and no toast owns the shortcut, which order() turns
        // into an empty string for the comparison.
        QTest::newRow("nothing") << 0 << 0 << 0 << 0 << QString() << QString();
        QTest::newRow("a move alone") << 0 << 0 << 0 << 1 << u"edit"_s << u"edit"_s;
        QTest::newRow("an event made, then deleted") << 2 << 1 << 0 << 0 << u"create cancel"_s << u"cancel"_s;
        QTest::newRow("an event deleted, then another made") << 1 << 2 << 0 << 0 << u"cancel create"_s << u"create"_s;
        QTest::newRow("a move, then the assistant's action")
            << 0 << 0 << 2 << 1 << u"edit assistant"_s << u"assistant"_s;
        QTest::newRow("the assistant's action, then a move") << 0 << 0 << 1 << 2 << u"assistant edit"_s << u"edit"_s;
        // Turns need not be consecutive or start at 1: 3 and 5 sort just as 1 and 2 would.
        QTest::newRow("an event made, then a task completed") << 0 << 3 << 0 << 5 << u"create edit"_s << u"edit"_s;
        QTest::newRow("a task completed, then an event deleted") << 7 << 0 << 0 << 6 << u"edit cancel"_s << u"cancel"_s;
        // Sorted by turn this reads cancel 1, assistant 2, edit 3, create 4, so create is lowest
        // and owns the shortcut, though it is second in the columns.
        QTest::newRow("all four, the create last")
            << 1 << 4 << 2 << 3 << u"cancel assistant edit create"_s << u"create"_s;
        QTest::newRow("all four in the slots' order")
            << 1 << 2 << 3 << 4 << u"cancel create assistant edit"_s << u"edit"_s;
        QTest::newRow("all four, newest first") << 4 << 3 << 2 << 1 << u"edit assistant create cancel"_s << u"cancel"_s;
    }
    void order() {
        QFETCH(int, cancel);
        QFETCH(int, create);
        QFETCH(int, assistant);
        QFETCH(int, edit);
        const undotoast::Offers offers{quint64(cancel), quint64(create), quint64(assistant), quint64(edit)};
        QStringList stack;
        // Joining the names lets one string comparison check the members and their order together.
        for (Slot slot : undotoast::order(offers)) stack << undotoast::name(slot);
        QTEST(stack.join(u' '), "stack");
        const std::optional<Slot> got = undotoast::shortcutOwner(offers);
        QTEST(got ? undotoast::name(*got) : QString(), "owner");
    }

    // Whichever offers stand and whenever each came: Ctrl+Z belongs to the newest, the lowest toast.
    void theNewestAnswersCtrlZ() {
        // Each bit of mask stands for one offer, bit 0 being cancel and bit 3 edit. Mask 0 is left
        // out because stack.last() needs a list that isn't empty; the "nothing" row covers that
        // case.
        for (int mask = 1; mask < 16; ++mask) {
            QList<quint64> turns;
            for (int bit = 0; bit < 4; ++bit)
                if (mask & (1 << bit)) turns << quint64(turns.size() + 1);
            // std::next_permutation() reaches every order only when it starts from the ascending
            // one. Mask 5, cancel and assistant, runs with turns 1, 2 and then 2, 1; over all
            // masks that makes 4 + 12 + 24 + 24 = 64 cases.
            std::sort(turns.begin(), turns.end());
            do {
                undotoast::Offers offers;
                qsizetype next = 0;
                // The array index must match the bit number. Offers outside the mask keep their
                // default turn, and the size check below expects them to stay out of the stack.
                quint64* fields[] = {&offers.cancel, &offers.create, &offers.assistant, &offers.edit};
                for (int bit = 0; bit < 4; ++bit)
                    if (mask & (1 << bit)) *fields[bit] = turns.at(next++);
                const QList<Slot> stack = undotoast::order(offers);
                QCOMPARE(stack.size(), turns.size());
                // Turns are distinct, so each toast must be strictly newer than the one above it.
                for (qsizetype i = 1; i < stack.size(); ++i)
                    QVERIFY(offers.turn(stack.at(i - 1)) < offers.turn(stack.at(i)));
                QCOMPARE(undotoast::shortcutOwner(offers), std::optional(stack.last()));
                // The turns given out run from 1 to the number of offers, so the newest one equals
                // that number.
                QCOMPARE(offers.turn(stack.last()), quint64(turns.size()));
            } while (std::next_permutation(turns.begin(), turns.end()));
        }
    }

    // Pins the fixed values of the slots, and that slotNamed() reverses name() for all four.
    void slotTable() {
        QCOMPARE(undotoast::lifetime(Slot::cancel), 6.0);
        QCOMPARE(undotoast::lifetime(Slot::create), 8.0);
        QCOMPARE(undotoast::lifetime(Slot::assistant), 8.0);
        QCOMPARE(undotoast::lifetime(Slot::edit), 6.0);
        QVERIFY(!undotoast::dismissable(Slot::cancel));
        QVERIFY(undotoast::dismissable(Slot::edit));
        for (Slot slot : {Slot::cancel, Slot::create, Slot::assistant, Slot::edit})
            QCOMPARE(undotoast::slotNamed(undotoast::name(slot)), slot);
        // The lookup respects case: "edit" names a slot, "Edit" gives nothing.
        QVERIFY(!undotoast::slotNamed(u"Edit"_s));
    }

    // The text column is passed as the last argument of takesKey().
    void takesKey_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("text");
        QTest::addColumn<bool>("taken");
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier) << false << true;
        // Qt reports the keypad as a modifier too. It must not count against the shortcut as
        // Shift, Alt and Meta do, so comparing the modifiers for equality with Ctrl alone would
        // fail this row.
        QTest::newRow("Ctrl+Z from the keypad")
            << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::KeypadModifier) << false << true;
        QTest::newRow("Ctrl+Shift+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier) << false
                                      << false;
        QTest::newRow("Ctrl+Alt+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::AltModifier) << false << false;
        QTest::newRow("Ctrl+Meta+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::MetaModifier) << false << false;
        QTest::newRow("Z alone") << int(Qt::Key_Z) << int(Qt::NoModifier) << false << false;
        QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << int(Qt::ControlModifier) << false << false;
        // Same key and modifier as the first row; the text flag alone turns the answer to false.
        QTest::newRow("in a text field") << int(Qt::Key_Z) << int(Qt::ControlModifier) << true << false;
    }
    void takesKey() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, text);
        QFETCH(bool, taken);
        QCOMPARE(undotoast::takesKey(key, Qt::KeyboardModifiers(modifiers), text), taken);
    }
};

QTEST_MAIN(TestUndoToastRules)
}  // namespace tst_UndoToastRules
#include "tst_UndoToastRules.moc"
