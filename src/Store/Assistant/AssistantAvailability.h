#pragma once

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

// Whether the assistant answers, for QML:
// `Store.assistant.availability === AssistantAvailability.Off`.
class AssistantAvailability : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AssistantAvailability holds the states of the assistant only")

public:
    enum Value { Unknown, On, Off, Unreachable };
    Q_ENUM(Value)
};
