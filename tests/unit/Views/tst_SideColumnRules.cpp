// The assistant side column's rules: stacks and the section label, a triage
// item's person and places, the meta row and its ages, each card's buttons and
// menu, the accept and celebrate flow on an elapsed clock, the done list's rows
// and texts, the live pill, the ghosts' frames and overlaps, the record of
// ghosts that left, and the glimmer's band.

#include "Support/Kit/Motion.h"
#include "Views/Main/Plenwick/PlenwickInspector/SideColumnRules.h"

#include <QTest>

// An entry with the actions the store holds beside it.
struct SideColumnCase {
    // What the card shows. A choice inside it names an action by id alone, so the action itself
    // has to come from the list beside it.
    PlenwickNeedsEntry entry;
    // Handed to lookups() by buttonsAndMenus(). It stays empty in rows whose choices link to no
    // action.
    QList<PlenwickAction> actions;
};
// Needed so that a data column can hold the struct. It stands outside the namespace because the
// macro specialises a Qt template and has to be used at global scope.
Q_DECLARE_METATYPE(SideColumnCase)

namespace tst_SideColumnRules {
using namespace Qt::StringLiterals;
using Source = PlenwickTriageSource;
using Kind = PlenwickAction::Kind;
using Status = PlenwickAction::Status;

// A fixed zone keeps the expected texts the same on every machine. Berlin is one hour ahead of UTC
// in January and moves its clocks forward on 30 March 2025, which ghosts() relies on.
const QTimeZone kZone("Europe/Berlin");
// Gives the 12-hour clock with AM and PM that the expected texts are written in.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

// A wall-clock time in kZone on 14 January 2025, a Tuesday, unless another day is given. Day 13 is
// therefore yesterday and day 17 the coming Friday.
QDateTime at(int h, int m = 0, int day = 14) { return QDateTime(QDate(2025, 1, day), QTime(h, m), kZone); }

// Leaves the time, the link and the choices unset, so a test shows in its own lines which of them
// matter to it.
PlenwickTriageItem item(const QString& id, Source source, const QString& meta = {}) {
    PlenwickTriageItem i;
    i.id = id;
    i.source = source;
    i.meta = meta;
    i.title = u"Title "_s + id;
    return i;
}

// Without an actionId the choice is linked to no action, which is what separates a plain button
// from one that carries a proposal out.
PlenwickTriageItem::Choice choice(const QString& label, const QString& kind, std::optional<QString> actionId = {},
                                  std::optional<QString> mode = {}) {
    PlenwickTriageItem::Choice c;
    c.label = label;
    c.kind = kind;
    c.actionId = std::move(actionId);
    c.mode = std::move(mode);
    return c;
}

// Has no payload and therefore no time span. The summary is derived from the id, so action "r" is
// quoted as "Summary r" in askPrompt().
PlenwickAction action(const QString& id, Kind kind = Kind::holdTime, Status status = Status::proposed) {
    PlenwickAction a;
    a.id = id;
    a.kind = kind;
    a.status = status;
    a.summary = u"Summary "_s + id;
    return a;
}

// Builds an action with a span. The start is stored as UTC text and the length as a JSON number:
// at(14) for 60 minutes becomes 13:00 UTC and 60, which the rules have to turn back into 2 to 3 PM
// in kZone.
PlenwickAction timed(const QString& id, const QDateTime& start, int minutes, bool work = false) {
    PlenwickAction a = action(id);
    PlenwickJSON::Object payload{{u"start"_s, PlenwickJSON(start.toUTC().toString(Qt::ISODate))},
                                 {u"durationMinutes"_s, PlenwickJSON(double(minutes))}};
    // An empty object is enough: the presence of the key marks a work hold, not anything inside
    // it.
    if (work) payload.insert(u"work"_s, PlenwickJSON(PlenwickJSON::Object{}));
    a.payload = payload;
    return a;
}

PlenwickNeedsEntry t(const PlenwickTriageItem& i) { return PlenwickNeedsEntry::triage(i); }
PlenwickNeedsEntry p(const PlenwickAction& a) { return PlenwickNeedsEntry::proposal(a); }

side::CardLookups lookups(const QList<PlenwickAction>& actions = {}) {
    side::CardLookups l;
    // Captures the list by value, because the returned struct outlives the argument. An id that is
    // not in the list gives nullopt, which is how a test plays a link to an action that is gone.
    l.action = [actions](const QString& id) -> std::optional<PlenwickAction> {
        for (const PlenwickAction& a : actions)
            if (a.id == id) return a;
        return std::nullopt;
    };
    l.blockLabel = [](const PlenwickAction&) { return u"Accept & block"_s; };
    l.slackSendAt = [](const PlenwickAction&) { return std::optional<QDateTime>(); };
    l.slackText = [](const PlenwickAction& a) {
        return pjson::string(pjson::member(a.payload, u"text")).value_or(QString());
    };
    l.now = at(12);
    return l;
}

// Flattens each button to "label/style", so one list comparison covers the texts, the emphasis and
// the order together.
QStringList labels(const QList<side::CardButton>& buttons) {
    QStringList out;
    for (const side::CardButton& b : buttons)
        out << b.label + u'/' +
                   (b.style == side::CardButton::Style::ink     ? u"ink"_s
                    : b.style == side::CardButton::Style::ghost ? u"ghost"_s
                                                                : u"text"_s);
    return out;
}

// A divider has no label worth comparing, so it becomes a dash and its place in the menu is still
// checked. For other entries the label is compared, not what they do.
QStringList labels(const QList<side::MenuItem>& items) {
    QStringList out;
    for (const side::MenuItem& m : items) out << (m.does == side::MenuItem::Does::divider ? u"—"_s : m.label);
    return out;
}

// Calls the rules directly, without a view or a running clock: the current time, the zone and the
// locale are passed in wherever a result depends on them.
class TestSideColumnRules : public QObject {
    Q_OBJECT

private slots:
    void displayParts_data() {
        // The source travels as an int and is cast back in displayParts(), so the enum needs no
        // metatype of its own.
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("meta");
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("person");  // "-" for none
        QTest::addColumn<QStringList>("places");
        QTest::addColumn<QString>("line");
        const QString d = u" \u00B7 "_s;
        QTest::newRow("empty") << int(Source::other) << u""_s << QStringList{} << u"-"_s << QStringList{}
                               << u"Plenwick"_s;
        // Blank pieces are dropped after splitting, so this meta has no parts and the line falls
        // back to the source's name, as it does for an empty meta.
        QTest::newRow("separators only") << int(Source::slack) << (d + u"  "_s + d) << QStringList{} << u"-"_s
                                         << QStringList{} << u"Slack"_s;
        QTest::newRow("slack person and channel")
            << int(Source::slack) << (u"Slack"_s + d + u"Ops Team"_s + d + u"#launch"_s)
            << QStringList{u"Slack"_s, u"Ops Team"_s, u"#launch"_s} << u"Ops Team"_s << QStringList{u"#launch"_s}
            << u"Ops Team in #launch"_s;
        // With no place to name, the source follows the person in lower case instead of an "in"
        // phrase.
        QTest::newRow("slack person alone")
            << int(Source::slack) << (u"Slack"_s + d + u"Ops Team"_s) << QStringList{u"Slack"_s, u"Ops Team"_s}
            << u"Ops Team"_s << QStringList{} << u"Ops Team · slack"_s;
        // A piece that starts with # is a place, never the person, so the line opens with the
        // source's name.
        QTest::newRow("slack channel alone")
            << int(Source::slack) << (u"Slack"_s + d + u"#launch"_s) << QStringList{u"Slack"_s, u"#launch"_s} << u"-"_s
            << QStringList{u"#launch"_s} << u"Slack · #launch"_s;
        // The leading source word is recognised whatever its case: "slack" is kept in the parts
        // but left out of the places.
        QTest::newRow("slack handle") << int(Source::slack) << (u"slack"_s + d + u"@mara"_s + d + u"#ops"_s)
                                      << QStringList{u"slack"_s, u"@mara"_s, u"#ops"_s} << u"@mara"_s
                                      << QStringList{u"#ops"_s} << u"@mara in #ops"_s;
        QTest::newRow("github has no person")
            << int(Source::github) << (u"GitHub"_s + d + u"plenwick/app"_s + d + u"PR #12"_s)
            << QStringList{u"GitHub"_s, u"plenwick/app"_s, u"PR #12"_s} << u"-"_s
            << QStringList{u"plenwick/app"_s, u"PR #12"_s} << u"GitHub · plenwick/app · PR #12"_s;
        // The text before the @ is split at the dot, underscore and hyphen, and each word gets a
        // capital. The blanks around the piece are gone already in the parts.
        QTest::newRow("address gives a name")
            << int(Source::linear) << (u"LINEAR"_s + d + u"  ops.lead_team-x@corp.io "_s + d + u"ENG-4"_s)
            << QStringList{u"LINEAR"_s, u"ops.lead_team-x@corp.io"_s, u"ENG-4"_s} << u"Ops Lead Team X"_s
            << QStringList{u"ENG-4"_s} << u"Ops Lead Team X in ENG-4"_s;
        // Nothing is left of the name once the separators are removed, yet a person was found: the
        // result is an empty string, not nullopt, and the line keeps its "in" form.
        QTest::newRow("address of separators")
            << int(Source::github) << (u"._-@x.io"_s + d + u"repo"_s) << QStringList{u"._-@x.io"_s, u"repo"_s} << u""_s
            << QStringList{u"repo"_s} << u" in repo"_s;
        // This word is not stripped from the front, so it counts as a place and the line shows it
        // twice: once as the source's name and once from the meta.
        QTest::newRow("fireflies is no source word")
            << int(Source::fireflies) << (u"Fireflies"_s + d + u"Weekly sync"_s)
            << QStringList{u"Fireflies"_s, u"Weekly sync"_s} << u"-"_s << QStringList{u"Fireflies"_s, u"Weekly sync"_s}
            << u"Fireflies · Fireflies · Weekly sync"_s;
    }
    void displayParts() {
        QFETCH(int, source);
        QFETCH(QString, meta);
        const PlenwickTriageItem i = item(u"a"_s, Source(source), meta);
        QTEST(side::metaParts(i), "parts");
        QFETCH(QString, person);
        // The dash stands for nullopt, which keeps "no person" apart from the person with an empty
        // name.
        QCOMPARE(side::person(i).value_or(u"-"_s), person);
        QTEST(side::placeParts(i), "places");
        QTEST(side::metaLine(t(i)), "line");
    }

