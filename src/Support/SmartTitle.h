#pragma once

#include <QString>
#include <QStringList>

// Display titles for events booked through scheduling tools: strips booking
// boilerplate ("30 min meeting with …", "Call with …") and the user's own
// names from a raw title, keeping everyone else as written.
namespace SmartTitle {

// `me` holds the user's own names and e-mail addresses. Never fails: a title
// that is only white space comes back unchanged, any other with its runs of
// white space reduced to single spaces at least.
QString clean(const QString& title, const QStringList& me);

}  // namespace SmartTitle
