#pragma once

// The state behind the chat's cards, from the assistant store: a reply's
// quick-reply choices (ChoicesView), a proposed Slack reply's draft
// (SlackDraft) and the calendar pick of an event or hold (PlenwickCalendarPick).

#include "Models/GCalendar.h"
#include "Models/PlenwickAction.h"
#include "Models/PlenwickChoice.h"
#include "Support/KeyedListModel.h"
#include "Views/Main/Plenwick/AssistantPanel/AssistantWatch.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AppStore;
class AssistantStore;
Q_MOC_INCLUDE("Store/AppStore.h")

// The forms of a reply's quick replies, for QML: `picks.form === ChoiceForm.List`.
class ChoiceForm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ChoiceForm holds the forms of the quick replies only")

public:
    // The one picked, a card of rows, or chips.
    enum Form { Chosen, List, Chips };
    Q_ENUM(Form)
};

// A quick reply as the card shows it; a field the reply lacks is empty.
struct ChatChoiceFace {
    Q_GADGET
    QML_VALUE_TYPE(chatChoiceFace)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString shown MEMBER shown CONSTANT)
    Q_PROPERTY(QString help MEMBER help CONSTANT)
    Q_PROPERTY(QString actionId MEMBER actionId CONSTANT)
    Q_PROPERTY(QString prompt MEMBER prompt CONSTANT)
    Q_PROPERTY(QString detail MEMBER detail CONSTANT)
    Q_PROPERTY(QString source MEMBER source CONSTANT)
    Q_PROPERTY(QString ref MEMBER ref CONSTANT)
    Q_PROPERTY(QString url MEMBER url CONSTANT)

public:
    QString id;
    QString label;
    // The label, or for a choice that accepts an action what accepting it does.
    QString shown;
    QString help;
    QString actionId;
    QString prompt;
    QString detail;
    QString source;
    QString ref;
    QString url;

    bool operator==(const ChatChoiceFace&) const = default;
};

// A chip or a row of the quick replies; a row is never emphasised.
struct ChoiceItem {
    Q_GADGET
    QML_VALUE_TYPE(choiceItem)
    Q_PROPERTY(ChatChoiceFace choice MEMBER choice CONSTANT)
    Q_PROPERTY(bool emphasised MEMBER emphasised CONSTANT)
    Q_PROPERTY(bool spent MEMBER spent CONSTANT)
    Q_PROPERTY(int index MEMBER index CONSTANT)

public:
    ChatChoiceFace choice;
    bool emphasised = false;
    bool spent = false;
    int index = 0;

    bool operator==(const ChoiceItem&) const = default;
};

// A calendar of the calendar pick.
struct CalendarPickEntry {
    Q_GADGET
    QML_VALUE_TYPE(calendarPickEntry)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString accountEmail MEMBER accountEmail CONSTANT)
    Q_PROPERTY(QString summary MEMBER summary CONSTANT)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(bool chosen MEMBER chosen CONSTANT)

public:
    QString id;
    QString accountEmail;
    QString summary;
    QString key;
    bool chosen = false;

    bool operator==(const CalendarPickEntry&) const = default;
};

// An account's calendars in the calendar pick.
struct CalendarPickSection {
    Q_GADGET
    QML_VALUE_TYPE(calendarPickSection)
    Q_PROPERTY(QString account MEMBER account CONSTANT)
    // calendarPickEntry each.
    Q_PROPERTY(QVariantList calendars MEMBER calendars CONSTANT)

public:
    QString account;
    QVariantList calendars;

    bool operator==(const CalendarPickSection&) const = default;
};

// Rows keyed by a choice's id; item a choiceItem.
class ChoiceItems : public KeyedListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    using KeyedListModel::KeyedListModel;
    using KeyedListModel::setRows;
};

class ChoicesModel : public AssistantWatch {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString messageId READ messageId WRITE setMessageId NOTIFY changed)
    // The message's choices as the thread's model hands them over.
    Q_PROPERTY(QVariantList choices READ choices WRITE setChoices NOTIFY changed)
    Q_PROPERTY(ChoiceForm::Form form READ form NOTIFY changed)
    Q_PROPERTY(QString chosenLabel READ chosenLabel NOTIFY changed)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
    Q_PROPERTY(ChoiceItems* chips READ chips CONSTANT)
    // The choices the card still lists.
    Q_PROPERTY(ChoiceItems* rows READ rows CONSTANT)

