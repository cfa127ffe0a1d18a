/*
 * Holds the fixed catalogue of integrations and works out how their brand marks are laid out. Each
 * entry is a function-local static, built on first use, so the colours it takes from other
 * functions are ready whatever order the program's files initialise in. all() gathers the entries,
 * byId() searches them, and brandMarkLayout() picks special cases by id.
 */
#include "Support/Kit/Integration.h"

#include "Support/Kit/Tokens.h"

using namespace Qt::Literals::StringLiterals;

namespace kit {

// Shared by the two entries whose tile is white in light and near black in dark.
const ColorPair& brandPaleTile() {
    static const ColorPair tile{white(), hex(u"#2A2A2E")};
    return tile;
}

const Integration& Integration::googleCalendar() {
    static const Integration i{u"gcal"_s,
                               u"Google Calendar"_s,
                               u"Your events and free time, in your week"_s,
                               u"brand-google-calendar"_s,
                               hexSame(u"#4285F4"),
                               brandPaleTile()};
    return i;
}

const Integration& Integration::outlook() {
    static const Integration i{u"outlook"_s,       u"Outlook"_s,        u"Microsoft 365 and Outlook.com calendars"_s,
                               u"brand-outlook"_s, hexSame(u"#0F78D4"), hexSame(u"#0078D4")};
    return i;
}

const Integration& Integration::linear() {
    static const Integration i{u"linear"_s,
                               u"Linear"_s,
                               u"Your issues as tasks you can schedule"_s,
                               u"brand-linear"_s,
                               hexPair(u"#5E6AD2", u"#8B93F0"),
                               hexSame(u"#5E6AD2")};
    return i;
}

const Integration& Integration::slack() {
    static const Integration i{u"slack"_s,       u"Slack"_s,          u"React to a message and it lands as a task"_s,
                               u"brand-slack"_s, hexSame(u"#E01E5A"), brandPaleTile()};
    return i;
}

const Integration& Integration::github() {
    static const Integration i{u"github"_s,       u"GitHub"_s, u"Issues and reviews as tasks"_s,
                               u"brand-github"_s, V8::ink(),   hexSame(u"#181717")};
    return i;
}

const Integration& Integration::fireflies() {
    static const Integration i{u"fireflies"_s,
                               u"Fireflies"_s,
                               u"Action items from your calls, as tasks"_s,
                               u"brand-fireflies"_s,
                               hexPair(u"#6B3FE0", u"#9C7BFF"),
                               hexSame(u"#6B3FE0")};
    return i;
}

const QList<Integration>& Integration::all() {
    // The list holds copies, so compare entries by value or id, not by address with those the
    // accessors return.
    static const QList<Integration> six{googleCalendar(), outlook(), linear(), slack(), github(), fireflies()};
    return six;
}

// Matches the id exactly, including case, and returns a copy; an empty or unknown id gives none.
std::optional<Integration> Integration::byId(const QString& id) {
    for (const Integration& i : all())
        if (i.id == id) return i;
    return std::nullopt;
}

size_t qHash(const Integration& i, size_t seed) {
    // Values that compare equal must hash equal, so a field that equality ignores must not be
    // mixed in here.
    return qHashMulti(seed, i.id, i.name, i.blurb, i.assetName, i.markColor, i.tile);
}

BrandMarkLayout brandMarkLayout(const Integration& integration, double size) {
    BrandMarkLayout layout;
    // Radius and glyph scale with the mark: size 50 gives a radius of 11 and a glyph side of 29.
    // The border below does not scale.
    layout.cornerRadius = size * 0.22;
    layout.glyphSide = size * 0.58;
    // Decided by id, not by looking at the tile, so another entry given the pale tile gets no
    // border until its id is added here.
    const bool paleTile = integration.id == u"gcal" || integration.id == u"slack";
    layout.borderWidth = paleTile ? 1.0 : 0.0;
    layout.slackLogo = integration.id == u"slack";
    // One entry keeps its own mark colour as the tint; the others get plain white.
    layout.glyphTint = integration.id == u"gcal" ? integration.markColor : ColorPair::plain(white());
    return layout;
}

}  // namespace kit
