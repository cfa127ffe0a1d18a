/*
 * Decides what the team and column pickers of a Linear connection show and what a tap on them
 * changes. The functions read the connection and the loaded lists and return text, a flag or a new
 * choice; they never alter the connection, so storing a choice is up to the caller. Both pickers
 * follow one rule: a selection of kind `all` is first written out as a list, the tap is applied,
 * and a list that again covers everything on offer is folded back.
 */
#include "Views/Onboarding/Steps/LinearSetupRules.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace onboarding::linearsetup {

namespace {

bool includes(const LinearSelection& selection, const QString& id) {
    return selection.kind == LinearSelection::Kind::all || selection.ids.contains(id);
}

// The list a tap starts from, and the tap applied to it; false when nothing changes.
bool toggled(QStringList& list, const QString& id, bool included) {
    if (included) {
        if (list.contains(id)) return false;
        list << id;
    } else {
        list.removeAll(id);
    }
    return true;
}

QSet<QString> asSet(const QStringList& list) { return QSet<QString>(list.cbegin(), list.cend()); }

}  // namespace

QString completeText(LinearCompleteAction action) {
    switch (action) {
    case LinearCompleteAction::done: return u"Moves the issue to Done"_s;
    case LinearCompleteAction::canceled: return u"Moves the issue to Canceled"_s;
    case LinearCompleteAction::nothing: break;
    }
    return u"Leaves the issue as it is"_s;
}

bool includesTeam(const LinearConnection& live, const QString& teamId) { return includes(live.teamFilter, teamId); }

bool includesState(const LinearConnection& live, const QString& name) { return includes(live.stateFilter, name); }

QString noTeamsNote(const LinearConnection& live) {
    // An empty list of kind `only` means that nothing is picked, which differs from `all`; only
    // the former gets the note.
    if (live.teamFilter.kind == LinearSelection::Kind::all || !live.teamFilter.ids.isEmpty()) return QString();
    return u"None picked: no issues become tasks until you pick a team."_s;
}

QString noColumnsNote(const LinearConnection& live) {
    if (live.stateFilter.kind == LinearSelection::Kind::all || !live.stateFilter.ids.isEmpty()) return QString();
    return u"None picked: no issue counts until you pick a column."_s;
}

std::optional<TeamChoice> setTeam(const LinearConnection& live, const QList<LinearAPI::TeamInfo>& teams,
                                  const QString& teamId, bool included) {
    QStringList loaded;
    for (const LinearAPI::TeamInfo& t : teams) loaded << t.id;
    // Starting from the loaded teams lets a tap remove one from `all`: with A, B and C loaded,
    // unticking B leaves A and C.
    QStringList list = live.teamFilter.kind == LinearSelection::Kind::all ? loaded : live.teamFilter.ids;
    if (!toggled(list, teamId, included)) return std::nullopt;
    // Compared as sets, since a team ticked again goes to the end of the list. An id that is no
    // longer loaded makes the sets differ, so the list is kept.
    if (asSet(list) == asSet(loaded)) return TeamChoice{};
    TeamChoice choice{list, {}};
    for (const QString& id : std::as_const(list)) {
        const auto team = std::find_if(teams.cbegin(), teams.cend(), [&](const auto& t) { return t.id == id; });
        // A chosen team missing from the loaded list keeps its saved name, or shows its id if it
        // has none.
        choice.names.insert(id, team != teams.cend() ? team->name : live.teamNames.value(id, id));
    }
    return choice;
}

QStringList visibleStates(const LinearSelection& teamFilter, const QList<LinearAPI::StateInfo>& states) {
    const bool restricted = teamFilter.kind == LinearSelection::Kind::only && !teamFilter.ids.isEmpty();
    QList<LinearAPI::StateInfo> kept;
    QSet<QString> names;
    for (const LinearAPI::StateInfo& s : states) {
        if (restricted && !teamFilter.ids.contains(s.teamId)) continue;
        if (names.contains(s.name)) continue;
        names.insert(s.name);
        kept << s;
    }
    std::stable_sort(kept.begin(), kept.end(), columnBefore);
    QStringList out;
    for (const LinearAPI::StateInfo& s : std::as_const(kept)) out << s.name;
    return out;
}

std::optional<std::optional<QStringList>> setState(const LinearConnection& live, const QStringList& visible,
                                                   const QString& name, bool included) {
    QStringList list = live.stateFilter.kind == LinearSelection::Kind::all ? visible : live.stateFilter.ids;
    if (!toggled(list, name, included)) return std::nullopt;
    // The result has three cases: an empty outer optional means no change, an empty inner one
    // means every visible column, and otherwise it holds the list. The inner type must be spelled
    // out here, as std::nullopt would empty the outer one.
    if (asSet(list) == asSet(visible)) return std::optional<QStringList>();
    return std::optional<QStringList>(list);
}

// Position counts only within the same type order, and the name settles ties, so the order doesn't
// hinge on how the states were loaded.
bool columnBefore(const LinearAPI::StateInfo& a, const LinearAPI::StateInfo& b) {
    if (a.typeOrder() != b.typeOrder()) return a.typeOrder() < b.typeOrder();
    if (a.position != b.position) return a.position < b.position;
    return a.name < b.name;
}

// True only for the connection the nudge names, and only once both filters let something through;
// an empty pick in either one holds it back.
bool finishes(const std::optional<QString>& nudge, const LinearConnection& live) {
    if (!nudge || *nudge != live.id) return false;
    const auto chosen = [](const LinearSelection& s) {
        return s.kind == LinearSelection::Kind::all || !s.ids.isEmpty();
    };
    return chosen(live.teamFilter) && chosen(live.stateFilter);
}

}  // namespace onboarding::linearsetup
