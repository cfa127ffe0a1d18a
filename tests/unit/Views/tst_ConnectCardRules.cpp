// The chat's connect card: its accounts, subtitle and newest-card rule, the
// notes a confirmed picker posts; the calendars picker's order and defaults;
// the teams picker's first selection and what a save writes.

#include "Support/Kit/Integration.h"
#include "Views/Main/Plenwick/PlenwickConnectCard/ConnectCardRules.h"

#include <QTest>

namespace tst_ConnectCardRules {

using namespace Qt::StringLiterals;
using namespace connectcard;

namespace {

// Checks the plain functions behind the connect card, which take values and return texts, lists or
// a save plan, with no store or clock involved. Small builders make the input, and their fixed
// defaults, such as the user ana, turn up again in the expected texts. Results are chained:
// accounts() feeds subtitle(), and the list from orderedCalendars() feeds defaultsToSwitchOff(),
// whose answer goes back in as the keys already handled. Two of the tests take their cases from a
// table in the slot with the same name plus _data.
GoogleAccount calendarAccount(const QString& email, CalendarProvider provider, bool reauth = false) {
    GoogleAccount a;
    a.email = email;
    a.provider = provider;
    a.needsReauth = reauth;
    return a;
}

SlackConnection slack(const QString& id, const QString& team, bool reauth = false) {
    SlackConnection c;
    c.id = id;
    c.teamName = team;
    c.userName = u"ana"_s;
    c.needsReauth = reauth;
    return c;
}

LinearConnection linear(const QString& org, const QString& email = u"ana@acme.com"_s) {
    LinearConnection c;
    c.id = u"lin-1"_s;
    c.organizationName = org;
    c.viewerEmail = email;
    return c;
}

GCalendar cal(const QString& name, const QString& role, bool primary = false) {
    GCalendar c;
    c.id = name.toLower();
    c.accountEmail = u"ana@acme.com"_s;
    c.summary = name;
    c.accessRole = role;
    c.isPrimary = primary;
    return c;
}

PlenwickMessage message(const QString& id, QList<Service> services) {
    PlenwickMessage m;
    m.id = id;
    for (Service s : services) m.connect << PlenwickConnectCard{s, std::nullopt};
    return m;
}

QStringList names(const QList<GCalendar>& calendars) {
    QStringList out;
    for (const GCalendar& c : calendars) out << c.summary;
    return out;
}

const QList<TeamInfo> kTeams{{u"t-a"_s, u"APP"_s, u"Apps"_s},
                             {u"t-d"_s, u"DES"_s, u"Design"_s},
                             {u"t-e"_s, u"ENG"_s, u"Engineering"_s},
                             {u"t-o"_s, u"OPS"_s, u"Ops"_s},
                             {u"t-q"_s, u"QA"_s, u"Quality"_s}};

}  // namespace

class TestConnectCardRules : public QObject {
    Q_OBJECT

private slots:
    void accountsAndSubtitle() {
        Sources s;
        s.accounts = {calendarAccount(u"ana@outlook.test"_s, CalendarProvider::microsoft)};
        // A Google card with a Microsoft account only: no accounts.
        QVERIFY(accounts(Service::google, s).isEmpty());
        QCOMPARE(title(Service::google, false), u"Connect Google Calendar"_s);
        // A missing reason and an empty one both give way to the integration's own blurb.
        QCOMPARE(subtitle(Service::google, std::nullopt, {}), kit::Integration::googleCalendar().blurb);
        QCOMPARE(subtitle(Service::google, u""_s, {}), kit::Integration::googleCalendar().blurb);
        QCOMPARE(subtitle(Service::google, u"So I can <b>see</b> your week"_s, {}), u"So I can <b>see</b> your week"_s);

        s.accounts << calendarAccount(u"bo@outlook.test"_s, CalendarProvider::microsoft);
        const QList<Account> outlook = accounts(Service::outlook, s);
        QCOMPARE(outlook.size(), 2);
        QCOMPARE(subtitle(Service::outlook, std::nullopt, outlook), u"2 connected"_s);
        QCOMPARE(title(Service::outlook, true), u"Outlook"_s);

        // Assigned rather than appended, so the Microsoft accounts are gone and one account is
        // left; a lone account gets its wording without a number.
        s.accounts = {calendarAccount(u"ana@acme.com"_s, CalendarProvider::google, true)};
        QCOMPARE(subtitle(Service::google, std::nullopt, accounts(Service::google, s)), u"Needs a fresh sign-in"_s);
        s.accounts = {calendarAccount(u"ana@acme.com"_s, CalendarProvider::google)};
        QCOMPARE(subtitle(Service::google, std::nullopt, accounts(Service::google, s)), u"Connected"_s);

        s.slack = {slack(u"s1"_s, u"Acme"_s), slack(u"s2"_s, u""_s), slack(u"s3"_s, u"Side"_s, true)};
        const QList<Account> workspaces = accounts(Service::slack, s);
        QCOMPARE(workspaces.at(1).name, u"ana"_s);
        // A pending sign-in outranks the number of connections: three workspaces, one of them
        // stale, give "1 needs" and not "3 connected".
        QCOMPARE(subtitle(Service::slack, std::nullopt, workspaces), u"1 needs a fresh sign-in"_s);
        QCOMPARE(accountHelp(workspaces.at(2)), u"Side needs a fresh sign-in"_s);
        // An OAuth connection with an error text counts as needing a sign-in although needsReauth
        // is false: s1 and s3 make two. The accounts are built again because workspaces was made
        // before this change.
        s.slack[0].usesOAuth = true;
        s.slack[0].lastErrorText = u"token revoked"_s;
        QCOMPARE(subtitle(Service::slack, std::nullopt, accounts(Service::slack, s)), u"2 need a fresh sign-in"_s);

        s.linear = {linear(u""_s)};
        QCOMPARE(accounts(Service::linear, s).first().name, u"ana@acme.com"_s);
        GitHubConnection gh;
        gh.id = u"gh-1"_s;
        gh.login = u"ana"_s;
        s.github = {gh};
        QCOMPARE(accounts(Service::github, s).first().name, u"@ana"_s);
        QVERIFY(!hasPicker(Service::github));
        QVERIFY(pickerLabel(Service::slack).isEmpty());
        QCOMPARE(pickerLabel(Service::linear), u"Teams"_s);
    }

