#pragma once

#include "Models/JsonCodec.h"

#include <QList>
#include <QString>

// A Linear team or workflow-state filter: everything, or only the listed ids.
// JSON: {"mode": "all"} or {"mode": "only", "ids": [...]}.
struct LinearSelection {
    enum class Kind { all, only };

    Kind kind = Kind::all;
    QList<QString> ids;  // the ids of `only`, in order; meaningless for `all`

    static LinearSelection all() { return {}; }
    static LinearSelection only(QList<QString> ids) { return {Kind::only, std::move(ids)}; }

    // Same case and, for `only`, the same ids in the same order.
    bool operator==(const LinearSelection& other) const {
        return kind == other.kind && (kind == Kind::all || ids == other.ids);
    }

    static LinearSelection decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;
};

size_t qHash(const LinearSelection& selection, size_t seed = 0);
