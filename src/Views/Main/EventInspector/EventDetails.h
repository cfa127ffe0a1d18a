#pragma once

// The people of the event details card, as the QML singleton `EventDetails`:
// how an answer is drawn, the name on a guest's row, the photo of a face, and
// the two actions of a guest's row (copy the address, write to it).

#include "Models/Attendee.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QUrl>
#include <QVariantMap>

class AppStore;

class EventDetails : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit EventDetails(AppStore* store, QObject* parent = nullptr);
    static EventDetails* create(QQmlEngine* engine, QJSEngine* script);

    // {symbol, tone, word}: the answer's system symbol, colour role ("accent",
    // "danger", "sand", "faint") and badge word, the user's own when `mine`.
    Q_INVOKABLE QVariantMap responseLook(const QString& status, bool mine) const;
    // "You", the attendee's name, the directory's name or the address's local part.
    Q_INVOKABLE QString rowName(const Attendee& attendee) const;
    // The name the initials of a face come from.
    Q_INVOKABLE QString faceName(const Attendee& attendee) const;
    // Attendee.displayName.
    Q_INVOKABLE QString displayName(const Attendee& attendee) const;
    // The attendee's photo, looked up through the event's account; for a row's
    // avatar (`ownPicture`) the user's own is the connected account's picture.
    // An empty URL while there is none.
    Q_INVOKABLE QUrl photo(const Attendee& attendee, const QString& accountEmail, bool ownPicture) const;
    // "Email <name>".
    Q_INVOKABLE QString emailItem(const Attendee& attendee) const;
    // The address alone on the clipboard, replacing what it held.
    Q_INVOKABLE void copyEmail(const QString& email) const;
    // A new mail to exactly this address, in the desktop's mail program.
    Q_INVOKABLE bool writeTo(const QString& email) const;

private:
    QPointer<AppStore> m_store;
};
