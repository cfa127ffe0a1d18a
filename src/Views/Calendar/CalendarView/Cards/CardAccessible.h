#pragma once

// The grid's cards as a screen reader (and a journey over AT-SPI) meets them.
// A column's cards are drawn by one item, so nothing of them would show in the
// accessibility tree: the layer is a list, and each card at rest a button in
// it, named by its title and time, with its place on screen and a press that
// opens it as a click does.

#include <QAccessibleObject>

class CardLayer;
class RestCard;

namespace cardaccessible {
// Installs the interfaces once; call after Qt Quick's own, which they go before.
void install();
}  // namespace cardaccessible

class CardLayerAccessible : public QAccessibleObject {
public:
    explicit CardLayerAccessible(CardLayer* layer);

    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QRect rect() const override;
    QWindow* window() const override;

private:
    CardLayer* layer() const;
};

class RestCardAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit RestCardAccessible(RestCard* card);

    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QRect rect() const override;
    QWindow* window() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    RestCard* card() const;
};
