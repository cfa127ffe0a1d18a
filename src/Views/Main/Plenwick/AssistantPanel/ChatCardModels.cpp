/*
 * Feeds three cards of the chat: the choices under a message, the draft of a Slack reply and the
 * calendar picker. Each model looks its action up in the assistant store by id and emits changed()
 * once its own state is up to date. Edits, held typing and the picked calendar are kept by the
 * store's edits(), not by the models. The choices and the draft also remember the key of what they
 * last showed and hand it back when the user acts, so a request goes out for what was on screen.
 */
#include "Views/Main/Plenwick/AssistantPanel/ChatCardModels.h"

#include "Models/PlenwickPayload.h"
#include "Store/AppStore.h"
#include "Store/Assistant/AssistantStore.h"
#include "Support/Color.h"
#include "Support/SafeLinks.h"
#include "Views/Main/Plenwick/AssistantPanel/ActionRowRules.h"
#include "Views/Main/Plenwick/AssistantPanel/ChatRules.h"

using namespace Qt::StringLiterals;

namespace {

// A missing key and a null value both give nothing, but an empty string counts as present. That is
// why the url gets its own check for emptiness in choiceFrom.
std::optional<QString> choiceText(const QVariantMap& map, const QString& key) {
    const QVariant v = map.value(key);
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toString();
}

// Absent fields become empty strings, so a reader of the face cannot tell absent from empty.
// Without a prompt the help repeats the label.
ChatChoiceFace chatChoiceFace(const PlenwickChoice& c) {
    ChatChoiceFace face;
    face.id = c.id();
    face.label = c.label;
    face.shown = c.label;
    face.help = c.prompt.value_or(c.label);
    face.actionId = c.actionId.value_or(QString());
    face.prompt = c.prompt.value_or(QString());
    face.detail = c.detail.value_or(QString());
    face.source = c.source.value_or(QString());
    face.ref = c.ref.value_or(QString());
    face.url = c.url ? c.url->toString() : QString();
    return face;
}

}  // namespace

// ---- choices ----------------------------------------------------------------------------------------

ChoicesModel::ChoicesModel(QObject* parent)
    : AssistantWatch({&AssistantStore::choicesChanged, &AssistantStore::actionsChanged},
                     {&AssistantChat::isSendingChanged}, parent),
      m_chips(new ChoiceItems(this)),
      m_rows(new ChoiceItems(this)) {}

// Only the label is required. A value that is not a map converts to an empty one and so gives no
// choice.
std::optional<PlenwickChoice> ChoicesModel::choiceFrom(const QVariant& value) {
    const QVariantMap map = value.toMap();
    const std::optional<QString> label = choiceText(map, u"label"_s);
    if (!label) return std::nullopt;
    PlenwickChoice c;
    c.label = *label;
    c.actionId = choiceText(map, u"actionId"_s);
    c.prompt = choiceText(map, u"prompt"_s);
    c.detail = choiceText(map, u"detail"_s);
    c.source = choiceText(map, u"source"_s);
    c.ref = choiceText(map, u"ref"_s);
    if (const std::optional<QString> url = choiceText(map, u"url"_s); url && !url->isEmpty()) c.url = QUrl(*url);
    return c;
}

void ChoicesModel::setMessageId(const QString& id) {
    if (id == m_messageId) return;
    m_messageId = id;
    refresh();
}

void ChoicesModel::setChoices(const QVariantList& choices) {
    if (choices == m_raw) return;
    // The raw list is kept for the comparison above, because m_choices may be shorter: entries
    // without a label are left out. From A, an unlabelled entry and B, B ends up at index 1.
    m_raw = choices;
    m_choices.clear();
    for (const QVariant& v : choices)
        if (const std::optional<PlenwickChoice> c = choiceFrom(v)) m_choices << *c;
    refresh();
}

