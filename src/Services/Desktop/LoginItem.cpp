/*
 * Keeps no record of its own: the autostart file is the state. Enabling writes it, disabling
 * deletes it, and the enabled check reads it afresh, so a change made to it elsewhere is noticed
 * on the next call.
 */
#include "Services/Desktop/LoginItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

constexpr auto kLoginEntryName = "plenwick.desktop";

}  // namespace

LoginItem::LoginItem(QString folder, QString program)
    : m_folder(folder.isEmpty() ? defaultFolder() : std::move(folder)),
      m_program(program.isEmpty() ? QCoreApplication::applicationFilePath() : std::move(program)) {}

QString LoginItem::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/autostart"_s;
}

std::optional<QString> LoginItem::execValue(const QString& program) {
    // Two layers of escaping follow, the argument's in the loop and the string's after it, and
    // their order matters. For /opt/a$b%c the loop gives /opt/a\$b%%c, and doubling the
    // backslashes gives /opt/a\\$b%%c, which is then put in quotes.
    if (program.isEmpty() || !QDir::isAbsolutePath(program)) return std::nullopt;
    QString quoted;
    for (const QChar c : program) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control) return std::nullopt;
        // Inside a quoted argument these four are escaped with a backslash.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        // A lone percent sign would start a field code.
        if (c == u'%') quoted += u'%';
        quoted += c;
    }
    // Values are strings, whose own escaping doubles every backslash again.
    quoted.replace(u"\\"_s, u"\\\\"_s);
    return u'"' + quoted + u'"';
}

QString LoginItem::entryPath() const { return m_folder + u'/' + QLatin1StringView(kLoginEntryName); }

bool LoginItem::isEnabled() const {
    QFile file(entryPath());
    // A missing entry and an unreadable one both count as not enabled.
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = file.readAll();
    for (const QByteArray& line : text.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed == "Hidden=true" || trimmed == "X-GNOME-Autostart-enabled=false") return false;
    }
    return true;
}

bool LoginItem::enable() {
    const std::optional<QString> exec = execValue(m_program);
    if (!exec) return false;
    if (!QDir().mkpath(m_folder)) return false;
    // QSaveFile writes to a temporary file and puts it in place only on commit(), which also fails
    // after an earlier write error. A failed attempt therefore leaves the previous entry as it
    // was.
    QSaveFile file(entryPath());
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QString entry =
        u"[Desktop Entry]\n"
        u"Type=Application\n"
        u"Name=Plenwick\n"
        u"Comment=Start Plenwick quietly in the menu bar\n"
        u"Exec="_s +
        *exec +
        u"\n"
        u"Terminal=false\n"
        u"X-GNOME-Autostart-enabled=true\n"_s;
    file.write(entry.toUtf8());
    return file.commit();
}

bool LoginItem::disable() {
    // QFile::remove() reports failure for a missing file, so an entry already gone is answered
    // here as success.
    if (!QFileInfo::exists(entryPath())) return true;
    return QFile::remove(entryPath());
}
