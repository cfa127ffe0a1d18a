#pragma once

// The content panel's face and its reactions to the shell state and the store:
// the right-hand panel shows the event composer docked in it while one is open
// (compose), else the assistant's side column (plenwick); opening a docked
// composer opens the panel; asking for the inbox tray shows the inbox in the
// panel's to-schedule tab instead. Main thread only.

#include "Views/Main/Shell/ShellState.h"

#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AppStore;
Q_MOC_INCLUDE("Store/AppStore.h")

class ContentPanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ShellState* shell READ shell WRITE setShell NOTIFY shellChanged)
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(Face face READ face NOTIFY faceChanged)
    // The draft of the docked composer; a new one replaces the composer view.
    Q_PROPERTY(QString draftId READ draftId NOTIFY faceChanged)

public:
    enum class Face { Compose, Plenwick };
    Q_ENUM(Face)

    explicit ContentPanelModel(QObject* parent = nullptr);

    ShellState* shell() const { return m_shell; }
    void setShell(ShellState* shell);
    AppStore* store() const;
    void setStore(AppStore* store);
    Face face() const { return m_face; }
    QString draftId() const;

signals:
    void shellChanged();
    void storeChanged();
    void faceChanged();

private:
    Face currentFace() const;
    std::optional<QUuid> currentDraft() const;
    void composerChanged();
    void dockTrayChanged();

    QPointer<ShellState> m_shell;
    QPointer<AppStore> m_store;
    QMetaObject::Connection m_shellWatch;
    QMetaObject::Connection m_storeWatch;
    QMetaObject::Connection m_slotWatch;
    Face m_face = Face::Plenwick;
    std::optional<QUuid> m_draft;
};
