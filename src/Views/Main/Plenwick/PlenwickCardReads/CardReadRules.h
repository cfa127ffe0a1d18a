#pragma once

// The fixed texts of a triage card's reads: the two buttons' help, the panel's
// loading lines, the link back to the source and each message's age.

#include "Models/PlenwickTriageSource.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace cardreads {

// `none` while a card has no read open.
enum class Read { none, summary, full };

// The tooltip and accessibility hint of a read's button, open or closed.
QString buttonHelp(Read read, bool open);
// "Summarizing…"; for the conversation "Reading the conversation…" for Slack, else "Reading it…".
QString loadingText(Read read, PlenwickTriageSource source);
// The source a thread names, or the item's when the thread's is `other`.
PlenwickTriageSource linkSource(PlenwickTriageSource thread, PlenwickTriageSource item);
// A message's age when the row is drawn: "now" under a minute (or ahead),
// "5m ago", "3h ago" under 12 hours, then the clock time today, "Yesterday",
// or "Mon, Dec 14".
QString messageAge(const QDateTime& at, const QDateTime& now, const QTimeZone& zone, const QLocale& locale);
// The tooltip of the age: the abbreviated date and the short time.
QString messageStamp(const QDateTime& at, const QTimeZone& zone, const QLocale& locale);
// "You" for the user's own message, else the author, or "Someone".
QString authorName(const QString& author, bool you);

}  // namespace cardreads
