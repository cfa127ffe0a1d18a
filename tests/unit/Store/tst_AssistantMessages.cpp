// The chat's message model: a message that changes in place says which of its
// roles changed, so a reply that streams hands the views its text alone.

#include "Store/Assistant/AssistantMessages.h"

#include <QSignalSpy>
#include <QTest>

namespace tst_AssistantMessages {
using namespace Qt::StringLiterals;

namespace {

using R = AssistantMessages::Role;

PlenwickMessage message(const QString& id, const QString& text) {
    PlenwickMessage m;
    m.id = id;
    m.role = PlenwickMessage::Role::assistant;
    m.text = text;
    // The message starts out streaming so that ending the stream is a real change.
    m.isStreaming = true;
    m.at = QDateTime(QDate(2025, 1, 14), QTime(9, 41), Qt::UTC);
    return m;
}

}  // namespace

class TestAssistantMessages : public QObject {
    Q_OBJECT

private slots:
    void changedRolesOnly_data() {
        // The number picks the edit made in the test below; 3 matches none of them and leaves the
        // message as it was.
        QTest::addColumn<int>("change");
        QTest::addColumn<QList<int>>("roles");
        QTest::newRow("text grows") << 0 << QList<int>{R::TextRole};
        QTest::newRow("stream ends") << 1 << QList<int>{R::IsStreamingRole};
        // The lists are compared in order, so the model has to report the error role before the
        // action ids.
        QTest::newRow("an action and an error") << 2 << QList<int>{R::IsErrorRole, R::ActionIDsRole};
        QTest::newRow("nothing") << 3 << QList<int>{};
    }
    void changedRolesOnly() {
        QFETCH(int, change);
        QFETCH(QList<int>, roles);
        AssistantMessages model;
        const PlenwickMessage first = message(u"m1"_s, u"Here's"_s);
        model.setMessages({first});
        // The copy keeps its id, so the model can match it to the row it already has.
        PlenwickMessage next = first;
        if (change == 0) next.text += u" the week"_s;
        if (change == 1) next.isStreaming = false;
        if (change == 2) {
            next.isError = true;
            next.actionIDs = {u"a1"_s};
        }
        // The spies start after the first fill, whose signals would otherwise be counted.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setMessages({next});
        QCOMPARE(reset.count(), 0);
        // No signal may come at all here: in Qt, dataChanged with an empty role list means that
        // every role may have changed.
        if (roles.isEmpty()) {
            QCOMPARE(changed.count(), 0);
            return;
        }
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 0);
        // The third argument of dataChanged carries the roles.
        QCOMPARE(changed.first().at(2).value<QList<int>>(), roles);
        QCOMPARE(model.data(model.index(0), R::TextRole).toString(), next.text);
    }
};

QTEST_MAIN(TestAssistantMessages)
}  // namespace tst_AssistantMessages
#include "tst_AssistantMessages.moc"
