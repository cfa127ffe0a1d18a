// The guests field's rules: the drop-down's rows, the typed text against the
// known people and the contact search, what Return and Tab add and the
// arrows do, the addresses asked for free/busy, the availability summary, and
// the suggested times' labels and search key.

#include "Views/Main/NewEventSheet/GuestsFieldRules.h"

#include "Support/Calendar.h"
#include "TimeZoneScope.h"

#include <QTest>

namespace tst_GuestsFieldRules {
using namespace Qt::StringLiterals;
using calendarwriter::Availability;

namespace {

// The third field stays empty in every person built here; without a name the pick holds just its
// address, as a typed one does.
GuestPick pick(const QString& email, const std::optional<QString>& name = std::nullopt) {
    return GuestPick{email, name, std::nullopt};
}

// Keeps order and duplicates, so comparing the result also checks the order of the rows; names are
// left out of the comparison.
QStringList emails(const QList<GuestPick>& people) {
    QStringList out;
    for (const GuestPick& p : people) out << p.email;
    return out;
}

QList<GuestPick> numbered(const QString& prefix, int count) {
    QList<GuestPick> out;
    for (int i = 1; i <= count; ++i) out << pick(prefix + QString::number(i) + u"@acme.com"_s);
    return out;
}

// The parsed value only supplies the date and the clock time; the moment itself comes from the
// current calendar, and so from the zone the test class holds.
QDateTime wall(const QString& text) {
    const QDateTime w = QDateTime::fromString(text, u"yyyy-MM-dd HH:mm"_s);
    return Calendar::current().date(w.date(), w.time());
}

// The text "ma" finds three of the four: Maya by name and address, omar@ in the middle of the
// address, and mark@, who has no name. Lena matches nowhere. Expected rows follow this order, so
// moving an entry changes them.
const QList<GuestPick> kKnown{pick(u"maya.chen@acme.com"_s, u"Maya Chen"_s), pick(u"omar@acme.com"_s, u"Omar Haddad"_s),
                              pick(u"mark@other.com"_s), pick(u"lena@acme.com"_s, u"Lena Fischer"_s)};

}  // namespace

// The rules are called as plain functions, with no field or window behind them. Zone and locale
// are members rather than locals, so they hold for the data functions as well as the tests.
class TestGuestsFieldRules : public QObject {
    Q_OBJECT

    TimeZoneScope m_zone{"America/New_York"};
    // Fixes the language and time style that the expected labels are written in, such as "3:30 pm"
    // and "Thursday, March 5", whatever the machine is set to.
    LocaleScope m_locale{QLocale(QLocale::English, QLocale::UnitedStates)};

private slots:
    // ---- the rows ----------------------------------------------------------------------------------

    void visibleRows() {
        // Eight colleagues less C2, who matches c2 despite the capital, leave seven. Folded, the
        // list stops at c7 and c8 is cut; unfolded, all seven are there.
        const QList<GuestPick> colleagues = numbered(u"c"_s, 8);
        const QList<GuestPick> guests{pick(u"C2@acme.com"_s)};
        // Nothing typed: the colleagues who are not guests (any letter case), six unless all are shown.
        QCOMPARE(emails(guestfield::visible(u" \t"_s, {}, colleagues, guests, false)),
                 (QStringList{u"c1@acme.com"_s, u"c3@acme.com"_s, u"c4@acme.com"_s, u"c5@acme.com"_s, u"c6@acme.com"_s,
                              u"c7@acme.com"_s}));
        QCOMPARE(guestfield::visible(QString(), {}, colleagues, guests, true).size(), 7);
        QCOMPARE(guestfield::colleaguesLeft(colleagues, guests), 7);
        // Typed: the search's results, at most six.
        QCOMPARE(guestfield::visible(u"ma"_s, numbered(u"s"_s, 7), colleagues, guests, true).size(), 6);
    }

    // The header's button: only while more than six colleagues are left to add.
    void showAllLabel_data() {
        QTest::addColumn<int>("left");
        QTest::addColumn<bool>("showAll");
        QTest::addColumn<QString>("label");

        QTest::newRow("seven, folded") << 7 << false << u"Show all 7"_s;
        QTest::newRow("seven, unfolded") << 7 << true << u"Show fewer"_s;
        // Six is just what the folded list can show, so there is nothing to unfold and the label
        // is empty.
        QTest::newRow("six, folded") << 6 << false << QString();
        // The flag can still be true when an add brings the count from seven to six; the count
        // decides, and no "Show fewer" is left behind.
        QTest::newRow("six left after an add, unfolded") << 6 << true << QString();
        QTest::newRow("none left, unfolded") << 0 << true << QString();
    }