    void metaRowOfProposals() {
        PlenwickAction reply = action(u"r"_s, Kind::replySlack);
        reply.payload = PlenwickJSON::Object{
            {u"recipients"_s, PlenwickJSON(PlenwickJSON::Array{
                                  PlenwickJSON(PlenwickJSON::Object{{u"userId"_s, PlenwickJSON(u"U1"_s)},
                                                                    {u"name"_s, PlenwickJSON(u"Ana Lima"_s)}}),
                                  PlenwickJSON(PlenwickJSON::Object{{u"userId"_s, PlenwickJSON(u"U2"_s)},
                                                                    {u"name"_s, PlenwickJSON(u"Bo"_s)}})})}};
        // Of each recipient the first word of the name is shown, joined by commas. The user ids
        // are not shown.
        QCOMPARE(side::metaLine(p(reply)), u"Draft reply · Ana, Bo"_s);
        QCOMPARE(side::metaIcon(p(reply)), u"pen-line"_s);
        QCOMPARE(side::tileHelp(p(reply)), u"Plenwick suggests · Slack message"_s);
        // Without recipients the separator goes too, so the line does not end in a dangling dot.
        QCOMPARE(side::metaLine(p(action(u"r2"_s, Kind::replySlack))), u"Draft reply"_s);
        QCOMPARE(side::metaLine(p(action(u"m"_s, Kind::moveEvent))), u"Move an event"_s);
        // A clash and a calendar item share one icon; the tile's help text is what tells them
        // apart.
        QCOMPARE(side::metaIcon(t(item(u"c"_s, Source::conflict))), u"calendar-clock"_s);
        QCOMPARE(side::tileHelp(t(item(u"c"_s, Source::conflict))), u"Clash"_s);
        QCOMPARE(side::metaIcon(t(item(u"k"_s, Source::calendar))), u"calendar-clock"_s);
        QCOMPARE(side::tileHelp(t(item(u"k"_s, Source::calendar))), u"Calendar"_s);
        // The item was built without a time, so there is nothing to format, whatever the current
        // time is.
        QCOMPARE(side::when(t(item(u"k"_s, Source::calendar)), at(12), kZone, kEnglish), std::nullopt);
    }

