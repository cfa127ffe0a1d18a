#pragma once

// What every kit button is underneath (Base/KitButton.qml builds on it). Qt 6.4's
// buttons tell screen readers they are push buttons whatever `Accessible.role`
// says, and when accessibility comes on they reset the checked state to their own
// `checked`. A kit button drawn as a check, a switch, a tab or a row says what it
// is with `Accessible.role` and `Accessible.checked`, and that is what the
// accessibility tree shows.

#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>

#include <QAccessible>
#include <QQmlEngine>

class KitButtonBase : public QQuickAbstractButton {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit KitButtonBase(QQuickItem* parent = nullptr);

    // A screen reader's press, and its toggle of a button that is a check or a
    // switch: a click, as the pointer's (Qt would set `checked` instead, which
    // makes a plain button checkable and clicks nothing).
    Q_INVOKABLE void accessiblePressAction();
    Q_INVOKABLE void accessibleToggleAction();

protected:
    void componentComplete() override;
#if QT_CONFIG(accessibility)
    QAccessible::Role accessibleRole() const override;
    void accessibilityActiveChanged(bool active) override;
#endif

private:
    void followDeclaredRole();

    // The role the button's QML gives it; a push button until it says otherwise.
    QAccessible::Role m_role = QAccessible::Button;
    bool m_following = false;
};
