#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <optional>

// The count shown on the program's launcher entry (the dock of most Linux
// desktops) and on the tray icon's tool tip. The launcher learns it from the
// com.canonical.Unity.LauncherEntry "Update" signal for the installed .desktop file.
class DockBadge : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString label READ labelText NOTIFY changed)
    Q_PROPERTY(QString toolTip READ toolTip NOTIFY changed)

public:
    static constexpr auto kAppURI = "application://app.plenwick.Plenwick.desktop";
    static constexpr auto kObjectPath = "/app/plenwick/Plenwick/LauncherEntry";

    explicit DockBadge(QObject* parent = nullptr);
    explicit DockBadge(const QDBusConnection& bus, QObject* parent = nullptr);

    // The badge now shown: the decimal count, or absent for none.
    std::optional<QString> label() const { return m_label; }
    QString labelText() const { return m_label.value_or(QString()); }

    // Shows `count` when it is above zero and removes the badge otherwise. When
    // the badge already reads that way nothing is sent.
    void setCount(qint64 count);

    // "Plenwick", or "Plenwick (3)" while the badge shows 3.
    QString toolTip() const;

signals:
    void changed();

private:
    QDBusConnection m_bus;
    std::optional<QString> m_label;
};
