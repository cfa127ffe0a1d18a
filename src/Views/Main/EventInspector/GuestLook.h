#pragma once

// A guest's name and photo as the event card shows them, for one guest row or face:
//   GuestLook { store: Store; attendee: row.attendee; accountEmail: row.accountEmail }
// `name` follows the avatar store (a directory's name), `photo` the avatar
// store and the accounts (the user's own picture); both notify when those change.

#include "Models/Attendee.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>
#include <optional>

class AppStore;
class EventDetails;

class GuestLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QVariant attendee READ attendee WRITE setAttendee NOTIFY attendeeChanged)
    Q_PROPERTY(QString accountEmail READ accountEmail WRITE setAccountEmail NOTIFY accountEmailChanged)
    // For a row's avatar the user's own face is the connected account's picture.
    Q_PROPERTY(bool ownPicture READ ownPicture WRITE setOwnPicture NOTIFY ownPictureChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    // An empty URL while there is none.
    Q_PROPERTY(QUrl photo READ photo NOTIFY photoChanged)

public:
    explicit GuestLook(QObject* parent = nullptr);
    ~GuestLook() override;

    AppStore* store() const;
    void setStore(AppStore* store);
    QVariant attendee() const { return m_attendee; }
    void setAttendee(const QVariant& attendee);
    QString accountEmail() const { return m_accountEmail; }
    void setAccountEmail(const QString& email);
    bool ownPicture() const { return m_ownPicture; }
    void setOwnPicture(bool own);
    QString name() const;
    QUrl photo() const;

signals:
    void storeChanged();
    void attendeeChanged();
    void accountEmailChanged();
    void ownPictureChanged();
    void nameChanged();
    void photoChanged();

private:
    void dropName();
    void dropPhoto();
    std::optional<Attendee> record() const;

    QPointer<AppStore> m_store;
    std::unique_ptr<EventDetails> m_details;
    QVariant m_attendee;
    QString m_accountEmail;
    bool m_ownPicture = true;
    mutable std::optional<QString> m_name;
    mutable std::optional<QUrl> m_photo;
};
