#pragma once

#include "Models/MenuBarCountdown.h"

#include <QObject>
#include <QString>

#include <optional>

// The label of the program's menu-bar item: its glyph, followed, while the store
// has a meeting to count down to, by one short line such as "Standup in 12m".
// A tray cannot show text beside its icon here, so the line goes into the tray
// icon's tool tip and the header of the menu-bar panel.
class MenuBarLabel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool hasText READ hasText NOTIFY textChanged)

public:
    using QObject::QObject;

    // "<title> in 12m", "<title> in 1h 05m", "<title> · 1h 15m left" for a meeting
    // under way, or "<title> now" for one due that has not been marked under way.
    static QString text(const MenuBarCountdown& countdown);
    // The tray's tool tip: the launcher badge's tool tip ("Plenwick (3)"), with
    // the label's line below it when there is one.
    static QString toolTip(const QString& badgeToolTip, const QString& labelText);

    // The countdown now shown; absent when there is nothing to count down to.
    const std::optional<MenuBarCountdown>& countdown() const { return m_countdown; }
    void setCountdown(std::optional<MenuBarCountdown> countdown);

    // The line for the current countdown; empty without one.
    QString text() const { return m_text; }
    bool hasText() const { return !m_text.isEmpty(); }

signals:
    void textChanged();

private:
    std::optional<MenuBarCountdown> m_countdown;
    QString m_text;
};
