/*
 * Keeps a kind and an action name, from which message() builds the user's sentence.
 */
#include "Store/PlenwickExecutionError.h"

using namespace Qt::StringLiterals;

PlenwickExecutionError::PlenwickExecutionError(Kind kind, QString what) : m_kind(kind), m_what(std::move(what)) {
    // Runs in the body, once both members that message() reads are set.
    setWhatFromMessage();
}

PlenwickExecutionError PlenwickExecutionError::noCalendar() { return {Kind::noCalendar, QString()}; }

PlenwickExecutionError PlenwickExecutionError::unsupported(QString what) {
    return {Kind::unsupported, std::move(what)};
}

QString PlenwickExecutionError::message() const {
    if (m_kind == Kind::noCalendar) return u"No writable calendar is connected."_s;
    // Adds the full stop itself, so `what` comes without one.
    return u"Plenwick can't do that here yet: "_s + m_what + u'.';
}
