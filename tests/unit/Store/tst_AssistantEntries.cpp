// What the assistant's day comes to for the side column: the needs-you entries
// (proposals, lingering and failed actions, items, invitations answered
// elsewhere), the done actions and the done count.

#include "Store/Assistant/AssistantEntries.h"

#include <QRegularExpression>
#include <QTest>

namespace tst_AssistantEntries {
using namespace Qt::StringLiterals;

namespace {

using Status = PlenwickAction::Status;
using Scope = PlenwickAction::Scope;
using Source = PlenwickTriageSource;

// Every dated action falls on this one day, so only the hour decides which of two comes first.
const QDate kDay(2025, 1, 14);

// "id:status@hour" with status r(proposed), a(pplied), c (accepted), u(ndone),
// f(ailed), d(eclined), p(ending); "s" after the status makes it shared; "@-" undated.
PlenwickAction act(const QString& line) {
    PlenwickAction a;
    // The id ends at the first colon, so "fs:fs@8" gives the id "fs" and leaves "fs@8" for the
    // status, scope and time.
    a.id = line.section(u':', 0, 0);
    const QString rest = line.section(u':', 1);
    // At least one character has to follow the colon, as this reads it without a length check.
    const QChar s = rest.at(0);
    // A letter that is not listed ends up as pending, so a mistyped status in a row shows only in
    // the row's result.
    a.status = s == u'r'   ? Status::proposed
               : s == u'a' ? Status::applied
               : s == u'c' ? Status::accepted
               : s == u'u' ? Status::undone
               : s == u'f' ? Status::failed
               : s == u'd' ? Status::declined
                           : Status::pending;
    // In "r@9" the second character is the @, which gives own; in "fs@8" it is the s, which gives
    // shared. The size test covers a bare status such as "a:a".
    a.scope = rest.size() > 1 && rest.at(1) == u's' ? Scope::shared : Scope::own;
    // Without an @ this is empty, and createdAt stays unset just as it does for "@-".
    const QString when = rest.section(u'@', 1);
    if (!when.isEmpty() && when != u"-"_s) a.createdAt = QDateTime(kDay, QTime(when.toInt(), 0));
    return a;
}

// The list keeps the order written in the row. An empty string gives an empty list, because
// skipping empty parts keeps act() from being called without a status to read.
QList<PlenwickAction> acts(const QString& lines) {
    QList<PlenwickAction> out;
    for (const QString& s : lines.split(u' ', Qt::SkipEmptyParts)) out << act(s);
    return out;
}

// "id" a Slack item; "id>act" offers action act as a choice; "id!key" an invitation to event key.
PlenwickTriageItem itemOf(const QString& desc) {
    // The action has to come before the event key: "i1>a!answered" gives i1, a and answered, while
    // "w!waiting" leaves the second group unmatched.
    static const QRegularExpression parts(u"^([^>!]+)(?:>([^!]+))?(?:!(.+))?$"_s);
    const QRegularExpressionMatch m = parts.match(desc);
    PlenwickTriageItem i;
    i.source = Source::slack;
    i.id = m.captured(1);
    if (m.hasCaptured(2) && !m.captured(2).isEmpty()) {
        PlenwickTriageItem::Choice c;
        c.label = u"Accept"_s;
        c.kind = u"accept"_s;
        c.actionId = m.captured(2);
        i.choices << c;
    }
    // An event key turns the item into an invitation but keeps a choice added above, so one item
    // can both offer an action and be dropped for its event.
    if (m.hasCaptured(3) && !m.captured(3).isEmpty()) {
        i.source = Source::invite;
        i.ref = u"invite:"_s + m.captured(3);
    }
    return i;
}

PlenwickTriage triageOf(const QString& descs, qint64 handledCount = 0) {
    PlenwickTriage t;
    for (const QString& s : descs.split(u' ', Qt::SkipEmptyParts)) t.needsYou << itemOf(s);
    t.handledCount = handledCount;
    return t;
}

QSet<QString> setOf(const QString& ids) {
    const QStringList list = ids.split(u' ', Qt::SkipEmptyParts);
    return QSet<QString>(list.begin(), list.end());
}

// Events by key: "answered" (accepted), "waiting" (needs a reply), "cancelled".
std::optional<CalendarEvent> eventNamed(const QString& key) {
    // Any other key is an event the lookup does not know, which is how the row with "unknown"
    // tests an invitation without an event.
    if (key != u"answered"_s && key != u"waiting"_s && key != u"cancelled"_s) return std::nullopt;
    CalendarEvent e;
    e.id = key;
    Attendee me;
    me.isSelf = true;
    e.attendees << me;
    // Only "answered" gets a response. The cancelled event has none, so its invitation can drop
    // only because of the event's status.
    if (key == u"answered"_s) e.myResponse = u"accepted"_s;
    if (key == u"cancelled"_s) e.status = u"cancelled"_s;
    return e;
}

// Joining the ids in order lets one comparison check both which entries are there and how they are
// sorted. The prefix tells the kinds apart: "p-" for an action, "t-" for an item.
QString entryIds(const QList<PlenwickNeedsEntry>& entries) {
    QStringList out;
    for (const PlenwickNeedsEntry& e : entries) out << e.id();
    return out.join(u' ');
}

}  // namespace

class TestAssistantEntries : public QObject {
    Q_OBJECT

private slots:
    void needsYou_data() {
        QTest::addColumn<QString>("items");
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QString>("lingering");
        QTest::addColumn<QString>("failedHere");
        QTest::addColumn<QString>("expected");

        QTest::newRow("nothing") << ""
                                 << ""
                                 << ""
                                 << ""
                                 << "";
        // Action a from 9 o'clock comes before b from 11 although it is listed second; the items
        // follow in the order they were given.
        QTest::newRow("proposals before items, oldest first") << "i1 i2"
                                                              << "b:r@11 a:r@9"
                                                              << ""
                                                              << ""
                                                              << "p-a p-b t-i1 t-i2";
        // z has no time and goes first. x and y share 10 o'clock and must stay as listed, so the
        // sort by time may not swap equals.
        QTest::newRow("undated proposal first, equal times keep order") << ""
                                                                        << "x:r@10 y:r@10 z:r@-"
                                                                        << ""
                                                                        << ""
                                                                        << "p-z p-x p-y";
        // Of the ten actions three remain, sorted by hour: fs at 8, l at 9, r at 10. fo is named
        // in failedHere but is not shared, fe is shared but not named there, and l is applied and
        // stays only because it lingers.
        QTest::newRow("only proposals, lingering and shared failures here")
            << ""
            << "p:p@8 a:a@8 c:c@8 d:d@8 u:u@8 fo:f@8 fs:fs@8 fe:fs@8 l:a@9 r:r@10"
            << "l"
            << "fs fo"
            << "p-fs p-l p-r";
        // Item i1 already offers action a, so a gets no entry of its own; b is offered by no item
        // and keeps its entry.
        QTest::newRow("an item's choice stands for its action") << "i1>a"
                                                                << "a:r@9 b:r@10"
                                                                << ""
                                                                << ""
                                                                << "p-b t-i1";
        // The invitation is answered, so i1 drops. Only items that stay may hide their actions;
        // otherwise a would be missing from both kinds of entry.
        QTest::newRow("the action comes back when its item drops") << "i1>a!answered"
                                                                   << "a:r@9"
                                                                   << ""
                                                                   << ""
                                                                   << "p-a";
        QTest::newRow("invitations: answered and cancelled drop, waiting and unknown stay")
            << "w!waiting a!answered c!cancelled u!unknown"
            << ""
            << ""
            << ""
            << "t-w t-u";
        // Both carry the server id "same", and the prefix alone keeps the two entry ids distinct.
        QTest::newRow("an item and an action of one server id") << "same"
                                                                << "same:r@9"
                                                                << ""
                                                                << ""
                                                                << "p-same t-same";
    }