    // The last message with a card of the service decides which card follows it.
    void newestCard() {
        const QList<PlenwickMessage> thread{message(u"m1"_s, {Service::slack}), message(u"m2"_s, {Service::google}),
                                            message(u"m3"_s, {Service::slack, Service::linear}), message(u"m4"_s, {})};
        // m3 takes Slack over from m1, while m2 stays newest for Google because the later messages
        // hold no Google card.
        QVERIFY(!isNewestCard(thread, Service::slack, u"m1"_s));
        QVERIFY(isNewestCard(thread, Service::slack, u"m3"_s));
        QVERIFY(isNewestCard(thread, Service::google, u"m2"_s));
        // GitHub has no card in the thread, so even the last message does not count.
        QVERIFY(!isNewestCard(thread, Service::github, u"m4"_s));
    }

    // notes() runs once for each row. Its QFETCH calls find the columns by name and type, so both
    // slots must be changed together; the service travels as an int and is cast back there.
    void notes_data() {
        QTest::addColumn<int>("service");
        // The two flags choose the opening: both true gives Connected, only now gives Reconnected,
        // neither gives Updated.
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<bool>("now");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QString>("note");
        QTest::newRow("first google") << int(Service::google) << true << true << QStringList{u"Work"_s, u"Team"_s}
                                      << QStringList{u"Holidays"_s}
                                      << u"Connected Google Calendar account ana@acme.com \u2014 showing Work, Team; "
                                         u"hidden: Holidays."_s;
        QTest::newRow("reconnected outlook")
            << int(Service::outlook) << false << true << QStringList{u"Calendar"_s} << QStringList{}
            << u"Reconnected Outlook account ana@acme.com \u2014 showing Calendar."_s;
        // With nothing shown the note says so and leaves out the hidden names, so Work does not
        // appear.
        QTest::newRow("later, none shown")
            << int(Service::google) << false << false << QStringList{} << QStringList{u"Work"_s}
            << u"Updated which calendars show for ana@acme.com \u2014 no calendars "
               u"switched on."_s;
    }
    void notes() {
        QFETCH(int, service);
        QFETCH(bool, isNew);
        QFETCH(bool, now);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        QFETCH(QString, note);
        // After takes isNew first and now second; both are bool, so a swap would compile and yield
        // the wrong opening.
        QCOMPARE(calendarsNote(Service(service), After{isNew, now}, u"ana@acme.com"_s, shown, hidden), note);
    }

