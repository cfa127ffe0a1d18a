// Quick-reply choices of the chat, the needs-you cards (their choices,
// dismissal, ignoring, and the reads of their summary and source thread), the
// day's handled items, and clearing the done list.

#include "Store/Assistant/AssistantStore.h"

#include "Models/PlenwickWire.h"
#include "Store/AppStore.h"
#include "Store/Assistant/AssistantOptions.h"
#include "Support/AsyncDetach.h"
#include "Support/Logging.h"
#include "Support/ServiceError.h"

#include <QPointer>
#include <QSettings>

using namespace Qt::StringLiterals;

// ---- chat choices ---------------------------------------------------------------------------------

void AssistantStore::choose(const PlenwickChoice& given, const std::optional<QString>& messageID) {
    // A copy: the choice may be one of a message this changes.
    const PlenwickChoice choice = given;
    const std::optional<PlenwickAction> accepting = choice.actionId ? action(*choice.actionId) : std::nullopt;
    if (messageID) {
        const QString tail = u"|"_s + choice.id();
        QStringList keys{*messageID + tail};
        if (const auto server = m_chat->serverIDs().constFind(*messageID); server != m_chat->serverIDs().cend())
            keys << *server + tail;
        // What the user picked is what the chip showed: the program's words for an accept.
        const QString picked = accepting ? assistant::acceptChoiceLabel(target(*accepting)) : choice.label;
        for (const QString& key : keys) {
            m_chosenChoices.insert(key, picked);
            m_chosenOrder.insert(key);
        }
        emit choicesChanged();
        persist();
    }
    if (choice.hasContext()) settle(choice);
    if (accepting) {
        accept(*accepting);
        return;
    }
    m_chat->send(choice.prompt.value_or(choice.label), std::nullopt, false);
}

void AssistantStore::adoptChoices(const QString& serverID, const QString& localID) {
    const QString prefix = localID + u'|';
    bool added = false;
    for (const QString& key : m_chosenOrder.ordered()) {
        if (!key.startsWith(prefix)) continue;
        const QString serverKey = serverID + u'|' + key.mid(prefix.size());
        m_chosenChoices.insert(serverKey, m_chosenChoices.value(key));
        m_chosenOrder.insert(serverKey);
        added = true;
    }
    if (added) emit choicesChanged();
    persist();
}

std::optional<QString> AssistantStore::chosenLabel(const QString& messageID,
                                                   const QList<PlenwickChoice>& choices) const {
    for (const PlenwickChoice& c : choices)
        if (const auto it = m_chosenChoices.constFind(messageID + u'|' + c.id()); it != m_chosenChoices.cend())
            return *it;
    return std::nullopt;
}

void AssistantStore::settle(const PlenwickChoice& choice) {
    m_settledChoices.insert(choice.id());
    emit choicesChanged();
    persist();
}

void AssistantStore::ignore(const PlenwickChoice& given) {
    const PlenwickChoice choice = given;
    settle(choice);
    if (!choice.ref) return;
    const QString ref = *choice.ref;
    removeItems([&](const PlenwickTriageItem& item) { return item.ref == ref; });
    async::detach(runIgnore(ref, choice.id(), ticket()), lcStore, u"Assistant ignore"_s);
}

// ---- needs-you cards -------------------------------------------------------------------------------

void AssistantStore::removeItems(const std::function<bool(const PlenwickTriageItem&)>& drop) {
    PlenwickTriage triage = m_triage;
    triage.needsYou.removeIf([&](const PlenwickTriageItem& item) {
        if (!drop(item)) return false;
        noteLocalChange(LocalChange::Of::item, item.id);
        return true;
    });
    setTriage(triage);
}

void AssistantStore::ignore(const PlenwickTriageItem& given) {
    // A copy: the item may be one of the list this changes.
    const PlenwickTriageItem item = given;
    if (!item.ref) {
        dismiss(item);
        return;
    }
    removeItems([&](const PlenwickTriageItem& i) { return i.id == item.id; });
    async::detach(runIgnore(*item.ref, std::nullopt, ticket()), lcStore, u"Assistant ignore"_s);
}

