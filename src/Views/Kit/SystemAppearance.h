#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>

// What the desktop asks for: light or dark, and whether to animate. Read from the
// desktop portal's settings over D-Bus ("org.freedesktop.appearance" "color-scheme",
// "org.gnome.desktop.interface" "enable-animations") and followed through its
// change signal; without a portal, the application palette decides light or dark.
class SystemAppearance : public QObject {
    Q_OBJECT

public:
    explicit SystemAppearance(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    bool prefersDark() const { return m_prefersDark; }
    bool reduceMotion() const { return m_reduceMotion; }
    // True once the portal has answered the colour-scheme question.
    bool portalAnswered() const { return m_portalScheme; }

    // The portal's "color-scheme" value: 1 prefers dark, 2 prefers light, 0 no preference.
    static std::optional<bool> darkFromColorScheme(uint value);

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void settingChanged(const QDBusMessage& message);

private:
    void read(const QString& ns, const QString& key);
    void apply(const QString& ns, const QString& key, const QVariant& value);
    void followPalette();

    QDBusConnection m_bus;
    bool m_prefersDark = false;
    bool m_reduceMotion = false;
    bool m_portalScheme = false;
};
