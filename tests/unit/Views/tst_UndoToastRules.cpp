// Which undo toast answers Ctrl+Z for every combination of the four offers,
// and which key presses it takes.

#include "Views/Main/UndoToast/UndoToastRules.h"

#include <QTest>

namespace tst_UndoToastRules {
using namespace Qt::StringLiterals;
using undotoast::Slot;

class TestUndoToastRules : public QObject {
    Q_OBJECT

private slots:
    // Every combination, as four letters: c(ancel) r(create) a(ssistant) e(dit) present or "-".
    void shortcutOwner_data() {
        QTest::addColumn<int>("mask");
        QTest::addColumn<QString>("owner");
        for (int mask = 0; mask < 16; ++mask) {
            const bool cancel = mask & 1, create = mask & 2, assistant = mask & 4, edit = mask & 8;
            const QString owner = edit        ? u"edit"_s
                                  : assistant ? u"assistant"_s
                                  : create    ? u"create"_s
                                  : cancel    ? u"cancel"_s
                                              : QString();
            const QString name = QString(cancel ? u'c' : u'-') + (create ? u'r' : u'-') + (assistant ? u'a' : u'-') +
                                 (edit ? u'e' : u'-');
            QTest::newRow(qPrintable(name)) << mask << owner;
        }
    }
    void shortcutOwner() {
        QFETCH(int, mask);
        QFETCH(QString, owner);
        const undotoast::Offers offers{bool(mask & 1), bool(mask & 2), bool(mask & 4), bool(mask & 8)};
        const std::optional<Slot> got = undotoast::shortcutOwner(offers);
        QCOMPARE(got ? undotoast::name(*got) : QString(), owner);
        // The owner is always the lowest toast shown.
        if (got)
            for (Slot lower : {Slot::cancel, Slot::create, Slot::assistant, Slot::edit})
                if (int(lower) > int(*got)) QVERIFY(!offers.has(lower));
    }

    void slotTable() {
        QCOMPARE(undotoast::lifetime(Slot::cancel), 6.0);
        QCOMPARE(undotoast::lifetime(Slot::create), 8.0);
        QCOMPARE(undotoast::lifetime(Slot::assistant), 8.0);
        QCOMPARE(undotoast::lifetime(Slot::edit), 6.0);
        QVERIFY(!undotoast::dismissable(Slot::cancel));
        QVERIFY(undotoast::dismissable(Slot::edit));
        for (Slot slot : {Slot::cancel, Slot::create, Slot::assistant, Slot::edit})
            QCOMPARE(undotoast::slotNamed(undotoast::name(slot)), slot);
        QVERIFY(!undotoast::slotNamed(u"Edit"_s));
    }

    void takesKey_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("text");
        QTest::addColumn<bool>("taken");
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier) << false << true;
        QTest::newRow("Ctrl+Z from the keypad")
            << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::KeypadModifier) << false << true;
        QTest::newRow("Ctrl+Shift+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier) << false
                                      << false;
        QTest::newRow("Ctrl+Alt+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::AltModifier) << false << false;
        QTest::newRow("Ctrl+Meta+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::MetaModifier) << false << false;
        QTest::newRow("Z alone") << int(Qt::Key_Z) << int(Qt::NoModifier) << false << false;
        QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << int(Qt::ControlModifier) << false << false;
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
