#pragma once

// The state behind the assistant's composer (PlenwickComposerArea): the
// draft's rules for its place (Context), the quick prompts by the hour and
// the next meeting, sending and stopping, the mention and calendar inserts, a
// text file added to the draft, the handled row, and the focus hand-off.
//
// FilePicker stands between the composer and the desktop's open panel: tests
// replace it with a file of their choosing (or with a cancelled panel).

#include "Views/Main/Plenwick/AssistantPanel/ComposerRules.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AppStore;
class AssistantStore;
class ShellState;
Q_MOC_INCLUDE("Store/AppStore.h")
Q_MOC_INCLUDE("Views/Main/Shell/ShellState.h")

// The composer's measures as the QML value type `composerLayout`.
struct ComposerLayoutForeign {
    Q_GADGET
    QML_FOREIGN(ComposerRules::Layout)
    QML_VALUE_TYPE(composerLayout)
};

// A quick prompt as the QML value type `composerPrompt` (label, prompt).
struct ComposerPromptForeign {
    Q_GADGET
    QML_FOREIGN(ComposerRules::Prompt)
    QML_VALUE_TYPE(composerPrompt)
};

class FilePicker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // While set, the composer takes `standIn` (empty: the panel was cancelled) instead of opening the panel.
    Q_PROPERTY(bool replaced READ replaced WRITE setReplaced NOTIFY changed)
    Q_PROPERTY(QUrl standIn READ standIn WRITE setStandIn NOTIFY changed)
public:
    using QObject::QObject;
    bool replaced() const { return m_replaced; }
    void setReplaced(bool replaced);
    QUrl standIn() const { return m_standIn; }
    void setStandIn(const QUrl& url);
    // The name filter of the panel: plain text, text, CSV, JSON and source code.
    Q_INVOKABLE static QStringList nameFilters();

signals:
    void changed();

private:
    bool m_replaced = false;
    QUrl m_standIn;
};

class ComposerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(ShellState* shell READ shell WRITE setShell NOTIFY changed)
    // "cards", "quiet", "chat", "handled" or "page".
    Q_PROPERTY(QString context READ context WRITE setContext NOTIFY changed)
    Q_PROPERTY(bool page READ page NOTIFY changed)
    Q_PROPERTY(QString draft READ draft NOTIFY changed)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
    Q_PROPERTY(bool canSend READ canSend NOTIFY changed)
    Q_PROPERTY(bool showsHandledRow READ showsHandledRow NOTIFY changed)
    Q_PROPERTY(int doneCount READ doneCount NOTIFY changed)
    Q_PROPERTY(QString handledText READ handledText NOTIFY changed)
    Q_PROPERTY(bool showsSuggestions READ showsSuggestions NOTIFY changed)
    // A composerPrompt each, as many as the place shows.
    Q_PROPERTY(QVariantList prompts READ prompts NOTIFY changed)
    Q_PROPERTY(QStringList placeholders READ placeholders NOTIFY changed)
    Q_PROPERTY(QString leadLine READ leadLine NOTIFY changed)
    Q_PROPERTY(int draftLines READ draftLines NOTIFY changed)
    Q_PROPERTY(bool showsCounter READ showsCounter NOTIFY changed)
    Q_PROPERTY(QString counterText READ counterText NOTIFY changed)
    Q_PROPERTY(bool counterTooLong READ counterTooLong NOTIFY changed)
    // The calendar tool (on the page, before a meeting still to come today).
    Q_PROPERTY(bool showsCalendarTool READ showsCalendarTool NOTIFY changed)
    Q_PROPERTY(QString calendarHelp READ calendarHelp NOTIFY changed)
    Q_PROPERTY(ComposerRules::Layout layout READ layout NOTIFY changed)

public:
    explicit ComposerModel(QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    ShellState* shell() const { return m_shell; }
    void setShell(ShellState* shell);
    QString context() const;
    void setContext(const QString& context);
    bool page() const { return m_context == ComposerRules::Context::page; }
    QString draft() const;
    bool sending() const;
    bool canSend() const;
    bool showsHandledRow() const { return ComposerRules::showsHandledRow(m_context); }
    int doneCount() const;
    QString handledText() const { return ComposerRules::handledText(doneCount()); }
    bool showsSuggestions() const;
    QVariantList prompts() const;
    QStringList placeholders() const { return ComposerRules::placeholders(m_context); }
    QString leadLine() const { return ComposerRules::leadLine(m_context); }
    int draftLines() const { return ComposerRules::draftLines(draft()); }
    bool showsCounter() const { return ComposerRules::showsCounter(draft()); }
    QString counterText() const { return ComposerRules::counterText(draft()); }
    bool counterTooLong() const { return ComposerRules::counterTooLong(draft()); }
    bool showsCalendarTool() const { return page() && m_next.has_value(); }
    QString calendarHelp() const;
    ComposerRules::Layout layout() const;

    Q_INVOKABLE void setDraft(const QString& text);
    // Return in the field and the send button when no reply streams.
    Q_INVOKABLE void send();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void sendPrompt(const QString& prompt);
    Q_INVOKABLE void insert(const QString& text);
    Q_INVOKABLE void insertAbout();
    // Adds a picked file's text; false when nothing was added.
    Q_INVOKABLE bool attachFile(const QUrl& file);
    Q_INVOKABLE void review();
    // Whether this composer takes the pending focus (and clears it).
    Q_INVOKABLE bool takePendingFocus();

    // The next meeting of today that has not started, from the agenda at `now`.
    static std::optional<ComposerRules::NextEvent> nextEvent(AppStore& store);

signals:
    void storeChanged();
    void changed();
    // The store asked for the composer's focus.
    void focusRequested();

private:
    AssistantStore* assistant() const;
    void updateNext();

    QPointer<AppStore> m_store;
    QPointer<ShellState> m_shell;
    QList<QMetaObject::Connection> m_connections;
    ComposerRules::Context m_context = ComposerRules::Context::chat;
    std::optional<ComposerRules::NextEvent> m_next;
};
