/*
 * Joins the rules of the eventcard namespace with live data from the avatar store and the
 * connected accounts to answer what the card asks about one attendee. It caches nothing: each call
 * reads the store as it stands. Without a store, names come from the attendee alone, the photo is
 * an empty URL and writeTo() returns false.
 */
#include "Views/Main/EventInspector/EventDetails.h"

#include "Store/AppStore.h"
#include "Store/Avatars/AvatarStore.h"
#include "Views/Main/EventInspector/EventCardRules.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

EventDetails::EventDetails(AppStore* store, QObject* parent) : QObject(parent), m_store(store) {}

EventDetails* EventDetails::create(QQmlEngine* engine, QJSEngine* script) {
    return new EventDetails(AppStore::create(engine, script));
}

ResponseFace EventDetails::responseLook(const QString& status, bool mine) const {
    const eventcard::ResponseLook look = eventcard::responseLook(status, mine);
    // The rules name the tone as text; a word other than these three, even a misspelt one,
    // silently becomes Faint.
    const ResponseTone::Tone tone = look.tone == u"accent"_s   ? ResponseTone::Accent
                                    : look.tone == u"danger"_s ? ResponseTone::Danger
                                    : look.tone == u"sand"_s   ? ResponseTone::Sand
                                                               : ResponseTone::Faint;
    return {.symbol = look.symbol, .glyph = look.glyph, .tone = tone, .word = look.word};
}

QString EventDetails::rowName(const Attendee& attendee) const {
    std::optional<QString> directory;
    if (m_store) {
        const QHash<QString, AvatarEntry>& entries = m_store->avatarsPart()->entries();
        // The key is the lower-cased address. A miss leaves `directory` unset, and
        // eventcard::rowName() then decides without it.
        if (const auto it = entries.constFind(attendee.email.toLower()); it != entries.cend()) directory = it->name;
    }
    return eventcard::rowName(attendee, directory);
}

QString EventDetails::faceName(const Attendee& attendee) const {
    // A present but empty name counts as missing.
    return attendee.name && !attendee.name->isEmpty() ? *attendee.name : attendee.displayName();
}

QString EventDetails::displayName(const Attendee& attendee) const { return attendee.displayName(); }

QUrl EventDetails::photo(const Attendee& attendee, const QString& accountEmail, bool ownPicture) const {
    if (!m_store) return {};
    if (ownPicture && (attendee.isSelf || attendee.email.compare(accountEmail, Qt::CaseInsensitive) == 0)) {
        for (const GoogleAccount& account : m_store->accounts()) {
            // The first account with this address decides. If it has no picture the search ends,
            // and the avatar store is asked below as for other guests.
            if (account.email.compare(accountEmail, Qt::CaseInsensitive) != 0) continue;
            if (account.pictureURL) return *account.pictureURL;
            break;
        }
    }
    return m_store->avatarsPart()->resolve(attendee.email, accountEmail).value_or(QUrl());
}

QString EventDetails::emailItem(const Attendee& attendee) const { return u"Email "_s + attendee.displayName(); }

void EventDetails::copyEmail(const QString& email) const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(email);
}

bool EventDetails::writeTo(const QString& email) const {
    const std::optional<QUrl> link = eventcard::mailLink(email);
    // The order matters: the link is dereferenced only once both the store and the link are known
    // to exist.
    return m_store && link && m_store->openMailLink(*link);
}
