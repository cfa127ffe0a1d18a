#pragma once

// The calendars list's own colours (SB) and the amber of its "Reconnect" chip,
// each a light/dark pair resolved for the window's appearance.

#include <QColor>
#include <QObject>
#include <QQmlEngine>

class SidebarTokens : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SB)
    QML_SINGLETON
    // A pressed row or icon button: black at 5 % (light), white at 9 % (dark).
    Q_PROPERTY(QColor well READ well NOTIFY appearanceChanged)
    // A hovered row or icon button: black at 3.5 %, white at 6 %.
    Q_PROPERTY(QColor rowHover READ rowHover NOTIFY appearanceChanged)
    // AmberChipStyle.amber: #B25E09 (light), #FFB340 (dark).
    Q_PROPERTY(QColor amber READ amber NOTIFY appearanceChanged)

public:
    explicit SidebarTokens(QObject* parent = nullptr);

    QColor well() const;
    QColor rowHover() const;
    QColor amber() const;

signals:
    void appearanceChanged();
};
