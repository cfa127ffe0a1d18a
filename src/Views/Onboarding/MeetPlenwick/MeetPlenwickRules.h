#pragma once

// The rules of the first run's assistant introduction ("Meet Plenwick"): the
// facts of the user's day that its scripted answers are worded from (the
// meetings, the first one not yet over, the first free half hour inside
// 09:00–18:00), those answers, the three suggestions and the reveal of a reply.
// Pure functions of their inputs; the script (MeetPlenwickScript) plays them.

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

namespace onboarding::meet {

// The three suggestions, in the order the chips show them.
inline constexpr char16_t kDayPrompt[] = u"What\u2019s my day like?";
inline constexpr char16_t kFocusPrompt[] = u"Find 30 min to focus";
inline constexpr char16_t kSamPrompt[] = u"Reply to Sam";
QStringList allPrompts();
// The suggestions not yet asked, in chip order.
QStringList prompts(const QStringList& used);

// One of today's timed meetings on the user's own calendars.
struct Meeting {
    QString title;
    QDateTime start;
    QDateTime end;
};

struct DayFacts {
    struct First {
        QString title;
        QString time;
        bool operator==(const First&) const = default;
    };

    // Today's timed meetings, those already over included.
    int meetings = 0;
    // The first meeting not yet over (else the day's first); none without meetings.
    std::optional<First> first;
    // The meeting that ends where the free stretch begins, when it has a title.
    std::optional<QString> before;
    // The free stretch, at least 30 minutes long.
    QDateTime slotStart;
    QDateTime slotEnd;
    QTimeZone zone;
    QLocale locale;

    // The wall-clock time of `t` in the short style of the locale, no date ("9:30 AM").
    QString timeText(const QDateTime& t) const;
    // "10:00 AM – 10:30 AM": the stretch's first `minutes`, cut at its end.
    QString slotText(int minutes) const;
    QString focusAnswer() const;
    QString overview() const;
};

// The facts of the day of `now` in `zone`. The meetings may come in any order;
// equal starts keep theirs. Working hours are 09:00 to 18:00 of the day, a
// time a daylight-saving change skips read as the next one that exists.
DayFacts dayFacts(QList<Meeting> meetings, const QDateTime& now, const QTimeZone& zone,
                  const QLocale& locale = QLocale());

// The reply the demo gives to anything but a suggestion.
QString fallbackReply();
QString samReply();
QString samDraft();
QString samChannel();
QString appliedTitle();
QString appliedDetail(const DayFacts& facts);

}  // namespace onboarding::meet