    void needsYou() {
        QFETCH(QString, items);
        QFETCH(QString, actions);
        QFETCH(QString, lingering);
        QFETCH(QString, failedHere);
        QFETCH(QString, expected);
        // eventNamed goes in as the lookup, so the function under test finds events by key without
        // a store.
        const auto entries =
            assistant::needsYouEntries(triageOf(items), acts(actions), setOf(lingering), setOf(failedHere), eventNamed);
        QCOMPARE(entryIds(entries), expected);
    }

    void anInviteWithoutTheInvitePrefixStays() {
        PlenwickTriageItem item = itemOf(u"x"_s);
        item.source = Source::invite;
        // "answered" is a key eventNamed knows as accepted. Looking up the bare ref would drop the
        // item, so the entry stays only if the prefix is required first.
        item.ref = u"answered"_s;
        PlenwickTriage t;
        t.needsYou << item;
        QCOMPARE(entryIds(assistant::needsYouEntries(t, {}, {}, {}, eventNamed)), u"t-x"_s);
    }

    void anEntryWhoseActionChangedIsAnotherValueOfTheSameId() {
        PlenwickAction a = act(u"a:r@9"_s);
        const PlenwickNeedsEntry before = PlenwickNeedsEntry::proposal(a);
        // Only the content changes here. The id must hold still so the entry is recognised as the
        // same one, while the comparison must still notice the edit.
        a.summary = u"Edited"_s;
        const PlenwickNeedsEntry after = PlenwickNeedsEntry::proposal(a);
        QCOMPARE(before.id(), after.id());
        QVERIFY(before != after);
    }

