/*
 * Compares each click with the remembered one; an earlier time or a full interval's gap starts
 * afresh.
 */
#include "Support/Kit/ClickCounter.h"

namespace kit {

ClickCounter::Click ClickCounter::click(std::chrono::milliseconds now, std::chrono::milliseconds interval) {
    if (m_lastClick && now - *m_lastClick < interval && now >= *m_lastClick) {
        m_lastClick.reset();
        return Click::second;
    }
    m_lastClick = now;
    return Click::single;
}

}  // namespace kit
