/*
 * Backs two forms that take an API key, one for Fireflies and one for a personal Linear key. The
 * Fireflies model either adds a connection or manages the one whose id it was given, and reads
 * that connection's state from the store on each call. The Linear model queues the keys it is
 * given and handles them one at a time: test, keep in the keyring, add the connection, sync. Both
 * do their slow work in detached coroutines that can outlast the form, so they hold the model by
 * QPointer and check it after waiting.
 */
#include "Views/Settings/Integrations/KeyFormModels.h"

#include "Services/Desktop/Keychain.h"
#include "Services/Linear/LinearAPI.h"
#include "Store/AppStore.h"
#include "Store/Integrations/Integrations.h"
#include "Support/AsyncDetach.h"
#include "Support/Logging.h"
#include "Support/ServerAddress.h"
#include "Support/ServiceError.h"
#include "Views/Settings/Integrations/IntegrationRules.h"

#include <QStringDecoder>

using namespace Qt::StringLiterals;

// ---- Fireflies --------------------------------------------------------------------------------

FirefliesKeyModel::FirefliesKeyModel(QObject* parent) : QObject(parent) {}

AppStore* FirefliesKeyModel::store() const { return m_store; }

// The store's signal is passed on as changed, because title and the switches are computed from the
// store and have no signals of their own.
void FirefliesKeyModel::setStore(AppStore* store) {
    if (store == m_store) return;
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
    m_connections.clear();
    m_store = store;
    if (m_store)
        m_connections << connect(m_store, &AppStore::firefliesConnectionsChanged, this, &FirefliesKeyModel::changed);
    emit storeChanged();
    emit changed();
}

void FirefliesKeyModel::setManaging(const QString& id) {
    if (id == m_managing) return;
    m_managing = id;
    emit changed();
}

// Looks the connection up afresh and returns a copy, so no outdated state is kept here. Both an
// empty id and an id the store no longer has give nullopt.
std::optional<FirefliesConnection> FirefliesKeyModel::stored() const {
    if (!m_store || m_managing.isEmpty()) return std::nullopt;
    for (const FirefliesConnection& c : m_store->firefliesConnections())
        if (c.id == m_managing) return c;
    return std::nullopt;
}

QString FirefliesKeyModel::title() const {
    if (!manageMode()) return integrationRules::firefliesTitle(std::nullopt);
    const auto c = stored();
    // A connection removed meanwhile keeps the manage form, without its name.
    if (!c) return u"Fireflies"_s;
    return integrationRules::firefliesTitle(c);
}

// Without a stored connection this answers true while includesEveryone answers false; these are
// the switch positions shown before a connection exists.
bool FirefliesKeyModel::bringsIn() const {
    const auto c = stored();
    return !c || c->isEnabled;
}

bool FirefliesKeyModel::includesEveryone() const {
    const auto c = stored();
    return c && c->includeEveryone;
}

QUrl FirefliesKeyModel::keyPage() const {
    return integrationRules::firefliesKeyPage(ServerAddress::configuredBaseURL());
}

// False during a check whatever the key, which also keeps connectKey from starting a second check
// beside the first.
bool FirefliesKeyModel::keyUsable(const QString& key) const {
    return !m_checking && integrationRules::firefliesKeyUsable(key);
}

void FirefliesKeyModel::connectKey(const QString& key) {
    if (!m_store || !keyUsable(key)) return;
    m_checking = true;
    m_errorText.clear();
    emit changed();
    // The key itself is never logged.
    async::detach(
        [](QPointer<FirefliesKeyModel> self, QPointer<AppStore> store, QString key) -> QCoro::Task<> {
            // The lambda captures nothing and takes its values as parameters, which are copied
            // into the coroutine's frame. Captures would live in the temporary lambda object,
            // which is gone before the wait ends.
            QString error;
            try {
                co_await store->integrationsPart()->connectFireflies(key);
            } catch (const ServiceError& e) {
                error = describeFailure(e).text;
            } catch (...) {
                // Catching everything else matters: an exception that escaped would skip the lines
                // below and leave m_checking true, so no key could be entered again.
                error = integrationRules::firefliesFallbackError();
            }
            // The form may have been closed during the wait; the connection is then made without
            // anyone to tell.
            if (!self) co_return;
            if (error.isEmpty()) emit self->connected();
            self->m_errorText = error;
            self->m_checking = false;
            emit self->changed();
        }(this, m_store, key.trimmed()),
        lcStore, u"Fireflies key"_s);
}

// Keeps no local copy of the switch; the new value comes back by way of the store.
void FirefliesKeyModel::setBringsIn(bool on) {
    if (m_store && !m_managing.isEmpty()) m_store->integrationsPart()->setFirefliesEnabled(m_managing, on);
}

void FirefliesKeyModel::setIncludesEveryone(bool on) {
    if (m_store && !m_managing.isEmpty()) m_store->integrationsPart()->setFirefliesIncludesEveryone(m_managing, on);
}

