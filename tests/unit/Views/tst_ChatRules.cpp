// The chat's rules: the streaming fade's ramps, action batches with their
// titles and previews, the chips' flow, follow-scroll, what an action row shows
// in each status and kind with its stale timer, the composer's limits, prompts
// and file attach, the choices' form, the Slack draft's edit and the page's tab.

#include "Views/Main/Plenwick/AssistantPanel/ActionBatch.h"
#include "Views/Main/Plenwick/AssistantPanel/ActionRowRules.h"
#include "Views/Main/Plenwick/AssistantPanel/ChatRules.h"
#include "Views/Main/Plenwick/AssistantPanel/ComposerRules.h"
#include "Views/Main/Plenwick/AssistantPanel/FollowScroll.h"
#include "Views/Main/Plenwick/AssistantPanel/FollowScrollState.h"
#include "Views/Main/Plenwick/AssistantPanel/PlenwickFlowRules.h"
#include "Views/Main/Plenwick/AssistantPanel/StreamingInline.h"
#include "Views/Main/Plenwick/PlenwickPage/PlenwickPageRules.h"

#include <QKeyEvent>
#include <QLocale>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <functional>

namespace tst_ChatRules {
using namespace Qt::StringLiterals;

namespace {

using K = PlenwickAction::Kind;
using S = PlenwickAction::Status;
using PlenwickMarkdown::Styled;
using PlenwickMarkdown::StyledRun;

// A fixed UTC moment. The rules under test are handed the current time as an argument, so ages and
// delays measured from it come out the same on any day and in any zone.
const QDateTime kNow(QDate(2025, 1, 14), QTime(10, 12), QTimeZone::utc());

// An empty summary becomes the id, so a row built here is never without a summary unless its id is
// empty too. Fields that are not set here keep the defaults of PlenwickAction.
PlenwickAction action(const QString& id, K kind, S status = S::proposed, const QString& summary = {}) {
    PlenwickAction a;
    a.id = id;
    a.kind = kind;
    a.status = status;
    a.summary = summary.isEmpty() ? id : summary;
    return a;
}

// The payload's title and the summary differ on purpose: for "A" they are "A" and "summary of A",
// so a preview that took the summary instead of the title would show it at once.
PlenwickAction titled(const QString& id, const QString& title) {
    PlenwickAction a = action(id, K::createTask, S::applied, u"summary of "_s + id);
    a.payload = PlenwickJSON::Object{{u"title"_s, title}};
    return a;
}

// One run in opaque black: an opacity below 1 read back from the composed runs can then come only
// from the fade.
Styled plain(const QString& text) { return {StyledRun{text, QColor(0, 0, 0)}}; }

// The opacity the character at `i` is drawn with.
double alphaAt(const Styled& runs, qsizetype i) {
    // Counts the characters of the runs already passed. With runs "abc" and "def" and i = 4, the
    // first run fails 4 < 3, base becomes 3, and 4 < 6 picks the second run.
    qsizetype base = 0;
    for (const StyledRun& r : runs) {
        if (i < base + r.text.size()) return r.color.alphaF();
        base += r.text.size();
    }
    // Past the end of the runs. No colour has an opacity of -1, so an index that is out of range
    // fails the comparison it is used in.
    return -1;
}

// Leaving out the action or the detail gives a choice without one, which is different from a
// choice whose detail is blank; choiceForms checks both.
PlenwickChoice choice(const QString& label, std::optional<QString> actionId = {}, std::optional<QString> detail = {}) {
    PlenwickChoice c;
    c.label = label;
    c.actionId = std::move(actionId);
    c.detail = std::move(detail);
    return c;
}

enum class Input { none, wheel, keyInColumn, keyElsewhere, undoInColumn };

// Stands for the chat's list and its rows: a wheel turn or a key it is given
// moves the content (onInput) while the input is being handled, as the list
// and the keyboard's focus-following do.
class InputItem : public QQuickItem {
public:
    using QQuickItem::QQuickItem;
    // May be left empty, and the input is then just accepted. When set, it runs inside the event
    // handler, so the geometry it reports arrives before the handling of that input has ended.
    std::function<void()> onInput;

protected:
    // The event is accepted after the move, so it counts as handled here and the move has already
    // been reported by the time sendEvent returns.
    void wheelEvent(QWheelEvent* event) override {
        if (onInput) onInput();
        event->accept();
    }
    // Accepting matters for the row: Qt Quick offers a key that the focused item leaves unaccepted
    // to its parent items, and here the parent is the column, an InputItem as well.
    void keyPressEvent(QKeyEvent* event) override {
        if (onInput) onInput();
        event->accept();
    }
};

}  // namespace

// Qt Test runs the private slots as test functions, and a slot named with _data fills the table
// for its namesake, which then runs once per row. The same object serves them, so each test keeps
// its state in local variables and none depends on another having run.
class TestChatRules : public QObject {
    Q_OBJECT

private slots:
    // ---- streaming ----

    void firstTextShowsAtOnce() {
        // absorb takes the total length of the text so far, not what was added. For `empty`, a
        // length of 0 does not use up the first showing: the 4 characters at 0.1 s still appear at
        // once, and only the step from 4 to 9 makes a tail that fades.
        pw::StreamingInline s;
        s.absorb(5, 0, false);
        QCOMPARE(s.settled(), 5);
        QVERIFY(s.tails().isEmpty());
        pw::StreamingInline empty;
        empty.absorb(0, 0, false);
        empty.absorb(4, 0.1, false);
        QVERIFY(empty.tails().isEmpty());
        empty.absorb(9, 0.2, false);
        QCOMPARE(empty.tails().size(), 1);
    }

    void arrivalsRampAndArePruned() {
        // The ramp lasts 0.2 s. The first 2 characters show at once, and the next three calls make
        // the tails 2 to 4, 4 to 6 and 6 to 8, each with its own arrival time.
        pw::StreamingInline s(0.2);
        s.absorb(2, 0, false);
        s.absorb(4, 0, false);
        s.absorb(6, 0.05, false);
        s.absorb(8, 0.10, false);
        QCOMPARE(s.tails().size(), 3);
        // The fourth arrival at 0.26 s drops the first two (0.26 and 0.21 s old) and keeps the third.
        s.absorb(10, 0.26, false);
        // What is left is 6 to 8, now 0.16 s old, and the new 8 to 10. Old tails are let go while
        // new text is absorbed, without a separate call.
        QCOMPARE(s.tails().size(), 2);
        QCOMPARE(s.tails().front().start, 6);

        // Characters 3 to 6 arrive at 1.0 s, so index 4 is in the fading tail and index 1 in the
        // text shown at once. Over a ramp of 0.2 s the tail's opacity is 0 on arrival, a half at
        // 1.1 s and full at 1.2 s.
        pw::StreamingInline ramp(0.2);
        ramp.absorb(3, 0, false);
        ramp.absorb(6, 1.0, false);
        const Styled runs = plain(u"abcdef"_s);
        QCOMPARE(alphaAt(ramp.composedRuns(runs, 1.0, false, Qt::black), 4), 0.0);
        // A tolerance is needed because 1.1 - 1.0 is not exact in floating point and QColor stores
        // its alpha as an integer, so a half does not come back as exactly 0.5.
        QVERIFY(qAbs(alphaAt(ramp.composedRuns(runs, 1.1, false, Qt::black), 4) - 0.5) < 0.01);
        QCOMPARE(alphaAt(ramp.composedRuns(runs, 1.2, false, Qt::black), 4), 1.0);
        QCOMPARE(alphaAt(ramp.composedRuns(runs, 1.1, false, Qt::black), 1), 1.0);
    }

    void shrinkingAndReducedMotionShowEverything() {
        pw::StreamingInline s;
        s.absorb(3, 0, false);
        s.absorb(6, 0.01, false);
        // The length falls from 6 to 4 while characters 3 to 6 are still fading. Their positions
        // no longer fit the text, so the tails are dropped and what remains is shown in full.
        s.absorb(4, 0.02, false);
        QVERIFY(s.tails().isEmpty());
        pw::StreamingInline still;
        still.absorb(3, 0, true);
        still.absorb(8, 0.01, true);
        QVERIFY(still.tails().isEmpty());
        // With motion reduced the cursor keeps its full 0.55 whatever the time; a quarter of a
        // second into the pulse is a moment where a moving cursor would have left its peak.
        QCOMPARE(pw::StreamingInline::cursorOpacity(123.25, true), 0.55);
    }