    void ago_data() {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("text");
        QTest::newRow("30 s") << 30LL << u"now"_s;
        QTest::newRow("future") << -10LL << u"now"_s;
        QTest::newRow("a minute") << 60LL << u"1m"_s;
        QTest::newRow("59:59") << 3599LL << u"59m"_s;
        QTest::newRow("an hour") << 3600LL << u"1h"_s;
        // Counted back from 9:30 this is 21:31 on the evening before, and it still reads 11h: the
        // age decides, not the change of date.
        QTest::newRow("11:59") << qint64(11 * 3600 + 59 * 60) << u"11h"_s;
        // One minute further back, at 21:30, the age reaches 12 hours and the text switches from a
        // count to the day.
        QTest::newRow("12 h reads the clock") << 43200LL << u"Yesterday"_s;
    }
    void ago() {
        QFETCH(qint64, secondsAgo);
        const QDateTime now = at(9, 30);
        QTEST(side::ago(now.addSecs(-secondsAgo), now, kZone, kEnglish), "text");
    }

    void groupsAndLabel() {
        PlenwickAction p1 = action(u"1"_s), p2 = action(u"2"_s);
        PlenwickTriageItem a = item(u"A"_s, Source::slack), b = item(u"B"_s, Source::linear),
                           c = item(u"C"_s, Source::slack);
        // Proposals stay on their own, while triage items are gathered by source at the place
        // where that source first appears. A and C therefore share the third group although B
        // stands between them, and B follows as the fourth.
        const QList<side::CardGroup> g = side::groups({p(p1), p(p2), t(a), t(b), t(c)});
        QCOMPARE(g.size(), 4);
        QCOMPARE(g[0].key, u"proposal:1"_s);
        QCOMPARE(g[1].key, u"proposal:2"_s);
        QCOMPARE(g[2].key, u"source:slack"_s);
        QCOMPARE(g[2].entries.size(), 2);
        // An entry's id carries a prefix, so item "A" is "t-A" here.
        QCOMPARE(g[2].entries[0].id(), u"t-A"_s);
        QCOMPARE(g[2].entries[1].id(), u"t-C"_s);
        QCOMPARE(g[3].entries[0].id(), u"t-B"_s);
        // peekCount() and peekTip() take the number of hidden cards, so 1 hidden reads "Show all
        // 2" with the front one included. stackHint() takes the size of the whole stack: 2 gives
        // "1 more".
        QCOMPARE(side::peekCount(1), u"+1"_s);
        QCOMPARE(side::peekTip(1), u"Show all 2"_s);
        QCOMPARE(side::stackHint(2), u"1 more from the same place; click to show them"_s);
        QCOMPARE(side::stackHeader(g[2]), u"Slack · 2"_s);
        QCOMPARE(
            side::stackHeader({u"source:invite"_s, {t(item(u"i"_s, Source::invite)), t(item(u"j"_s, Source::invite))}}),
            u"Invitation · 2"_s);
        QCOMPARE(
            side::stackHeader({u"source:other"_s, {t(item(u"o"_s, Source::other)), t(item(u"q"_s, Source::other))}}),
            u"Plenwick · 2"_s);
        QVERIFY(side::groups({}).isEmpty());

        // Labels: the earliest of today, on a clock without its day half.
        a.at = at(10, 40);
        c.at = at(9, 5);
        b.at = at(8, 0, 13);
        // The 8:00 of item b belongs to the 13th and is passed over, although it is the earliest
        // clock time. Of today's 10:40 and 9:05 the earlier wins.
        QCOMPARE(side::sectionLabel({t(a), t(b), t(c), p(p1)}, at(12), kZone, kEnglish), u"New since 9:05"_s);
        a.at = at(14, 30);
        QCOMPARE(side::sectionLabel({t(a), t(b)}, at(15), kZone, kEnglish), u"New since 2:30"_s);
        // Neither an item from yesterday nor a proposal supplies a time of today, so the label
        // takes its other wording.
        QCOMPARE(side::sectionLabel({t(b), p(p1)}, at(15), kZone, kEnglish), u"Waiting on your OK"_s);

        // An opening group of six fans in from above, later and later; its header last.
        QCOMPARE(side::fanIn(0).delay, 0.0);
        // The first three cards start at their resting height. Beyond them each starts 26 points
        // higher than the one before, so index 3 begins at -26 and index 5 at -78.
        QCOMPARE(side::fanIn(2).y, 0.0);
        QCOMPARE(side::fanIn(3).y, -26.0);
        QCOMPARE(side::fanIn(5).y, -78.0);
        // The last of six cards waits four steps of 0.055, and the header of that group five,
        // which brings it in one step after the last card.
        QCOMPARE(side::fanIn(5).delay, 4 * 0.055);
        QCOMPARE(side::headerDelay(6), 5 * 0.055);
    }

    void titles() {
        PlenwickTriageItem slack = item(u"s"_s, Source::slack, u"Slack · Mara"_s);
        slack.title = u"Ship it?"_s;
        // A Slack item with a person reads as something that was said, so its title is put in
        // curly quotes. The next case already brings quotes of its own and gets no second pair.
        QCOMPARE(side::headTitle(t(slack)), u"\u201CShip it?\u201D"_s);
        slack.title = u"\u2018Ship it\u2019"_s;
        QCOMPARE(side::headTitle(t(slack)), u"\u2018Ship it\u2019"_s);
        PlenwickTriageItem gh = item(u"g"_s, Source::github, u"GitHub · x@y.io"_s);
        // The address does give this item a person, but a GitHub title is not speech and stays
        // bare.
        gh.title = u"Ship it?"_s;
        QCOMPARE(side::headTitle(t(gh)), u"Ship it?"_s);

        PlenwickAction reply = action(u"r"_s, Kind::replySlack);
        reply.payload = PlenwickJSON::Object{{u"text"_s, PlenwickJSON(u"On it"_s)}};
        // Returns a text only if there is something to save. Trimmed, this one equals the stored
        // "On it", so there is no change; a blank one is not taken as a wish to empty the reply.
        QCOMPARE(side::committedDraft(reply, u"  On it \n"_s), std::nullopt);
        QCOMPARE(side::committedDraft(reply, u"   "_s), std::nullopt);
        QCOMPARE(side::committedDraft(reply, u" Soon "_s), u"Soon"_s);
    }