// Both lists are filled whatever the form is, and changed() comes last so listeners find the form,
// the rows and the sending flag in step. Without a store the choices are still shown, with nothing
// chosen and nothing sending.
void ChoicesModel::refresh() {
    AssistantStore* a = assistant();
    m_chosen = a ? ChoicesRules::chosenLabel(m_messageId, m_choices, a->chosenChoices()) : std::nullopt;
    m_form = [&] {
        switch (ChoicesRules::form(m_chosen, m_choices)) {
        case ChoicesRules::Form::chosen: return ChoiceForm::Chosen;
        case ChoicesRules::Form::list: return ChoiceForm::List;
        case ChoicesRules::Form::chips: return ChoiceForm::Chips;
        }
        return ChoiceForm::Chips;
    }();
    m_sending = a && a->chat()->isSending();
    // Has three answers: nothing when the action is unknown, true while it is proposed, false once
    // it has moved on. isSpent is given all three to tell apart.
    const auto proposed = [&](const QString& id) -> std::optional<bool> {
        const std::optional<PlenwickAction> action = a ? a->action(id) : std::nullopt;
        if (!action) return std::nullopt;
        return action->status == PlenwickAction::Status::proposed;
    };
    // A choice that accepts an action is shown as accepting it, in the program's words.
    m_shown.clear();
    // Does more than build a face: it also records the action's key in m_shown under the choice's
    // id. m_shown must therefore be cleared before the first call, or keys of choices that are
    // gone would linger. A choice that appears in both lists is recorded twice, the second entry
    // replacing the first.
    const auto shown = [&](const PlenwickChoice& c) {
        ChatChoiceFace face = chatChoiceFace(c);
        const std::optional<PlenwickAction> action = a && c.actionId ? a->action(*c.actionId) : std::nullopt;
        if (action) {
            // Its tip too: the server's label or prompt would say something else than what runs.
            const assistant::Target t = a->target(*action);
            face.shown = assistant::acceptChoiceLabel(t);
            face.help = t.text;
            m_shown.insert(c.id(), a->shownKey(*action));
        }
        return face;
    };
    QList<KeyedListModel::Row> chips;
    for (qsizetype i = 0; i < m_choices.size(); ++i) {
        const PlenwickChoice& c = m_choices.at(i);
        chips.append({c.id(), QVariant::fromValue(ChoiceItem{shown(c), ChoicesRules::emphasised(int(i), c),
                                                             ChoicesRules::isSpent(c, proposed), int(i)})});
    }
    QList<KeyedListModel::Row> rows;
    const QList<PlenwickChoice> left =
        ChoicesRules::remaining(m_choices, [&](const QString& id) { return a && a->settledChoices().contains(id); });
    for (qsizetype i = 0; i < left.size(); ++i) {
        const PlenwickChoice& c = left.at(i);
        // The index counts within the remaining choices, not within m_choices. If the first of
        // three has been left out, the second is 1 among the chips and 0 here.
        rows.append(
            {c.id(), QVariant::fromValue(ChoiceItem{shown(c), false, ChoicesRules::isSpent(c, proposed), int(i)})});
    }
    m_chips->setRows(std::move(chips));
    m_rows->setRows(std::move(rows));
    emit changed();
}

// Should two choices share an id, the first one is returned.
std::optional<PlenwickChoice> ChoicesModel::find(const QString& id) const {
    for (const PlenwickChoice& c : m_choices)
        if (c.id() == id) return c;
    return std::nullopt;
}

// An id that is no longer among the choices does nothing. The key goes along only if the last
// refresh found an action for the choice; otherwise the store gets none, and an empty message id
// is likewise passed as none.
void ChoicesModel::choose(const QString& choiceId) {
    AssistantStore* a = assistant();
    const std::optional<PlenwickChoice> c = find(choiceId);
    if (!a || !c) return;
    const auto shown = m_shown.constFind(choiceId);
    a->choose(*c, m_messageId.isEmpty() ? std::nullopt : std::optional(m_messageId),
              shown == m_shown.cend() ? std::nullopt : std::optional(*shown));
}

void ChoicesModel::skip(const QString& choiceId) {
    if (AssistantStore* a = assistant())
        if (const std::optional<PlenwickChoice> c = find(choiceId)) {
            // Settled before persisting, so that what is written already includes it.
            a->settle(*c);
            a->persist();
        }
}

void ChoicesModel::ignore(const QString& choiceId) {
    if (AssistantStore* a = assistant())
        if (const std::optional<PlenwickChoice> c = find(choiceId)) a->ignore(*c);
}

bool ChoicesModel::openLink(const QString& url) {
    const QUrl link(url);
    // Mail links have their own opener; the result tells the caller whether the link was opened by
    // the one used.
    return SafeLinks::isMailLink(link) ? SafeLinks::openMailLink(link) : SafeLinks::openExternalLink(link);
}

