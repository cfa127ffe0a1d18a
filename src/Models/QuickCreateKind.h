#pragma once

#include <QHashFunctions>
#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

// What a quick-create card makes. The card, the shell's new-item requests and
// the new-item hand-off of the design kit share it.
enum class QuickCreateKind { task, event };

inline size_t qHash(QuickCreateKind k, size_t seed = 0) { return qHash(int(k), seed); }

// The kinds for QML: `shell.newKind === QuickCreateKinds.Task`.
class QuickCreateKinds : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("QuickCreateKinds holds the kinds of a quick-create card only")

public:
    enum Kind {
        Task = int(QuickCreateKind::task),
        Event = int(QuickCreateKind::event),
    };
    Q_ENUM(Kind)
};
