#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

class AppStore;
class QJSEngine;
class QQmlEngine;

// The records the store installed as QML's Store holds, as lists of display
// rows for scenes, while the store itself shows no lists to QML. The texts are
// made here with the program's formatters; scenes only lay them out.
class StoreRecords : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The published events by start: {day, time, title, calendar, colorHex}.
    Q_PROPERTY(QVariantList events READ events CONSTANT)
    // The tasks in the store's order: {title, source, done}.
    Q_PROPERTY(QVariantList tasks READ tasks CONSTANT)
    // The store's "now": "Tuesday, January 14 · 10:12 AM".
    Q_PROPERTY(QString moment READ moment CONSTANT)

public:
    explicit StoreRecords(AppStore* store, QObject* parent = nullptr);
    static StoreRecords* create(QQmlEngine* engine, QJSEngine* script);

    QVariantList events() const;
    QVariantList tasks() const;
    QString moment() const;

private:
    AppStore* m_store;
};