QString ChoicesModel::openHelp(const QString& source) {
    return ChoicesRules::openHelp(source.isEmpty() ? std::nullopt : std::optional(source));
}

QString ChoicesModel::tileSource(const QString& source) {
    return ChoicesRules::tileSource(source.isEmpty() ? std::nullopt : std::optional(source));
}

// ---- Slack draft ------------------------------------------------------------------------------------

SlackDraftModel::SlackDraftModel(QObject* parent)
    : AssistantWatch({&AssistantStore::actionsChanged, &AssistantStore::performingChanged,
                      &AssistantStore::optionsChanged, &AssistantStore::askedAgainChanged},
                     parent) {}

// The only place where m_shown is taken. send() uses this key and does not ask for a new one, so
// an action that changed since the last refresh is still accepted under the key of what the card
// showed.
void SlackDraftModel::refresh() {
    // Taken as the card is drawn anew: the send is for what it then shows.
    const std::optional<PlenwickAction> a = action();
    m_shown = a ? assistant()->shownKey(*a) : QString();
    emit changed();
}

// Looked up anew on each call. A result also proves that assistant() is not null, which the other
// methods rely on when they use it unchecked.
std::optional<PlenwickAction> SlackDraftModel::action() const {
    AssistantStore* a = assistant();
    return a ? a->action(m_id) : std::nullopt;
}

void SlackDraftModel::setActionId(const QString& id) {
    if (id == m_id) return;
    m_id = id;
    refresh();
}

void SlackDraftModel::setNow(const QDateTime& now) {
    if (now == m_now) return;
    m_now = now;
    // Only announces the new time: a passing clock must not renew m_shown, so refresh() is not
    // called.
    emit changed();
}

QString SlackDraftModel::text() const {
    const std::optional<PlenwickAction> a = action();
    return a ? assistant()->edits()->slackText(*a) : QString();
}

bool SlackDraftModel::edited() const {
    AssistantStore* a = assistant();
    return a && a->edits()->draftEdits().contains(m_id);
}

bool SlackDraftModel::waiting() const {
    const std::optional<PlenwickAction> a = action();
    return a && a->status == PlenwickAction::Status::proposed;
}

bool SlackDraftModel::performing() const {
    AssistantStore* a = assistant();
    return a && a->performing().contains(m_id);
}

// A proposed action with a resolved target takes its button's words from that target. Otherwise
// the title depends on the send time, measured by the store's clock; m_now serves only when there
// is no store.
QString SlackDraftModel::sendTitle() const {
    const std::optional<PlenwickAction> a = action();
    if (a && a->status == PlenwickAction::Status::proposed)
        if (const assistant::Target t = assistant()->target(*a); t.resolved) return t.button;
    const QDateTime now = store() ? store()->clock().now() : m_now;
    return SlackDraftRules::sendTitle(a ? assistant()->edits()->slackSendAt(*a) : std::nullopt, now);
}

QString SlackDraftModel::target() const {
    const std::optional<PlenwickAction> a = action();
    if (!a || a->status != PlenwickAction::Status::proposed) return QString();
    const QString text = assistant()->target(*a).text;
    return assistant()->askedAgain().contains(m_id) ? ActionRowRules::changedLine(text) : text;
}

// True as well when there is no action or it is past being proposed, so the target holds back a
// send only while the proposal is open.
bool SlackDraftModel::targetResolved() const {
    const std::optional<PlenwickAction> a = action();
    return !a || a->status != PlenwickAction::Status::proposed || assistant()->target(*a).resolved;
}

bool SlackDraftModel::canSend(bool editing, const QString& typed) const {
    return targetResolved() && SlackDraftRules::sendEnabled(editing, typed, performing());
}

void SlackDraftModel::commit(const QString& typed) {
    AssistantStore* a = assistant();
    const std::optional<PlenwickAction> act = action();
    if (!a || !act) return;
    // The text as first proposed, not the edited one, is what the typed text is compared with.
    const QString proposed = payload::replySlackAsGiven(act->payload).text;
    a->edits()->dropTyping(m_id);
    // When committed() gives nothing, an empty string is stored in place of an edit. The held
    // typing is dropped first, as the committed text takes over from it.
    a->edits()->setDraftEdit(m_id, SlackDraftRules::committed(typed, proposed).value_or(QString()));
}

void SlackDraftModel::send() {
    if (const std::optional<PlenwickAction> a = action()) assistant()->accept(*a, m_shown);
}