    void done_data() {
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QString>("cleared");
        // handled is how many handled items are loaded, handledCount the number the server
        // reports.
        QTest::addColumn<int>("handled");
        QTest::addColumn<int>("handledCount");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("count");

        // Applied, accepted, undone and failed actions are listed, but only a and b count as done:
        // 2 plus the server's 5 makes 7.
        QTest::newRow("two applied, one undone, one failed; count from the server") << "a:a b:c u:u f:f r:r d:d p:p"
                                                                                    << "" << 0 << 5 << "a b u f" << 7;
        // Three loaded items plus a and b make 5; with the server's 5 it would have been 7.
        QTest::newRow("a loaded handled list wins over the server's count") << "a:a b:c u:u f:f"
                                                                            << "" << 3 << 5 << "a b u f" << 5;
        // With all four cleared the actions add nothing, and the server's 5 is left.
        QTest::newRow("cleared actions leave the list and the count") << "a:a b:c u:u f:f"
                                                                      << "a b u f" << 0 << 5 << "" << 5;
        QTest::newRow("partly cleared") << "a:a b:c"
                                        << "a" << 0 << 0 << "b" << 1;
    }

    void done() {
        QFETCH(QString, actions);
        QFETCH(QString, cleared);
        QFETCH(int, handled);
        QFETCH(int, handledCount);
        QFETCH(QString, expected);
        QFETCH(int, count);
        // The count below is taken from this already filtered list, which is why clearing an
        // action lowers both.
        const QList<PlenwickAction> done = assistant::doneActions(acts(actions), setOf(cleared));
        QStringList ids;
        for (const PlenwickAction& a : done) ids << a.id;
        QCOMPARE(ids.join(u' '), expected);
        QList<PlenwickTriageItem> handledItems;
        // Only the number of handled items matters, so they are plain items named h0, h1 and so
        // on.
        for (int i = 0; i < handled; ++i) handledItems << itemOf(u"h"_s + QString::number(i));
        QCOMPARE(assistant::doneCount(done, handledItems, handledCount), count);
    }
};

QTEST_MAIN(TestAssistantEntries)
}  // namespace tst_AssistantEntries
#include "tst_AssistantEntries.moc"
