#pragma once

#include <QString>

#include <optional>

// Opening at login: an autostart entry for the program in the desktop's
// autostart folder (XDG), which the session starts at login.
class LoginItem {
public:
    // `folder` holds the entry (the user's autostart folder unless given);
    // `program` is what the entry starts (this program unless given).
    explicit LoginItem(QString folder = {}, QString program = {});

    // The user's autostart folder.
    static QString defaultFolder();
    // The entry's Exec value for `program`: the path quoted and escaped as
    // desktop entries require, so no character of it reads as a field code,
    // a second argument or a new key. Absent for a path that cannot be written
    // so (not absolute, or holding a line break or another control character).
    static std::optional<QString> execValue(const QString& program);

    QString entryPath() const;
    // The entry is there and not hidden.
    bool isEnabled() const;
    // Writes the entry; false (and nothing written) when the program's path is
    // refused or the folder cannot be written.
    bool enable();
    // Removes the entry; false when it stays.
    bool disable();

private:
    QString m_folder;
    QString m_program;
};
