#pragma once

#include "Support/ServiceError.h"

#include <QString>

// Why the assistant's action executor could not carry out an action; the
// store's operations for the assistant throw it where a user would see the
// store's error line.
class PlenwickExecutionError : public ServiceError {
public:
    enum class Kind { noCalendar, unsupported };

    // "No writable calendar is connected."
    static PlenwickExecutionError noCalendar();
    // "Plenwick can't do that here yet: <what>."
    static PlenwickExecutionError unsupported(QString what);

    Kind kind() const { return m_kind; }
    // The unsupported action, as the message names it.
    const QString& action() const { return m_what; }
    QString message() const override;

private:
    PlenwickExecutionError(Kind kind, QString what);

    Kind m_kind;
    QString m_what;
};
