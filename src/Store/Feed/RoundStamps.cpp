/*
 * Keeps the latest stamp of each kind in a slot picked by the enum's value, so a value added to Of
 * needs a slot added to m_stamps.
 */
#include "Store/Feed/RoundStamps.h"

void RoundStamps::stamp(Of of) { m_stamps.at(std::size_t(of)) = Stamp{m_clock.now(), m_clock.elapsed()}; }

std::optional<QDateTime> RoundStamps::at(Of of) const {
    const std::optional<Stamp>& stamp = m_stamps.at(std::size_t(of));
    return stamp ? std::optional(stamp->at) : std::nullopt;
}

std::chrono::milliseconds RoundStamps::age(Of of) const {
    const std::optional<Stamp>& stamp = m_stamps.at(std::size_t(of));
    if (!stamp) return std::chrono::milliseconds::max();
    return m_clock.elapsed() - stamp->elapsed;
}
