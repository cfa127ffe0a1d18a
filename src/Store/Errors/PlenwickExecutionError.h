#pragma once

#include "Support/ServiceError.h"

#include <QString>

// Why the assistant's action executor could not carry out or undo an action;
// the store's operations for the assistant throw it where a user would see the
// store's error line. Its messages are what the user reads.
class PlenwickExecutionError : public ServiceError {
public:
    enum class Kind { notFound, unsupported, badPayload, noCalendar, alreadySent, timePassed, eventMoved };

    // "Couldn't find <what>."
    static PlenwickExecutionError notFound(QString what);
    // "Plenwick can't do that here yet: <what>."
    static PlenwickExecutionError unsupported(QString what);
    // "The action was missing <what>."
    static PlenwickExecutionError badPayload(QString what);
    // "No writable calendar is connected."
    static PlenwickExecutionError noCalendar();
    // "That message has already gone out."
    static PlenwickExecutionError alreadySent();
    // "That time has already passed. Ask Plenwick for a new one."
    static PlenwickExecutionError timePassed();
    // "That event has moved since Plenwick suggested this. Ask Plenwick again."
    static PlenwickExecutionError eventMoved();

    Kind kind() const { return m_kind; }
    // The thing the message names (missing, unfound or unsupported); empty for the other kinds.
    const QString& action() const { return m_what; }
    QString message() const override;

private:
    PlenwickExecutionError(Kind kind, QString what);

    Kind m_kind;
    QString m_what;
};
