#pragma once

#include <QString>
#include <QUuid>

// A request to open the find-time card. Every request gets its own id, so two
// requests with the same text are different requests.
struct FindTimeRequest {
    QUuid id = QUuid::createUuid();
    QString text;

    bool operator==(const FindTimeRequest&) const = default;
};