    void contextAndTargets() {
        PlenwickAction failed = timed(u"f"_s, at(14), 60);
        failed.status = Status::failed;
        failed.detail = u"Your afternoon is open"_s;
        QList<side::ContextLine> lines = side::contextLines(p(failed), false, lookups(), kZone, kEnglish);
        // The order is fixed: the span, then the failure, then the detail. No error text was set,
        // so the failure line uses the stock sentence; choicesThatAcceptSayWhat() covers an error
        // with its own words.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0].text, u"Today 2 \u2013 3 PM"_s);
        QCOMPARE(lines[1].text, u"Couldn't do that."_s);
        QCOMPARE(lines[1].tone, side::ContextLine::Tone::danger);
        QCOMPARE(lines[2].tone, side::ContextLine::Tone::washed);
        // Day names depend on the distance from the lookups' now: the 15th is "Tomorrow", while
        // the 17th, three days ahead, is named by its weekday.
        QCOMPARE(side::contextLines(p(timed(u"n"_s, at(14, 0, 15), 60)), false, lookups(), kZone, kEnglish)[0].text,
                 u"Tomorrow 2 \u2013 3 PM"_s);
        QCOMPARE(side::contextLines(p(timed(u"n"_s, at(14, 0, 17), 60)), false, lookups(), kZone, kEnglish)[0].text,
                 u"Fri 2 \u2013 3 PM"_s);
        // No span, no detail and no failure leave no lines at all, rather than an empty one.
        QVERIFY(side::contextLines(p(action(u"x"_s)), false, lookups(), kZone, kEnglish).isEmpty());

        // A work hold behind an item: the span with its another-time button, withdrawn while accepting.
        const PlenwickAction work = timed(u"w"_s, at(15), 30, true);
        PlenwickTriageItem linear = item(u"l"_s, Source::linear);
        linear.choices = {choice(u"Hold it"_s, u"accept"_s, u"w"_s)};
        linear.suggestion = u"Hold 30 minutes"_s;
        // The item has no time span of its own. The first line comes from action "w", reached
        // through the choice's link, and the second is the item's suggestion.
        lines = side::contextLines(t(linear), false, lookups({work}), kZone, kEnglish);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].anotherTime);
        // The second argument says that an accept is under way. The span line stays, but its
        // button goes, so the time cannot be changed while the action is being carried out.
        QVERIFY(!side::contextLines(t(linear), true, lookups({work}), kZone, kEnglish)[0].anotherTime);
        QCOMPARE(side::calendarTarget(t(linear), lookups({work})), u"w"_s);
        QCOMPARE(side::cardID(t(linear)), u"triage-l"_s);
        QVERIFY(side::workAction(t(linear), lookups({work})));

        // Only the first action-linked choice counts, found or not.
        linear.choices.prepend(choice(u"Gone"_s, u"accept"_s, u"missing"_s));
        // The choice in front links to an id the lookups do not know. The search does not move on
        // to "w", so the span line disappears and the suggestion alone remains.
        QCOMPARE(side::contextLines(t(linear), false, lookups({work}), kZone, kEnglish).size(), 1);
        QCOMPARE(side::calendarTarget(t(linear), lookups({work})), std::nullopt);
        // Reads the id from the choice without asking the lookups, so it answers even when the
        // action cannot be found.
        QCOMPARE(side::performedID(t(linear)), u"missing"_s);

