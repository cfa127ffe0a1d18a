#pragma once

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

// The dot beside the assistant's state, in the live pill and the rail, for QML:
// `pill.dot === LiveDot.Sage`.
class LiveDot : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("LiveDot holds the dots of the assistant's state only")

public:
    enum Dot { Accent, Sage, Sand, Quiet };
    Q_ENUM(Dot)
};
