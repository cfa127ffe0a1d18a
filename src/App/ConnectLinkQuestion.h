#pragma once

#include "App/ExternalLinks.h"

#include <QObject>
#include <QString>

// The question a connect link asks while another connect flow runs: replace
// it, or keep it. The window shows these texts; its buttons answer.
class ConnectLinkQuestion : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(QString keepText READ keepText NOTIFY changed)
    Q_PROPERTY(QString replaceText READ replaceText NOTIFY changed)
    // True from the question until its answer.
    Q_PROPERTY(bool open READ isOpen NOTIFY changed)

public:
    // Becomes `links`' asker.
    explicit ConnectLinkQuestion(ExternalLinks& links, QObject* parent = nullptr);
    ~ConnectLinkQuestion() override;

    QString title() const { return m_texts.title; }
    QString detail() const { return m_texts.detail; }
    QString keepText() const { return m_texts.keep; }
    QString replaceText() const { return m_texts.replace; }
    bool isOpen() const { return m_open; }

    // The answer to the question shown; later calls do nothing.
    Q_INVOKABLE void answer(bool replace);

signals:
    void changed();
    // A new question is to be shown.
    void shouldShow();

private:
    ExternalLinks& m_links;
    ExternalLinks::QuestionTexts m_texts;
    int m_id = 0;
    bool m_open = false;
};