public:
    explicit ChoicesModel(QObject* parent = nullptr);

    QString messageId() const { return m_messageId; }
    void setMessageId(const QString& id);
    QVariantList choices() const { return m_raw; }
    void setChoices(const QVariantList& choices);
    ChoiceForm::Form form() const { return m_form; }
    QString chosenLabel() const { return m_chosen.value_or(QString()); }
    bool sending() const { return m_sending; }
    ChoiceItems* chips() const { return m_chips; }
    ChoiceItems* rows() const { return m_rows; }

    Q_INVOKABLE void choose(const QString& choiceId);
    Q_INVOKABLE void skip(const QString& choiceId);
    Q_INVOKABLE void ignore(const QString& choiceId);
    Q_INVOKABLE static bool openLink(const QString& url);
    Q_INVOKABLE static QString openHelp(const QString& source);
    Q_INVOKABLE static QString tileSource(const QString& source);

    static std::optional<PlenwickChoice> choiceFrom(const QVariant& value);

signals:
    void changed();

private:
    void refresh() override;
    std::optional<PlenwickChoice> find(const QString& id) const;

    QString m_messageId;
    QVariantList m_raw;
    QList<PlenwickChoice> m_choices;
    // Choice id to the key of the action its chip shows it accepting.
    QHash<QString, QString> m_shown;
    ChoiceForm::Form m_form = ChoiceForm::Chips;
    std::optional<QString> m_chosen;
    bool m_sending = false;
    ChoiceItems* m_chips;
    ChoiceItems* m_rows;
};

class SlackDraftModel : public AssistantWatch {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString actionId READ actionId WRITE setActionId NOTIFY changed)
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY changed)
    // What goes out: the user's edit, else the proposed text.
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool edited READ edited NOTIFY changed)
    Q_PROPERTY(bool waiting READ waiting NOTIFY changed)
    Q_PROPERTY(bool performing READ performing NOTIFY changed)
    // "Send", or "Schedule" for a time more than 15 s away.
    Q_PROPERTY(QString sendTitle READ sendTitle NOTIFY changed)
    // Where it goes, in the program's words (the name cache's channel or person).
    Q_PROPERTY(QString target READ target NOTIFY changed)
    // False: where it would go cannot be told, and it cannot be sent.
    Q_PROPERTY(bool targetResolved READ targetResolved NOTIFY changed)

public:
    explicit SlackDraftModel(QObject* parent = nullptr);
    QString target() const;
    bool targetResolved() const;

    QString actionId() const { return m_id; }
    void setActionId(const QString& id);
    QDateTime now() const { return m_now; }
    void setNow(const QDateTime& now);
    QString text() const;
    bool edited() const;
    bool waiting() const;
    bool performing() const;
    QString sendTitle() const;

    Q_INVOKABLE bool canSend(bool editing, const QString& typed) const;
    // Keeps the typed text as the edit, or drops the edit when it is empty or the proposal.
    Q_INVOKABLE void commit(const QString& typed);
    Q_INVOKABLE void send();
    Q_INVOKABLE void dismiss();
    // The open editor's text and caret, held by the store until it is kept or
    // dropped, so an editor made again with its row takes them back.
    Q_INVOKABLE void holdTyping(const QString& typed, int caret);
    Q_INVOKABLE void dropTyping();
    Q_INVOKABLE bool hasTyping() const;
    Q_INVOKABLE QString typedText() const;
    Q_INVOKABLE int typedCaret() const;
    // The open editor has the keys, or left them where nothing else took them
    // (its row let go): a row made again gives them back.
    Q_INVOKABLE void holdFocus(bool focused);
    Q_INVOKABLE bool typedFocus() const;

signals:
    void changed();

private:
    void refresh() override;
    std::optional<PlenwickAction> action() const;

    QString m_id;
    QDateTime m_now;
    // The key of what the card last showed (AssistantStore::shownKey); its send carries it.
    QString m_shown;
};

class PlenwickCalendarPickModel : public AssistantWatch {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString actionId READ actionId WRITE setActionId NOTIFY changed)
    Q_PROPERTY(bool hasChosen READ hasChosen NOTIFY changed)
    Q_PROPERTY(QString chosenSummary READ chosenSummary NOTIFY changed)
    Q_PROPERTY(QString chosenAccount READ chosenAccount NOTIFY changed)
    Q_PROPERTY(bool showsAccount READ showsAccount NOTIFY changed)
    Q_PROPERTY(QColor chosenColor READ chosenColor NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)
    // calendarPickSection each.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)

public:
    explicit PlenwickCalendarPickModel(QObject* parent = nullptr);

    QString actionId() const { return m_id; }
    void setActionId(const QString& id);
    bool hasChosen() const { return m_chosen.has_value(); }
    QString chosenSummary() const { return m_chosen ? m_chosen->summary : QString(); }
    QString chosenAccount() const { return m_chosen ? m_chosen->accountEmail : QString(); }
    bool showsAccount() const;
    QColor chosenColor() const;
    QString accessibleName() const;
    QVariantList sections() const { return m_sections; }

    Q_INVOKABLE void pick(const QString& key);

signals:
    void changed();

private:
    void refresh() override;

    QString m_id;
    std::optional<GCalendar> m_chosen;
    QVariantList m_sections;
};
