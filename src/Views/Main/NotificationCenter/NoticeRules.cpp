/*
 * Turns notices, settings and key presses into what the notices centre lists, says and does, in
 * functions that keep no state between calls. shown() filters a list by tab, sections() splits one
 * into unread and read, and entries() folds one into single rows and stacks. They go through their
 * input in order and never sort it, so callers must pass notices newest first. The current time
 * and the calendar come in as arguments.
 */
#include "Views/Main/NotificationCenter/NoticeRules.h"

#include "Support/Fmt.h"

#include <QSet>
#include <QUuid>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace noticecenter {

namespace {

constexpr qint64 kStackWindowSeconds = 3600;
constexpr qsizetype kStackMinimum = 3;
constexpr qsizetype kPreviewCount = 2;

// Masks out the other modifier bits, such as the keypad's, which would make the exact comparisons
// in keyAction() fail.
constexpr Qt::KeyboardModifiers kDeviceIndependent =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// Either the key code or the typed text is enough; the text is lower-cased, so Shift or Caps Lock
// makes no difference.
bool isLetter(const KeyPress& press, int key, QChar letter) {
    return press.key == key || press.text.toLower() == QString(letter);
}

}  // namespace

QString idText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

Entry Entry::single(const Notice& notice) { return Entry{Kind::single, QString(), QString(), {notice}}; }

Entry Entry::stack(const QString& source, const QList<Notice>& items) {
    // The list must not be empty. The key holds the lead's id, so it changes when a newer notice
    // takes over as lead.
    return Entry{Kind::stack, source + u'|' + idText(items.first().id), source, items};
}

QString Entry::id() const { return kind == Kind::stack ? key : idText(items.first().id); }

// Walks the list once for leads and, for each lead with a source, once more for the notices that
// may join it. `placed` keeps a notice already in a stack from leading an entry or joining another
// stack.
QList<Entry> entries(const QList<Notice>& notices, const SourceOf& sourceOf) {
    QList<Entry> out;
    QSet<QUuid> placed;
    for (const Notice& lead : notices) {
        if (placed.contains(lead.id)) continue;
        const std::optional<QString> source = sourceOf(lead);
        if (!source) {
            placed.insert(lead.id);
            out.append(Entry::single(lead));
            continue;
        }
        const QDateTime oldest = lead.date.addSecs(-kStackWindowSeconds);
        QList<Notice> group;
        for (const Notice& n : notices) {
            // Both ends of the hour count: with a lead at 10:00, a notice at 09:00 exactly may
            // join and one at 08:59 may not.
            if (placed.contains(n.id) || n.date > lead.date || n.date < oldest) continue;
            if (sourceOf(n) != source) continue;
            group.append(n);
        }
        if (group.size() < kStackMinimum) {
            // Only the lead is placed, so the others stay free for a later stack. With one source
            // at 10:00, 09:10, 08:50 and 08:20, the first finds just two in its hour and stays
            // single, then 09:10 leads a stack of three.
            placed.insert(lead.id);
            out.append(Entry::single(lead));
            continue;
        }
        for (const Notice& n : std::as_const(group)) placed.insert(n.id);
        out.append(Entry::stack(*source, group));
    }
    return out;
}

Tool toolOf(const QString& source) {
    if (source.isEmpty()) return Tool::none;
    if (source == u"slack"_s) return Tool::slack;
    if (source == u"linear"_s) return Tool::linear;
    if (source == u"github"_s) return Tool::github;
    if (source == u"fireflies"_s) return Tool::fireflies;
    return Tool::other;
}

QString sourceName(const QString& source) {
    if (source == u"slack"_s) return u"Slack"_s;
    if (source == u"linear"_s) return u"Linear"_s;
    if (source == u"github"_s) return u"GitHub"_s;
    if (source == u"fireflies"_s) return u"Fireflies"_s;
    // Lower-cased first, so only the first letter of each word ends up as a capital: "MY tool"
    // gives "My Tool".
    QString out = source.toLower();
    bool wordStart = true;
    for (QChar& c : out) {
        if (c.isSpace()) {
            wordStart = true;
            continue;
        }
        if (wordStart) c = c.toUpper();
        wordStart = false;
    }
    return out;
}

QString when(const QDateTime& date, const QDateTime& now, const Calendar& calendar) {
    const qint64 s = date.secsTo(now);
    // Also catches dates ahead of `now`, whose difference is negative.
    if (s < 60) return u"now"_s;
    // Minutes come before the day test: a notice from 23:30 reads "50m" at 00:20, and "Yesterday"
    // only from 00:30 on. Divisions round down, so 119 seconds give "1m".
    if (s < 3600) return QString::number(s / 60) + u'm';
    if (calendar.isSameDay(date, now)) return QString::number(s / 3600) + u'h';
    if (calendar.day(date) == calendar.day(now).addDays(-1)) return u"Yesterday"_s;
    return Fmt::locale().toString(calendar.day(date), u"MMM d"_s);
}

QList<Notice> shown(const QList<Notice>& notices, Tab tab) {
    QList<Notice> out;
    for (const Notice& n : notices) {
        switch (tab) {
        case Tab::all: out.append(n); break;
        case Tab::unread:
            if (!n.isRead) out.append(n);
            break;
        case Tab::mentions:
            // A notice whose mention flag is unset counts as no mention.
            if (n.isMention.value_or(false)) out.append(n);
            break;
        }
    }
    return out;
}

