// People the user has met on an account's events, and the colleagues of its
// company, for the guest fields and the palette's person search.

#include "Store/Events/CalendarEvents.h"

#include "Models/QmlValue.h"
#include "Store/AppStore.h"
#include "Store/Ports/PeopleDirectory.h"
#include "Support/Fmt.h"

#include <QCollator>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using Entries = QHash<QString, ports::PeopleDirectory::Entry>;

// The address keeps the attendee's spelling, while the lookup uses its lower-case form. A name on
// the event goes before the directory's.
GuestPick pickFor(const Attendee& attendee, const Entries& entries) {
    const QString lower = attendee.email.toLower();
    const auto entry = entries.constFind(lower);
    GuestPick pick;
    pick.email = attendee.email;
    if (attendee.name) pick.name = attendee.name;
    else if (entry != entries.cend() && entry->name) pick.name = entry->name;
    if (entry != entries.cend() && entry->url) {
        const QUrl url(*entry->url);
        // A text that does not parse as a URL leaves the photo unset, which workspacePeople can
        // then fill from the directory.
        if (url.isValid() && !url.isEmpty()) pick.photoURL = url;
    }
    return pick;
}

}  // namespace

QList<GuestPick> CalendarEvents::knownPeople(const QString& accountEmail) const {
    // Asked on every keystroke of a guest field: the walk over every event is
    // kept per account until the events or the people's names and photos change.
    ports::PeopleDirectory* people = m_store.ports().people;
    // Without a directory the version is a constant 0, so only the events' version can outdate the
    // cache. A directory that gives no version turns caching off: nothing is looked up below and
    // nothing is stored.
    const std::optional<qint64> peopleVersion = people ? people->entriesVersion() : std::optional<qint64>(0);
    if (peopleVersion) {
        const auto cached = m_knownPeople.constFind(accountEmail);
        if (cached != m_knownPeople.cend() && cached->derivedVersion == m_store.derivedVersion() &&
            cached->peopleVersion == *peopleVersion)
            return cached->people;
    }
    const Entries entries = people ? people->avatarEntries() : Entries();
    QSet<QString> seen;
    QList<GuestPick> out;
    for (const CalendarEvent& event : m_store.events()) {
        if (event.accountEmail != accountEmail) continue;
        for (const Attendee& attendee : event.attendees) {
            if (attendee.isSelf || attendee.isResource) continue;
            const QString lower = attendee.email.toLower();
            if (seen.contains(lower)) continue;
            seen.insert(lower);
            out.append(pickFor(attendee, entries));
        }
    }
    if (peopleVersion) m_knownPeople.insert(accountEmail, KnownPeople{m_store.derivedVersion(), *peopleVersion, out});
    return out;
}

QCoro::Task<QList<GuestPick>> CalendarEvents::workspacePeople(QString accountEmail) {
    // The store is read in full before the await; this pointer tells afterwards whether the object
    // outlived it.
    QPointer self(this);
    ports::PeopleDirectory* people = m_store.ports().people;
    const Entries entries = people ? people->avatarEntries() : Entries();

    const QStringList pieces = accountEmail.split(u'@', Qt::SkipEmptyParts);
    const QString domain = pieces.isEmpty() ? QString() : pieces.last().toLower();
    const QString suffix = u'@' + domain;

    QHash<QString, int> counts;
    QHash<QString, GuestPick> picks;
    for (const CalendarEvent& event : m_store.events()) {
        if (event.accountEmail != accountEmail) continue;
        for (const Attendee& attendee : event.attendees) {
            if (attendee.isSelf || attendee.isResource) continue;
            const QString lower = attendee.email.toLower();
            if (!lower.endsWith(suffix)) continue;
            // Counts each mention, not just the first, as the sort below ranks people by how often
            // they were met.
            ++counts[lower];
            if (!picks.contains(lower)) picks.insert(lower, pickFor(attendee, entries));
        }
    }

    QList<GuestPick> directory;
    if (people) {
        auto load = people->directoryPeople(accountEmail);
        directory = co_await std::move(load);
    }
    if (!self) co_return QList<GuestPick>();

    const QString me = accountEmail.toLower();
    for (const GuestPick& person : std::as_const(directory)) {
        const QString lower = person.email.toLower();
        // The event walk skips the user through isSelf, but the directory's entries are told apart
        // only by address.
        if (lower == me) continue;
        const auto it = picks.find(lower);
        if (it == picks.end()) {
            picks.insert(lower, person);
            continue;
        }
        // The directory only fills gaps; a name or photo found through the events stays.
        if (!it->name) it->name = person.name;
        if (!it->photoURL) it->photoURL = person.photoURL;
    }

    // A hash gives its values in no fixed order, so the sort alone decides what is listed first.
    QList<GuestPick> out = picks.values();
    QCollator collator(Fmt::locale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(out.begin(), out.end(), [&](const GuestPick& a, const GuestPick& b) {
        // Someone known only from the directory has no count and gets 0, so stands after everyone
        // met on an event. With counts 3, 1 and 0 the order is 3, 1, 0, and equal counts go by
        // name in the locale's order, ignoring case.
        const int ca = counts.value(a.email.toLower());
        const int cb = counts.value(b.email.toLower());
        if (ca != cb) return ca > cb;
        return collator.compare(a.displayName(), b.displayName()) < 0;
    });
    co_return out;
}
