/*
 * Reads path data in two stages: the text is first cut into command letters and number texts, then
 * a cursor walks these and draws into a QPainterPath. Numbers stay text until a command asks for
 * them. Between commands the walk carries the command in force, the current point and the start of
 * the subpath, from which relative coordinates, repeated commands and closing are worked out.
 */
#include "Support/Kit/SVGPath.h"

#include <QTextBoundaryFinder>

namespace SVGPath {

namespace {

bool isLetter(QStringView grapheme) {
    if (grapheme.isEmpty()) return false;
    // Decoding to UCS-4 first makes a surrogate pair count as one character.
    const char32_t first = grapheme.toUcs4().value(0);
    const auto category = QChar::category(first);
    return QChar::isLetter(first) || category == QChar::Number_Letter;
}

bool startsWithLetter(const QString& token) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, token);
    const qsizetype end = finder.toNextBoundary();
    return end > 0 && isLetter(QStringView(token).left(end));
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

// "M10-5.5.5" gives M, 10, -5.5 and .5: a minus or a second point starts a new number without a
// separator.
QStringList tokens(QStringView data) {
    QStringList out;
    QString pending;
    const QString text = data.toString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    auto flush = [&] {
        // Skipping an empty pending text lets a run of separators, as in "1, 2", count as one.
        if (!pending.isEmpty()) out.append(std::exchange(pending, QString()));
    };
    for (qsizetype end = finder.toNextBoundary(); end != -1; start = end, end = finder.toNextBoundary()) {
        const QStringView g = QStringView(text).mid(start, end - start);
        // A lower-case e stays with the number as a possible exponent, which is also why a minus
        // right after it does not split "1e-3".
        if (g != u"e" && isLetter(g)) {
            flush();
            out.append(g.toString());
        } else if (g == u"-") {
            if (!pending.isEmpty() && !pending.endsWith(u'e')) {
                flush();
                pending = QStringLiteral("-");
            } else {
                pending += g;
            }
        } else if (g == u" " || g == u",") {
            flush();
        } else if (g == u".") {
            if (pending.contains(u'.')) {
                flush();
                pending = QStringLiteral(".");
            } else {
                pending += g;
            }
        } else {
            pending += g;
        }
    }
    flush();
    return out;
}

double number(QStringView t) {
    // [sign] (digits [. digits?] | . digits) [e [sign] digits]
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
    qsizetype intDigits = 0, fracDigits = 0;
    while (i < n && isDigit(t[i])) ++i, ++intDigits;
    if (i < n && t[i] == u'.') {
        ++i;
        while (i < n && isDigit(t[i])) ++i, ++fracDigits;
    }
    if (intDigits + fracDigits == 0) return 0;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
        qsizetype expDigits = 0;
        while (i < n && isDigit(t[i])) ++i, ++expDigits;
        if (expDigits == 0) return 0;
    }
    if (i != n) return 0;
    bool ok = false;
    const double v = t.toString().toDouble(&ok);
    // A well-formed number too large for a double, such as "1e999", clears ok and becomes 0.
    return ok ? v : 0;
}

QPainterPath parse(QStringView data) {
    const QStringList toks = tokens(data);
    QPainterPath path;
    QChar command = u'M';
    QPointF current(0, 0), subpathStart(0, 0);
    qsizetype i = 0;
    const qsizetype count = toks.size();
    // Reads relative to i without a bounds check, so each case first tests that enough tokens
    // remain and moves i only after its last read.
    auto param = [&](qsizetype k) { return number(toks[i + k]); };

    while (i < count) {
        if (startsWithLetter(toks[i])) {
            const QChar letter = toks[i][0];
            ++i;
            if (letter == u'z' || letter == u'Z') {
                path.closeSubpath();
                // A relative command after a close is measured from the start of the closed
                // subpath, not from the last point drawn.
                current = subpathStart;
                command = letter;
                continue;
            }
            command = letter;
        }
        if (i >= count) break;
        const bool relative = command.isLower();
        const QPointF origin = relative ? current : QPointF(0, 0);
        switch (command.toUpper().unicode()) {
        case u'M': {
            if (i + 2 > count) return path;  // the numbers ran out
            const QPointF p = origin + QPointF(param(0), param(1));
            i += 2;
            path.moveTo(p);
            current = subpathStart = p;
            // Further pairs after a move are lines: "M0 0 10 0l5 5" draws to (10, 0), then to (15,
            // 5).
            command = relative ? u'l' : u'L';
            break;
        }
        case u'L': {
            if (i + 2 > count) return path;
            const QPointF p = origin + QPointF(param(0), param(1));
            i += 2;
            path.lineTo(p);
            current = p;
            break;
        }
        case u'C': {
            // A curve is drawn only when all six numbers are there; in the relative form its three
            // points share one origin, the point before the curve.
            if (i + 6 > count) return path;
            const QPointF c1 = origin + QPointF(param(0), param(1));
            const QPointF c2 = origin + QPointF(param(2), param(3));
            const QPointF p = origin + QPointF(param(4), param(5));
            i += 6;
            path.cubicTo(c1, c2, p);
            current = p;
            break;
        }
        // The command stays in force, so its remaining numbers come back here one by one until the
        // next letter. The current point does not move.
        default:
            // An unsupported command (H, V, S, Q, A, …) or a close: skip one token.
            ++i;
            break;
        }
    }
    return path;
}

}  // namespace SVGPath
