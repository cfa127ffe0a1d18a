#pragma once

#include <QMetaObject>
#include <QObject>

#include <utility>

// One call on the next turn of the event loop for however many requests one
// turn makes, so several changes in a row (calendars, then events) rebuild
// once. A rebuild made directly meanwhile calls done(), and the queued call
// is skipped.
class SoonOnce {
public:
    template <class Call>
    void request(QObject* owner, Call call) {
        if (m_queued) return;
        m_queued = true;
        QMetaObject::invokeMethod(
            owner,
            [this, call = std::move(call)] {
                if (!m_queued) return;
                m_queued = false;
                call();
            },
            Qt::QueuedConnection);
    }
    void done() { m_queued = false; }

private:
    bool m_queued = false;
};
