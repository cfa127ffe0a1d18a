#pragma once

// The Ctrl+Z of the one undo toast that claims it: while `active` and in a
// window, it sees that window's key presses before any item does and takes
// Ctrl+Z (no other of Shift, Alt, Meta) unless a text input or text edit has
// the focus, which keeps its own undo; every other press passes on. It fires
// once per offer: a second press for the same `offerId` passes on. Only the
// claiming toast has one active, so there is one Ctrl+Z owner in the window.

#include <QPointer>
#include <QQuickItem>
#include <QString>

class QQuickWindow;

class UndoShortcutMonitor : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // The offer the toast shows; a new one may be undone again.
    Q_PROPERTY(QString offerId READ offerId WRITE setOfferId NOTIFY offerIdChanged)
    // The key filter is installed.
    Q_PROPERTY(bool installed READ installed NOTIFY installedChanged)

public:
    explicit UndoShortcutMonitor(QQuickItem* parent = nullptr);
    ~UndoShortcutMonitor() override;

    bool active() const { return m_active; }
    void setActive(bool active);
    const QString& offerId() const { return m_offerId; }
    void setOfferId(const QString& id);
    bool installed() const { return m_installed != nullptr; }

signals:
    void activeChanged();
    void offerIdChanged();
    void installedChanged();
    // Ctrl+Z was taken for the offer.
    void triggered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    void update();
    bool textFocused() const;

    bool m_active = false;
    QString m_offerId;
    QString m_firedFor;
    bool m_fired = false;
    QPointer<QQuickWindow> m_installed;
};
