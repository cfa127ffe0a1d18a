#pragma once

// One typed line for a new task or event: its title without the first day or
// time phrase, the instant that phrase names, and whether it names a time of
// day. Phrases are DateDetector's. Never fails: without an accepted date the
// title is the text exactly as given.

#include <QDateTime>
#include <QString>

#include <optional>

class Calendar;
class QLocale;

namespace QuickAddParser {

struct Result {
    QString title;
    std::optional<QDateTime> date;
    bool hasTime = false;
    bool operator==(const Result&) const = default;
};

// In the user's current calendar and locale.
Result parse(const QString& text, const QDateTime& now);
Result parse(const QString& text, const QDateTime& now, const Calendar& calendar, const QLocale& locale);

}  // namespace QuickAddParser
