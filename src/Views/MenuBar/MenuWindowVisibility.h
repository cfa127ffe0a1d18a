#pragma once

// Whether the menu-bar panel's window is really on screen: shown and exposed
// (a window that is hidden, minimised or wholly covered is not). It reports
// each change once, and once right after it is placed in a window; the window
// becoming active again while already shown reports nothing.

#include <QPointer>
#include <QQuickItem>

#include <optional>

class MenuWindowVisibility : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The last value reported; false before the first report.
    Q_PROPERTY(bool windowShown READ windowShown NOTIFY reported)

public:
    explicit MenuWindowVisibility(QQuickItem* parent = nullptr);
    ~MenuWindowVisibility() override;

    bool windowShown() const { return m_last.value_or(false); }

signals:
    void reported(bool shown);

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attach(QQuickWindow* window);
    void report();
    void reportSoon();

    QPointer<QQuickWindow> m_window;
    std::optional<bool> m_last;
    QList<QMetaObject::Connection> m_watch;
};