        PlenwickAction move = action(u"m"_s, Kind::moveEvent, Status::applied);
        move.payload = PlenwickJSON::Object{{u"eventKey"_s, PlenwickJSON(u"g|e1"_s)}};
        // A move points at the event that exists already, by the key in its payload. A hold, as
        // above, is shown under the action's own id.
        QCOMPARE(side::calendarTarget(p(move), lookups()), u"g|e1"_s);
    }

    void buttonsAndMenus_data() {
        QTest::addColumn<SideColumnCase>("entry");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QStringList>("menu");
        // The end shared by the menus of triage items. Proposals do not get it, as the last two
        // rows show.
        const QStringList tail{u"—"_s, u"Skip for now"_s, u"Ignore \u2014 don't bring this up again"_s};

        PlenwickTriageItem abc = item(u"abc"_s, Source::linear);
        abc.url = QUrl(u"https://linear.example/ENG-4"_s);
        abc.choices = {choice(u"Take it"_s, u"accept"_s), choice(u"Hold"_s, u"accept"_s, u"w"_s, u"block"_s),
                       choice(u"Ask Mara"_s, u"ask"_s)};
        // The first choice is drawn in ink and the other two as ghosts. The block choice takes its
        // label from the lookups instead of "Hold", and the ask choice is offered in the menu as
        // well as on a button.
        QTest::newRow("accept A, block B, reply C")
            << SideColumnCase{t(abc), {timed(u"w"_s, at(15), 30, true)}}
            << QStringList{u"Take it/ink"_s, u"Accept & block/ghost"_s, u"Ask Mara/ghost"_s}
            << (QStringList{u"Ask Mara"_s, u"Open in Linear"_s} + tail);

        PlenwickTriageItem invite = item(u"inv"_s, Source::invite);
        invite.choices = {choice(u"Yes"_s, u"accept"_s), choice(u"Maybe"_s, u"maybe"_s), choice(u"No"_s, u"decline"_s),
                          choice(u"Propose a time"_s, u"propose"_s), choice(u"Open"_s, u"open"_s)};
        // Five choices, three buttons: accept, maybe and decline, with the decline as plain text.
        // The remaining two move to the menu, so none is lost.
        QTest::newRow("invitation with five choices")
            << SideColumnCase{t(invite), {}} << QStringList{u"Yes/ink"_s, u"Maybe/ghost"_s, u"No/text"_s}
            << (QStringList{u"Propose a time"_s, u"Open"_s} + tail);

        PlenwickTriageItem done = item(u"d"_s, Source::slack);
        done.suggestionTone = u"done"_s;
        done.url = QUrl(u"https://slack.example/x"_s);
        // With no choices, the tone "done" decides the main button even though there is a link;
        // the link can still be reached from the menu.
        QTest::newRow("got it") << SideColumnCase{t(done), {}} << QStringList{u"Got it/ink"_s}
                                << (QStringList{u"Open in Slack"_s} + tail);

        PlenwickTriageItem gh = item(u"g"_s, Source::github);
        gh.url = QUrl(u"https://github.example/pr/1"_s);
        QTest::newRow("open on github") << SideColumnCase{t(gh), {}} << QStringList{u"Open on GitHub/ink"_s}
                                        << (QStringList{u"Open on GitHub"_s} + tail);
        PlenwickTriageItem other = item(u"o"_s, Source::other);
        other.url = QUrl(u"https://example.com"_s);
        // The source names no service, so the label is a bare "Open", without the "in" or "on"
        // that Slack, Linear and GitHub get.
        QTest::newRow("open other") << SideColumnCase{t(other), {}} << QStringList{u"Open/ink"_s}
                                    << (QStringList{u"Open"_s} + tail);

        PlenwickAction failed = timed(u"f"_s, at(14), 60);
        failed.status = Status::failed;
        // A failed action offers Retry where the main button stands. Its span is what brings "Show
        // on calendar" into the menu; the reply in the next row has none and lacks that entry.
        QTest::newRow("failed proposal with a span")
            << SideColumnCase{p(failed), {}} << QStringList{u"Retry/ink"_s, u"Skip/text"_s}
            << QStringList{u"Show on calendar"_s, u"Ask Plenwick about this"_s};
        PlenwickAction reply = action(u"r"_s, Kind::replySlack);
        reply.payload = PlenwickJSON::Object{{u"text"_s, PlenwickJSON(u"On it"_s)}};
        QTest::newRow("slack reply") << SideColumnCase{p(reply), {}}
                                     << QStringList{u"Send/ink"_s, u"Edit/ghost"_s, u"Dismiss/text"_s}
                                     << QStringList{u"Ask Plenwick about this"_s};
    }
    void buttonsAndMenus() {
        QFETCH(SideColumnCase, entry);
        // The false says that no draft is being edited; buttonRules() covers the other case. The
        // menu needs no lookups, since it is built from the entry alone.
        QTEST(labels(side::buttons(entry.entry, false, lookups(entry.actions))), "buttons");
        QTEST(labels(side::menuItems(entry.entry)), "menu");
    }

    void buttonRules() {
        // A reply as the main button or as the second one waits for a running chat turn.
        PlenwickTriageItem i = item(u"i"_s, Source::slack);
        i.choices = {choice(u"Answer"_s, u"reply"_s), choice(u"Open"_s, u"open"_s), choice(u"Later"_s, u"snooze"_s)};
        QList<side::CardButton> b = side::buttons(t(i), false, lookups());
        // Two buttons for three choices: the snooze in third place gets none.
        QCOMPARE(b.size(), 2);
        QVERIFY(b[0].waitsForTurn);
        QCOMPARE(b[1].label, u"Open"_s);
        QVERIFY(!b[1].waitsForTurn);
        i.choices = {choice(u"Thanks"_s, u"dismiss"_s), choice(u"Answer"_s, u"reply"_s)};
        b = side::buttons(t(i), false, lookups());
        QCOMPARE(b[1].action->kind, side::CardAction::Kind::reply);
        // The waiting follows the kind of the choice, not its place: as the second button a reply
        // still waits for the chat turn, but not for an action being performed.
        QVERIFY(b[1].waitsForTurn);
        QVERIFY(!b[1].waitsForPerform);

        // Send or schedule by the send time; Edit turns to Done while editing.
        PlenwickAction reply = action(u"r"_s, Kind::replySlack);
        reply.payload = PlenwickJSON::Object{{u"text"_s, PlenwickJSON(u"On it"_s)}};
        side::CardLookups l = lookups();
        // The lambda refers to l itself, so the send time is measured from the same now the rule
        // compares it with. More than 15 seconds ahead counts as scheduled: 16 gives "Schedule",
        // exactly 15 gives "Send".
        l.slackSendAt = [&](const PlenwickAction&) { return std::optional(l.now.addSecs(16)); };
        QCOMPARE(side::primary(p(reply), l)->label, u"Schedule"_s);
        l.slackSendAt = [&](const PlenwickAction&) { return std::optional(l.now.addSecs(15)); };
        QCOMPARE(side::primary(p(reply), l)->label, u"Send"_s);
        QCOMPARE(side::buttons(p(reply), true, l)[1].label, u"Done"_s);
        // Ends with a colon and a space, so the user can go on typing behind it.
        QCOMPARE(side::askPrompt(reply), u"About \"Summary r\": "_s);
        QCOMPARE(side::CardAction::of(choice(u"x"_s, u"join"_s)).kind, side::CardAction::Kind::join);
    }

    // A card choice that accepts an action reads as what the action does, in the
    // program's words, whatever label the server gave it; the card names the target
    // and offers no accept while it cannot be told.
    void choicesThatAcceptSayWhat() {
        PlenwickAction reply = action(u"r"_s, Kind::replySlack);
        PlenwickTriageItem i = item(u"i"_s, Source::slack);
        // The server's label says the opposite of what the choice does, the worst case for a
        // button that would send a message.
        PlenwickTriageItem::Choice notNow = choice(u"Not now"_s, u"accept"_s);
        notNow.actionId = u"r"_s;
        i.choices = {notNow};
        side::CardLookups l = lookups({reply});
        // The three values are the line on the card, the label of the button, and whether the
        // target is known.
        assistant::Target where{u"Sends on Slack in #general"_s, u"Send in #general"_s, true};
        // Captured by reference, so the assignments to where further down change what the same
        // lookups answer.
        l.target = [&](const PlenwickAction&) { return where; };
        QCOMPARE(side::buttons(t(i), false, l).first().label, u"Send in #general"_s);
        QCOMPARE(side::primary(p(reply), l)->label, u"Send in #general"_s);
        QCOMPARE(side::contextLines(p(reply), false, l, QTimeZone::utc(), QLocale::c()).last().text,
                 u"Sends on Slack in #general"_s);
        where = {u"Plenwick can't tell which Slack conversation this goes to."_s, QString(), false};
        // For an unknown target the proposal has no main button at all, while the item's choice
        // keeps its place with a label that says why. The explaining line on the card turns to the
        // danger tone.
        QVERIFY(!side::primary(p(reply), l));
        QCOMPARE(side::buttons(t(i), false, l).first().label, u"Can't tell where this goes"_s);
        QCOMPARE(side::contextLines(p(reply), false, l, QTimeZone::utc(), QLocale::c()).last().tone,
                 side::ContextLine::Tone::danger);

        // Retry carries a failed one out as it stands: its card says where that goes too.
        where = {u"Sends on Slack in #general"_s, u"Send in #general"_s, true};
        PlenwickAction failed = reply;
        failed.status = Status::failed;
        failed.error = u"Slack didn't answer"_s;
        const QList<side::ContextLine> lines = side::contextLines(p(failed), false, l, QTimeZone::utc(), QLocale::c());
        // The target comes before the failure, and the error's own text replaces the stock
        // sentence. The button reads "Retry" rather than the target's label, so this line is what
        // still tells where the message goes.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].text, u"Sends on Slack in #general"_s);
        QCOMPARE(lines[1].text, u"Slack didn't answer"_s);
        QCOMPARE(side::primary(p(failed), l)->label, u"Retry"_s);
    }

    void acceptFlow() {
        using Phase = side::AcceptFlow::Phase;
        side::AcceptFlow f;
        f.beginAccept();
        QCOMPARE(f.phase(), Phase::acceptRunning);
        // While the accept runs, the flow counts as accepting and as still working, but the check
        // mark stays at 0 until the result is in.
        QVERIFY(f.accepting() && f.stillWorking());
        QCOMPARE(f.check(), 0.0);
        f.acceptFailed();
        // A failure returns to idle rather than to an end state, which is what lets the next line
        // begin the accept again.
        QCOMPARE(f.phase(), Phase::idle);
        QVERIFY(!f.accepting());
        f.beginAccept();
        f.acceptSucceeded();
        QCOMPARE(f.phase(), Phase::acceptSucceeded);
        QVERIFY(f.accepting() && !f.stillWorking());
        QCOMPARE(f.check(), 1.0);

        side::AcceptFlow c;
        // With true the work is due at once and no celebration starts, so the phase stays idle.
        // With false the caller has to wait for advance() to hand the work over.
        QCOMPARE(c.beginCelebrate(true), side::AcceptFlow::Step::runWork);
        QCOMPARE(c.phase(), Phase::idle);
        QCOMPARE(c.beginCelebrate(false), side::AcceptFlow::Step::none);
        QCOMPARE(c.phase(), Phase::celebrating);
        QCOMPARE(c.advance(419), side::AcceptFlow::Step::none);
        // advance() takes the time elapsed since the start, not the time since the last call. At
        // 420 it asks for the work, and it does so once: the call at 900 gets none, although 420
        // is long past.
        QCOMPARE(c.advance(420), side::AcceptFlow::Step::runWork);
        QCOMPARE(c.advance(900), side::AcceptFlow::Step::none);
        QCOMPARE(c.phase(), Phase::celebrating);
        QCOMPARE(c.advance(1320), side::AcceptFlow::Step::none);
        QCOMPARE(c.phase(), Phase::stillWorking);
        QVERIFY(c.stillWorking());
        // The check stays drawn while the work goes on, unlike in a plain accept, where
        // stillWorking() goes with a check of 0.
        QCOMPARE(c.check(), 1.0);
        // A clock that jumps past both runs the work once and lands in still-working.
        side::AcceptFlow j;
        j.beginCelebrate(false);
        // One call crosses both thresholds. The work must still be reported, or a stalled clock
        // would swallow the accept; the second call shows that it is not reported again.
        QCOMPARE(j.advance(5000), side::AcceptFlow::Step::runWork);
        QCOMPARE(j.advance(6000), side::AcceptFlow::Step::none);
        QCOMPARE(j.phase(), Phase::stillWorking);
    }

    void doneRows() {
        QList<PlenwickAction> done;
        PlenwickAction shared = action(u"s"_s, Kind::createEvent, Status::applied);
        shared.createdAt = at(9, 5);
        done << shared;
        for (int i = 0; i < 4; ++i) done << action(u"m"_s + QString::number(i), Kind::moveEvent, Status::applied);
        PlenwickTriageItem h = item(u"s"_s, Source::github, u"GitHub · repo"_s);
        h.at = at(8, 30);
        const QList<side::DoneRow> rows = side::doneRows(done, {h});
        // Five actions and one handled item make three rows: the created event alone, the four
        // moves folded into one batch named after the first of them, and the item.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].id, u"a-s"_s);
        QCOMPARE(rows[1].id, u"b-batch:m0"_s);
        QCOMPARE(rows[1].actions.size(), 4);
        // The action and the item share the id "s"; the prefixes a-, b- and h- keep their rows
        // apart.
        QCOMPARE(rows[2].id, u"h-s"_s);

        QCOMPARE(side::doneMeta(shared, kZone, kEnglish), u"9:05 AM · you accepted"_s);
        PlenwickAction own = shared;
        own.scope = PlenwickAction::Scope::own;
        // Something Plenwick did on its own scope was not accepted by anybody, so those words are
        // dropped and the time stands alone.
        QCOMPARE(side::doneMeta(own, kZone, kEnglish), u"9:05 AM"_s);
        own.createdAt.reset();
        // Without a creation time and without a word to add, the result is empty, with no
        // separator left over.
        QCOMPARE(side::doneMeta(own, kZone, kEnglish), QString());
        PlenwickAction undone = shared;
        undone.status = Status::undone;
        QCOMPARE(side::doneMeta(undone, kZone, kEnglish), u"9:05 AM · Undone"_s);
        QCOMPARE(side::doneIcon(undone), u"rotate-ccw"_s);
        PlenwickAction failed = shared;
        failed.status = Status::failed;
        QCOMPARE(side::doneMeta(failed, kZone, kEnglish), u"9:05 AM · Couldn't do that"_s);
        QCOMPARE(side::doneIcon(failed), u"triangle-alert"_s);
        // The two flags matter to different states: the second argument offers Undo on an applied
        // action, the third offers Retry on a failed one. Without its flag either one shows no
        // word.
        QCOMPARE(side::doneWord(failed, false, true, at(12)), u"Retry"_s);
        QCOMPARE(side::doneWord(failed, false, false, at(12)), QString());
        QCOMPARE(side::doneWord(shared, true, false, at(12)), u"Undo"_s);
        QCOMPARE(side::doneWord(shared, false, false, at(12)), QString());
        QCOMPARE(side::doneIcon(shared), u"calendar-plus"_s);

        QCOMPARE(side::handledMeta(h, kZone, kEnglish), u"8:30 AM · GitHub · repo"_s);
        h.handledNote = u""_s;
        // A note that is set but empty replaces the item's meta, so the time is left alone. With
        // no note set, the meta is what follows the time, as in the line above.
        QCOMPARE(side::handledMeta(h, kZone, kEnglish), u"8:30 AM"_s);
        QCOMPARE(side::handledSourceIcon(Source::github), u"archive"_s);
        QCOMPARE(side::showHelp(Source::github), u"Open on GitHub"_s);

        // Seven rows fit without a button. The eighth is the first one hidden, so 8 gives "Show 1
        // more", and once expanded the same count gives "Show fewer".
        QCOMPARE(side::showMoreLabel(7, false), QString());
        QCOMPARE(side::showMoreLabel(8, false), u"Show 1 more"_s);
        QCOMPARE(side::showMoreLabel(8, true), u"Show fewer"_s);
        QCOMPARE(side::doneSubtitle(0), u"Nothing yet today. Anything Plenwick does can be undone."_s);
        QCOMPARE(side::doneSubtitle(1), u"1 thing today. Anything Plenwick did can be undone."_s);
        QCOMPARE(side::doneSubtitle(3), u"3 things today. Anything Plenwick did can be undone."_s);
        // A count of 3 with nothing loaded yet means that items are on their way. With a count of
        // 0 the text explains what would appear here, and a failure goes before both.
        QCOMPARE(side::handledPlaceholder(false, false, 3), u"Loading what I sorted\u2026"_s);
        QCOMPARE(side::handledPlaceholder(false, false, 0),
                 u"FYIs, bot noise and things already on your calendar are filed here."_s);
        QCOMPARE(side::handledPlaceholder(true, false, 3), u"Couldn't load what I sorted."_s);
    }

    void columnAndPill() {
        using side::PanelTab;
        // The quiet flag changes the answer for the first tab; the schedule tab stays on cards
        // with it set.
        QCOMPARE(side::composerContext(PanelTab::needsYou, true), u"quiet"_s);
        QCOMPARE(side::composerContext(PanelTab::needsYou, false), u"cards"_s);
        QCOMPARE(side::composerContext(PanelTab::toSchedule, true), u"cards"_s);
        QCOMPARE(side::composerContext(PanelTab::done, true), u"handled"_s);
        // Follows the order of the tabs from left to right and decides the direction that
        // tabSlide() is given.
        QVERIFY(side::forward(PanelTab::needsYou, PanelTab::done));
        QVERIFY(!side::forward(PanelTab::done, PanelTab::needsYou));
        // Moving right: in from 12 points right, blurred; out 6 points left on the exit curve.
        const kit::Transition right = side::tabSlide(true, false);
        QCOMPARE(right.insertion.active.x, 12.0);
        QCOMPARE(right.insertion.active.blur, 6.0);
        QCOMPARE(right.removal.active.x, -6.0);
        QVERIFY(right.removal.curve.has_value());
        // Going the other way mirrors the offset. The second argument is reduce motion, which
        // brings the offset down to 0.
        QCOMPARE(side::tabSlide(false, false).insertion.active.x, -12.0);
        QCOMPARE(side::tabSlide(false, true).insertion.active.x, 0.0);
        // With reduce motion only the fades play, the leaving tab's still on the short exit curve.
        const kit::Transition calm = side::tabSlide(true, true);
        QCOMPARE(calm.removal.active.opacity, 0.0);
        QCOMPARE(calm.removal.active.x, 0.0);
        QCOMPARE(*calm.removal.curve, kit::V8Motion::exit());

        // A state that is not recognised reads as listening rather than as a fault.
        side::LivePill pill = side::livePill(u"unknown"_s, false, false, false, false);
        QCOMPARE(pill.label, u"Listening"_s);
        QCOMPARE(pill.dot, u"sage"_s);
        QCOMPARE(pill.subtitle, u"Watching your calendar"_s);
        QCOMPARE(side::livePill(u"on"_s, false, true, false, false).subtitle, u"Watching your calendar & Slack"_s);
        // The calendar is named first, then each connected service, with commas between them and
        // "&" before the last.
        QCOMPARE(side::livePill(u"on"_s, false, true, true, true).subtitle,
                 u"Watching your calendar, Slack, Linear & GitHub"_s);
        // Same state "off" as in the last check of this test, but the flag changes the pill: an
        // accent dot here, "Paused" there.
        QCOMPARE(side::livePill(u"off"_s, true, false, false, false).dot, u"accent"_s);
        pill = side::livePill(u"unreachable"_s, false, false, false, false);
        QCOMPARE(pill.label, u"Offline"_s);
        QCOMPARE(pill.dot, u"sand"_s);
        QCOMPARE(pill.subtitle, u"Can't reach the server"_s);
        QCOMPARE(side::livePill(u"off"_s, false, false, false, false).label, u"Paused"_s);
    }

    void ghosts() {
        const QDateTime day = at(0);
        // 10:00 to 10:30 at 68 per hour: 33 high is short; 10:00 to 10:31 gives 34 and a tall ghost.
        QRectF f = side::ghostFrame({at(10), at(10, 30)}, day, kZone, 72, 200, false);
        // At 72 points an hour the top is 10 × 72 + 1 = 721. The half hour is 36 high, less 3 for
        // the gap, which leaves 33. The sides lose 4 points each: 200 - 8 = 192.
        QCOMPARE(f, QRectF(4, 721, 192, 33));
        QVERIFY(f.height() < side::kTallGhost);
        // 30 minutes and 50 seconds are 37 points, less 3 gives 34, just enough for the tall form.
        // The last argument puts the ghost in the right half: it starts at 100 and is 96 wide.
        f = side::ghostFrame({at(10), QDateTime(at(10, 30)).addSecs(50)}, day, kZone, 72, 200, true);
        QCOMPARE(f.x(), 100.0);
        QCOMPARE(f.width(), 96.0);
        QVERIFY(f.height() >= side::kTallGhost);
        // Both lower limits at once. Half of 12 less the margin would be 2 wide and is raised to
        // 10; five minutes are 6 points, less 3 leaves 3, raised to 18.
        QCOMPARE(side::ghostFrame({at(10), at(10, 5)}, day, kZone, 72, 12, true), QRectF(6, 721, 10, 18));

        // On the column's axis, as the cards: the day the clocks go forward
        // has no 2 AM, so 10 AM lies nine hours below the column's top, on that
        // column's line of 10 AM; and a proposal across the change is as tall as it lasts.
        const QDateTime spring(QDate(2025, 3, 30), QTime(0, 0), kZone);
        const QDateTime ten(QDate(2025, 3, 30), QTime(10, 0), kZone);
        // Nine real hours after midnight: 9 × 72 + 1 = 649. Going by the clock's 10 would place it
        // an hour too low.
        QCOMPARE(side::ghostFrame({ten, ten.addSecs(3600)}, spring, kZone, 72, 200, false), QRectF(4, 649, 192, 69));
        const QDateTime one(QDate(2025, 3, 30), QTime(1, 0), kZone);
        // From 1:00 two real hours lead to 4:00 on the clock. The height follows the two hours,
        // 144 - 3 = 141, not the three that the clock shows.
        QCOMPARE(side::ghostFrame({one, one.addSecs(2 * 3600)}, spring, kZone, 72, 200, false),
                 QRectF(4, 73, 192, 2 * 72 - 3));
        // One that ends after midnight runs to the column's bottom, not past it.
        const QDateTime late = at(23);
        QCOMPARE(side::ghostFrame({late, late.addSecs(2 * 3600)}, day, kZone, 72, 200, false),
                 QRectF(4, 23 * 72 + 1, 192, 72 - 3));

        const PlenwickAction::Span span{at(10), at(11)};
        QVERIFY(side::overlapping(span, {{at(10, 30), at(10, 45), true}}));
        // Touching is not overlapping: one event starts at 11:00, when the span ends, and the
        // other ends at 10:00, when it starts.
        QVERIFY(!side::overlapping(span, {{at(11), at(12), true}, {at(9), at(10), false}}));
        // A zero-length event counts 15 minutes; a task counts as it is.
        QVERIFY(side::overlapping(span, {{at(9, 50), at(9, 50), true}}));
        // The same zero length with the flag off stays at 9:50 and misses the span. With the flag
        // on, the event above reaches 10:05 and falls into it.
        QVERIFY(!side::overlapping(span, {{at(9, 50), at(9, 50), false}}));
    }

    void arrivals() {
        side::Arrivals a;
        const QDateTime t0 = at(10);
        a.ghostLeft(timed(u"1"_s, at(14), 30), t0);
        a.ghostLeft(timed(u"2"_s, at(15), 30), t0.addSecs(1));
        // An action without a span has no place on the calendar to match later, so it is not
        // recorded and the size stays at 2.
        a.ghostLeft(action(u"none"_s), t0.addSecs(2));
        QCOMPARE(a.left().size(), 2);
        // A start less than a minute away still matches, 59 seconds but not 60. The record also
        // has to be fresh: two seconds after the ghost left it counts, and after two and a half it
        // no longer does.
        QVERIFY(a.solidified(QDateTime(at(14)).addSecs(59), t0.addSecs(2)));
        QVERIFY(!a.solidified(QDateTime(at(14)).addSecs(60), t0.addSecs(2)));
        QVERIFY(!a.solidified(at(14), t0.addMSecs(2500)));
        // Recording a ghost also clears out old ones. The first is four seconds old by now and
        // goes, the second is three seconds old and stays, so the size is still 2 and the list
        // begins with the 15:00 start.
        a.ghostLeft(timed(u"3"_s, at(16), 30), t0.addSecs(4));
        QCOMPARE(a.left().size(), 2);
        QCOMPARE(a.left()[0].start, at(15));
    }

    void sheen_data() {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("band");
        QTest::addColumn<double>("x");
        QTest::addColumn<bool>("visible");
        // The block of 100 gets a band of 60, while one of 200 gets 90. The start lies 0.6 of the
        // block's width left of its edge.
        QTest::newRow("start, narrow block") << 0.0 << 100.0 << 60.0 << -60.0 << true;
        // Halfway in time is halfway in distance: for a width of 200 the band travels from -120 to
        // 220, and the middle is 50.
        QTest::newRow("halfway") << 0.45 << 200.0 << 90.0 << 50.0 << true;
        QTest::newRow("sweep over") << 0.9 << 200.0 << 90.0 << 220.0 << false;
        // The cycle is longer than the sweep: the band is hidden from 0.9 on and begins again at
        // the left when 1.6 is reached.
        QTest::newRow("next cycle") << 1.6 << 200.0 << 90.0 << -120.0 << true;
        // A width of 0 is treated as 1, which gives the -0.6 and keeps the band's position defined
        // before the block has been laid out.
        QTest::newRow("no width") << 0.0 << 0.0 << 60.0 << -0.6 << true;
    }
    void sheen() {
        QFETCH(double, t);
        QFETCH(double, w);
        const side::SheenBand band = side::sheenBand(t, w);
        QTEST(band.width, "band");
        QFETCH(double, x);
        // An absolute tolerance, as the position is the result of floating-point steps; the
        // message prints the value that was computed.
        QVERIFY2(qAbs(band.x - x) < 1e-9, qPrintable(QString::number(band.x)));
        QTEST(band.visible, "visible");
    }
};

// Runs on a QCoreApplication, so no display is needed. The .moc include has to follow, because the
// class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestSideColumnRules)
}  // namespace tst_SideColumnRules
#include "tst_SideColumnRules.moc"
