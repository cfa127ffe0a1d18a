#pragma once

// The notices centre's rules, without a view: how its list folds a burst from
// one tool into a stack, the names and relative times its rows show, the
// tabs, sections and counts, the key map, the next-digest line and the texts
// of its toasts, stacks and empty states.

#include "Models/AppSettings.h"
#include "Models/Notice.h"
#include "Support/Calendar.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <qnamespace.h>

#include <functional>
#include <optional>

namespace noticecenter {

// One entry of the list: a notice on its own row, or a stack of three or more
// notices from one tool within an hour, led by the first (newest) of them.
struct Entry {
    enum class Kind { single, stack };

    Kind kind = Kind::single;
    // A stack's source, "|" and its lead's id as upper-case UUID text; empty for a single.
    QString key;
    // A stack's source; empty for a single.
    QString source;
    // The single's notice, or the stack's notices in list order.
    QList<Notice> items;

    static Entry single(const Notice& notice);
    static Entry stack(const QString& source, const QList<Notice>& items);
    // The single's notice id (upper-case UUID text) or the stack's key.
    QString id() const;
    const Notice& lead() const { return items.first(); }

    bool operator==(const Entry&) const = default;
};

// Upper-case UUID text without braces, as entry ids and stack keys spell it.
QString idText(const QUuid& id);

// A notice's source as the store resolves it (Notices::noticeSource).
using SourceOf = std::function<std::optional<QString>(const Notice&)>;

// Groups a newest-first list into entries, in the order of their leads.
QList<Entry> entries(const QList<Notice>& notices, const SourceOf& sourceOf);

// "Slack", "Linear", "GitHub", "Fireflies"; any other source capitalised word by word.
QString sourceName(const QString& source);

// The work tool a source names; `other` for one the tiles have no mark of.
enum class Tool { none, slack, linear, github, fireflies, other };
Tool toolOf(const QString& source);

// "now", "5m", "3h" (the same day), "Yesterday", else the day as "Jan 12".
QString when(const QDateTime& date, const QDateTime& now, const Calendar& calendar);

enum class Tab { all, unread, mentions };

// The notices a tab lists, in store order.
QList<Notice> shown(const QList<Notice>& notices, Tab tab);

// The "New" and "Earlier" sections: the unread and the read notices of a tab,
// the read ones cut to the 60 newest.
struct Sections {
    QList<Notice> unread;
    QList<Notice> read;
};
constexpr qsizetype kEarlierLimit = 60;
Sections sections(const QList<Notice>& shown);

// Unread notices other than invitations (the header's badge, the Unread tab).
int unreadCount(const QList<Notice>& notices);
// Unread mentions, invitations included.
int mentionCount(const QList<Notice>& notices);

// "Next: Morning brief today at 8 am", or none with both digests off.
std::optional<QString> nextDigest(const AppSettings& settings, const QDateTime& now, const Calendar& calendar);

// A key press as the centre reads it.
struct KeyPress {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool autoRepeat = false;
};

enum class KeyAction { ignored, markAllRead, undoToast, deleteHovered, toggleHovered };

// What the centre does with a key. Ctrl+Shift+R and Ctrl+Z want exactly those
// modifiers (Ctrl+Z only with a toast of the centre's own and no window-wide
// undo toast claiming it); R, Backspace and Delete act on the hovered notice
// and are ignored with Ctrl, Alt or Meta held. Repeats are ignored.
KeyAction keyAction(const KeyPress& press, bool hasToast, bool undoClaimedElsewhere, bool hoveredInStore);

// The toasts' texts.
QString markedReadMessage(qsizetype count);  // "3 marked as read"
QString deletedMessage(qsizetype count);     // "Deleted", "4 deleted"

// A closed stack's title: "3 new Linear items" while any is unread, else "3 Linear items".
QString stackTitle(qsizetype count, const QString& source, bool anyUnread);
// A closed stack's preview: the first two of `parts` (each a reference and a
// title joined by a space), " · ", then " · +N more" for the rest.
QString stackPreview(const QList<QString>& parts, qsizetype count);
// "Mark 4 read", "4 new".
QString markStackReadLabel(qsizetype unread);
QString stackNewLabel(qsizetype unread);
QString stackHelp(qsizetype count);  // "Show all 7"

struct EmptyState {
    QString icon;
    QString title;
    QString detail;
};
EmptyState emptyState(Tab tab);

}  // namespace noticecenter
