#pragma once

// What the needs-you cards read on demand (`Store.assistant.reads`), a piece of
// the assistant's part: an item's summary and its whole thread, each asked of
// the server once (again after a failure) and dropped when the item leaves the
// list.

#include "Models/PlenwickTriage.h"
#include "Services/Server/AssistantAPI.h"
#include "Store/Ports/AssistantCardReads.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>

class AssistantStore;

class NeedsYouReads : public QObject, public ports::AssistantCardReads {
    Q_OBJECT
    QML_ANONYMOUS

public:
    NeedsYouReads(AssistantStore& assistant, const AssistantAPI& api);

    void summarize(const PlenwickTriageItem& item) override;
    void readFull(const PlenwickTriageItem& item) override;
    std::optional<PlenwickCardLoad<QString>> summaryRead(const QString& itemId) const override;
    std::optional<PlenwickCardLoad<PlenwickTriageThread>> threadRead(const QString& itemId) const override;
    QMetaObject::Connection watchCardReads(QObject* context, std::function<void()> changed) override;

    const QHash<QString, PlenwickCardLoad<QString>>& summaries() const { return m_summaries; }
    const QHash<QString, PlenwickCardLoad<PlenwickTriageThread>>& threads() const { return m_threads; }
    // Drops the reads of the items no longer listed.
    void prune(const QList<PlenwickTriageItem>& listed);

    // Items come as their wire objects.
    Q_INVOKABLE void summarize(const QVariant& item);
    Q_INVOKABLE void readFull(const QVariant& item);
    // {state: "loading" | "loaded" | "failed", text} / {state, thread, text}, or undefined.
    Q_INVOKABLE QVariant cardSummary(const QString& itemID) const;
    Q_INVOKABLE QVariant cardThread(const QString& itemID) const;

signals:
    void cardReadsChanged();

private:
    QCoro::Task<> run(PlenwickTriageItem item, bool summary);
    void finish(const QString& id, const std::optional<PlenwickCardLoad<QString>>& summary,
                const std::optional<PlenwickCardLoad<PlenwickTriageThread>>& thread);

    AssistantStore& m_assistant;
    const AssistantAPI& m_api;
    QHash<QString, PlenwickCardLoad<QString>> m_summaries;
    QHash<QString, PlenwickCardLoad<PlenwickTriageThread>> m_threads;
};
