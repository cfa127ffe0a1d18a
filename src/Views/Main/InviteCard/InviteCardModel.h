#pragma once

// One invitation's card: its date line and organiser line, the three answers,
// and answering. An answer is sent through the store's respond and waited for
// here; while it runs (`sending`) every answer waits. The store records the
// answer at once, so the notices centre normally drops the card while the
// write is still under way; a failed write brings the invitation back.

#include "Models/CalendarEvent.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AppStore;
Q_MOC_INCLUDE("Store/AppStore.h")

// An answer button of the card.
struct InviteAnswerButton {
    Q_GADGET
    QML_VALUE_TYPE(inviteAnswerButton)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT)
    Q_PROPERTY(QString glyph MEMBER glyph CONSTANT)
    Q_PROPERTY(QString status MEMBER status CONSTANT)
    Q_PROPERTY(bool primary MEMBER primary CONSTANT)
    Q_PROPERTY(QString help MEMBER help CONSTANT)

public:
    QString label;
    QString symbol;
    // The symbol as it is drawn.
    QString glyph;
    // The answer sent.
    QString status;
    bool primary = false;
    QString help;

    bool operator==(const InviteAnswerButton&) const = default;
};

class InviteCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    // The invitation (a calendarEvent).
    Q_PROPERTY(QVariant event READ qmlEvent WRITE setQmlEvent NOTIFY eventChanged)
    Q_PROPERTY(QString title READ title NOTIFY eventChanged)
    Q_PROPERTY(QString when READ when NOTIFY changed)
    // The organiser's line, or "" without one.
    Q_PROPERTY(QString organizerLine READ organizerLine NOTIFY eventChanged)
    Q_PROPERTY(QString organizerName READ organizerName NOTIFY eventChanged)
    // An inviteAnswerButton each, in the order Yes, Maybe, No.
    Q_PROPERTY(QVariantList answers READ answers CONSTANT)
    // The status being sent, or "".
    Q_PROPERTY(QString sending READ sending NOTIFY changed)

public:
    explicit InviteCardModel(QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    QVariant qmlEvent() const { return m_event ? QVariant::fromValue(*m_event) : QVariant(); }
    void setQmlEvent(const QVariant& event);
    void setEvent(const CalendarEvent& event);
    QString title() const { return m_event ? m_event->title : QString(); }
    QString when() const;
    QString organizerLine() const;
    QString organizerName() const;
    QVariantList answers() const;
    const QString& sending() const { return m_sending; }

    // Sends the answer ("accepted", "tentative", "declined"); nothing while one is under way.
    Q_INVOKABLE void answer(const QString& status);
    // Opens the event in the calendar; sends nothing.
    Q_INVOKABLE void reveal();

signals:
    void storeChanged();
    void eventChanged();
    void changed();

private:
    QCoro::Task<> send(CalendarEvent event, QString status);

    QPointer<AppStore> m_store;
    QMetaObject::Connection m_clock;
    std::optional<CalendarEvent> m_event;
    QString m_sending;
};