    void showAllLabel() {
        QFETCH(int, left);
        QFETCH(bool, showAll);
        QFETCH(QString, label);
        QCOMPARE(guestfield::showAllLabel(left, showAll), label);
    }

    void localMatches_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("guests");
        QTest::addColumn<QStringList>("rows");

        // Matches come in the order of the known people, not ranked by how well they fit.
        QTest::newRow("name or address, any case")
            << u"MA"_s << QStringList()
            << QStringList{u"maya.chen@acme.com"_s, u"omar@acme.com"_s, u"mark@other.com"_s};
        QTest::newRow("a guest in other letters is never offered")
            << u"ma"_s << QStringList{u"Maya.Chen@acme.com"_s} << QStringList{u"omar@acme.com"_s, u"mark@other.com"_s};
        // Nobody known matches, so the single row is made from the typed text itself.
        QTest::newRow("a typed address with a full stop is a row of its own")
            << u"jo@new.org"_s << QStringList() << QStringList{u"jo@new.org"_s};
        // The text is a complete address and would earn its own row, but Omar's already stands for
        // it: one row, not two.
        QTest::newRow("an address already known gets no row of its own")
            << u"omar@acme.com"_s << QStringList() << QStringList{u"omar@acme.com"_s};
        QTest::newRow("an at sign without a full stop gets none") << u"jo@new"_s << QStringList() << QStringList();
    }

    void localMatches() {
        QFETCH(QString, query);
        QFETCH(QStringList, guests);
        QList<GuestPick> taken;
        for (const QString& g : guests) taken << pick(g);
        QTEST(emails(guestfield::localMatches(query, kKnown, taken)), "rows");
    }

    void sixKnownPeopleHideTheTypedAddress() {
        QList<GuestPick> known;
        for (const QString& end : {u"om"_s, u"o"_s, u"a"_s, u"n"_s, u"z"_s, u"h"_s, u"l"_s})
            known << pick(u"jo@acme.c"_s + end);
        // Typed text that is itself an address comes after the matches. Seven people match but the
        // list holds 7 with the typed address last, so six of them were kept: 6 + 1. The cut to
        // six rows in visible() then drops that last one.
        const QList<GuestPick> local = guestfield::localMatches(u"jo@acme.c"_s, known, {});
        QCOMPARE(local.size(), 7);
        QCOMPARE(local.last().email, u"jo@acme.c"_s);
        QCOMPARE(guestfield::visible(u"jo@acme.c"_s, local, {}, {}, false).size(), 6);
    }

    void theContactSearchFollowsTheKnownPeople() {
        // The local Maya comes first and keeps her spelling, so the remote MAYA.CHEN is a
        // duplicate. Of the rest, max@ is taken once and lena@ is left out as a guest in another
        // letter case.
        const QList<GuestPick> local{pick(u"maya.chen@acme.com"_s, u"Maya Chen"_s), pick(QString())};
        const QList<GuestPick> remote{pick(u"MAYA.CHEN@acme.com"_s), pick(u"max@acme.com"_s), pick(u"lena@acme.com"_s),
                                      pick(u"max@acme.com"_s)};
        // No empty address, nobody twice, no guest.
        QCOMPARE(emails(guestfield::merged(local, remote, {pick(u"Lena@acme.com"_s)})),
                 (QStringList{u"maya.chen@acme.com"_s, u"max@acme.com"_s}));
    }

    void returnAndTab() {
        const QList<GuestPick> rows{pick(u"maya.chen@acme.com"_s)};
        // An index inside the rows picks that row, and the typed "ma" plays no part.
        QCOMPARE(guestfield::commit(0, rows, u"ma"_s), std::optional(rows.first()));
        // Past the rows: the typed text as an address when it has an at sign, trimmed.
        QCOMPARE(guestfield::commit(1, rows, u"  jo@new  "_s), std::optional(pick(u"jo@new"_s)));
        // No row to pick and no at sign, so nothing is added. The at sign is enough here, whereas
        // localMatches also wants a full stop before it offers a typed address as a row.
        QCOMPARE(guestfield::commit(0, {}, u"jo"_s), std::nullopt);
    }

    void arrows() {
        // The arguments are the current row, the step and the number of rows. The highlight stops
        // at either end instead of wrapping round: from 2 of 3 a step down stays at 2.
        QCOMPARE(guestfield::movedHighlight(0, 1, 3), 1);
        QCOMPARE(guestfield::movedHighlight(2, 1, 3), 2);
        QCOMPARE(guestfield::movedHighlight(0, -1, 3), 0);
        // With no rows there is no last index to stop at; the result is 0, not -1.
        QCOMPARE(guestfield::movedHighlight(0, 1, 0), 0);
    }

