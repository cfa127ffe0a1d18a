#pragma once

// One typed line for a new task or event: its title without the first day or
// time phrase, the instant that phrase names, and whether it names a time of
// day. Phrases are DateDetector's. Never fails: without an accepted date the
// title is the text exactly as given, and a phrase that was found but not
// taken is named, so a caller can say why.

#include <QDateTime>
#include <QString>

#include <optional>

class Calendar;
class QLocale;

namespace QuickAddParser {

// A day or time phrase found in the line but left in the title: the time it
// names is already gone, or nothing but dangling words would be left as title.
struct Unused {
    enum class Why { passed, alone };
    QString phrase;
    Why why = Why::passed;
    bool operator==(const Unused&) const = default;
};

struct Result {
    QString title;
    std::optional<QDateTime> date;
    bool hasTime = false;
    std::optional<Unused> unused;
    bool operator==(const Result&) const = default;
};

// In the user's current calendar and locale. With `dayMinute`, a day named
// without a time is at that minute of the day (DateDetector), and is refused
// as a timed date is once that is more than a minute ago.
Result parse(const QString& text, const QDateTime& now, std::optional<int> dayMinute = std::nullopt);
Result parse(const QString& text, const QDateTime& now, const Calendar& calendar, const QLocale& locale,
             std::optional<int> dayMinute = std::nullopt);

}  // namespace QuickAddParser
