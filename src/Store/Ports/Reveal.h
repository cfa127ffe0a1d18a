#pragma once

#include <QString>
#include <QUuid>

namespace ports {

// Where the notifications' buttons lead in the windows: a task, today's list, an event.
class Reveal {
public:
    virtual ~Reveal() = default;
    virtual void revealTask(const QUuid& taskID) = 0;
    virtual void showToday() = 0;
    virtual void revealEvent(const QString& eventID) = 0;
};

}  // namespace ports