    void removingAndThePlaceholder() {
        // Every entry that matches in any letter case goes, not just the first, so both spellings
        // of Maya disappear in one call.
        QCOMPARE(emails(guestfield::without({pick(u"Maya@acme.com"_s), pick(u"maya@ACME.com"_s), pick(u"o@x.com"_s)},
                                            u"MAYA@acme.com"_s)),
                 QStringList{u"o@x.com"_s});
        QCOMPARE(guestfield::placeholder(0), u"Add guests"_s);
        QCOMPARE(guestfield::placeholder(1), u"Add more\u2026"_s);
    }

    // ---- availability ------------------------------------------------------------------------------

    void askedAddresses() {
        // Twenty guests leave 25 - 20 = 5 places for the rows: r1 to r5 are asked about, and r6 is
        // the first left out.
        const QList<GuestPick> guests = numbered(u"g"_s, 20);
        const QList<GuestPick> rows = numbered(u"r"_s, 10) << pick(u"g1@acme.com"_s);
        const QStringList asked = guestfield::freeBusyAddresses(guests, rows);
        QCOMPARE(asked.size(), 25);
        // Every guest is among them: the rows fill what is left.
        QCOMPARE(asked.mid(0, 20), emails(guests));
        QVERIFY(!asked.contains(u"r6@acme.com"_s));
        // Addresses that differ only in letter case are both asked about, unlike in the rows,
        // where such a pair counts as one person.
        QCOMPARE(guestfield::freeBusyAddresses({pick(u"A@x.com"_s)}, {pick(u"a@x.com"_s)}),
                 (QStringList{u"A@x.com"_s, u"a@x.com"_s}));
    }

    void summary_data() {
        QTest::addColumn<QStringList>("states");  // per guest: free, busy, unknown or "" (no answer)
        QTest::addColumn<QString>("tone");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("unknown");
        QTest::addColumn<QString>("count");

        QTest::newRow("no answers yet") << QStringList{u""_s} << u"checking"_s << u"Checking availability…"_s
                                        << QString() << u"1 guest"_s;
        // One known busy guest settles the tone even though another answer is still missing; the
        // missing one is counted in a text of its own.
        QTest::newRow("busy and unanswered") << QStringList{u"busy"_s, u""_s} << u"busy"_s << u"1 busy at this time"_s
                                             << u"· 1 unknown"_s << u"2 guests"_s;
        // One free guest and one unknown are not enough for "everyone", so the summary stays at
        // checking. The separate unknown text is empty here, as nobody is busy.
        QTest::newRow("a calendar not shared counts as open")
            << QStringList{u"unknown"_s, u"free"_s} << u"checking"_s << u"Checking availability…"_s << QString()
            << u"2 guests"_s;
        QTest::newRow("everyone free") << QStringList{u"free"_s, u"free"_s, u"free"_s} << u"everyone"_s
                                       << u"Everyone's available 2:00 pm – 3:00 pm"_s << QString() << u"3 guests"_s;
    }

    void summary() {
        QFETCH(QStringList, states);
        QList<GuestPick> guests;
        guestfield::Availabilities availability;
        for (int i = 0; i < states.size(); ++i) {
            guests << pick(u"G"_s + QString::number(i) + u"@acme.com"_s);
            // Answers are filed under the pick's id(), not its email. The addresses start with a
            // capital G, so a key written out by hand could miss if the two are spelled
            // differently.
            const QString id = guests.last().id();
            // A state that is none of the three words inserts nothing: a guest missing from the
            // map is a different case from one stored as unknown.
            if (states[i] == u"free") availability.insert(id, Availability::free);
            if (states[i] == u"busy") availability.insert(id, Availability::busy);
            if (states[i] == u"unknown") availability.insert(id, Availability::unknown);
        }
        // The start of 14:00 and the length of 60 minutes give the "2:00 pm – 3:00 pm" in the text
        // for everyone free.
        const guestfield::Summary s = guestfield::summary(guests, availability, wall(u"2026-03-04 14:00"_s), 60);
        // The tone is turned into a word to compare with the row's. The last branch takes whatever
        // is left, so a tone added to the enum needs a branch of its own here.
        const QString tone = s.tone == guestfield::SummaryTone::everyone ? u"everyone"_s
                             : s.tone == guestfield::SummaryTone::busy   ? u"busy"_s
                                                                         : u"checking"_s;
        QTEST(tone, "tone");
        QTEST(s.text, "text");
        QTEST(s.unknownText, "unknown");
        QTEST(s.guestCount, "count");
    }

    // ---- suggested times ---------------------------------------------------------------------------

