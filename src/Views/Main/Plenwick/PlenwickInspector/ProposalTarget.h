#pragma once

// What a tap on a proposal's answer does and to whom, for one drawn proposal:
//   ProposalTarget { assistant: Store.assistant; action: ghost.action }
// `target` is the assistant's targetOf() of the action (a shownTarget), or
// undefined without an action; it notifies when the action or the assistant's
// state changes.

#include "Models/PlenwickAction.h"
#include "Store/Assistant/ShownTarget.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AssistantStore;

class ProposalTarget : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AssistantStore* assistant READ assistant WRITE setAssistant NOTIFY assistantChanged)
    // Undefined resets it to none.
    Q_PROPERTY(PlenwickAction action READ action WRITE setAction RESET resetAction NOTIFY actionChanged)
    Q_PROPERTY(QVariant target READ target NOTIFY targetChanged)

public:
    explicit ProposalTarget(QObject* parent = nullptr);

    AssistantStore* assistant() const;
    void setAssistant(AssistantStore* assistant);
    PlenwickAction action() const { return m_action.value_or(PlenwickAction{}); }
    void setAction(const PlenwickAction& action);
    void resetAction();
    QVariant target() const;

signals:
    void assistantChanged();
    void actionChanged();
    void targetChanged();

private:
    void invalidate();

    QPointer<AssistantStore> m_assistant;
    std::optional<PlenwickAction> m_action;
    // Read on the first ask after the action or the assistant changed.
    mutable std::optional<std::optional<ShownTarget>> m_target;
};