    // Characters that leave the front of the block (settled above it) take
    // nothing that is still fading with them: the rest fades on where it is.
    void droppedFrontKeepsTheFade() {
        // The second call makes the tail 300 to 310. Dropping 290 from the front shifts it to 10
        // to 20, with its arrival time of 1.0 s kept.
        pw::StreamingInline s(0.2);
        s.absorb(300, 0, false);
        s.absorb(310, 1.0, false);
        s.drop(290);
        // settled() counts the characters taken in so far, those still fading included: 310 - 290
        // = 20, although the last ten are not at full opacity yet.
        QCOMPARE(s.settled(), 20);
        QCOMPARE(s.tails().size(), 1);
        QCOMPARE(s.tails().front().start, 10);
        QCOMPARE(s.tails().front().end, 20);
        // The runs handed over must match the text left after the drop, 20 characters. Index 15
        // lies in the shifted tail, half way up its ramp at 1.1 s, and index 5 lies before it.
        const Styled runs = plain(QString(20, u'x'));
        QVERIFY(qAbs(alphaAt(s.composedRuns(runs, 1.1, false, Qt::black), 15) - 0.5) < 0.01);
        QCOMPARE(alphaAt(s.composedRuns(runs, 1.1, false, Qt::black), 5), 1.0);
        // A drop past what was still fading leaves nothing fading.
        s.drop(25);
        // Dropping 25 when 20 are left stops at 0 and does not go negative, so the next length
        // absorbed is not measured from a position before the text.
        QCOMPARE(s.settled(), 0);
        QVERIFY(s.tails().isEmpty());
    }

    void cursorPulsesOnceASecond() {
        // The peak falls on whole seconds and the lowest point half a second later, where the
        // opacity is 0.55 * 0.35 = 0.1925. Time is in seconds.
        QCOMPARE(pw::StreamingInline::cursorOpacity(100.0, false), 0.55);
        QVERIFY(qAbs(pw::StreamingInline::cursorOpacity(100.5, false) - 0.1925) < 1e-9);
        pw::StreamingInline s;
        s.absorb(1, 0, false);
        const Styled out = s.composedRuns(plain(u"a"_s), 0, false, QColor(1, 2, 3));
        // The cursor is a run of its own after the text, so it is found at the back however the
        // text was split by its fades.
        QCOMPARE(out.back().text, u" \u258D"_s);
        // rgb() leaves the alpha out, so this checks that the cursor takes the ink's colour,
        // whatever its opacity at that moment.
        QCOMPARE(out.back().color.rgb(), QColor(1, 2, 3).rgb());
    }

    void runsWithoutColourFadeFromTheInk() {
        pw::StreamingInline s(0.2);
        s.absorb(1, 0, false);
        s.absorb(2, 1, false);
        // The run is split where the tail begins: out[0] is "a", out[1] is the fading "b", and the
        // cursor follows. An invalid QColor has no colour to fade, so the ink passed in stands in
        // for it.
        const Styled out = s.composedRuns({StyledRun{u"ab"_s, QColor()}}, 1.1, false, QColor(9, 9, 9));
        QCOMPARE(out[1].color.rgb(), QColor(9, 9, 9).rgb());
        QVERIFY(qAbs(out[1].color.alphaF() - 0.5) < 0.01);
    }

    // The rich text composed at every delta and frame, with what no fade
    // touches kept from the call before, is that of the composed runs written
    // out whole: as runs grow, split, restyle, shrink and change colour, whether
    // the runs are compared with those of the call before or the caller says
    // how many of them it left as they were.
    void composedTextIsThatOfTheComposedRuns_data() {
        QTest::addColumn<bool>("told");
        QTest::newRow("compared") << false;
        QTest::newRow("told what is unchanged") << true;
    }
    void composedTextIsThatOfTheComposedRuns() {
        QFETCH(bool, told);
        // The fixed seed makes both rows of the table go through the same 400 steps, and makes a
        // failure at some step come back at that step.
        QRandomGenerator random(5);
        const PlenwickMarkdown::InlineStyle style{QColor(200, 150, 0), u"mono"_s, 12};
        pw::StreamingInline s(0.2);
        Styled runs;
        double now = 10;
        for (int step = 0; step < 400; ++step) {
            // 0 to 5 add text, 6 restyles the last run, 7 removes it, 8 edits the first run and 9
            // leaves the runs alone but changes the ink. With no runs yet, text is added whatever
            // the number is.
            const int what = int(random.bounded(10));
            // How many leading runs this step leaves as they were.
            qsizetype unchanged = runs.size();
            // The check for no runs also protects the branches below, which call last(), first()
            // and removeLast(); those must not be called on an empty list.
            if (what < 6 || runs.isEmpty()) {
                StyledRun run{u"word %1 "_s.arg(step), QColor(20, 20, 20)};
                run.bold = random.bounded(3) == 0;
                run.code = random.bounded(5) == 0;
                // Half of the time the new words join the last run, which is then no longer as it
                // was, so the count goes down by one. The bold and code drawn for the new run are
                // lost in that case. A newly appended run leaves the count alone, since the runs
                // before it are untouched.
                if (!runs.isEmpty() && random.bounded(2)) {
                    runs.last().text += run.text;
                    --unchanged;
                } else {
                    runs.append(run);
                }
            } else if (what == 6) {
                runs.last().italic = !runs.last().italic;
                --unchanged;
            } else if (what == 7) {
                // With 5 runs, 4 remain and the count goes from 5 to 4: every run still there is
                // as it was. The count must never exceed what truly stayed the same, because text
                // kept from the call before is trusted on the strength of it.
                runs.removeLast();
                --unchanged;
            } else if (what == 8) {
                // These characters have to be escaped in rich text, so the written form grows by
                // more than the text does. A change in the first run leaves no leading run
                // untouched, hence 0.
                runs.first().text += u"<&>"_s;
                unchanged = 0;
            }
            // 0.05 s is shorter than the ramp of 0.2 s, so tails overlap; 0.3 s is longer, so the
            // tails from before have finished by the next arrival.
            now += random.bounded(2) ? 0.05 : 0.3;
            s.absorb(PlenwickMarkdown::length(runs), now, false);
            const QColor ink = what == 9 ? QColor(1, 2, 3) : QColor(9, 9, 9);
            // On arrival, half way up the ramp and after it has ended. The last of these lies
            // later than the next step's time, which is at most 0.3 s on, so the kept text must
            // also be right when the time it is asked for goes back.
            for (const double at : {now, now + 0.1, now + 0.5}) {
                // The reference: the composed runs are written out whole on each pass, with
                // nothing kept from before. The ink goes in twice, for the fades and cursor in
                // composedRuns and for the writing itself.
                const QString expected = PlenwickMarkdown::richText(s.composedRuns(runs, at, false, ink), ink, style);
                // Passing 0 promises nothing, which leaves it to composed to compare the runs with
                // those of its last call. The result must be the same text, character for
                // character.
                if (s.composed(runs, at, false, ink, style, told ? unchanged : 0) != expected)
                    QFAIL(qPrintable(u"differs at %1"_s.arg(step)));
                // The runs do not change between the three times, so from the second pass on the
                // caller may vouch for them all; only the fades and the cursor still move.
                unchanged = runs.size();
            }
        }
    }

    // ---- batches ----

