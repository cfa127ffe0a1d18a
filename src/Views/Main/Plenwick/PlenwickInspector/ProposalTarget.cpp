/*
 * Answers lazily what a proposal's action would target: a new action, another assistant or a new
 * assistant revision only drops the cached answer and announces it, and the next read of `target`
 * asks the assistant again.
 */
#include "Views/Main/Plenwick/PlenwickInspector/ProposalTarget.h"

#include "Models/QmlValue.h"
#include "Store/Assistant/AssistantStore.h"

ProposalTarget::ProposalTarget(QObject* parent) : QObject(parent) {}

AssistantStore* ProposalTarget::assistant() const { return m_assistant; }

void ProposalTarget::setAssistant(AssistantStore* assistant) {
    if (m_assistant == assistant) return;
    if (m_assistant) disconnect(m_assistant, nullptr, this, nullptr);
    m_assistant = assistant;
    if (m_assistant) connect(m_assistant, &AssistantStore::revisionChanged, this, &ProposalTarget::invalidate);
    emit assistantChanged();
    invalidate();
}

void ProposalTarget::setAction(const PlenwickAction& action) {
    if (m_action == action) return;
    m_action = action;
    emit actionChanged();
    invalidate();
}

void ProposalTarget::resetAction() {
    if (!m_action) return;
    m_action.reset();
    emit actionChanged();
    invalidate();
}

QVariant ProposalTarget::target() const {
    // The outer optional says the answer is known, the inner one that a target exists, so "no
    // target" is cached too.
    if (!m_target) m_target = m_assistant && m_action ? std::optional(m_assistant->targetOf(*m_action)) : std::nullopt;
    return qmlvalue::optional(*m_target);
}

void ProposalTarget::invalidate() {
    m_target.reset();
    emit targetChanged();
}
