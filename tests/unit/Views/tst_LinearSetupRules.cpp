// The first run's Linear setup: team and column chips, what a tap stores, the
// columns offered and their order, and when a change finishes the setup.

#include "Views/Onboarding/Steps/LinearSetupRules.h"

#include <QTest>

namespace tst_LinearSetupRules {
using namespace Qt::StringLiterals;
using namespace onboarding::linearsetup;
using TeamInfo = LinearAPI::TeamInfo;
using StateInfo = LinearAPI::StateInfo;

namespace {

const QList<TeamInfo> kTeams{
    {u"t-des"_s, u"DES"_s, u"Design"_s}, {u"t-eng"_s, u"ENG"_s, u"Engineering"_s}, {u"t-ops"_s, u"OPS"_s, u"Ops"_s}};

LinearConnection connection(LinearSelection teams = LinearSelection::all(),
                            LinearSelection states = LinearSelection::all()) {
    LinearConnection c;
    c.id = u"lin-1"_s;
    c.teamFilter = std::move(teams);
    c.stateFilter = std::move(states);
    return c;
}

StateInfo state(const QString& name, const QString& type, double position, const QString& team) {
    return {name + u'-' + team, name, type, position, team};
}

}  // namespace

class TestLinearSetupRules : public QObject {
    Q_OBJECT

private slots:
    void completeTexts() {
        QCOMPARE(completeText(LinearCompleteAction::nothing), u"Leaves the issue as it is"_s);
        QCOMPARE(completeText(LinearCompleteAction::done), u"Moves the issue to Done"_s);
        QCOMPARE(completeText(LinearCompleteAction::canceled), u"Moves the issue to Canceled"_s);
    }

    // Only an empty choice is explained: all, or some, need no word.
    void noneNotes() {
        QCOMPARE(noTeamsNote(connection()), QString());
        QCOMPARE(noTeamsNote(connection(LinearSelection::only({u"t-eng"_s}))), QString());
        QCOMPARE(noTeamsNote(connection(LinearSelection::only({}))),
                 u"None picked: no issues become tasks until you pick a team."_s);
        QCOMPARE(noColumnsNote(connection()), QString());
        QCOMPARE(noColumnsNote(connection(LinearSelection::all(), LinearSelection::only({u"Todo"_s}))), QString());
        QCOMPARE(noColumnsNote(connection(LinearSelection::only({}), LinearSelection::only({}))),
                 u"None picked: no issue counts until you pick a column."_s);
    }

    // From all, turning one team off keeps the others in order with their
    // names; turning it back on stores all again with no names.
    void teamsFromAll() {
        LinearConnection live = connection();
        for (const TeamInfo& t : kTeams) QVERIFY(includesTeam(live, t.id));
        const std::optional<TeamChoice> off = setTeam(live, kTeams, u"t-eng"_s, false);
        QVERIFY(off);
        QCOMPARE(off->ids, (QStringList{u"t-des"_s, u"t-ops"_s}));
        QCOMPARE(off->names, (QMap<QString, QString>{{u"t-des"_s, u"Design"_s}, {u"t-ops"_s, u"Ops"_s}}));

        live.teamFilter = LinearSelection::only(*off->ids);
        QVERIFY(!includesTeam(live, u"t-eng"_s));
        const std::optional<TeamChoice> on = setTeam(live, kTeams, u"t-eng"_s, true);
        QCOMPARE(on, std::optional(TeamChoice{}));
        // Turning on a team already chosen stores nothing.
        QCOMPARE(setTeam(live, kTeams, u"t-des"_s, true), std::nullopt);
    }

    // The last team off stores an empty list; a kept team that did not load
    // takes its stored name, or its id.
    void teamsEdges() {
        LinearConnection live = connection(LinearSelection::only({u"t-des"_s}));
        const std::optional<TeamChoice> none = setTeam(live, kTeams, u"t-des"_s, false);
        QCOMPARE(none, std::optional(TeamChoice{QStringList{}, {}}));

        live.teamFilter = LinearSelection::only({u"t-gone"_s, u"t-old"_s});
        live.teamNames = {{u"t-gone"_s, u"Gone team"_s}};
        const std::optional<TeamChoice> add = setTeam(live, kTeams, u"t-ops"_s, true);
        QCOMPARE(add->ids, (QStringList{u"t-gone"_s, u"t-old"_s, u"t-ops"_s}));
        QCOMPARE(
            add->names,
            (QMap<QString, QString>{{u"t-gone"_s, u"Gone team"_s}, {u"t-old"_s, u"t-old"_s}, {u"t-ops"_s, u"Ops"_s}}));
    }

