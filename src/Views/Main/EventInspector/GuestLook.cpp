/*
 * Holds one guest's name and photo, computed through EventDetails on the first read and kept until
 * an input changes. Setters and store signals compute nothing; they drop the cached value and
 * notify, and the next read works it out again.
 */
#include "Views/Main/EventInspector/GuestLook.h"

#include "Store/AppStore.h"
#include "Store/Avatars/AvatarStore.h"
#include "Views/Main/EventInspector/EventDetails.h"

GuestLook::GuestLook(QObject* parent) : QObject(parent) {}

AppStore* GuestLook::store() const { return m_store; }

// Defined here because the unique_ptr needs the complete EventDetails, which the header only
// declares.
GuestLook::~GuestLook() = default;

void GuestLook::setStore(AppStore* store) {
    if (m_store == store) return;
    if (m_store) {
        // Must run while m_store is still the old store, or its signals would go on dropping
        // values here.
        disconnect(m_store, nullptr, this, nullptr);
        disconnect(m_store->avatarsPart(), nullptr, this, nullptr);
    }
    m_store = store;
    m_details = store ? std::make_unique<EventDetails>(store) : nullptr;
    if (m_store) {
        connect(m_store->avatarsPart(), &AvatarStore::versionChanged, this, [this] {
            dropName();
            dropPhoto();
        });
        // Accounts feed only the photo, so the name stays cached.
        connect(m_store, &AppStore::derivedVersionChanged, this, &GuestLook::dropPhoto);
    }
    emit storeChanged();
    dropName();
    dropPhoto();
}

void GuestLook::setAttendee(const QVariant& attendee) {
    if (m_attendee == attendee) return;
    m_attendee = attendee;
    emit attendeeChanged();
    dropName();
    dropPhoto();
}

void GuestLook::setAccountEmail(const QString& email) {
    if (m_accountEmail == email) return;
    m_accountEmail = email;
    emit accountEmailChanged();
    dropPhoto();
}

void GuestLook::setOwnPicture(bool own) {
    if (m_ownPicture == own) return;
    m_ownPicture = own;
    emit ownPictureChanged();
    dropPhoto();
}

std::optional<Attendee> GuestLook::record() const {
    // A record implies m_details is set, which name() and photo() rely on. The variant must hold
    // exactly an Attendee; a convertible type gives nothing.
    if (!m_details || m_attendee.metaType() != QMetaType::fromType<Attendee>()) return std::nullopt;
    return m_attendee.value<Attendee>();
}

QString GuestLook::name() const {
    // An empty result is cached too: unset means not yet computed.
    if (!m_name) {
        const std::optional<Attendee> a = record();
        m_name = a ? m_details->rowName(*a) : QString();
    }
    return *m_name;
}

QUrl GuestLook::photo() const {
    if (!m_photo) {
        const std::optional<Attendee> a = record();
        m_photo = a ? m_details->photo(*a, m_accountEmail, m_ownPicture) : QUrl();
    }
    return *m_photo;
}

void GuestLook::dropName() {
    // Reset before the signal, since bindings may read again during the emit.
    m_name.reset();
    emit nameChanged();
}

void GuestLook::dropPhoto() {
    m_photo.reset();
    emit photoChanged();
}
