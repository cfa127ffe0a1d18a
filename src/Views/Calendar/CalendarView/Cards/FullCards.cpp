/*
 * Starts compiling both card components in the background at construction. If a card is needed
 * while its compile still runs, a second component for the same URL is loaded, synchronously where
 * possible, and kept under the caller's owner object.
 */
#include "FullCards.h"

#include <QLoggingCategory>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcFullCards, "plenwick.views.cards")

FullCards::FullCards(QQmlEngine* engine, QObject* parent) : QObject(parent) {
    m_eventCard = load(engine, u"EventBlock.qml"_s);
    m_taskCard = load(engine, u"TaskBlock.qml"_s);
}

FullCards* FullCards::create(QQmlEngine* engine, QJSEngine*) { return new FullCards(engine); }

QQmlComponent* FullCards::load(QQmlEngine* engine, const QString& file) {
    auto* component = new QQmlComponent(engine, this);
    // Connected before loadUrl so that an early error is logged too.
    connect(component, &QQmlComponent::statusChanged, this, [component](QQmlComponent::Status status) {
        // Cards stay their resting faces; say why.
        if (status == QQmlComponent::Error) qCWarning(lcFullCards).noquote() << component->errorString();
    });
    component->loadUrl(QUrl(u"qrc:/qt/qml/Plenwick/Views/Calendar/CalendarView/Cards/"_s + file),
                       QQmlComponent::Asynchronous);
    return component;
}

QQmlComponent* FullCards::readyNow(QQmlComponent* component, QObject* owner) {
    if (!component) return nullptr;
    if (component->isReady()) return component;
    // A component that failed or was given no URL yields null, without a second attempt.
    if (!component->isLoading() || component->url().isEmpty()) return nullptr;
    // Asked for the same file, the type loader finishes the compile it already
    // runs before it answers.
    const QString name = u"readyNow:"_s + component->url().toString();
    // The URL in the name lets later calls with the same owner reuse this component.
    auto* now = owner->findChild<QQmlComponent*>(name, Qt::FindDirectChildrenOnly);
    if (!now) {
        now = new QQmlComponent(component->engine(), owner);
        now->setObjectName(name);
        now->loadUrl(component->url(), QQmlComponent::PreferSynchronous);
    }
    // Still null if the load failed or has not finished, so callers must handle that.
    return now->isReady() ? now : nullptr;
}