Sections sections(const QList<Notice>& shown) {
    Sections out;
    for (const Notice& n : shown) {
        // Unread notices are never cut. The limit keeps the first read ones it meets, which are
        // the newest only if the input is newest first.
        if (!n.isRead) out.unread.append(n);
        else if (out.read.size() < kEarlierLimit) out.read.append(n);
    }
    return out;
}

int unreadCount(const QList<Notice>& notices) {
    return int(std::count_if(notices.cbegin(), notices.cend(),
                             [](const Notice& n) { return !n.isRead && n.kind != Notice::Kind::invite; }));
}

int mentionCount(const QList<Notice>& notices) {
    return int(std::count_if(notices.cbegin(), notices.cend(),
                             [](const Notice& n) { return !n.isRead && n.isMention.value_or(false); }));
}

std::optional<QString> nextDigest(const AppSettings& settings, const QDateTime& now, const Calendar& calendar) {
    const auto at = [&](qint64 minutes) {
        // The wall time the digest is set for, as the digests themselves are timed:
        // midnight plus so many seconds misses it on a day the clocks change.
        const QDateTime t = calendar.dateAtMinute(int(std::clamp<qint64>(minutes, 0, 1440)), now);
        // A digest due at this very moment counts as past and moves to the next day.
        return t > now ? t : calendar.addingDays(1, t);
    };
    std::optional<std::pair<QString, QDateTime>> best;
    const auto consider = [&](bool enabled, const QString& label, qint64 minutes) {
        if (!enabled) return;
        const QDateTime t = at(minutes);
        // The comparison is strict, so when both fall at the same time the one considered first,
        // the morning brief, is named.
        if (!best || t < best->second) best = {label, t};
    };
    consider(settings.morningBriefEnabled, u"Morning brief"_s, settings.morningBriefMinutes);
    consider(settings.eodSummaryEnabled, u"End-of-day summary"_s, settings.eodSummaryMinutes);
    // With a brief at 480 minutes and a summary at 1080, at 09:00 the brief has moved to tomorrow
    // 08:00, so today's 18:00 summary wins.
    if (!best) return std::nullopt;
    const QString day = calendar.isSameDay(best->second, now) ? u"today"_s : u"tomorrow"_s;
    return u"Next: "_s + best->first + u' ' + day + u" at "_s + Fmt::hourish(best->second);
}

// The order of the tests matters: the two Ctrl shortcuts must be tried before the line that drops
// whatever has Ctrl, Alt or Meta held. Shift alone passes that line, so Shift+R still toggles the
// hovered notice.
KeyAction keyAction(const KeyPress& press, bool hasToast, bool undoClaimedElsewhere, bool hoveredInStore) {
    if (press.autoRepeat) return KeyAction::ignored;
    const Qt::KeyboardModifiers mods = press.modifiers & kDeviceIndependent;
    if (mods == (Qt::ShiftModifier | Qt::ControlModifier) && isLetter(press, Qt::Key_R, u'r'))
        return KeyAction::markAllRead;
    // With no toast, or with the undo claimed elsewhere, Ctrl+Z falls to the next test and is
    // ignored, which leaves it to others.
    if (mods == Qt::ControlModifier && isLetter(press, Qt::Key_Z, u'z') && hasToast && !undoClaimedElsewhere)
        return KeyAction::undoToast;
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return KeyAction::ignored;
    if (!hoveredInStore) return KeyAction::ignored;
    if (press.key == Qt::Key_Backspace || press.key == Qt::Key_Delete) return KeyAction::deleteHovered;
    if (isLetter(press, Qt::Key_R, u'r')) return KeyAction::toggleHovered;
    return KeyAction::ignored;
}

QString markedReadMessage(qsizetype count) { return QString::number(count) + u" marked as read"_s; }

QString deletedMessage(qsizetype count) { return count == 1 ? u"Deleted"_s : QString::number(count) + u" deleted"_s; }

QString stackTitle(qsizetype count, const QString& source, bool anyUnread) {
    return QString::number(count) + (anyUnread ? u" new "_s : u" "_s) + sourceName(source) + u" items"_s;
}

QString stackPreview(const QList<QString>& parts, qsizetype count) {
    const QList<QString> previews = parts.mid(0, kPreviewCount);
    QString out = previews.join(u" \u00B7 "_s);
    // Counted from the previews really shown, so `parts` may hold fewer than `count`: five notices
    // with two previews end in "+3 more", with one preview in "+4 more".
    const qsizetype rest = count - previews.size();
    if (rest >= 1) out += u" \u00B7 +"_s + QString::number(rest) + u" more"_s;
    return out;
}

QString markStackReadLabel(qsizetype unread) { return u"Mark "_s + QString::number(unread) + u" read"_s; }

QString stackNewLabel(qsizetype unread) { return QString::number(unread) + u" new"_s; }

QString stackHelp(qsizetype count) { return u"Show all "_s + QString::number(count); }

EmptyState emptyState(Tab tab) {
    switch (tab) {
    case Tab::all:
        return {u"check-check"_s, u"Nothing yet"_s,
                u"The morning brief, the end-of-day summary, new tasks and invitations show up here as they happen."_s};
    case Tab::unread:
        return {u"check-check"_s, u"You\u2019re all caught up"_s, u"Read items stay under All for 30 days."_s};
    case Tab::mentions:
        return {u"at-sign"_s, u"No mentions"_s, u"When someone mentions you or asks for your review, it lands here."_s};
    }
    // Reached only for a value outside the enum; each named tab returns above.
    return {};
}

}  // namespace noticecenter
