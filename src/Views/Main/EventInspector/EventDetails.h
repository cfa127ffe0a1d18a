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

class AppStore;

// The colour roles of an answer, for QML: `look.tone === ResponseTone.Accent`.
class ResponseTone : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ResponseTone holds the colour roles of an answer only")

public:
    enum Tone { Accent, Danger, Sand, Faint };
    Q_ENUM(Tone)
};

// How an answer is drawn: its system symbol, the character it is drawn with,
// its colour role and its badge word.
struct ResponseFace {
    Q_GADGET
    QML_VALUE_TYPE(responseFace)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT)
    Q_PROPERTY(QString glyph MEMBER glyph CONSTANT)
    Q_PROPERTY(ResponseTone::Tone tone MEMBER tone CONSTANT)
    Q_PROPERTY(QString word MEMBER word CONSTANT)

public:
    QString symbol;
    QString glyph;
    ResponseTone::Tone tone = ResponseTone::Faint;
    QString word;

    bool operator==(const ResponseFace&) const = default;
};

class EventDetails : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit EventDetails(AppStore* store, QObject* parent = nullptr);
    static EventDetails* create(QQmlEngine* engine, QJSEngine* script);

    // How the answer is drawn, with the user's own badge word when `mine`.
    Q_INVOKABLE ResponseFace responseLook(const QString& status, bool mine) const;
    // "You", the attendee's name, the directory's name or the address's local part.
    QString rowName(const Attendee& attendee) const;
    // The name the initials of a face come from.
    Q_INVOKABLE QString faceName(const Attendee& attendee) const;
    // Attendee.displayName.
    Q_INVOKABLE QString displayName(const Attendee& attendee) const;
    // The attendee's photo, looked up through the event's account; for a row's
    // avatar (`ownPicture`) the user's own is the connected account's picture.
    // An empty URL while there is none.
    QUrl photo(const Attendee& attendee, const QString& accountEmail, bool ownPicture) const;
    // "Email <name>".
    Q_INVOKABLE QString emailItem(const Attendee& attendee) const;
    // The address alone on the clipboard, replacing what it held.
    Q_INVOKABLE void copyEmail(const QString& email) const;
    // A new mail to exactly this address, in the desktop's mail program.
    Q_INVOKABLE bool writeTo(const QString& email) const;

private:
    QPointer<AppStore> m_store;
};