void FirefliesKeyModel::disconnectAccount() {
    if (!m_store || m_managing.isEmpty()) return;
    FirefliesConnection c;
    // A connection that has left the list is still passed on for removal, as a record with only
    // its id filled in.
    if (const auto found = stored()) c = *found;
    else c.id = m_managing;
    async::detach(
        [](QPointer<FirefliesKeyModel> self, QPointer<AppStore> store, FirefliesConnection c) -> QCoro::Task<> {
            co_await store->integrationsPart()->removeFireflies(c);
            if (self) emit self->disconnected();
        }(this, m_store, c),
        lcStore, u"Fireflies removal"_s);
}

void FirefliesKeyModel::openKeyPage() {
    if (m_store) m_store->openLink(keyPage());
}

// ---- the personal Linear key ---------------------------------------------------------------------

LegacyLinearKeyModel::LegacyLinearKeyModel(QObject* parent) : QObject(parent) {}

AppStore* LegacyLinearKeyModel::store() const { return m_store; }

// Attaching a store also starts reading the saved key, which arrives later through
// storedKeyChanged.
void LegacyLinearKeyModel::setStore(AppStore* store) {
    if (store == m_store) return;
    m_store = store;
    emit storeChanged();
    if (m_store) async::detach(readStored(), lcStore, u"Linear key"_s);
}

QUrl LegacyLinearKeyModel::keyPage() const { return QUrl(u"https://linear.app/settings/account/security"_s); }

void LegacyLinearKeyModel::openKeyPage() {
    if (m_store) m_store->openLink(keyPage());
}

// A failed read or bytes that are not valid UTF-8 leave m_storedKey as it was and send no signal.
QCoro::Task<> LegacyLinearKeyModel::readStored() {
    const QPointer<LegacyLinearKeyModel> self(this);
    const Keychain::Answer answer = co_await Keychain::getAsync(QString::fromLatin1(LinearAPI::kAPIKeyAccount));
    if (!self || answer.status != Keychain::success) co_return;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString key = utf8(answer.data);
    // The decoder does its work when the result is converted to a QString, so the error flag means
    // something only after that line.
    if (utf8.hasError()) co_return;
    self->m_storedKey = key;
    emit self->storedKeyChanged();
}

void LegacyLinearKeyModel::setStatus(const QString& status) {
    m_status = status;
    emit changed();
}

// Keys are queued, not refused, while another is being handled. If B is saved during the test of
// A, the running loop finishes A and then takes B, so their keyring writes can't overlap or swap
// order.
void LegacyLinearKeyModel::save(const QString& key) {
    if (!m_store) return;
    m_queue << key;
    if (!m_running) async::detach(run(), lcStore, u"Linear key"_s);
}

// A QCoro::Task starts running at once, so m_running is set before save returns and a second save
// only adds to the queue.
QCoro::Task<> LegacyLinearKeyModel::run() {
    const QPointer<LegacyLinearKeyModel> self(this);
    m_running = true;
    emit changed();
    // The model can be deleted while saveOne waits, so self is checked before each look at the
    // queue.
    while (self && !self->m_queue.isEmpty()) {
        const QString key = self->m_queue.takeFirst();
        co_await self->saveOne(key);
    }
    if (!self) co_return;
    self->m_running = false;
    emit self->changed();
}

QCoro::Task<> LegacyLinearKeyModel::saveOne(QString key) {
    const QPointer<LegacyLinearKeyModel> self(this);
    const QString account = QString::fromLatin1(LinearAPI::kAPIKeyAccount);
    setStatus(u"Testing…"_s);
    if (key.isEmpty()) {
        // An empty field forgets the key; the connection made with it stays.
        co_await Keychain::deleteItemAsync(account);
        if (!self) co_return;
        self->setStatus(LinearError::noAPIKey().message());
        co_return;
    }
    LinearAPI::Identity identity;
    try {
        // Asking for the identity both tests the key and yields the viewer and organization needed
        // for the connection below.
        identity = co_await LinearAPI(LinearAPI::Credential::personalKey(key)).identity();
    } catch (...) {
        // A key Linear refuses replaces nothing.
        if (self) self->setStatus(describeFailure(std::current_exception()).text);
        co_return;
    }
    // Both the model and its store may have gone while Linear answered; then nothing is saved.
    if (!self || !self->m_store) co_return;
    try {
        // The keyring comes before the store, so when it fails no connection has been added and
        // m_storedKey still holds the former key.
        Keychain::set(key.toUtf8(), account);
    } catch (...) {
        self->setStatus(u"The keyring did not keep the key, so nothing changed ("_s +
                        describeFailure(std::current_exception()).text + u")."_s);
        co_return;
    }
    AppStore* store = self->m_store;
    store->integrationsPart()->addLegacyLinearConnection(identity.viewer, identity.organization);
    self->m_storedKey = key;
    emit self->storedKeyChanged();
    self->setStatus(u"Connected as "_s + identity.viewer.email);
    // Awaited rather than detached, so the next queued key starts only after this sync has ended.
    // The status already reads as connected meanwhile.
    co_await store->integrationsPart()->syncLinear(std::nullopt, true);
}