QCoro::Task<> AssistantStore::runIgnore(QString ref, std::optional<QString> choiceID, Ticket started) {
    QPointer<AssistantStore> self(this);
    std::exception_ptr failure;
    try {
        co_await m_api.ignore(ref);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !isCurrent(started)) co_return;
    if (failure) {
        if (choiceID) {
            m_settledChoices.remove(*choiceID);
            emit choicesChanged();
            persist();
        }
        setLastError(u"Couldn't ignore that: "_s + describeFailure(failure).text);
    }
    // Brings back from the server what a failed ignore removed.
    co_await refresh();
}

void AssistantStore::dismiss(const PlenwickTriageItem& item) {
    const QString id = item.id;
    removeItems([&](const PlenwickTriageItem& i) { return i.id == id; });
    tellDismissed(id);
}

void AssistantStore::tellDismissed(const QString& itemID) {
    const auto tell = [](AssistantAPI api, QString itemID) -> QCoro::Task<> {
        // The item stays away until a refresh brings it back.
        try {
            co_await api.dismissTriage(itemID);
        } catch (const std::exception&) {
        }
    };
    async::detach(tell(m_api, itemID), lcStore, u"Assistant dismiss"_s);
}

void AssistantStore::choose(const PlenwickTriageItem::Choice& givenChoice, const PlenwickTriageItem& givenItem) {
    // Copies: both may live in the list this changes.
    const PlenwickTriageItem::Choice choice = givenChoice;
    const PlenwickTriageItem item = givenItem;
    const QString id = item.id;
    const auto named = [&]() -> std::optional<PlenwickAction> {
        return choice.actionId ? action(*choice.actionId) : std::nullopt;
    };
    if (choice.kind == u"accept"_s) {
        noteAcceptMode(choice);
        if (const std::optional<PlenwickAction> a = named()) accept(*a);
        removeItems([&](const PlenwickTriageItem& i) { return i.id == id; });
    } else if (choice.kind == u"open"_s) {
        if (item.url) m_store.openLink(*item.url);
    } else if (choice.kind == u"dismiss"_s) {
        if (const std::optional<PlenwickAction> a = named(); a && a->status == PlenwickAction::Status::proposed)
            decline(*a);
        dismiss(item);
    } else if (choice.kind == u"join"_s) {
        std::optional<CalendarEvent> event;
        if (choice.eventId)
            for (const CalendarEvent& e : m_store.events())
                if (e.id == *choice.eventId) {
                    event = e;
                    break;
                }
        if (event && event->meetingURL) m_store.join(*event);
        else if (choice.url) m_store.openLink(*choice.url);
        dismiss(item);
    } else {
        m_chat->send(choice.label + u": "_s + item.meta + u" — "_s + item.title, std::nullopt, false);
    }
}

// ---- handled items -----------------------------------------------------------------------------------

QCoro::Task<> AssistantStore::loadHandled() {
    QPointer<AssistantStore> self(this);
    const QDateTime at = now();
    const QString today = PlenwickWire::day(at);
    if (m_handledFetched && m_handledFetched->first == today &&
        m_handledFetched->second.secsTo(at) < kHandledThrottle.count())
        co_return;
    m_handledFetched = qMakePair(today, at);
    const Ticket started = ticket();
    std::optional<QList<PlenwickTriageItem>> items;
    try {
        items = co_await m_api.handled(at);
    } catch (const std::exception& e) {
        qCDebug(lcStore) << "Assistant handled items failed:" << e.what();
    }
    if (!self || !isCurrent(started)) co_return;
    if (!items) {
        m_handledFetched.reset();
        if (assign(m_handledLoadFailed, true)) emit handledChanged();
        co_return;
    }
    bool changed = assign(m_handled, *items);
    changed |= assign(m_handledLoaded, true);
    changed |= assign(m_handledLoadFailed, false);
    if (changed) emit handledChanged();
}

// ---- clearing ----------------------------------------------------------------------------------------

QString AssistantStore::clearedKey() const { return QString(Key::clearedDonePrefix) + PlenwickWire::day(now()); }

void AssistantStore::clearDone() {
    for (const PlenwickAction& a : doneActions()) m_clearedDone.insert(a.id);
    emit actionsChanged();
    QStringList ids(m_clearedDone.cbegin(), m_clearedDone.cend());
    ids.sort();
    defaults()->setValue(clearedKey(), ids);
}
