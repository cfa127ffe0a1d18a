#pragma once

#include "Support/ServiceError.h"

#include <QByteArray>
#include <QString>

// The server refused a find-time request (HTTP 422) because it needs more to
// go on; `message` is the sentence to show the user.
class FindTimeNeedsInput : public ServiceError {
public:
    explicit FindTimeNeedsInput(QString message);

    QString message() const override { return m_message; }
    // What the user sees: the message itself.
    QString description() const { return m_message; }

    // Built from the body of a 422 answer: its "message" when that is a text,
    // else the first element when it is a non-empty list of texts, else a
    // standing request to say who to meet and for how long.
    static FindTimeNeedsInput fromRefusal(const QByteArray& body);

private:
    QString m_message;
};