    // Columns: the chosen teams' states, one per name, in workflow order; an
    // empty team list restricts nothing.
    void visibleColumns() {
        const QList<StateInfo> states{
            state(u"Done"_s, u"completed"_s, 3, u"t-eng"_s),      state(u"In Progress"_s, u"started"_s, 2, u"t-eng"_s),
            state(u"Todo"_s, u"unstarted"_s, 1, u"t-eng"_s),      state(u"Backlog"_s, u"backlog"_s, 0, u"t-des"_s),
            state(u"Canceled"_s, u"canceled"_s, 4, u"t-eng"_s),   state(u"Review"_s, u"triage"_s, 0, u"t-eng"_s),
            state(u"In Progress"_s, u"started"_s, 9, u"t-des"_s), state(u"Doing"_s, u"started"_s, 2, u"t-des"_s),
            state(u"doing"_s, u"started"_s, 2, u"t-des"_s),
        };
        const QStringList everyColumn{u"Backlog"_s, u"Todo"_s, u"Doing"_s,    u"In Progress"_s,
                                      u"doing"_s,   u"Done"_s, u"Canceled"_s, u"Review"_s};
        QCOMPARE(visibleStates(LinearSelection::all(), states), everyColumn);
        QCOMPARE(visibleStates(LinearSelection::only({}), states), everyColumn);
        QCOMPARE(visibleStates(LinearSelection::only({u"t-eng"_s}), states),
                 (QStringList{u"Todo"_s, u"In Progress"_s, u"Done"_s, u"Canceled"_s, u"Review"_s}));
        QCOMPARE(visibleStates(LinearSelection::only({u"t-unknown"_s}), states), QStringList());
        // The same name in two teams takes its place from the first received.
        QCOMPARE(visibleStates(LinearSelection::only({u"t-des"_s}), states),
                 (QStringList{u"Backlog"_s, u"Doing"_s, u"doing"_s, u"In Progress"_s}));
    }

    void columnChips() {
        const QStringList visible{u"Todo"_s, u"In Progress"_s, u"Done"_s};
        LinearConnection live = connection();
        QVERIFY(includesState(live, u"Done"_s));
        const auto off = setState(live, visible, u"In Progress"_s, false);
        QVERIFY(off);
        QCOMPARE(*off, std::optional(QStringList{u"Todo"_s, u"Done"_s}));
        live.stateFilter = LinearSelection::only({u"Todo"_s, u"Done"_s});
        QVERIFY(!includesState(live, u"In Progress"_s));
        QCOMPARE(setState(live, visible, u"In Progress"_s, true),
                 std::optional<std::optional<QStringList>>(std::in_place));
        QCOMPARE(setState(live, visible, u"Todo"_s, true), std::nullopt);
        // A name kept that no longer shows is removed for every team it stood for.
        live.stateFilter = LinearSelection::only({u"Todo"_s, u"Todo"_s, u"Old"_s});
        QCOMPARE(*setState(live, visible, u"Todo"_s, false), std::optional(QStringList{u"Old"_s}));
    }

    void finishing_data() {
        QTest::addColumn<QString>("nudge");
        QTest::addColumn<bool>("teamsEmpty");
        QTest::addColumn<bool>("statesEmpty");
        QTest::addColumn<bool>("finishes");
        QTest::newRow("no nudge") << QString() << false << false << false;
        QTest::newRow("another connection's") << u"lin-2"_s << false << false << false;
        QTest::newRow("answered") << u"lin-1"_s << false << false << true;
        QTest::newRow("no team") << u"lin-1"_s << true << false << false;
        QTest::newRow("no column") << u"lin-1"_s << false << true << false;
    }
    void finishing() {
        QFETCH(QString, nudge);
        QFETCH(bool, teamsEmpty);
        QFETCH(bool, statesEmpty);
        const LinearConnection live =
            connection(teamsEmpty ? LinearSelection::only({}) : LinearSelection::only({u"t-des"_s}),
                       statesEmpty ? LinearSelection::only({}) : LinearSelection::all());
        QTEST(finishes(nudge.isEmpty() ? std::nullopt : std::optional(nudge), live), "finishes");
    }
};

QTEST_APPLESS_MAIN(TestLinearSetupRules)
}  // namespace tst_LinearSetupRules
#include "tst_LinearSetupRules.moc"
