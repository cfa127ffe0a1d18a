#pragma once

#include "Models/JsonCodec.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

struct AppSettings;

// The server's meeting plan for a find-time request: its reading of the
// request, the people involved, a summary, the day, everyone's busy ranges,
// suggested slots and a ready-made event draft.
//
// A plan is only ever read (from the assistant's answer, with the wire date
// form json::DateForm::Iso8601Lenient), shown and dropped; it has no JSON
// form of its own. Strict parts fail the whole plan on a missing, null or
// mistyped key; lenient fields fall back to their defaults instead.
struct FindTimePlan {
    // Lenient.
    struct Request {
        QString text;
        int durationMinutes = 30;
        std::optional<QString> topic;
        QString workStart;  // "HH:mm"; defaults to localWorkStart() at reading time
        QString workEnd;    // "HH:mm"; defaults to localWorkEnd() at reading time

        bool operator==(const Request&) const = default;
        static Request decode(json::ObjectReader& r);

        // The process-wide default working hours, "09:00" to "18:00" until
        // useWorkHours() replaces them. Safe to read from any thread; a
        // request always sees a pair written together.
        static QString localWorkStart();
        static QString localWorkEnd();
        // Takes the user's working hours; an empty or inverted range falls
        // back to 09:00 to 18:00, and an end of 1440 is written "24:00".
        static void useWorkHours(const AppSettings& settings);
    };

    // Lenient.
    struct Person {
        QString email;
        std::optional<QString> name;
        std::optional<QString> domain;
        std::optional<QString> timeZone;
        bool isSelf = false;
        QString availability = QStringLiteral("unknown");

        bool operator==(const Person&) const = default;
        static Person decode(json::ObjectReader& r);

        // The e-mail address in lower case.
        QString id() const;
        // The first word of the name, else a guess from the address.
        QString firstName() const;
        // The name as given when it is not empty, else a guess from the address.
        QString displayName() const;
    };

    // Strict.
    struct Summary {
        QString title;
        QString detail;

        bool operator==(const Summary&) const = default;
        static Summary decode(json::ObjectReader& r);
    };

    // Strict.
    struct Range {
        QDateTime start;
        QDateTime end;

        bool operator==(const Range&) const = default;
        static Range decode(json::ObjectReader& r);
    };

    // Strict.
    struct Busy {
        QString email;
        QList<Range> ranges;

        bool operator==(const Busy&) const = default;
        static Busy decode(json::ObjectReader& r);
    };

    // Dates strict, everything else lenient.
    struct Slot {
        QDateTime start;
        QDateTime end;
        QString label;
        QString reason;
        bool best = false;

        bool operator==(const Slot&) const = default;
        static Slot decode(json::ObjectReader& r);

        QDateTime id() const { return start; }
    };

    // Dates strict, everything else lenient.
    struct Draft {
        QString title = QStringLiteral("Meeting");
        QDateTime start;
        QDateTime end;
        bool addMeet = true;
        std::optional<QString> accountEmail;
        std::optional<QString> calendarId;
        std::optional<QString> calendarName;
        QList<QString> guests;
        std::optional<QString> description;
        std::optional<QString> agendaNote;
        std::optional<QString> agendaUrl;

        bool operator==(const Draft&) const = default;
        static Draft decode(json::ObjectReader& r);
    };

    Request request;
    QList<Person> people;
    Summary summary;
    QString day;  // "yyyy-MM-dd", read with dayDate()
    QList<Busy> busy;
    QList<Slot> slotList;  // JSON "slots" (a Qt keyword cannot name a member)
    Draft draft;

    bool operator==(const FindTimePlan&) const = default;
    static FindTimePlan decode(json::ObjectReader& r);

    // Everyone but the user, in the plan's order.
    QList<Person> guests() const;

    // A display name guessed from an address: "jane.doe@x.com" gives "Jane".
    static QString nameGuess(const QString& fromEmail);
    // The start of a "yyyy-MM-dd" day in the current calendar and time zone
    // (both read at this call); absent unless the text holds exactly three
    // numbers naming a real day.
    static std::optional<QDateTime> dayDate(const QString& text);
    // An "HH:mm" time placed on the day of `on` in the current calendar: a
    // missing hour is 9 and a missing minute 0; "24:00" is the end of the
    // day; a time no day has gives `on` unchanged.
    static QDateTime time(const QString& text, const QDateTime& on);
    // The first e-mail address in a text.
    static std::optional<QString> firstEmail(const QString& in);
};
