#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

// Stands in for the desktop's browser: every link of the given schemes that the
// program asks the desktop to open lands in `opened` instead, so a link that
// should never leave the program shows up if it does.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    explicit LinkCatcher(QStringList schemes) : m_schemes(std::move(schemes)) {
        for (const QString& s : std::as_const(m_schemes)) QDesktopServices::setUrlHandler(s, this, "open");
    }
    ~LinkCatcher() override {
        for (const QString& s : std::as_const(m_schemes)) QDesktopServices::unsetUrlHandler(s);
    }

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }

private:
    QStringList m_schemes;
};