    void slotLabel_data() {
        // Slot and draft are wall-clock strings, turned into moments by wall() in the test itself.
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("draft");
        QTest::addColumn<QString>("label");
        // Now: Wednesday 4 March 2026, 10:00.
        QTest::newRow("on the draft's own day, not today")
            << u"2026-03-06 15:30"_s << u"2026-03-06 09:00"_s << u"3:30 pm"_s;
        // The draft is on Friday the 6th, so the bare time would be read as that day; the label
        // has to name the slot's own.
        QTest::newRow("today, the draft elsewhere")
            << u"2026-03-04 16:00"_s << u"2026-03-06 09:00"_s << u"Today 4:00 pm"_s;
        QTest::newRow("tomorrow") << u"2026-03-05 09:15"_s << u"2026-03-04 09:00"_s << u"Tomorrow 9:15 am"_s;
        // Monday the 9th is five days after the fixed now, beyond today and tomorrow, so the short
        // weekday is used.
        QTest::newRow("later") << u"2026-03-09 11:00"_s << u"2026-03-04 09:00"_s << u"Mon 11:00 am"_s;
    }

    void slotLabel() {
        QFETCH(QString, slot);
        QFETCH(QString, draft);
        // The current time is passed in, so "Today" and "Tomorrow" do not depend on when the test
        // runs.
        QTEST(guestfield::slotLabel(wall(slot), wall(draft), wall(u"2026-03-04 10:00"_s), Calendar::current()),
              "label");
    }

    void slotHelp() {
        // The end is worked out from the length: 2:00 pm and 30 minutes give 2:30 pm.
        QCOMPARE(guestfield::slotHelp(wall(u"2026-03-05 14:00"_s), 30),
                 u"Move to Thursday, March 5, 2:00 pm – 2:30 pm"_s);
    }

    void theSearchKeyMovesWithDayLengthGuestsAndAccount() {
        const Calendar c = Calendar::current();
        const QList<GuestPick> guests{pick(u"b@x.com"_s), pick(u"a@x.com"_s)};
        // The time of day is dropped here, by startOfDay, before slotQuery is called: 10:00 and
        // 15:00 on one day reach it as the same moment. Ignoring the order of the guests is
        // slotQuery's own doing.
        const auto key = [&](const QString& account, const QList<GuestPick>& g, qint64 minutes, const QString& at) {
            return guestfield::slotQuery(account, g, minutes, c.startOfDay(wall(at)));
        };
        const QString base = key(u"me@x.com"_s, guests, 30, u"2026-03-04 10:00"_s);
        // Another time the same day, the guests in another order: no new search.
        QCOMPARE(key(u"me@x.com"_s, {guests[1], guests[0]}, 30, u"2026-03-04 15:00"_s), base);
        // From here on each key differs from the base in one argument only, so a failure points at
        // the part that is missing from the key.
        QVERIFY(key(u"me@x.com"_s, guests, 30, u"2026-03-05 10:00"_s) != base);
        QVERIFY(key(u"me@x.com"_s, guests, 45, u"2026-03-04 10:00"_s) != base);
        QVERIFY(key(u"me@x.com"_s, {guests[0]}, 30, u"2026-03-04 10:00"_s) != base);
        QVERIFY(key(u"you@x.com"_s, guests, 30, u"2026-03-04 10:00"_s) != base);
        // An address as given: another letter case is another key.
        QVERIFY(key(u"me@x.com"_s, {pick(u"B@x.com"_s), guests[1]}, 30, u"2026-03-04 10:00"_s) != base);
    }

    void calendarsNotShared() {
        calendarwriter::BusyMap answer;
        answer.insert(u"me@x.com"_s, std::nullopt);
        answer.insert(u"a@x.com"_s, std::nullopt);
        answer.insert(u"b@x.com"_s, QList<calendarwriter::BusyInterval>());
        // The account's own missing answer never counts.
        QCOMPARE(guestfield::unanswered(answer, u"Me@x.com"_s), 1);
        QCOMPARE(guestfield::notSharedText(1), u"1 calendar not shared"_s);
        QCOMPARE(guestfield::notSharedText(2), u"2 calendars not shared"_s);
        QCOMPARE(guestfield::notSharedText(0), QString());
        QCOMPARE(guestfield::slotsTitle(true, false), u"No shared free time in the next few days"_s);
        QCOMPARE(guestfield::slotsTitle(true, true), u"Everyone's free at"_s);
        // The account goes first and the guests follow as spelled, with a repeated address kept
        // twice.
        QCOMPARE(guestfield::slotAddresses(u"me@x.com"_s, {pick(u"A@x.com"_s), pick(u"A@x.com"_s)}),
                 (QStringList{u"me@x.com"_s, u"A@x.com"_s, u"A@x.com"_s}));
    }
};

QTEST_GUILESS_MAIN(TestGuestsFieldRules)
}  // namespace tst_GuestsFieldRules
#include "tst_GuestsFieldRules.moc"
