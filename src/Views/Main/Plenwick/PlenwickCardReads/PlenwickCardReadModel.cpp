/*
 * Turns the assistant's loads for one item and one read into the properties the panel binds to.
 * The setters and the watched signals lead to update(), which recomputes every shown value and
 * emits changed(). request() goes the other way and asks for a load, whose progress is then picked
 * up through the watch set by rewatch(). The assistant and its card reads are each checked for
 * null, since either may be absent: without the first no item is found, without the second the
 * state stays Loading.
 */
#include "Views/Main/Plenwick/PlenwickCardReads/PlenwickCardReadModel.h"

#include "Store/AppStore.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Ports/AssistantCardReads.h"
#include "Store/Ports/StorePorts.h"
#include "Support/Calendar.h"
#include "Support/Fmt.h"
#include "Support/SafeLinks.h"
#include "Views/Main/Plenwick/PlenwickCardReads/CardReadRules.h"

using namespace Qt::StringLiterals;

PlenwickCardReadModel::PlenwickCardReadModel(QObject* parent) : QObject(parent) {}

PlenwickCardReadModel::~PlenwickCardReadModel() {
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
}

void PlenwickCardReadModel::setStore(AppStore* store) {
    if (store == m_store) return;
    m_store = store;
    // Watches the new store before update() reads it, and cuts the old one off even when the new
    // store is null.
    rewatch();
    emit storeChanged();
    update();
}

void PlenwickCardReadModel::setItemId(const QString& id) {
    if (id == m_itemId) return;
    m_itemId = id;
    emit itemIdChanged();
    update();
}

void PlenwickCardReadModel::setRead(int read) {
    // Anything but Full is kept as the summary, so m_read is never `none`. Comparing the kept
    // value means that passing None while on Summary emits nothing.
    const cardreads::Read kept = read == CardReads::Full ? cardreads::Read::full : cardreads::Read::summary;
    if (kept == m_read) return;
    m_read = kept;
    emit readChanged();
    update();
}

void PlenwickCardReadModel::setNow(const QDateTime& now) {
    if (now == m_now) return;
    m_now = now;
    emit nowChanged();
    update();
}

void PlenwickCardReadModel::rewatch() {
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
    m_connections.clear();
    if (!m_store) return;
    if (AssistantStore* assistant = m_store->assistantPart())
        m_connections << connect(assistant, &AssistantStore::triageChanged, this, &PlenwickCardReadModel::update);
    // The lambda captures `this`, so its connection is stored with the others for the destructor
    // and the next rewatch() to cut.
    if (ports::AssistantCardReads* reads = m_store->ports().assistantCardReads)
        m_connections << reads->watchCardReads(this, [this] { update(); });
}

// Searches the needs-you items by id and returns a copy, which stays valid if the triage list
// changes afterwards. An item that has left the list gives nullopt.
std::optional<PlenwickTriageItem> PlenwickCardReadModel::item() const {
    const AssistantStore* assistant = m_store ? m_store->assistantPart() : nullptr;
    if (!assistant) return std::nullopt;
    for (const PlenwickTriageItem& i : assistant->triage().needsYou)
        if (i.id == m_itemId) return i;
    return std::nullopt;
}

void PlenwickCardReadModel::update() {
    const ports::AssistantCardReads* reads = m_store ? m_store->ports().assistantCardReads : nullptr;
    // The loads below are looked up by m_itemId, not through this item, so a read can still show
    // after the item has left the list. Only the source then falls back to `other`, and the item's
    // own address is lost.
    const std::optional<PlenwickTriageItem> found = item();
    const PlenwickTriageSource source = found ? found->source : PlenwickTriageSource::other;
    const cardreads::Read read = m_read;
    const QTimeZone zone = Calendar::current().timeZone();
    const QLocale locale = Fmt::locale();
    const QDateTime now = m_now.isValid() ? m_now : (m_store ? m_store->now() : QDateTime::currentDateTimeUtc());

    // Loading is the starting point: a load that is absent, or holds neither a result nor a
    // failure, leaves it in place. Clearing the rest keeps the previous item's text, messages and
    // link from showing under this one.
    m_state = CardReadState::Loading;
    m_loadingText = cardreads::loadingText(read, source);
    m_text.clear();
    m_messages.clear();
    m_truncated = false;
    m_linkLabel.clear();
    m_linkUrl.clear();

    if (reads && read == cardreads::Read::summary) {
        if (const auto load = reads->summaryRead(m_itemId)) {
            // The type held in `state` tells the outcome: the result type means loaded, Failed
            // carries the text to show instead.
            if (const QString* text = std::get_if<QString>(&load->state)) {
                m_state = CardReadState::Loaded;
                m_text = *text;
            } else if (const auto* failed = std::get_if<PlenwickCardLoad<QString>::Failed>(&load->state)) {
                m_state = CardReadState::Failed;
                m_text = failed->text;
            }
        }
    } else if (reads) {
        if (const auto load = reads->threadRead(m_itemId)) {
            if (const auto* thread = std::get_if<PlenwickTriageThread>(&load->state)) {
                m_state = CardReadState::Loaded;
                m_truncated = thread->truncated;
                for (const PlenwickTriageThread::Message& m : thread->messages)
                    m_messages.append(QVariant::fromValue(
                        CardReadMessage{cardreads::authorName(m.author, m.you), m.you,
                                        m.at ? cardreads::messageAge(*m.at, now, zone, locale) : QString(),
                                        m.at ? cardreads::messageStamp(*m.at, zone, locale) : QString(), m.text}));
                // The source's address: the thread's, else the item's; only a web page is offered.
                const std::optional<QUrl> url = thread->url ? thread->url : (found ? found->url : std::nullopt);
                // Address and label are set together, so a label never appears without a link to
                // open.
                if (url && SafeLinks::isWebLink(*url)) {
                    m_linkUrl = *url;
                    m_linkLabel = openLabel(cardreads::linkSource(thread->source, source));
                }
            } else if (const auto* failed = std::get_if<PlenwickCardLoad<PlenwickTriageThread>::Failed>(&load->state)) {
                m_state = CardReadState::Failed;
                m_text = failed->text;
            }
        }
    }
    emit changed();
}

void PlenwickCardReadModel::request() {
    ports::AssistantCardReads* reads = m_store ? m_store->ports().assistantCardReads : nullptr;
    const std::optional<PlenwickTriageItem> found = item();
    // Unlike update(), this needs the whole item and not just its id, so nothing is requested once
    // the item is gone from the triage list.
    if (!reads || !found) return;
    if (m_read == cardreads::Read::full) reads->readFull(*found);
    else reads->summarize(*found);
}

// m_linkUrl is filled only after the web page check in update(), so a non-empty one has passed it.
// False also covers a missing store.
bool PlenwickCardReadModel::openLink() { return m_store && !m_linkUrl.isEmpty() && m_store->openLink(m_linkUrl); }