void SlackDraftModel::dismiss() {
    // Done outside the check below, so typing is dropped even if the action itself can no longer
    // be found.
    dropTyping();
    if (const std::optional<PlenwickAction> a = action()) assistant()->decline(*a);
}

// Typing goes to the store under the action's id, so another model for the same action can pick up
// the text and caret. Without an id nothing is held.
void SlackDraftModel::holdTyping(const QString& typed, int caret) {
    if (AssistantStore* a = assistant(); a && !m_id.isEmpty()) a->edits()->holdTyping(m_id, typed, caret);
}

void SlackDraftModel::dropTyping() {
    if (AssistantStore* a = assistant()) a->edits()->dropTyping(m_id);
}

bool SlackDraftModel::hasTyping() const {
    AssistantStore* a = assistant();
    return a && a->edits()->typing(m_id).has_value();
}

// Empty both when nothing is held and when the user has cleared the text; hasTyping() tells the
// two apart.
QString SlackDraftModel::typedText() const {
    AssistantStore* a = assistant();
    const auto held = a ? a->edits()->typing(m_id) : std::nullopt;
    return held ? held->text : QString();
}

int SlackDraftModel::typedCaret() const {
    AssistantStore* a = assistant();
    const auto held = a ? a->edits()->typing(m_id) : std::nullopt;
    return held ? held->caret : 0;
}

void SlackDraftModel::holdFocus(bool focused) {
    if (AssistantStore* a = assistant()) a->edits()->holdFocus(m_id, focused);
}

bool SlackDraftModel::typedFocus() const {
    AssistantStore* a = assistant();
    const auto held = a ? a->edits()->typing(m_id) : std::nullopt;
    // False when nothing is held, as well as when the held typing had no focus.
    return held && held->focused;
}

// ---- calendar pick ----------------------------------------------------------------------------------

PlenwickCalendarPickModel::PlenwickCalendarPickModel(QObject* parent)
    : AssistantWatch(
          {&AssistantStore::optionsChanged, &AssistantStore::actionsChanged, &AssistantStore::revisionChanged},
          parent) {}

void PlenwickCalendarPickModel::setActionId(const QString& id) {
    if (id == m_id) return;
    m_id = id;
    refresh();
}

void PlenwickCalendarPickModel::refresh() {
    AssistantStore* a = assistant();
    const std::optional<PlenwickAction> act = a ? a->action(m_id) : std::nullopt;
    // Read before the sections are built, because each entry is marked as chosen or not by
    // comparing it with m_chosen. Without an action nothing is marked, though the calendars are
    // still listed as long as there is a store.
    m_chosen = act ? a->edits()->chosenCalendar(*act) : std::nullopt;
    QVariantList sections;
    if (a)
        for (const CalendarPickRules::Section& s : CalendarPickRules::sections(a->edits()->eventCalendars())) {
            QVariantList calendars;
            for (const GCalendar& c : s.calendars)
                calendars << QVariant::fromValue(CalendarPickEntry{c.id, c.accountEmail, c.summary, c.key(),
                                                                   CalendarPickRules::isChosen(c, m_chosen)});
            sections << QVariant::fromValue(CalendarPickSection{s.account, calendars});
        }
    m_sections = sections;
    emit changed();
}

bool PlenwickCalendarPickModel::showsAccount() const { return m_chosen && CalendarPickRules::showsAccount(*m_chosen); }

// With no calendar chosen this is an invalid QColor, which a caller can test for.
QColor PlenwickCalendarPickModel::chosenColor() const {
    return m_chosen ? Color::fromHex(CalendarPickRules::colorHex(*m_chosen)) : QColor();
}

QString PlenwickCalendarPickModel::accessibleName() const { return CalendarPickRules::accessibleName(m_chosen); }

// The key is the one put into each CalendarPickEntry; the first calendar that matches is picked
// and an unknown key does nothing. m_chosen is not touched here: the next refresh() reads the pick
// back from the store.
void PlenwickCalendarPickModel::pick(const QString& key) {
    AssistantStore* a = assistant();
    const std::optional<PlenwickAction> act = a ? a->action(m_id) : std::nullopt;
    if (!act) return;
    for (const GCalendar& c : a->edits()->eventCalendars())
        if (c.key() == key) return a->edits()->pickCalendar(c, *act);
}
