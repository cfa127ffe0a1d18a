#pragma once

// What a tap on a proposal's answer does and to whom, for one drawn proposal:
//   ProposalTarget { assistant: Store.assistant; action: ghost.action }
// `target` is the assistant's targetOf() of the action ({text, button,
// resolved, shown}, or undefined); it notifies when the action or the
// assistant's state changes.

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
    Q_PROPERTY(QVariant action READ action WRITE setAction NOTIFY actionChanged)
    Q_PROPERTY(QVariant target READ target NOTIFY targetChanged)

public:
    explicit ProposalTarget(QObject* parent = nullptr);

    AssistantStore* assistant() const;
    void setAssistant(AssistantStore* assistant);
    QVariant action() const { return m_action; }
    void setAction(const QVariant& action);
    QVariant target() const;

signals:
    void assistantChanged();
    void actionChanged();
    void targetChanged();

private:
    void invalidate();

    QPointer<AssistantStore> m_assistant;
    QVariant m_action;
    // Read on the first ask after the action or the assistant changed.
    mutable std::optional<QVariant> m_target;
};
