#pragma once

// The user signed in to the product's server.

#include "Models/JsonCodec.h"
#include "Models/QmlValue.h"
#include "Models/SignInProvider.h"

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

#include <cstddef>
#include <optional>

struct UserSession {
    Q_GADGET
    QML_VALUE_TYPE(userSession)
    Q_PROPERTY(QString sub MEMBER sub CONSTANT)
    Q_PROPERTY(QString email MEMBER email CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QVariant pictureURL READ qmlPictureURL CONSTANT)
    Q_PROPERTY(QDateTime signedInAt MEMBER signedInAt CONSTANT)
    // "password" or "google".
    Q_PROPERTY(QString provider READ qmlProvider CONSTANT)

public:
    // The account's identifier on the server.
    QString sub;
    QString email;
    // The display name.
    QString name;
    std::optional<QUrl> pictureURL;
    QDateTime signedInAt;
    SignInProvider provider = SignInProvider::password;

    // The letters shown in place of a missing profile photo: the first letters
    // of the first and last words of the name (or e-mail), upper-cased; "?"
    // when there is no word.
    QString initials() const;

    bool operator==(const UserSession&) const = default;

    // Only "sub" is required; a missing "signedInAt" becomes the moment of decoding.
    static UserSession decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;

private:
    QVariant qmlPictureURL() const { return qmlvalue::optional(pictureURL); }
    QString qmlProvider() const { return json::rawValue(provider); }
};

size_t qHash(const UserSession& session, size_t seed = 0);
