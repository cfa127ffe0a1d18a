/*
 * Builds the executor's errors and the sentences the user reads for them. Callers go through the
 * named factories, because the constructor is private; the kind then selects the sentence and the
 * stored text fills its gap, if it has one.
 */
#include "Store/Errors/PlenwickExecutionError.h"

using namespace Qt::StringLiterals;

PlenwickExecutionError::PlenwickExecutionError(Kind kind, QString what) : m_kind(kind), m_what(std::move(what)) {
    // Comes after both members are set, since the message is made from them.
    setWhatFromMessage();
}

PlenwickExecutionError PlenwickExecutionError::notFound(QString what) { return {Kind::notFound, std::move(what)}; }

PlenwickExecutionError PlenwickExecutionError::unsupported(QString what) {
    return {Kind::unsupported, std::move(what)};
}

PlenwickExecutionError PlenwickExecutionError::badPayload(QString what) { return {Kind::badPayload, std::move(what)}; }

// This kind and the three below have fixed sentences, so they carry no text.
PlenwickExecutionError PlenwickExecutionError::noCalendar() { return {Kind::noCalendar, QString()}; }
PlenwickExecutionError PlenwickExecutionError::alreadySent() { return {Kind::alreadySent, QString()}; }
PlenwickExecutionError PlenwickExecutionError::timePassed() { return {Kind::timePassed, QString()}; }
PlenwickExecutionError PlenwickExecutionError::eventMoved() { return {Kind::eventMoved, QString()}; }

QString PlenwickExecutionError::message() const {
    switch (m_kind) {
    // The text goes in as it is and a full stop follows, so it should be a phrase without one.
    case Kind::notFound: return u"Couldn't find "_s + m_what + u'.';
    case Kind::unsupported: return u"Plenwick can't do that here yet: "_s + m_what + u'.';
    case Kind::badPayload: return u"The action was missing "_s + m_what + u'.';
    case Kind::noCalendar: return u"No writable calendar is connected."_s;
    case Kind::alreadySent: return u"That message has already gone out."_s;
    case Kind::timePassed: return u"That time has already passed. Ask Plenwick for a new one."_s;
    case Kind::eventMoved: return u"That event has moved since Plenwick suggested this. Ask Plenwick again."_s;
    }
    // Each kind returns above. A new one needs its own case, as reaching this line is undefined
    // behaviour.
    Q_UNREACHABLE();
}