    void teamNotes() {
        QCOMPARE(teamsNote({true, true}, linear(u"Acme"_s), {u"Design"_s}),
                 u"Connected Linear workspace Acme \u2014 watching team Design."_s);
        QCOMPARE(teamsNote({false, true}, linear(u"Acme"_s), {u"Design"_s, u"Ops"_s}),
                 u"Reconnected Linear workspace Acme \u2014 watching teams Design, Ops."_s);
        // No names means every team, not none, and the empty organization name gives way to the
        // viewer's email.
        QCOMPARE(teamsNote({}, linear(u""_s), {}),
                 u"Changed the Linear teams for ana@acme.com \u2014 now watching every team."_s);
        // The number at the end keeps two otherwise equal keys apart.
        QCOMPARE(teamsKey(u"lin-1"_s, {u"Design"_s, u"Ops"_s}, 1700000000), u"linear|lin-1|Design,Ops|1700000000"_s);
        QCOMPARE(calendarsKey(Service::outlook, u"ana@x.test"_s, 5), u"outlook|ana@x.test|5"_s);
    }

    // Work (primary, owner), Holidays (reader), Team (writer), birthdays (reader):
    // Work, Team, birthdays, Holidays; the defaults switch off the two read-only
    // ones, once; a role differing from "owner" in case is read-only.
    void calendarOrderAndDefaults() {
        // Team comes before birthdays although it sorts later by name, since writable calendars
        // precede read-only ones. Among the read-only ones case is ignored: a plain code point
        // comparison would put Board before birthdays. The locale is passed in so that the
        // machine's own does not affect the order.
        const QList<GCalendar> ordered = orderedCalendars(
            {cal(u"Holidays"_s, u"reader"_s), cal(u"Work"_s, u"owner"_s, true), cal(u"Team"_s, u"writer"_s),
             cal(u"birthdays"_s, u"reader"_s), cal(u"Board"_s, u"Owner"_s)},
            QLocale(QLocale::English));
        QCOMPARE(names(ordered), (QStringList{u"Work"_s, u"Team"_s, u"birthdays"_s, u"Board"_s, u"Holidays"_s}));
        QStringList off = defaultsToSwitchOff(ordered, {});
        QCOMPARE(off, (QStringList{u"ana@acme.com|birthdays"_s, u"ana@acme.com|board"_s, u"ana@acme.com|holidays"_s}));
        const QSet<QString> defaulted(off.cbegin(), off.cend());
        // The second argument holds the keys already defaulted; passing the first answer back
        // leaves nothing to switch off.
        QVERIFY(defaultsToSwitchOff(ordered, defaulted).isEmpty());
        QCOMPARE(calendarsCount(2, 4), u"2 of 4 on"_s);
    }

