#pragma once

// What the side column shows of the assistant, as values that notify when
// what each reads changes:
//   SideColumnState { store: Store }
// `livePill` follows the assistant's state, the chat's sending and the work
// tools' connections; `groups` and `sectionLabel` the needs-you entries (the
// label the clock too); `doneRows` the done actions, the handled items and
// the clock; `handledPlaceholder` the handled items' loading. Each is made on
// its first read after a change, so a view reads only what it shows.

#include "Views/Main/Plenwick/PlenwickInspector/SideColumnModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AppStore;

class SideColumnState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(SideLivePill livePill READ livePill NOTIFY livePillChanged)
    // needsYouGroup each.
    Q_PROPERTY(QVariantList groups READ groups NOTIFY groupsChanged)
    Q_PROPERTY(QString sectionLabel READ sectionLabel NOTIFY sectionLabelChanged)
    // doneRowLine each.
    Q_PROPERTY(QVariantList doneRows READ doneRows NOTIFY doneRowsChanged)
    Q_PROPERTY(QString handledPlaceholder READ handledPlaceholder NOTIFY handledPlaceholderChanged)

public:
    explicit SideColumnState(QObject* parent = nullptr);

    AppStore* store() const;
    void setStore(AppStore* store);
    SideLivePill livePill() const;
    QVariantList groups() const;
    QString sectionLabel() const;
    QVariantList doneRows() const;
    QString handledPlaceholder() const;

signals:
    void storeChanged();
    void livePillChanged();
    void groupsChanged();
    void sectionLabelChanged();
    void doneRowsChanged();
    void handledPlaceholderChanged();

private:
    void dropLivePill();
    void dropGroups();
    void dropSectionLabel();
    void dropDoneRows();
    void dropHandledPlaceholder();
    void dropAll();

    QPointer<AppStore> m_store;
    QList<QMetaObject::Connection> m_connections;
    SideColumn m_rules;
    mutable std::optional<SideLivePill> m_livePill;
    mutable std::optional<QVariantList> m_groups;
    mutable std::optional<QString> m_sectionLabel;
    mutable std::optional<QVariantList> m_doneRows;
    mutable std::optional<QString> m_handledPlaceholder;
};
