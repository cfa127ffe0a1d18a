#pragma once

// The hand-off to the next quick-create card. Whoever asks for a new item leaves
// its kind (and maybe a text) here before the card opens; the card takes them
// when it comes on screen. A card closed with an unsaved title parks it here, and
// a card opened through a new-item request within ten minutes starts with it.
// Main thread only.

#include "Models/QuickCreateKind.h"
#include "Support/AsyncClock.h"

#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariant>

#include <chrono>
#include <optional>

class NewIntent {
public:
    struct Draft {
        QString text;
        QuickCreateKind kind = QuickCreateKind::event;
        QDateTime at;
    };
    struct Intent {
        QuickCreateKind kind = QuickCreateKind::event;
        std::optional<QString> text;
        bool operator==(const Intent&) const = default;
    };

    // How long a parked title is offered again.
    static constexpr std::chrono::seconds kDraftLifetime{600};

    explicit NewIntent(async::Clock& clock = async::Clock::system()) : m_clock(clock) {}

    // The one the program's views share.
    static NewIntent& shared();

    // The kind the next card starts in; none: nothing is pending.
    std::optional<QuickCreateKind> pendingKind;
    // The text the next card starts with.
    std::optional<QString> pendingText;
    // The unsaved title of the last card closed without creating anything.
    std::optional<Draft> draft;

    // Parks a card's unsaved title, stamped with the current time.
    void park(const QString& text, QuickCreateKind kind);

    // Consumes the pending intent: its kind, with the pending text if there is one,
    // else with a parked title younger than ten minutes (which it also consumes).
    // Nothing when no kind is pending; then the text and the draft stay.
    std::optional<Intent> take();
    // The text take() would hand the next card, left where it is.
    std::optional<QString> carriedText() const;

private:
    bool draftFresh() const;

    async::Clock& m_clock;
};

// NewIntent for QML: NewIntent.pendingKind = NewIntent.Event, NewIntent.take()…
class NewIntentQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(NewIntent)
    QML_SINGLETON
    // NewIntent.Task or NewIntent.Event, or null.
    Q_PROPERTY(QVariant pendingKind READ pendingKind WRITE setPendingKind NOTIFY changed)
    // A string or null.
    Q_PROPERTY(QVariant pendingText READ pendingText WRITE setPendingText NOTIFY changed)
    // A newIntentDraft, or null.
    Q_PROPERTY(QVariant draft READ draft NOTIFY changed)
public:
    enum Kind { Task = int(QuickCreateKind::task), Event = int(QuickCreateKind::event) };
    Q_ENUM(Kind)

    explicit NewIntentQml(QObject* parent = nullptr) : QObject(parent) {}

    QVariant pendingKind() const;
    void setPendingKind(const QVariant& kind);
    QVariant pendingText() const;
    void setPendingText(const QVariant& text);
    QVariant draft() const;

    // A newIntentTaken, or null when nothing is pending.
    Q_INVOKABLE QVariant take();
    Q_INVOKABLE void park(const QString& text, int kind);
    Q_INVOKABLE void clearDraft();

signals:
    void changed();
};

// A parked draft, as NewIntent.draft hands it to QML.
struct NewIntentDraft {
    Q_GADGET
    QML_VALUE_TYPE(newIntentDraft)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(NewIntentQml::Kind kind MEMBER kind CONSTANT)
    Q_PROPERTY(QDateTime at MEMBER at CONSTANT)

public:
    QString text;
    NewIntentQml::Kind kind = NewIntentQml::Event;
    QDateTime at;

    bool operator==(const NewIntentDraft&) const = default;
};

// What NewIntent.take() hands over: the kind to open, and its text (null when none).
struct NewIntentTaken {
    Q_GADGET
    QML_VALUE_TYPE(newIntentTaken)
    Q_PROPERTY(NewIntentQml::Kind kind MEMBER kind CONSTANT)
    Q_PROPERTY(QVariant text MEMBER text CONSTANT)

public:
    NewIntentQml::Kind kind = NewIntentQml::Event;
    QVariant text;

    bool operator==(const NewIntentTaken&) const = default;
};
