/*
 * Keeps the badge as an optional decimal string and, when a new count changes that string,
 * broadcasts it on the bus and then emits changed(), which both properties use.
 */
#include "Services/Desktop/DockBadge.h"

#include <QDBusMessage>
#include <QVariantMap>

using namespace Qt::StringLiterals;

DockBadge::DockBadge(QObject* parent) : DockBadge(QDBusConnection::sessionBus(), parent) {}

DockBadge::DockBadge(const QDBusConnection& bus, QObject* parent) : QObject(parent), m_bus(bus) {}

void DockBadge::setCount(qint64 count) {
    const std::optional<QString> wanted = count > 0 ? std::optional(QString::number(count)) : std::nullopt;
    // Counts of zero and below all map to no label, so going from 0 to -2 ends here.
    if (wanted == m_label) return;
    m_label = wanted;

    // Without a bus the label still changes and changed() still fires below.
    if (m_bus.isConnected()) {
        auto signal = QDBusMessage::createSignal(QString::fromLatin1(kObjectPath),
                                                 u"com.canonical.Unity.LauncherEntry"_s, u"Update"_s);
        const QVariantMap properties{{u"count"_s, QVariant::fromValue<qint64>(count > 0 ? count : 0)},
                                     {u"count-visible"_s, count > 0}};
        signal << QString::fromLatin1(kAppURI) << properties;
        m_bus.send(signal);
    }
    emit changed();
}

QString DockBadge::toolTip() const { return m_label ? u"Plenwick (%1)"_s.arg(*m_label) : u"Plenwick"_s; }
