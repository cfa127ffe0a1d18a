#include "App/MenuBarLabel.h"

using namespace Qt::StringLiterals;

namespace {

QString duration(int minutes) {
    if (minutes < 60) return QString::number(minutes) + u'm';
    return QString::number(minutes / 60) + u"h "_s + QString::number(minutes % 60).rightJustified(2, u'0') + u'm';
}

}  // namespace

QString MenuBarLabel::text(const MenuBarCountdown& countdown) {
    if (countdown.isNow) return countdown.title + u" \u00B7 "_s + duration(countdown.minutes) + u" left"_s;
    if (countdown.minutes > 0) return countdown.title + u" in "_s + duration(countdown.minutes);
    return countdown.title + u" now"_s;
}

QString MenuBarLabel::toolTip(const QString& badgeToolTip, const QString& labelText) {
    if (labelText.isEmpty()) return badgeToolTip;
    // The program's own line first: a tray tip is read as markup only when its
    // first line looks like markup, and the label carries event titles.
    return badgeToolTip + u'\n' + labelText;
}

void MenuBarLabel::setCountdown(std::optional<MenuBarCountdown> countdown) {
    m_countdown = std::move(countdown);
    const QString line = m_countdown ? text(*m_countdown) : QString();
    if (line == m_text) return;
    m_text = line;
    emit textChanged();
}
