#pragma once

#include "Models/PlenwickTriage.h"

#include <QMetaObject>
#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace ports {

// The assistant's reads of a triage card: its summary and its whole source
// conversation, each loading, loaded or failed with a text the user can read,
// by the item's id. No entry: that read was never asked for.
class AssistantCardReads {
public:
    virtual ~AssistantCardReads() = default;
    virtual std::optional<PlenwickCardLoad<QString>> summaryRead(const QString& itemId) const = 0;
    virtual std::optional<PlenwickCardLoad<PlenwickTriageThread>> threadRead(const QString& itemId) const = 0;
    // Starts loading the read unless it is loaded or loading.
    virtual void summarize(const PlenwickTriageItem& item) = 0;
    virtual void readFull(const PlenwickTriageItem& item) = 0;
    // Calls `changed` (in `context`'s thread) after every change of either read
    // of any item, until the connection is broken or `context` is destroyed.
    virtual QMetaObject::Connection watchCardReads(QObject* context, std::function<void()> changed) = 0;
};

}  // namespace ports
