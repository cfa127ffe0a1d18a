#pragma once

#include "Support/ServiceError.h"

#include <QString>

// What the sign-ins' errors share: a case, and the text it names (a port, an
// address, what failed). `K` has a case `cancelled`; each error sets what()
// once it is built.
template <class K>
class SignInError : public ServiceError {
public:
    using Kind = K;

    Kind kind() const { return m_kind; }
    // The case's text payload (empty for the cases without one).
    const QString& detail() const { return m_detail; }
    // The user or the program called the sign-in off.
    bool isCancellation() const override { return m_kind == Kind::cancelled; }

protected:
    SignInError(Kind kind, QString detail) : m_kind(kind), m_detail(std::move(detail)) {}

    Kind m_kind;
    QString m_detail;
};
