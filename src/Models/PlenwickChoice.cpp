#include "Models/PlenwickChoice.h"

using namespace Qt::StringLiterals;

QString PlenwickChoice::id() const {
    return label + actionId.value_or(QString()) + prompt.value_or(QString()) + ref.value_or(QString());
}

bool PlenwickChoice::hasContext() const {
    if (!detail) return false;
    for (const QChar c : *detail)
        if (c != u' ' && c != u'\t' && c.category() != QChar::Separator_Space) return true;
    return false;
}

PlenwickChoice PlenwickChoice::decode(json::ObjectReader& r) {
    PlenwickChoice c;
    c.label = r.required<QString>("label"_L1);
    c.actionId = r.optional<QString>("actionId"_L1);
    c.prompt = r.optional<QString>("prompt"_L1);
    c.detail = r.optional<QString>("detail"_L1);
    c.source = r.optional<QString>("source"_L1);
    c.ref = r.optional<QString>("ref"_L1);
    c.url = r.optional<QUrl>("url"_L1);
    return c;
}
