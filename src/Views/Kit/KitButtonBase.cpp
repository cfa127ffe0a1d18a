#include "KitButtonBase.h"

#include <QtQuick/private/qquickaccessibleattached_p.h>

KitButtonBase::KitButtonBase(QQuickItem* parent) : QQuickAbstractButton(parent) {}

void KitButtonBase::accessiblePressAction() {
    if (!isEnabled()) return;
    if (isCheckable()) toggle();
    emit clicked();
}

void KitButtonBase::accessibleToggleAction() { accessiblePressAction(); }

void KitButtonBase::componentComplete() {
    // The QML's bindings have run: its role is the one to report from now on,
    // before the control reports its own while completing.
    followDeclaredRole();
    QQuickAbstractButton::componentComplete();
}

void KitButtonBase::followDeclaredRole() {
#if QT_CONFIG(accessibility)
    if (m_following) return;
    auto* attached = QQuickAccessibleAttached::attachedProperties(this);
    if (!attached) return;
    m_following = true;
    m_role = attached->role();
    // A role bound to a condition keeps following it; the control's own writes
    // give back what accessibleRole() said, so they change nothing.
    connect(attached, &QQuickAccessibleAttached::roleChanged, this, [this, attached] { m_role = attached->role(); });
#endif
}

#if QT_CONFIG(accessibility)
QAccessible::Role KitButtonBase::accessibleRole() const {
    return m_role == QAccessible::NoRole ? QAccessible::Button : m_role;
}

void KitButtonBase::accessibilityActiveChanged(bool active) {
    auto* attached = QQuickAccessibleAttached::attachedProperties(this);
    // The control writes its own checked state over the QML's: a button that is
    // not checkable itself keeps what its QML says.
    const bool checked = attached && attached->checked();
    QQuickAbstractButton::accessibilityActiveChanged(active);
    if (active && attached && !isCheckable() && attached->checked() != checked) attached->set_checked(checked);
}
#endif
