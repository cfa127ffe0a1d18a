/*
 * Reads one quick reply field by field, and derives from it an identity text and whether its
 * detail holds more than blanks.
 */
#include "Models/PlenwickChoice.h"

#include "Support/WireKeys.h"

using namespace Qt::StringLiterals;

QString PlenwickChoice::id() const {
    // Absent parts add an empty text: label "Yes" with only ref "r1" gives "Yesr1".
    return label + actionId.value_or(QString()) + prompt.value_or(QString()) + ref.value_or(QString());
}

bool PlenwickChoice::hasContext() const {
    if (!detail) return false;
    // A line break counts as context, since only tabs and space separators are passed over.
    for (const QChar c : *detail)
        if (c != u' ' && c != u'\t' && c.category() != QChar::Separator_Space) return true;
    return false;
}

PlenwickChoice PlenwickChoice::decode(json::ObjectReader& r) {
    PlenwickChoice c;
    c.label = r.required<QString>(wirekeys::label);
    c.actionId = r.optional<QString>(wirekeys::actionId);
    c.prompt = r.optional<QString>(wirekeys::prompt);
    c.detail = r.optional<QString>(wirekeys::detail);
    c.source = r.optional<QString>(wirekeys::source);
    c.ref = r.optional<QString>(wirekeys::ref);
    c.url = r.optional<QUrl>(wirekeys::url);
    return c;
}