    // The store's filter decides unless it is all; then the handed one does. Ids no longer in the
    // team list drop out, and an empty result becomes every team.
    void initialSelection_data() {
        QTest::addColumn<QStringList>("storeFilter");  // "all" or the ids
        QTest::addColumn<QStringList>("handedFilter");
        QTest::addColumn<QStringList>("selected");
        const QStringList all{u"all"_s};
        const QStringList every{u"t-a"_s, u"t-d"_s, u"t-e"_s, u"t-o"_s, u"t-q"_s};
        QTest::newRow("all") << all << all << every;
        QTest::newRow("two saved") << QStringList{u"t-o"_s, u"t-d"_s} << all << QStringList{u"t-d"_s, u"t-o"_s};
        QTest::newRow("none listed any more") << QStringList{u"t-gone"_s} << all << every;
        QTest::newRow("store all, handed two")
            << all << QStringList{u"t-a"_s, u"t-e"_s} << QStringList{u"t-a"_s, u"t-e"_s};
        // The handed filter would pick t-a, but the store's is a list, even if an empty one, so
        // the handed one has no say and the selection falls back to every team.
        QTest::newRow("empty only list") << QStringList{} << QStringList{u"t-a"_s} << every;
    }
    void initialSelection() {
        QFETCH(QStringList, storeFilter);
        QFETCH(QStringList, handedFilter);
        QFETCH(QStringList, selected);
        const auto filter = [](const QStringList& f) {
            return f == QStringList{u"all"_s} ? LinearSelection::all() : LinearSelection::only(f);
        };
        LinearConnection store = linear(u"Acme"_s);
        store.teamFilter = filter(storeFilter);
        LinearConnection handed = linear(u"Acme"_s);
        handed.teamFilter = filter(handedFilter);
        const QSet<QString> got = initialTeams(store, handed, kTeams);
        QStringList sorted(got.cbegin(), got.cend());
        sorted.sort();
        QCOMPARE(sorted, selected);
    }

    // Every team saves `all` and reports none; two of five save those ids in
    // list order with their names; an empty column list gets the chosen teams'
    // unstarted and started states, sorted, each once; no states: all columns.
    void save() {
        const QList<StateInfo> states{{u"s1"_s, u"Todo"_s, u"unstarted"_s, 0, u"t-d"_s},
                                      {u"s2"_s, u"Doing"_s, u"started"_s, 1, u"t-d"_s},
                                      {u"s3"_s, u"Done"_s, u"completed"_s, 2, u"t-d"_s},
                                      {u"s4"_s, u"Todo"_s, u"started"_s, 3, u"t-o"_s},
                                      {u"s5"_s, u"Backlog"_s, u"unstarted"_s, 0, u"t-e"_s}};
        LinearConnection copy = linear(u"Acme"_s);
        const QSet<QString> every{u"t-a"_s, u"t-d"_s, u"t-e"_s, u"t-o"_s, u"t-q"_s};
        TeamsSave plan = teamsSave(copy, kTeams, every, states);
        // All five chosen leaves ids unset, which stands for all instead of a list of five.
        QVERIFY(!plan.ids);
        QVERIFY(plan.names.isEmpty());
        QVERIFY(plan.reported.isEmpty());
        QVERIFY(!plan.columns);

        plan = teamsSave(copy, kTeams, {u"t-o"_s, u"t-d"_s}, states);
        QCOMPARE(plan.ids, std::optional<QStringList>(QStringList{u"t-d"_s, u"t-o"_s}));
        QCOMPARE(plan.names.size(), 2);
        QCOMPARE(plan.names.value(u"t-o"_s), u"Ops"_s);
        QCOMPARE(plan.reported, (QStringList{u"Design"_s, u"Ops"_s}));

        // From here the copy limits its columns to an empty list, which is what makes teamsSave()
        // fill in columns; with the filter untouched above, it left them alone.
        copy.stateFilter = LinearSelection::only({});
        plan = teamsSave(copy, kTeams, {u"t-d"_s}, states);
        QCOMPARE(plan.columns, std::optional<std::optional<QStringList>>(QStringList{u"Doing"_s, u"Todo"_s}));
        plan = teamsSave(copy, kTeams, every, states);
        QCOMPARE(plan.columns,
                 std::optional<std::optional<QStringList>>(QStringList{u"Backlog"_s, u"Doing"_s, u"Todo"_s}));
        // The optional is nested to tell three answers apart: outer unset leaves the columns as
        // they are, outer set with inner unset means all columns, and a list names them. Without
        // states there is nothing to list, so the save goes to all columns.
        plan = teamsSave(copy, kTeams, {u"t-d"_s}, {});
        QVERIFY(plan.columns.has_value());
        QVERIFY(!plan.columns->has_value());

        // Zero gets a prompt in place of a count.
        QCOMPARE(teamsStatus(0, 5), u"Pick at least one team."_s);
        QCOMPARE(teamsStatus(2, 5), u"2 of 5 selected"_s);
    }
};

QTEST_APPLESS_MAIN(TestConnectCardRules)
}  // namespace tst_ConnectCardRules
#include "tst_ConnectCardRules.moc"
