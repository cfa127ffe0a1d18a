/*
 * Keeps one hand-off for the whole process in a function-local static and lets QML reach it
 * through a wrapper that holds no state of its own. The wrapper turns absent values into
 * JavaScript null and checks kinds on the way in. NewIntent has no signals, so QML bindings hear
 * of a change only when it goes through the wrapper, which emits changed() after writing.
 */
#include "Views/Kit/NewIntent.h"

using namespace Qt::Literals::StringLiterals;

NewIntent& NewIntent::shared() {
    static NewIntent intent;
    return intent;
}

void NewIntent::park(const QString& text, QuickCreateKind kind) { draft = Draft{text, kind, m_clock.now()}; }

bool NewIntent::draftFresh() const {
    // The limit is exclusive: 600 s is 600000 ms, so a draft 599999 ms old still counts and one of
    // 600000 ms doesn't.
    return draft && draft->at.msecsTo(m_clock.now()) < std::chrono::milliseconds(kDraftLifetime).count();
}

std::optional<NewIntent::Intent> NewIntent::take() {
    if (!pendingKind) return std::nullopt;
    const QuickCreateKind kind = *std::exchange(pendingKind, std::nullopt);
    // Pending text wins over the draft, and the draft then stays parked for a later take.
    // carriedText() must test in this same order to predict the result.
    if (pendingText) return Intent{kind, *std::exchange(pendingText, std::nullopt)};
    if (draftFresh()) return Intent{kind, std::exchange(draft, std::nullopt)->text};
    return Intent{kind, std::nullopt};
}

std::optional<QString> NewIntent::carriedText() const {
    if (pendingText) return pendingText;
    if (draftFresh()) return draft->text;
    return std::nullopt;
}

namespace {
std::optional<QuickCreateKind> kindOf(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    bool ok = false;
    const int raw = v.toInt(&ok);
    // Checked before the cast, so that no number outside the two enumerators becomes a
    // QuickCreateKind.
    if (!ok || (raw != int(QuickCreateKind::task) && raw != int(QuickCreateKind::event))) return std::nullopt;
    return QuickCreateKind(raw);
}
}  // namespace

QVariant NewIntentQml::pendingKind() const {
    const auto& k = NewIntent::shared().pendingKind;
    return k ? QVariant(int(*k)) : QVariant::fromValue(nullptr);
}

void NewIntentQml::setPendingKind(const QVariant& kind) {
    const auto k = kindOf(kind);
    if (!k && kind.isValid() && !kind.isNull())
        qWarning("NewIntent.pendingKind: %s is not a quick-create kind; nothing is pending.",
                 qPrintable(kind.toString()));
    // Assigned even when the value was refused, so an unknown kind also clears one set earlier.
    NewIntent::shared().pendingKind = k;
    emit changed();
}

QVariant NewIntentQml::pendingText() const {
    const auto& t = NewIntent::shared().pendingText;
    return t ? QVariant(*t) : QVariant::fromValue(nullptr);
}

void NewIntentQml::setPendingText(const QVariant& text) {
    NewIntent::shared().pendingText =
        text.isValid() && !text.isNull() ? std::optional<QString>(text.toString()) : std::nullopt;
    emit changed();
}

QVariant NewIntentQml::draft() const {
    const auto& d = NewIntent::shared().draft;
    if (!d) return QVariant::fromValue(nullptr);
    return QVariant::fromValue(NewIntentDraft{.text = d->text, .kind = Kind(d->kind), .at = d->at});
}

QVariant NewIntentQml::take() {
    const auto intent = NewIntent::shared().take();
    emit changed();
    if (!intent) return QVariant::fromValue(nullptr);
    return QVariant::fromValue(
        NewIntentTaken{.kind = Kind(intent->kind),
                       .text = intent->text ? QVariant(*intent->text) : QVariant::fromValue(nullptr)});
}

void NewIntentQml::park(const QString& text, int kind) {
    const auto k = kindOf(kind);
    if (!k) {
        qWarning("NewIntent.park: %d is not a quick-create kind; nothing parked.", kind);
        return;
    }
    NewIntent::shared().park(text, *k);
    emit changed();
}

void NewIntentQml::clearDraft() {
    NewIntent::shared().draft.reset();
    emit changed();
}
