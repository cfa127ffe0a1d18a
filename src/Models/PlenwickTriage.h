#pragma once

// What the assistant wants the user to look at: triage items with their
// buttons, the day's triage summary, and the conversation behind an item.
// Read tolerantly key by key; a choice is read strictly, and one bad choice
// empties its item's list.

#include "Models/PlenwickTriageSource.h"
#include "Models/PlenwickWire.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

// Text to source: one of the eight wire texts, else none.
std::optional<PlenwickTriageSource> triageSourceFromRaw(QStringView text);

struct PlenwickTriageItem {
    using Source = PlenwickTriageSource;

    // One button of a card.
    struct Choice {
        QString label;
        std::optional<QString> actionId;
        QString kind;
        std::optional<QString> eventId;
        std::optional<QUrl> url;
        std::optional<QString> mode;

        // Label, action id and event id run together.
        QString id() const;
        bool operator==(const Choice&) const = default;
        // Strict: "label" and "kind" texts; the others missing, null or texts; "url" a URL.
        static Choice decode(json::ObjectReader& r);
    };

    QString id;
    Source source = Source::other;
    QString title;
    QString meta;
    std::optional<QDateTime> at;
    std::optional<QUrl> url;
    std::optional<QString> suggestion;
    std::optional<QString> suggestionTone;
    QList<Choice> choices;
    QString verdict = QStringLiteral("needs_you");
    std::optional<QString> handledNote;
    std::optional<QString> ref;

    bool operator==(const PlenwickTriageItem&) const = default;
    // Fails only when the value is no object or "id" is not a text.
    static PlenwickTriageItem decode(json::ObjectReader& r);
};

struct PlenwickTriage {
    QList<PlenwickTriageItem> needsYou;
    qint64 handledCount = 0;
    qint64 scannedCount = 0;

    bool operator==(const PlenwickTriage&) const = default;
    static PlenwickTriage decode(json::ObjectReader& r);
    static const PlenwickTriage& empty();
};

struct PlenwickTriageThread {
    struct Message {
        QString author;
        std::optional<QDateTime> at;
        QString text;
        bool you = false;

        bool operator==(const Message&) const = default;
        static Message decode(json::ObjectReader& r);
    };

    QString id;
    PlenwickTriageSource source = PlenwickTriageSource::other;
    QString title;
    std::optional<QUrl> url;
    QList<Message> messages;
    bool truncated = false;

    bool operator==(const PlenwickTriageThread&) const = default;
    static PlenwickTriageThread decode(json::ObjectReader& r);
};

// The load state of one read of a card (a summary's text or a whole thread).
template <class T>
struct PlenwickCardLoad {
    struct Loading {
        bool operator==(const Loading&) const = default;
    };
    struct Failed {
        QString text;
        bool operator==(const Failed&) const = default;
    };
    std::variant<Loading, T, Failed> state;

    static PlenwickCardLoad loading() { return {Loading{}}; }
    static PlenwickCardLoad loaded(T value) { return {std::move(value)}; }
    static PlenwickCardLoad failed(QString text) { return {Failed{std::move(text)}}; }
    bool operator==(const PlenwickCardLoad&) const = default;
};

namespace plenwickRead {

// Tolerant members shared by the assistant's records: a value of another
// JSON type gives none.
std::optional<QString> text(json::ObjectReader& r, QLatin1StringView key);
std::optional<QDateTime> date(json::ObjectReader& r, QLatin1StringView key);
std::optional<QUrl> url(json::ObjectReader& r, QLatin1StringView key);
bool flag(json::ObjectReader& r, QLatin1StringView key);
// A list read as one value: any element that fails empties it.
template <class T>
QList<T> allOrNothing(json::ObjectReader& r, QLatin1StringView key) {
    try {
        return r.optional<QList<T>>(key).value_or(QList<T>());
    } catch (const json::DecodeError&) {
        return {};
    }
}

}  // namespace plenwickRead
