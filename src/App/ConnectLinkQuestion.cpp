/*
 * Keeps the latest question's texts and id for the window to show, and passes one answer back.
 */
#include "App/ConnectLinkQuestion.h"

ConnectLinkQuestion::ConnectLinkQuestion(ExternalLinks& links, QObject* parent) : QObject(parent), m_links(links) {
    m_links.setAsker([this](const ExternalLinks::Question& question) {
        m_texts = ExternalLinks::textsFor(question);
        m_id = question.id;
        m_open = true;
        emit changed();
        emit shouldShow();
    });
}

// The asker captures `this`, so it must not outlive this object.
ConnectLinkQuestion::~ConnectLinkQuestion() { m_links.setAsker({}); }

void ConnectLinkQuestion::answer(bool replace) {
    if (!m_open) return;
    m_open = false;
    emit changed();
    m_links.answer(m_id, replace);
}
