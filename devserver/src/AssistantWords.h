#pragma once
// How the scripted assistant reads the words of a request (days, parts of a
// day, lengths, clock times, titles) and writes the words of a reply (times,
// spans, lengths, lists).

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <initializer_list>
#include <optional>
#include <utility>

namespace devserver::words {

// A case-insensitive pattern over Unicode text, written in UTF-8.
QRegularExpression pattern(const char* utf8);
// Does the text hold the phrase as whole words, in any case?
bool mentions(const QString& text, const QString& phrase);
bool mentionsAny(const QString& text, std::initializer_list<const char*> phrases);

// The day a request names ("today", "tomorrow", "yesterday", a weekday: the
// next one after today), or none.
std::optional<QDate> namedDay(const QString& text, const QDate& today);
// The part of a day a request names, as local hours [from, to), or none.
std::optional<std::pair<int, int>> partOfDay(const QString& text);
// The length a request asks for in minutes ("an hour", "two hours", "90 min",
// "an hour and a half"), or none.
std::optional<int> length(const QString& text);
// A clock time a request names as a meeting ("my 3pm", "the 10:30", "at 15:00"),
// as minutes after midnight, or none.
std::optional<int> namedTime(const QString& text);

// How many of a title's telling words the text holds: "my 1:1" holds "1:1" of
// "1:1 with Omar", "the sync" holds "sync" of "Team sync". The whole title
// counts for more than any of its words.
int titleScore(const QString& text, const QString& title);

// The first word of a name, lower case ("Sam Ortiz" → "sam").
QString firstName(const QString& name);

// "3 pm", "10:30 am": a time as people say it.
QString spokenClock(const QTime& time);
// "today", "tomorrow", or the weekday's name.
QString dayWords(const QDate& date, const QDate& today);
// "09:30" and "Mon 09:30" in the zone.
QString hm(const QDateTime& t, const QTimeZone& zone);
QString dayHm(const QDateTime& t, const QTimeZone& zone);
// "Mon 09:30–10:00" ("Mon 23:30 – Tue 00:30" across midnight).
QString span(const QDateTime& start, const QDateTime& end, const QTimeZone& zone);
// "45 min", "2 h", "3 h 15 min".
QString duration(qint64 minutes);
// "an hour", "2 hours", "30 minutes", "1 hour 30 minutes".
QString lengthWords(int minutes);
// "A", "A and B", "A, B and C".
QString list(const QStringList& items);
// “text”, cut to `max` characters with an ellipsis.
QString quoted(const QString& text, int max = 90);

}  // namespace devserver::words