    void grouping() {
        // A part is either a single action, under the action's own id, or a batch, whose id is
        // "batch:" and the id of its first member. The list of ids therefore shows both the order
        // and what was grouped.
        const auto ids = [](const QList<ActionBatch::Part>& parts) {
            QStringList out;
            for (const ActionBatch::Part& p : parts) out << p.id();
            return out;
        };
        // Three moves stay three rows; the four in the next list are enough to become a batch.
        const QList<PlenwickAction> three{action(u"a"_s, K::moveEvent), action(u"b"_s, K::moveEvent),
                                          action(u"c"_s, K::moveEvent)};
        QCOMPARE(ids(ActionBatch::group(three)), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
        QList<PlenwickAction> mixed{action(u"t1"_s, K::createTask), action(u"m1"_s, K::moveEvent),
                                    action(u"t2"_s, K::createTask), action(u"m2"_s, K::moveEvent),
                                    action(u"m3"_s, K::moveEvent),  action(u"t3"_s, K::createTask),
                                    action(u"m4"_s, K::moveEvent)};
        const QList<ActionBatch::Part> parts = ActionBatch::group(mixed);
        // The batch stands where its first move stood, and m2, m3 and m4 are taken out of their
        // places between the tasks. The three tasks are too few to be grouped and keep their
        // order.
        QCOMPARE(ids(parts), (QStringList{u"t1"_s, u"batch:m1"_s, u"t2"_s, u"t3"_s}));
        QCOMPARE(parts[1].batch()->ids, (QStringList{u"m1"_s, u"m2"_s, u"m3"_s, u"m4"_s}));
        QList<PlenwickAction> slack;
        for (int i = 0; i < 5; ++i) slack << action(QString::number(i), K::replySlack);
        // Slack replies stay single even at five, one more than made a batch of the moves: the
        // kind decides as well as the count.
        QCOMPARE(ActionBatch::group(slack).size(), 5);
        QVERIFY(ActionBatch::group({}).isEmpty());
        // A batch without members still has an id, the bare prefix, so asking for it does not need
        // a first member to exist.
        QCOMPARE(ActionBatch{}.id(), u"batch:"_s);
    }

    void titles_data() {
        QTest::addColumn<K>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("waiting");
        QTest::addColumn<QString>("title");
        QTest::newRow("one move waits") << K::moveEvent << 1 << true << u"1 event to change"_s;
        QTest::newRow("moves done") << K::moveEvent << 6 << false << u"Moved 6 events"_s;
        QTest::newRow("one review") << K::reviewGitHubPR << 1 << true << u"1 review to send"_s;
        QTest::newRow("reviews") << K::reviewGitHubPR << 3 << true << u"3 reviews to send"_s;
        QTest::newRow("one reply") << K::rsvp << 1 << true << u"1 replies to send"_s;
        QTest::newRow("one hold") << K::holdTime << 1 << false << u"Held 1 blocks of time"_s;
        QTest::newRow("tasks done") << K::completeTask << 1 << false << u"Marked 1 task done"_s;
        // A kind without a waiting phrase of its own falls back to the general wording, while the
        // same family, once done, can have one, as "Marked 1 task done" shows.
        QTest::newRow("tasks wait") << K::createTask << 4 << true << u"4 changes for you to OK"_s;
        QTest::newRow("removals") << K::deleteEvent << 2 << true << u"2 events to remove"_s;
        // An action of unknown kind cannot be described by a verb, so a finished batch of them is
        // only counted.
        QTest::newRow("unknown done") << K::unknown << 5 << false << u"5 changes"_s;
    }
    void titles() {
        QFETCH(K, kind);
        QFETCH(int, count);
        QFETCH(bool, waiting);
        QFETCH(QString, title);
        QCOMPARE(ActionBatch::title(kind, count, waiting), title);
    }

    void previews() {
        QList<PlenwickAction> five;
        for (const QString& n : {u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s}) five << titled(n, n);
        // Two names are written out and the rest counted: 5 - 2 = 3 more. The numbers passed in
        // are those undone and those failed, and each is added only when there is something to
        // tell.
        QCOMPARE(ActionBatchRow::preview(five, 2, 1),
                 u"A, B and 3 more \u00B7 2 undone \u00B7 1 didn\u2019t go through"_s);
        QCOMPARE(ActionBatchRow::preview(five.mid(0, 2), 0, 0), u"A, B"_s);
        // All four are undone, and the preview leaves the count out; in that state the batch's
        // title says it, as batchLooks shows.
        QCOMPARE(ActionBatchRow::preview(five.mid(0, 4), 4, 0), u"A, B and 2 more"_s);
        // Both lead-ins, "Done: " and "Scheduled: ", are taken off before the length is measured,
        // so the 50 x's are what gets cut.
        QCOMPARE(ActionBatchRow::shortName(titled(u"x"_s, u"Done: Scheduled: "_s + QString(50, u'x'))),
                 QString(32, u'x') + u'\u2026');
        // 34 characters are left whole and 35 are cut to 32 and an ellipsis, which makes 33. The
        // limit lies above the cut length, so a name is not shortened just to save one or two
        // characters.
        QCOMPARE(ActionBatchRow::shortName(titled(u"x"_s, QString(34, u'y'))), QString(34, u'y'));
        QCOMPARE(ActionBatchRow::shortName(titled(u"x"_s, QString(35, u'y'))), QString(32, u'y') + u'\u2026');
        // No title in the payload here, so the summary is used, with its lead-in "Added: " removed
        // in the same way.
        QCOMPARE(ActionBatchRow::shortName(action(u"s"_s, K::createTask, S::proposed, u"Added: Milk"_s)), u"Milk"_s);
    }

    void batchLooks() {
        QList<PlenwickAction> moves;
        for (int i = 0; i < 6; ++i) moves << action(QString::number(i), K::moveEvent);
        // Answers for each action whether it can be undone here. The two flags after it say that
        // the batch is being worked on and that its rows are unfolded.
        const auto none = [](const PlenwickAction&) { return false; };
        ActionBatchRow::Look waiting = ActionBatchRow::look(moves, none, false, false);
        QCOMPARE(waiting.glyph, ActionBatchRow::Look::Glyph::sparkle);
        QCOMPARE(waiting.title, u"6 events to change"_s);
        QCOMPARE(waiting.trailing, ActionBatchRow::Look::Trailing::waiting);
        QCOMPARE(waiting.chevronHelp, u"Show all 6"_s);
        // Work in progress takes the place of the waiting controls, though the actions themselves
        // are still only proposed.
        QCOMPARE(ActionBatchRow::look(moves, none, true, true).trailing, ActionBatchRow::Look::Trailing::working);
        QCOMPARE(ActionBatchRow::look(moves, none, false, true).chevronHelp, u"Hide them"_s);

        // The loop changes the list in place, so the look below is that of a batch in which
        // nothing is left to undo.
        for (PlenwickAction& a : moves) a.status = S::undone;
        const ActionBatchRow::Look undone = ActionBatchRow::look(moves, none, false, false);
        QCOMPARE(undone.title, u"Undid 6 changes"_s);
        QCOMPARE(undone.glyph, ActionBatchRow::Look::Glyph::undone);
        QCOMPARE(undone.trailing, ActionBatchRow::Look::Trailing::none);

        // mid() gives a list of its own, so marking these five as applied leaves `moves` as it
        // was.
        QList<PlenwickAction> done = moves.mid(0, 5);
        for (PlenwickAction& a : done) a.status = S::applied;
        // Refuses ids 0 and 1, so 3 of the 5 can be undone here and the button says "Undo 3". When
        // none is refused it says "Undo all".
        const auto here = [](const PlenwickAction& a) { return a.id != u"0"_s && a.id != u"1"_s; };
        QCOMPARE(ActionBatchRow::look(done, here, false, false).undoLabel, u"Undo 3"_s);
        QCOMPARE(ActionBatchRow::look(
                     done, [](const PlenwickAction&) { return true; }, false, false)
                     .undoLabel,
                 u"Undo all"_s);
        // The title counts the whole batch, not the part that can be undone here: five were moved,
        // even though the undo covers three.
        QCOMPARE(ActionBatchRow::look(done, here, false, false).title, u"Moved 5 events"_s);
    }

    // ---- flow ----

    void flow() {
        const QList<QSizeF> three{{100, 26}, {100, 26}, {100, 26}};
        // 100 + 6 + 100 = 206 fits in 210 and a third chip would need 312, so it wraps. The
        // reported width is that of the widest line, 206, not the 210 on offer.
        QCOMPARE(pw::flow::sizeThatFits(three, 210, 6), QSizeF(206, 2 * 26 + 6));
        // Without a proposed width nothing wraps: three chips and two gaps, 3 * 100 + 2 * 6 = 312,
        // on one line.
        QCOMPARE(pw::flow::sizeThatFits(three, std::nullopt, 6), QSizeF(312, 26));
        QCOMPARE(pw::flow::sizeThatFits({}, 100, 6), QSizeF(0, 0));
        // A chip wider than the flow sits alone and sticks out; the flow reports the proposed width.
        QCOMPARE(pw::flow::sizeThatFits({{300, 20}, {40, 20}}, 150, 6), QSizeF(150, 46));

        const QList<QSizeF> forty{{40, 20}, {40, 28}, {40, 20}};
        const QList<QRectF> wrapped = pw::flow::place(forty, QRectF(0, 0, 92, 100), 6);
        // The second chip starts at 40 + 6 = 46 and ends at 86, inside 92. The third would end at
        // 132 and goes to the next line, which starts below the tallest chip of the first: 28 + 6
        // = 34.
        QCOMPARE(wrapped[1], QRectF(46, 0, 40, 28));
        QCOMPARE(wrapped[2], QRectF(0, 34, 40, 20));
        // A line that is filled exactly still fits: 3 * 40 + 2 * 6 = 132. One unit less would wrap
        // the third chip.
        QCOMPARE(pw::flow::place(forty, QRectF(0, 0, 132, 100), 6)[2], QRectF(92, 0, 40, 20));
        const QList<QRectF> wide = pw::flow::place({{200, 20}, {40, 20}}, QRectF(0, 0, 150, 100), 6);
        QCOMPARE(wide[0], QRectF(0, 0, 200, 20));
        // A first chip wider than the flow does not leave an empty line above itself, and the chip
        // after it starts at the left edge of the next line, 20 + 6 = 26 down.
        QCOMPARE(wide[1], QRectF(0, 26, 40, 20));
        // The same exact fit without a gap: the second chip begins at 40 and ends at 80, the full
        // width.
        QCOMPARE(pw::flow::place(forty, QRectF(0, 0, 80, 100), 0)[1], QRectF(40, 0, 40, 28));
    }

    // ---- follow-scroll ----

    void followScroll() {
        pw::FollowScroll f;
        // The arguments are the offset, the visible height and the content height. 1000 - 500 -
        // 440 leaves 60 points to the end, which still counts as near; an offset of 439 leaves 61
        // and does not.
        QVERIFY(pw::FollowScroll::isNearEnd(440, 500, 1000));
        QVERIFY(!pw::FollowScroll::isNearEnd(439, 500, 1000));
        QVERIFY(f.shown().has_value());
        // The content grows without the user: still following.
        f.setUserScrolling(false, false, 1000);
        f.setNearEnd(false);
        QVERIFY(f.following());
        // Growth returns a scroll to run. A shrinking column returns nothing, though it is still
        // being followed.
        QVERIFY(f.contentHeightChanged(1000, 1200).has_value());
        QVERIFY(!f.contentHeightChanged(1200, 1100).has_value());
        // The composer under the column grows: the end is pulled back into view; a taller column asks nothing.
        QVERIFY(f.visibleHeightChanged(400, 380).has_value());
        QVERIFY(!f.visibleHeightChanged(380, 400).has_value());
        // The user drags away: it stops following and streamed text no longer pulls it.
        f.setNearEnd(true);
        // The order matters: the drag has to be known before the column is reported as away from
        // the end, or the change would be taken for growth, as above.
        f.setUserScrolling(true, false, 1100);
        f.setNearEnd(false);
        QVERIFY(!f.following());
        QVERIFY(!f.streamTick().has_value());
        QVERIFY(!f.statusChanged().has_value());
        QVERIFY(!f.countChanged(3, 4, false).has_value());
        QVERIFY(!f.visibleHeightChanged(400, 380).has_value());
        // A wheel movement within 150 ms counts as the user's; later ones do not.
        pw::FollowScroll wheel;
        // The wheel sets neither flag, so it is known by its time alone: 2100 is 100 ms after the
        // input and counts, 2200 is 200 ms after it and does not.
        wheel.noteInput(2000);
        wheel.setUserScrolling(false, false, 2100);
        QVERIFY(wheel.userScrolling());
        wheel.setUserScrolling(false, false, 2200);
        QVERIFY(!wheel.userScrolling());
        // Coming back near the end resumes following.
        f.setUserScrolling(false, false, 5000);
        f.setNearEnd(true);
        QVERIFY(f.following());
        // A new message while a turn runs brings the column back, with the settle pass.
        f.setUserScrolling(true, false, 6000);
        f.setNearEnd(false);
        QVERIFY(!f.following());
        // The third argument says that a turn is running. Unlike the countChanged call above, made
        // without one, this gives a scroll although the column had stopped following.
        const auto sent = f.countChanged(4, 6, true);
        QVERIFY(sent && sent->settle);
        f.setUserScrolling(false, false, 6500);
        QVERIFY(f.scrollStillWanted(6500));
        // A scroll asked for just before the user's wheel does not run after it, nor during its flick.
        pw::FollowScroll racing;
        // A scroll is asked for first and carried out later, so scrollStillWanted has to be asked
        // again just before it runs. This object plays through what can happen in between.
        QVERIFY(racing.streamTick().has_value());
        racing.noteInput(7000);
        QVERIFY(!racing.scrollStillWanted(7010));
        // At 7400 the wheel input is 400 ms old and would no longer count by itself; it is the
        // flick still under way that holds the scroll back.
        racing.setUserScrolling(false, true, 7100);
        QVERIFY(!racing.scrollStillWanted(7400));
        racing.setUserScrolling(true, false, 7500);
        QVERIFY(!racing.scrollStillWanted(7900));
        // Once the gesture ends short of 60 points, the column follows on.
        racing.setUserScrolling(false, false, 8000);
        QVERIFY(racing.following());
        QVERIFY(racing.scrollStillWanted(8000));
    }

    // A chat shown afresh (a tab switch) is placed at its end by the column
    // itself; its messages then laying out taller keep it following, so a new
    // proposal comes into view.
    void placingAtTheEndIsTheColumnsOwn() {
        FollowScrollState state;
        QSignalSpy toEnd(&state, &FollowScrollState::scrollToEnd);
        // The numbers are the content's offset, its origin, the visible height and the content
        // height. The distance to the end is origin + content height - visible height - offset,
        // here 0 + 3000 - 500 - 0 = 2500: the column starts at the top.
        state.geometry(0, 0, 500, 3000, false, false);
        // Both ends live on one thread, so this runs inside placeAtEnd. The jump from 0 to 2500
        // thus reaches the state while it is placing the column, as it does when a list moves at
        // once. It has to be connected before placeAtEnd is called.
        connect(&state, &FollowScrollState::placeAtEndNow, &state,
                [&state] { state.geometry(2500, 0, 500, 3000, false, false); });
        state.placeAtEnd();
        // The rows come out 400 taller, so the end moves to 2900 and is 400 away. With no input
        // from the user that is growth, and a scroll to the end follows.
        state.geometry(2500, 0, 500, 3400, false, false);
        QVERIFY(state.following());
        QVERIFY(!state.userScrolling());
        // The scroll is waited for with the event loop running, so this holds whether it is sent
        // at once or a little later.
        QTRY_VERIFY(toEnd.count() > 0);
    }

    // After the column's own scroll to the end, the list lays out the rows it
    // made there and lets go of those far above: it estimates their room
    // afresh, so its origin moves while what is shown stays, and its content
    // may move too as the rows grow, whether or not a scroll to the end is
    // still on its way. None of that is the user's: only their input is, a
    // wheel turn over the column or a key that scrolls with the focus in it.
    void aMovedOriginIsNotTheUsers_data() {
        QTest::addColumn<double>("contentY");
        QTest::addColumn<double>("originY");
        QTest::addColumn<int>("input");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("following");
        // In every row the end is more than 60 points away after the move, so distance alone
        // cannot decide. Here it is at -400 + 3600 - 500 = 2700, 200 below the unchanged offset of
        // 2500.
        QTest::newRow("the list's origin moves") << 2500.0 << -400.0 << int(Input::none) << false << true;
        // The end is at 3100 and the offset goes back from 2500 to 2100. The same numbers under a
        // wheel turn appear below; in both it is the input that makes the move the user's.
        QTest::newRow("the content moves (the keyboard)") << 2100.0 << 0.0 << int(Input::keyInColumn) << false << false;
        QTest::newRow("growth after a scroll came") << 2380.0 << 0.0 << int(Input::none) << false << true;
        // The offset and the origin move together here, by -60 and -200, with the end at -200 +
        // 3600 - 500 = 2900, 460 away.
        QTest::newRow("growth while a scroll is on its way") << 2440.0 << -200.0 << int(Input::none) << true << true;
        QTest::newRow("the user's wheel during growth") << 2100.0 << 0.0 << int(Input::wheel) << true << false;
        QTest::newRow("typing in the composer during growth")
            << 2380.0 << 0.0 << int(Input::keyElsewhere) << true << true;
        // A key handled in the column is not enough: it has to be one that scrolls. Together with
        // the row above, this separates where the focus is from what the key does.
        QTest::newRow("Ctrl+Z with the focus in the column during growth")
            << 2380.0 << 0.0 << int(Input::undoInColumn) << true << true;
    }
    void aMovedOriginIsNotTheUsers() {
        QFETCH(double, contentY);
        QFETCH(double, originY);
        QFETCH(int, input);
        QFETCH(bool, pending);
        QFETCH(bool, following);
        QQuickWindow window;
        window.resize(400, 600);
        // The row is a child of the column and the composer its sibling, so the focus is inside
        // the column in one case and outside it in the other. Only the column is given to the
        // state as its view.
        InputItem column(window.contentItem());
        column.setSize({400, 500});
        InputItem row(&column);
        InputItem composer(window.contentItem());
        FollowScrollState state;
        state.setView(&column);
        window.show();
        // The key event below is sent to the window and passed on to the item with the focus, so
        // the window has to be active before the focus is set and used.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        (input == int(Input::keyElsewhere) ? composer : row).forceActiveFocus();
        QSignalSpy toEnd(&state, &FollowScrollState::scrollToEnd);
        // The column begins exactly at its end: 2500 + 500 = 3000.
        state.geometry(2500, 0, 500, 3000, false, false);
        // A stream tick asks for a scroll to the end; it has run already, or not yet.
        state.streamTick();
        // Waiting runs the event loop until the scroll has been sent. Without the wait the test
        // goes straight on, and the scroll asked for above may still be outstanding when the
        // geometry changes.
        if (!pending) QTRY_COMPARE(toEnd.count(), 1);
        // Taken after the wait and before the move, so what is compared at the end is only what
        // the move leads to, or what was still outstanding.
        const qsizetype before = toEnd.count();
        // The rows laid out taller at the same time: the end is now out of view.
        // A move of the user's reaches the state while their input is handled.
        const auto move = [&] { state.geometry(contentY, originY, 500, 3600, false, false); };
        // Called outside any event, as when the list lays itself out: the state has no input to
        // tie the move to.
        if (input == int(Input::none)) {
            move();
        } else if (input == int(Input::wheel)) {
            // The move is hung on the column alone, since the event is sent straight to it and
            // does not pass through the window. An angle of 120 is one notch of an ordinary wheel,
            // which has no scroll phases.
            column.onInput = move;
            QWheelEvent wheel({200, 250}, {200, 250}, {}, {0, 120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QCoreApplication::sendEvent(&column, &wheel);
        } else {
            // Both get the move, but the key reaches the one that has the focus, so it happens
            // once.
            row.onInput = move;
            composer.onInput = move;
            const bool undo = input == int(Input::undoInColumn);
            // Tab stands for a key that moves the focus and scrolls with it; Ctrl+Z does not
            // scroll. The row "typing in the composer" also uses Tab, so the difference there is
            // the place and not the key.
            QKeyEvent key(QEvent::KeyPress, undo ? Qt::Key_Z : Qt::Key_Tab,
                          undo ? Qt::ControlModifier : Qt::NoModifier);
            QCoreApplication::sendEvent(&window, &key);
        }
        QCOMPARE(state.following(), following);
        // In each row the two are opposites: the following ends exactly when the move is taken for
        // the user's.
        QCOMPARE(state.userScrolling(), !following);
        if (following) {
            // Either a new scroll comes or the one still outstanding arrives; both bring the end
            // back into view.
            QTRY_VERIFY(toEnd.count() > before);
        } else {
            // Gives a scroll that is still outstanding its chance to run. The count must stay as
            // it was, so a scroll asked for before the user's move is given up and not merely
            // late.
            QCoreApplication::processEvents();
            QCOMPARE(toEnd.count(), before);
        }
    }

    // ---- action rows ----

    void rowsByStatus_data() {
        using C = ActionRowRules::Look::Controls;
        // Kind and status travel through the table as int and are cast back in the test. The two
        // flags are whether the action failed on this device's own attempt and whether it has a
        // recipe for its undo here.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("failedHere");
        QTest::addColumn<bool>("inverse");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("subline");
        QTest::addColumn<C>("controls");
        QTest::newRow("pending move") << int(K::moveEvent) << int(S::pending) << false << false << u"calendar"_s
                                      << u"the detail"_s << C::waiting;
        QTest::newRow("proposed task") << int(K::createTask) << int(S::proposed) << false << false << u"sparkle"_s
                                       << u"the detail"_s << C::proposal;
        QTest::newRow("applied with undo")
            << int(K::holdTime) << int(S::applied) << false << true << u"calendar"_s << u"the detail"_s << C::undo;
        // Accepted reads like applied, with the icon of its kind, but without a recipe on hand
        // there is no Undo to offer.
        QTest::newRow("accepted, no recipe here")
            << int(K::rsvp) << int(S::accepted) << false << false << u"envelope"_s << u"the detail"_s << C::none;
        // The recipe is there and still no Undo is shown: for a review the kind rules it out. The
        // row for an unknown kind further down behaves the same way.
        QTest::newRow("review cannot be undone")
            << int(K::reviewGitHubPR) << int(S::applied) << false << true << u"link"_s << u"the detail"_s << C::none;
        QTest::newRow("declined") << int(K::deleteTask) << int(S::declined) << false << false
                                  << u"arrow.uturn.backward"_s << u"Skipped"_s << C::none;
        QTest::newRow("undone") << int(K::updateTask) << int(S::undone) << false << true << u"arrow.uturn.backward"_s
                                << u"Undone"_s << C::none;
        QTest::newRow("failed here") << int(K::createEvent) << int(S::failed) << true << false << u"exclamationmark"_s
                                     << u"It broke"_s << C::failed;
        // The same failure as in the row above, but it did not happen here, so its text is shown
        // without the controls for trying again.
        QTest::newRow("failed elsewhere") << int(K::createEvent) << int(S::failed) << false << false
                                          << u"exclamationmark"_s << u"It broke"_s << C::none;
        QTest::newRow("unknown applied") << int(K::unknown) << int(S::applied) << false << true << u"checkmark"_s
                                         << u"the detail"_s << C::none;
        QTest::newRow("trash") << int(K::deleteEvent) << int(S::applied) << false << true << u"trash"_s
                               << u"the detail"_s << C::undo;
    }
    void rowsByStatus() {
        using C = ActionRowRules::Look::Controls;
        QFETCH(int, kind);
        QFETCH(int, status);
        QFETCH(bool, failedHere);
        QFETCH(bool, inverse);
        QFETCH(QString, symbol);
        QFETCH(QString, subline);
        QFETCH(C, controls);
        PlenwickAction a = action(u"a"_s, K(kind), S(status));
        // Detail and error are both set in every row, so the expected subline proves which of the
        // two the status chose, and that "Skipped" and "Undone" replace them both.
        a.detail = u"the detail"_s;
        a.error = u"It broke"_s;
        ActionRowRules::Facts f;
        f.failedHere = failedHere;
        f.hasLocalInverse = inverse;
        f.now = kNow;
        const ActionRowRules::Look look = ActionRowRules::look(a, f);
        QCOMPARE(look.symbol, symbol);
        QCOMPARE(look.subline, subline);
        QCOMPARE(look.controls, controls);
        // Struck through exactly when the action will not stand: declined or undone. A failed one
        // is not struck.
        QCOMPARE(look.struck, S(status) == S::declined || S(status) == S::undone);
    }

    // A proposal skipped here offers its Undo while the skip can be taken back;
    // it still reads as skipped, and nothing else takes that control.
    void aHeldSkipOffersUndo_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("undo");
        QTest::newRow("skipped here, offer standing") << int(S::declined) << true << true;
        QTest::newRow("skipped, offer gone") << int(S::declined) << false << false;
        // The offer belongs to a skip alone: with the same flag set, an undone action gets no
        // control.
        QTest::newRow("undone, with an offer for it") << int(S::undone) << true << false;
    }
    void aHeldSkipOffersUndo() {
        using C = ActionRowRules::Look::Controls;
        QFETCH(int, status);
        QFETCH(bool, held);
        QFETCH(bool, undo);
        ActionRowRules::Facts f;
        f.now = kNow;
        f.skipHeld = held;
        const ActionRowRules::Look look = ActionRowRules::look(action(u"a"_s, K::holdTime, S(status)), f);
        QCOMPARE(look.controls, undo ? C::undo : C::none);
        QVERIFY(look.struck);
        QCOMPARE(look.symbol, u"arrow.uturn.backward"_s);
    }

    // A proposal's row says what a tap does in the program's words, its button too;
    // one whose target cannot be told shows why and offers no accept.
    void rowSaysTheRealTarget() {
        ActionRowRules::Facts f;
        f.now = kNow;
        PlenwickAction review = action(u"r"_s, K::reviewGitHubPR);
        // The detail names a different pull request than the target does. The target's text must
        // win, or the row would announce one place and act on another.
        review.detail = u"Comment on acme/docs#7"_s;
        f.targetText = u"Comments on acme/web-app#42 on GitHub"_s;
        f.targetButton = u"Comment on acme/web-app#42"_s;
        ActionRowRules::Look look = ActionRowRules::look(review, f);
        QCOMPARE(look.subline, f.targetText);
        QCOMPARE(look.acceptLabel, f.targetButton);
        QVERIFY(look.acceptOffered);
        f.targetText = u"Plenwick can't tell which pull request this is for."_s;
        f.targetButton.clear();
        // It is this flag that withdraws the accept and turns the line into an error; the target
        // text then carries the reason in place of the destination.
        f.targetResolved = false;
        look = ActionRowRules::look(review, f);
        QCOMPARE(look.subline, f.targetText);
        QCOMPARE(look.line, ActionRowRules::Look::Line::error);
        QVERIFY(!look.acceptOffered);
    }

    // A row whose OK met a copy other than the one it was given on shows the
    // current one and says so, as a proposal still offered and as a retry.
    void rowSaysWhenItChangedUnderTheOK_data() {
        QTest::addColumn<PlenwickAction::Status>("status");
        QTest::addColumn<ActionRowRules::Look::Line>("line");
        QTest::addColumn<ActionRowRules::Look::Controls>("controls");
        QTest::newRow("a proposal") << PlenwickAction::Status::proposed << ActionRowRules::Look::Line::text
                                    << ActionRowRules::Look::Controls::proposal;
        QTest::newRow("a retry") << PlenwickAction::Status::failed << ActionRowRules::Look::Line::error
                                 << ActionRowRules::Look::Controls::failed;
    }
    void rowSaysWhenItChangedUnderTheOK() {
        QFETCH(PlenwickAction::Status, status);
        ActionRowRules::Facts f;
        f.now = kNow;
        // Set for both rows. It matters for the retry, whose controls depend on the failure having
        // happened here; the proposal keeps its own controls in spite of it.
        f.failedHere = true;
        PlenwickAction review = action(u"r"_s, K::reviewGitHubPR);
        review.status = status;
        // In the retry the notice of the change is shown and not this error, although the line
        // keeps the error look.
        review.error = u"Couldn't find the GitHub account for that pull request."_s;
        f.targetText = u"Approves acme/web-app#42 on GitHub"_s;
        f.targetButton = u"Approve acme/web-app#42"_s;
        f.askedAgain = true;
        const ActionRowRules::Look look = ActionRowRules::look(review, f);
        QCOMPARE(look.subline, u"Changed since you looked: Approves acme/web-app#42 on GitHub"_s);
        QTEST(look.line, "line");
        QTEST(look.controls, "controls");
        // The same facts without the flag lose the notice, so it comes from the flag alone and not
        // from comparing texts.
        f.askedAgain = false;
        QVERIFY(!ActionRowRules::look(review, f).subline.startsWith(u"Changed"_s));
    }

    void rowDetails() {
        ActionRowRules::Facts f;
        f.now = kNow;
        // A proposal without detail, and the accept titles.
        PlenwickAction bare = action(u"b"_s, K::createLinearIssue);
        // With no detail the subline says why an OK is asked for, so the row is not left blank.
        QCOMPARE(ActionRowRules::look(bare, f).subline, u"Needs your OK \u2014 it touches other people"_s);
        QCOMPARE(ActionRowRules::look(bare, f).acceptLabel, u"Create"_s);
        // A failure without its own text.
        QCOMPARE(ActionRowRules::look(action(u"f"_s, K::holdTime, S::failed), f).subline, u"Couldn't do that."_s);
        // A step that runs here hides its ×; a running proposal's buttons are off.
        f.performing = true;
        QVERIFY(!ActionRowRules::look(action(u"p"_s, K::holdTime, S::pending), f).showsCancel);
        QVERIFY(!ActionRowRules::look(bare, f).buttonsEnabled);
        f.performing = false;
        // A calendar to confirm first.
        f.needsCalendarPick = true;
        const ActionRowRules::Look pick = ActionRowRules::look(action(u"c"_s, K::createEvent, S::pending), f);
        QCOMPARE(pick.subline, u"Pick the calendar it goes on"_s);
        QCOMPARE(pick.controls, ActionRowRules::Look::Controls::confirmCalendar);
        // While the row waits for the user to pick a calendar, time passing does not mean that
        // something is stuck, so no stale timer runs.
        QVERIFY(!pick.staleTimer);
        f.needsCalendarPick = false;
        // A created issue links to it when it has an address, else says so plainly.
        PlenwickAction issue = action(u"i"_s, K::createLinearIssue, S::applied);
        // The link needs the address. Without it, below, the identifier alone gives the same words
        // as plain text.
        issue.result = PlenwickJSON::Object{{u"identifier"_s, u"PLN-9"_s}, {u"url"_s, u"https://linear.example/9"_s}};
        QCOMPARE(ActionRowRules::look(issue, f).line, ActionRowRules::Look::Line::link);
        QCOMPARE(ActionRowRules::look(issue, f).subline, u"Created PLN-9"_s);
        issue.result = PlenwickJSON::Object{{u"identifier"_s, u"PLN-9"_s}};
        QCOMPARE(ActionRowRules::look(issue, f).line, ActionRowRules::Look::Line::text);
        QCOMPARE(ActionRowRules::look(issue, f).subline, u"Created PLN-9"_s);
    }

    void slackReplies() {
        ActionRowRules::Facts f;
        f.now = kNow;
        f.slackText = u"Thanks"_s;
        PlenwickAction reply = action(u"r"_s, K::replySlack);
        // Ten seconds ahead is treated as sending now and twenty as scheduling, so the wording
        // changes with the time left and not merely because a time is set.
        f.slackSendAt = kNow.addSecs(10);
        ActionRowRules::Look look = ActionRowRules::look(reply, f);
        QCOMPARE(look.subline, u"Nothing is sent until you tap Send"_s);
        // The draft shown with the row carries the button for sending, so the row itself offers no
        // accept beside it.
        QCOMPARE(look.controls, ActionRowRules::Look::Controls::none);
        QVERIFY(look.showsSlackDraft);
        f.slackSendAt = kNow.addSecs(20);
        QCOMPARE(ActionRowRules::look(reply, f).subline, u"Nothing is scheduled until you tap Schedule"_s);
        f.slackText.clear();
        // A draft needs both a text and a reply that is still open: the empty text here and the
        // declined status below each take it away.
        QVERIFY(!ActionRowRules::look(reply, f).showsSlackDraft);
        f.slackText = u"Thanks"_s;
        reply.status = S::declined;
        QVERIFY(!ActionRowRules::look(reply, f).showsSlackDraft);
        // Sent at once: nothing left to undo; scheduled for later: it can be taken back.
        reply.status = S::applied;
        f.hasLocalInverse = true;
        // The recipe for undo is present in both cases. The reply's result decides: "sentNow",
        // here a string and not a boolean, removes the Undo, while a scheduled time an hour ahead
        // leaves it.
        reply.result = PlenwickJSON::Object{{u"sentNow"_s, u"true"_s}};
        QCOMPARE(ActionRowRules::look(reply, f).controls, ActionRowRules::Look::Controls::none);
        reply.result = PlenwickJSON::Object{{u"scheduledFor"_s, kNow.addSecs(3600).toString(Qt::ISODate)}};
        QCOMPARE(ActionRowRules::look(reply, f).controls, ActionRowRules::Look::Controls::undo);
    }

    // A Slack reply that cannot go anywhere, or whose send failed, for want of a
    // connected Slack offers to connect it; once connected the offer goes.
    void slackRepliesOfferToConnect() {
        ActionRowRules::Facts f;
        f.now = kNow;
        f.slackText = u"Running late"_s;
        f.targetText = u"Slack isn't connected, so Plenwick can't tell where this would go."_s;
        f.targetResolved = false;
        // Names the service whose connection is missing. This is what brings up the offer,
        // together with a status in which connecting would still help.
        f.connectService = u"slack"_s;
        PlenwickAction reply = action(u"r"_s, K::replySlack);
        ActionRowRules::Look look = ActionRowRules::look(reply, f);
        QCOMPARE(look.connectLabel, u"Connect Slack"_s);
        QVERIFY(!look.acceptOffered);
        // The draft says where it goes; the row does not say it a second time.
        QCOMPARE(look.subline, u"Nothing is sent until you tap Send"_s);
        QCOMPARE(look.line, ActionRowRules::Look::Line::text);
        f.failedHere = true;
        // After a failed send the offer to connect stands next to the controls for trying again,
        // so the user can do the one and then the other.
        reply.status = S::failed;
        reply.error = u"Couldn't find a connected Slack workspace."_s;
        look = ActionRowRules::look(reply, f);
        QCOMPARE(look.connectLabel, u"Connect Slack"_s);
        QCOMPARE(look.controls, ActionRowRules::Look::Controls::failed);
        // In these the reply is over, so connecting would change nothing for it and the offer
        // goes, though the service is still named in the facts.
        for (const S status : {S::applied, S::declined, S::undone}) {
            reply.status = status;
            QVERIFY(ActionRowRules::look(reply, f).connectLabel.isEmpty());
        }
        reply.status = S::proposed;
        // The target is still unresolved here; clearing the service is enough to remove the offer.
        f.connectService.clear();
        QVERIFY(ActionRowRules::look(reply, f).connectLabel.isEmpty());
    }

    void staleDelays_data() {
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<qint64>("delayMs");
        // The delay is what is left of 91 s: at an age of 30 s that is 61 s.
        QTest::newRow("30 s old") << 30 << qint64(61'000);
        // 91 - 120 would be negative. The delay does not go below one second, so an old action is
        // looked at again soon, but not in a tight loop.
        QTest::newRow("120 s old") << 120 << qint64(1'000);
        QTest::newRow("just made") << 0 << qint64(91'000);
        // -1 is this table's own mark for a missing creation time, turned into nullopt in the
        // test. Such an action gets the full delay, as if just made.
        QTest::newRow("no creation time") << -1 << qint64(91'000);
    }
    void staleDelays() {
        QFETCH(int, ageSeconds);
        QFETCH(qint64, delayMs);
        const std::optional<QDateTime> created =
            ageSeconds < 0 ? std::nullopt : std::optional(kNow.addSecs(-ageSeconds));
        QCOMPARE(qint64(ActionRowRules::staleDelay(created, kNow).count()), delayMs);
    }

    void completions() {
        // True for a change into accepted or applied from a status that was neither. Staying
        // applied is no completion, so whatever hangs on one does not happen twice, and a failure
        // is none either.
        QVERIFY(ActionRowRules::completes(S::pending, S::accepted));
        QVERIFY(ActionRowRules::completes(S::failed, S::applied));
        QVERIFY(!ActionRowRules::completes(S::applied, S::applied));
        QVERIFY(!ActionRowRules::completes(S::pending, S::failed));
        QCOMPARE(ActionRowRules::iconFor(u"arrow.uturn.backward"_s), u"undo-2"_s);
        // An empty name means that this symbol has no icon to look up, so a caller has to be ready
        // for one.
        QCOMPARE(ActionRowRules::iconFor(u"exclamationmark"_s), QString());
    }

    // ---- composer ----

    void limits_data() {
        QTest::addColumn<QString>("draft");
        QTest::addColumn<bool>("canSend");
        QTest::addColumn<bool>("counter");
        QTest::addColumn<bool>("tooLong");
        // The limit itself may still be sent. The counter appears above 7,500, and the "too long"
        // wording starts one past 8,000, together with the block on sending.
        QTest::newRow("8,000") << QString(8000, u'a') << true << true << false;
        QTest::newRow("8,001") << QString(8001, u'a') << false << true << true;
        QTest::newRow("7,500") << QString(7500, u'a') << true << false << false;
        QTest::newRow("7,501") << QString(7501, u'a') << true << true << false;
        // The spaces at the end count in the composer: 7,990 + 20 = 8,010 is over the limit,
        // though the trimmed text would fit.
        QTest::newRow("7,990 and 20 spaces") << QString(7990, u'a') + QString(20, u' ') << false << true << true;
        // Blank text cannot be sent at any length; it is also far too short for the counter.
        QTest::newRow("only spaces and newlines") << u"  \n \n"_s << false << false << false;
        // Characters as a reader counts them: an emoji of two UTF-16 units, or with its skin tone of four, is one.
        QTest::newRow("8,000 emoji") << u"\U0001F44D"_s.repeated(8000) << true << true << false;
        QTest::newRow("7,500 toned emoji") << u"\U0001F44D\U0001F3FD"_s.repeated(7500) << true << false << false;
        QTest::newRow("8,001 emoji") << u"\U0001F44D"_s.repeated(8001) << false << true << true;
    }
    void limits() {
        QFETCH(QString, draft);
        QFETCH(bool, canSend);
        QFETCH(bool, counter);
        QFETCH(bool, tooLong);
        QCOMPARE(ComposerRules::canSend(draft, false, u"on"_s), canSend);
        QCOMPARE(ComposerRules::showsCounter(draft), counter);
        QCOMPARE(ComposerRules::counterTooLong(draft), tooLong);
        QCOMPARE(ComposerRules::counterText(draft).endsWith(u" \u2014 too long to send"_s), tooLong);
        // A plain emoji takes two UTF-16 units, so half the size is the number a reader counts.
        // The toned ones take four, for which this would be wrong, but their row shows no counter
        // and is not checked here.
        if (draft.startsWith(u"\U0001F44D"_s) && counter)
            QVERIFY(ComposerRules::counterText(draft).startsWith(QLocale().toString(qlonglong(draft.size() / 2))));
        // The store still sends the trimmed text of the 7,990 plus spaces: under the limit.
        if (draft.size() == 8010) QVERIFY(draft.trimmed().size() <= ComposerRules::kLimit);
    }

    void sendingRules() {
        // The second argument blocks sending by itself. Of the states named after it, "off" blocks
        // too, while "unreachable" and "unknown" let the message be tried.
        QVERIFY(!ComposerRules::canSend(u"hi"_s, true, u"on"_s));
        QVERIFY(!ComposerRules::canSend(u"hi"_s, false, u"off"_s));
        QVERIFY(ComposerRules::canSend(u"hi"_s, false, u"unreachable"_s));
        QVERIFY(ComposerRules::canSend(u"hi"_s, false, u"unknown"_s));
        QVERIFY(ComposerRules::showsSuggestions(ComposerRules::Context::chat, u"on"_s, false, QString()));
        // A single space is already a draft here, though it could not be sent. The suggestions
        // also want the state to be "on": "unknown" is enough for sending but not for them.
        QVERIFY(!ComposerRules::showsSuggestions(ComposerRules::Context::chat, u"on"_s, false, u" "_s));
        QVERIFY(!ComposerRules::showsSuggestions(ComposerRules::Context::chat, u"unknown"_s, false, QString()));
        QVERIFY(!ComposerRules::showsSuggestions(ComposerRules::Context::cards, u"on"_s, false, QString()));
        QVERIFY(!ComposerRules::showsSuggestions(ComposerRules::Context::handled, u"on"_s, false, QString()));
        QCOMPARE(ComposerRules::placeholders(ComposerRules::Context::handled),
                 QStringList{u"Ask why Plenwick did something\u2026"_s});
        QCOMPARE(ComposerRules::placeholders(ComposerRules::Context::page).size(), 8);
        QCOMPARE(ComposerRules::handledText(0), u"Nothing handled yet today"_s);
        QCOMPARE(ComposerRules::handledText(3), u"3 handled quietly today"_s);
        // An empty draft still takes one line. In the next check, the 85 characters take three
        // lines and each of the two empty lines after them takes one, which makes 5.
        QCOMPARE(ComposerRules::draftLines(QString()), 1);
        QCOMPARE(ComposerRules::draftLines(QString(85, u'x') + u"\n\n"_s), 5);
    }

    void promptsByTheHour_data() {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("first");
        QTest::newRow("14:59") << QTime(14, 59) << u"Find focus time"_s;
        QTest::newRow("15:00") << QTime(15, 0) << u"Wrap up my day"_s;
    }
    void promptsByTheHour() {
        QFETCH(QTime, time);
        QFETCH(QString, first);
        // No next event is given, so there are two prompts; one more is added when there is an
        // event, as prepPrompt shows.
        const QList<ComposerRules::Prompt> prompts = ComposerRules::prompts(QDateTime(QDate(2025, 1, 14), time), {});
        QCOMPARE(prompts.size(), 2);
        QCOMPARE(prompts.front().label, first);
        QCOMPARE(prompts[1].label, u"What did I miss?"_s);
    }

    void prepPrompt_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("label");
        const QString time = u"3:30"_s;
        // The title is shown unchanged, so no name was drawn out of it, and the label falls back
        // to the time.
        QTest::newRow("same title") << u"Design review"_s << u"Design review"_s << u"Prep my "_s + time;
        // What is shown differs from the title, so its first word is taken as the name to prepare
        // for, if it is short enough: 12 characters pass and 13 go back to the time.
        QTest::newRow("cleaned, short first word") << u"Ana / Sam 1:1 (Zoom)"_s << u"Sam 1:1"_s << u"Prep for Sam"_s;
        QTest::newRow("first word of 13") << u"X"_s << u"Thirteenchars rest"_s << u"Prep my "_s + time;
        QTest::newRow("first word of 12") << u"X"_s << u"Twelvechars! rest"_s << u"Prep for Twelvechars!"_s;
    }
    void prepPrompt() {
        QFETCH(QString, title);
        QFETCH(QString, shown);
        QFETCH(QString, label);
        const QDateTime start(QDate(2025, 1, 14), QTime(15, 30));
        const QList<ComposerRules::Prompt> prompts = ComposerRules::prompts(
            QDateTime(QDate(2025, 1, 14), QTime(10, 0)), ComposerRules::NextEvent{title, shown, start});
        QCOMPARE(prompts.size(), 3);
        QCOMPARE(prompts[2].label, label);
        // The prompt sends the full title, not the cleaned one, with the time written with "pm".
        // The insert below uses the shown title and the bare time.
        QCOMPARE(prompts[2].prompt, u"Prep me for "_s + title + u" at 3:30 pm."_s);
        QCOMPARE(ComposerRules::aboutInsert({title, shown, start}), u"About "_s + shown + u" at 3:30: "_s);
    }

    void inserts() {
        // A space is put in between only when the draft does not already end in white space; a
        // newline counts as such, and an empty draft needs none.
        QCOMPARE(ComposerRules::inserted(u"Hi"_s, u"@"_s), u"Hi @"_s);
        QCOMPARE(ComposerRules::inserted(u"Hi "_s, u"@"_s), u"Hi @"_s);
        QCOMPARE(ComposerRules::inserted(u"Hi\n"_s, u"@"_s), u"Hi\n@"_s);
        QCOMPARE(ComposerRules::inserted(QString(), u"@"_s), u"@"_s);
    }

    void attach_data() {
        QTest::addColumn<QString>("draft");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("result");
        QTest::newRow("into a draft") << u"Hi"_s << QByteArray("abc") << false << u"Hi\n\nnotes.txt:\nabc"_s;
        QTest::newRow("into nothing") << QString() << QByteArray("abc") << false << u"notes.txt:\nabc"_s;
        // The "-" stands for a refusal, an empty optional. The length is given explicitly because
        // the bytes end in a zero, which would otherwise end the string early.
        QTest::newRow("not UTF-8") << u"Hi"_s << QByteArray("\xff\xfe\x00", 3) << false << u"-"_s;
        // The header with its blank line takes 13 characters, and 7,995 + 13 is over 8,000. The
        // file is refused as a whole; a header without content is not attached.
        QTest::newRow("no room for the header") << QString(7995, u'a') << QByteArray("abc") << false << u"-"_s;
        // A read cut inside a character keeps what came before it.
        QTest::newRow("cut inside a character") << QString() << QByteArray("ab\xc3") << true << u"notes.txt:\nab"_s;
    }
    void attach() {
        QFETCH(QString, draft);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, cut);
        QFETCH(QString, result);
        const std::optional<QString> got = ComposerRules::attach(draft, {u"notes.txt"_s, bytes, cut});
        QCOMPARE(got.value_or(u"-"_s), result);
    }

    // The room is counted in characters, and a file's text is cut between them.
    void attachCountsCharacters() {
        const QString draft = u"\U0001F44D"_s.repeated(7980);
        const qsizetype room = ComposerRules::attachRoom(draft, u"n.txt"_s);
        // The header here takes 9 characters, so the room is 8,000 - 7,980 - 9 = 11. Counted in
        // UTF-16 units the draft would be 15,960 long and there would be no room at all.
        QCOMPARE(room, 8000 - 7980 - qsizetype(QString(u"\n\nn.txt:\n"_s).size()));
        const std::optional<QString> got =
            ComposerRules::attach(draft, {u"n.txt"_s, u"\U0001F44D\U0001F3FD"_s.repeated(50).toUtf8(), true});
        QVERIFY(got);
        // 11 of the 50 emoji are kept, each four units with its skin tone: 15,960 + 9 + 44 =
        // 16,013. A cut inside an emoji would give a size that does not fit this sum.
        QCOMPARE(got->size(), draft.size() + 9 + room * 4);
    }

    void attachCutsToTheRoom() {
        const QString draft(7980, u'a');
        const qsizetype room = ComposerRules::attachRoom(draft, u"n.txt"_s);
        QCOMPARE(room, 8000 - 7980 - qsizetype(QString(u"\n\nn.txt:\n"_s).size()));
        // A Unicode code point takes at most 4 bytes in UTF-8, so 44 bytes are enough for 11 of
        // them. No room means that nothing needs to be read.
        QCOMPARE(ComposerRules::readLimit(room), room * 4);
        QCOMPARE(ComposerRules::readLimit(0), 0);
        const std::optional<QString> got = ComposerRules::attach(draft, {u"n.txt"_s, QByteArray(200, 'z'), true});
        QVERIFY(got);
        // 7,980 + 9 + 11 = 8,000: the file's text fills the room to the limit and not beyond it.
        QCOMPARE(got->size(), 8000);
    }

    // ---- choices, Slack draft, calendar pick, page ----

    void choiceForms() {
        QList<PlenwickChoice> chips{choice(u"Yes"_s, u"act-1"_s), choice(u"No"_s)};
        QCOMPARE(ChoicesRules::form(std::nullopt, chips), ChoicesRules::Form::chips);
        // Emphasis goes to the first choice and only if it carries an action: the same choice in
        // second place, or one without an action in first place, gets none.
        QVERIFY(ChoicesRules::emphasised(0, chips[0]));
        QVERIFY(!ChoicesRules::emphasised(0, chips[1]));
        QVERIFY(!ChoicesRules::emphasised(1, chips[0]));
        // A detail of nothing but white space counts as none, so the choices stay chips. One real
        // detail, as in the next check, turns them all into a list.
        QCOMPARE(ChoicesRules::form(std::nullopt, {choice(u"a"_s, {}, u" \t "_s)}), ChoicesRules::Form::chips);
        QCOMPARE(ChoicesRules::form(std::nullopt, {choice(u"a"_s), choice(u"b"_s, {}, u"why"_s)}),
                 ChoicesRules::Form::list);
        // An answer already given comes before the question of chips or list.
        QCOMPARE(ChoicesRules::form(u"Yes"_s, chips), ChoicesRules::Form::chosen);
        // A pick in one message is not a pick in another.
        const QHash<QString, QString> chosen{{ChoicesRules::chosenKey(u"m1"_s, chips[1]), u"No"_s}};
        QCOMPARE(ChoicesRules::chosenLabel(u"m1"_s, chips, chosen).value_or(QString()), u"No"_s);
        QVERIFY(!ChoicesRules::chosenLabel(u"m2"_s, chips, chosen));
        // Spent only when the store knows the action and it no longer waits.
        const auto status = [](const QString& id) -> std::optional<bool> {
            if (id == u"waiting"_s) return true;
            if (id == u"done"_s) return false;
            return std::nullopt;
        };
        QVERIFY(ChoicesRules::isSpent(choice(u"x"_s, u"done"_s), status));
        QVERIFY(!ChoicesRules::isSpent(choice(u"x"_s, u"waiting"_s), status));
        QVERIFY(!ChoicesRules::isSpent(choice(u"x"_s, u"gone"_s), status));
        QVERIFY(!ChoicesRules::isSpent(choice(u"x"_s), status));
        // The predicate is asked about an identifier that begins with the label, and a choice for
        // which it says yes is left out: "Yes" goes and "No" remains.
        QCOMPARE(ChoicesRules::remaining(chips, [](const QString& id) { return id.startsWith(u"Yes"_s); }).size(), 1);
        QCOMPARE(ChoicesRules::tileSource(u"nonsense"_s), u"other"_s);
        QCOMPARE(ChoicesRules::openHelp(u"github"_s), u"Open on GitHub"_s);
        QCOMPARE(ChoicesRules::openHelp(std::nullopt), u"Open"_s);
        QCOMPARE(ChoicesRules::openHelp(u"conflict"_s), u"Open in Calendar"_s);
    }

    void slackDraft() {
        const QString proposed = u"Thanks Sam"_s;
        // An edit counts only if it changes something once the ends are trimmed. The proposed text
        // with white space around it, or blank text, gives no value, and the draft stays as
        // proposed.
        QVERIFY(!SlackDraftRules::committed(u"  Thanks Sam \n"_s, proposed));
        QVERIFY(!SlackDraftRules::committed(u" \n "_s, proposed));
        QCOMPARE(SlackDraftRules::committed(u" Thanks, Sam! "_s, proposed).value_or(QString()), u"Thanks, Sam!"_s);
        QCOMPARE(SlackDraftRules::sendTitle(std::nullopt, kNow), u"Send"_s);
        // Up to and including 15 s ahead still counts as now, as does a time already past; from 16
        // s on the button schedules.
        QCOMPARE(SlackDraftRules::sendTitle(kNow.addSecs(15), kNow), u"Send"_s);
        QCOMPARE(SlackDraftRules::sendTitle(kNow.addSecs(-60), kNow), u"Send"_s);
        QCOMPARE(SlackDraftRules::sendTitle(kNow.addSecs(16), kNow), u"Schedule"_s);
        // The text matters only when the first argument is true; without it an empty string does
        // not block the button. The last argument blocks it in any case.
        QVERIFY(!SlackDraftRules::sendEnabled(true, u"  "_s, false));
        QVERIFY(SlackDraftRules::sendEnabled(false, QString(), false));
        QVERIFY(!SlackDraftRules::sendEnabled(false, QString(), true));
    }

    void calendarPick() {
        // a1 and b1 share the id "primary" under different accounts, and a1 and a2 share the
        // account, so an id alone does not tell two calendars apart.
        GCalendar a1{u"primary"_s, u"ana@example.com"_s, u"ana@example.com"_s, u"#9fc6e7"_s, true, u"owner"_s};
        GCalendar b1{u"primary"_s, u"ana@work.example"_s, u"Work"_s, u"#123456"_s, true, u"owner"_s};
        GCalendar a2{u"team"_s, u"ana@example.com"_s, u"Team"_s, u"#654321"_s, false, u"writer"_s};
        // a2 comes last in the list but joins a1 in the first section; sections follow the order
        // in which their accounts first appear.
        const QList<CalendarPickRules::Section> sections = CalendarPickRules::sections({a1, b1, a2});
        QCOMPARE(sections.size(), 2);
        QCOMPARE(sections[0].calendars.size(), 2);
        QCOMPARE(sections[1].account, u"ana@work.example"_s);
        QVERIFY(CalendarPickRules::isChosen(a1, a1));
        // Same id, other account: not the chosen one. Comparing ids alone would mark both
        // "primary" calendars.
        QVERIFY(!CalendarPickRules::isChosen(b1, a1));
        // This calendar is named after its account, so showing the account as well would say the
        // same thing twice.
        QVERIFY(!CalendarPickRules::showsAccount(a1));
        QVERIFY(CalendarPickRules::showsAccount(b1));
        // The calendar's own #9fc6e7 is not used as it stands but replaced by another shade.
        QCOMPARE(CalendarPickRules::colorHex(a1), u"#4285F4"_s);
        QCOMPARE(CalendarPickRules::accessibleName(std::nullopt), u"Calendar: none"_s);
        QCOMPARE(CalendarPickRules::accessibleName(b1), u"Calendar: Work"_s);
    }

    void pageTab() {
        using P = ShellState::PanelTab;
        using T = PlenwickPageRules::Tab;
        // The panel's "to schedule" tab has no counterpart that is shown here, and the page opens
        // on the chat. In the last check, five waiting items do not draw the page away from the
        // chat either.
        QCOMPARE(PlenwickPageRules::tabOnShow(P::ToSchedule, 0), T::chat);
        QCOMPARE(PlenwickPageRules::tabOnShow(P::NeedsYou, 2), T::needsYou);
        QCOMPARE(PlenwickPageRules::tabOnShow(P::Done, 0), T::done);
        QCOMPARE(PlenwickPageRules::tabOnShow(P::Chat, 5), T::chat);
    }
};

QTEST_MAIN(TestChatRules)
}  // namespace tst_ChatRules
#include "tst_ChatRules.moc"
