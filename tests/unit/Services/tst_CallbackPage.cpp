// The browser pages after a connect attempt: their texts, links and escaping.
#include "Services/SignIn/CallbackPage.h"
#include "TimeZoneScope.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTest>

namespace tst_CallbackPage {
using Service = CallbackPage::Service;
using Row = CallbackPage::Row;
using Badge = CallbackPage::Row::Badge;
using OptService = std::optional<Service>;
using OptText = std::optional<QString>;

namespace {

// Makes `count` rows named ws0, ws1 and so on. Only the first takes the badge passed in, the
// others are synced; a count of 0 gives an empty list.
QList<Row> rows(int count, Badge first = Badge::fresh) {
    QList<Row> out;
    for (int i = 0; i < count; ++i)
        out << Row{QStringLiteral("ws%1").arg(i), QStringLiteral("Issues assigned to you"),
                   i == 0 ? first : Badge::synced};
    return out;
}

// The text of the element with `cls` (its first occurrence), tags and all.
QString between(const QString& page, const QString& open, const QString& close) {
    // The opening tag must match to the letter, attributes included. If it isn't found the result
    // is empty, so a changed tag shows up as a failed comparison with an empty text.
    const qsizetype from = page.indexOf(open);
    if (from < 0) return {};
    const qsizetype start = from + open.size();
    // The closing tag is searched for from the start of the content, so an earlier one of the same
    // kind can't end it.
    return page.mid(start, page.indexOf(close, start) - start);
}

QString title(const QString& page) { return between(page, QStringLiteral("<title>"), QStringLiteral("</title>")); }
QString heading(const QString& page) { return between(page, QStringLiteral("<h1>"), QStringLiteral("</h1>")); }
QString sub(const QString& page) { return between(page, QStringLiteral("<p class=\"sub\">"), QStringLiteral("</p>")); }
// Ends at the first closing div, which works as long as the block holds links and no div of its
// own.
QString actions(const QString& page) {
    return between(page, QStringLiteral("<div class=\"actions\">"), QStringLiteral("</div>"));
}

}  // namespace

// Builds each page as one string and compares pieces of it with the exact markup expected. The
// helpers above cut out the title, heading, line below it and links. Two tests run over several
// pages at once, for what the pages have in common: the frame with its content policy, and the
// escaping of text from outside.
class TestCallbackPage : public QObject {
    Q_OBJECT

private slots:
    // The count is the number of rows given to the page, and it selects the sentence. Up to one
    // row the sentence says what happens now; from two on it says which connection this is.
    void successSubLines_data() {
        QTest::addColumn<Service>("service");
        QTest::addColumn<QString>("workspace");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");

        // The name goes into HTML, so its "&" must come out as "&amp;".
        QTest::newRow("first Linear workspace, escaped")
            << Service::linear << "Acme & Co" << 1
            << "Acme &amp; Co workspace · Issues assigned to you now land in your Inbox.";
        // With no rows the text is the one for a first connection, without an ordinal.
        QTest::newRow("no rows at all") << Service::slack << "Acme" << 0
                                        << "Acme workspace · Plenwick will watch mentions, DMs and threads you’re in.";
        QTest::newRow("first Google account")
            << Service::google << "ann@example.com" << 1 << "ann@example.com · Its calendars are now in your week.";
        QTest::newRow("first Outlook account")
            << Service::outlook << "ann@corp.example" << 1 << "ann@corp.example · Its calendars are now in your week.";
        // A GitHub login gets an "@" in front of it here; the addresses of the other accounts and
        // the workspace names stay as they are.
        QTest::newRow("first GitHub account")
            << Service::github << "octo" << 1
            << "@octo · Review requests and issues assigned to you now land in your Inbox.";
        QTest::newRow("second Google account")
            << Service::google << "ann@example.com" << 2
            << "ann@example.com is your second Google Calendar account. All of their calendars sit in one week.";
        QTest::newRow("second Outlook account")
            << Service::outlook << "ann@corp.example" << 2
            << "ann@corp.example is your second Outlook account. All of their calendars sit in one week.";
        QTest::newRow("third GitHub account")
            << Service::github << "octo" << 3
            << "@octo is your third GitHub account. Reviews and issues from each land in your Inbox.";
        QTest::newRow("fifth Linear workspace")
            << Service::linear << "Acme" << 5
            << "Acme is your fifth Linear workspace. Issues assigned to you in any of them land in your Inbox.";
        // Five is still written as a word in the row above; seven is a figure with its ending.
        QTest::newRow("seventh Slack workspace")
            << Service::slack << "Acme" << 7
            << "Acme is your 7th Slack workspace. Plenwick watches mentions, DMs and threads you’re in across all of them.";
        QTest::newRow("twenty-first Slack workspace")
            << Service::slack << "Acme" << 21
            << "Acme is your 21th Slack workspace. Plenwick watches mentions, DMs and threads you’re in across all of them.";
    }
    void successSubLines() {
        QFETCH(Service, service);
        QFETCH(QString, workspace);
        QFETCH(int, count);
        QFETCH(QString, expected);
        // The page isn't told the count separately and has to take it from the length of the list.
        const QString page = CallbackPage::success(service, workspace, rows(count), std::nullopt);
        QCOMPARE(sub(page), expected);
        // displayName supplies the service's name on both sides, so this checks the words around
        // it. The names themselves are spelled out in the rows for the failure page.
        QCOMPARE(heading(page), CallbackPage::displayName(service) + QStringLiteral(" is connected."));
        QCOMPARE(title(page), CallbackPage::displayName(service) + QStringLiteral(" is connected · Plenwick"));
        // The list shows only from the second connection on.
        QCOMPARE(page.contains(QStringLiteral("<ul class=\"rows\">")), count >= 2);
        // A single connection has no list items at all, not a list with one entry.
        QCOMPARE(page.count(QStringLiteral("<li>")), count >= 2 ? count : 0);
    }

    void successActionsAndRows() {
        // One row for each badge, with names that test the initial: a leading "@", spaces around a
        // letter that isn't ASCII, and nothing but spaces.
        QList<Row> list{
            {QStringLiteral("@octo"), QStringLiteral("Review requests and assigned issues"), Badge::fresh},
            {QStringLiteral("  ümit "), QStringLiteral("Review requests and assigned issues"), Badge::reconnect},
            {QStringLiteral("   "), QStringLiteral("d"), Badge::synced}};
        const QString page =
            CallbackPage::success(Service::github, QStringLiteral("octo"), list, QStringLiteral("ann@example.com"));
        QCOMPARE(actions(page),
                 QStringLiteral("<a class=\"primary\" href=\"plenwick://integrations\">Back to Plenwick</a>"
                                "<a class=\"secondary\" href=\"plenwick://connect/github\">Add another account</a>"));
        // The initial skips the "@" and the outer spaces and is put in upper case: "@octo" gives
        // O, "  ümit " gives Ü, and the blank name gives an empty tile. The name beside it keeps
        // its spaces. The badge fresh has the class "new" in the page.
        QCOMPARE(between(page, QStringLiteral("<ul class=\"rows\">"), QStringLiteral("</ul>")),
                 QStringLiteral("<li><span class=\"initial\">O</span><span class=\"who\"><b>@octo</b><small>Review "
                                "requests and assigned issues</small></span><span class=\"badge new\">New</span></li>"
                                "<li><span class=\"initial\">Ü</span><span class=\"who\"><b>  ümit </b><small>Review "
                                "requests and assigned issues</small></span><span class=\"badge reconnect\">Needs "
                                "reconnect</span></li>"
                                "<li><span class=\"initial\"></span><span class=\"who\"><b>   </b><small>d</small>"
                                "</span><span class=\"badge synced\">Synced</span></li>"));
        QCOMPARE(between(page, QStringLiteral("<p class=\"foot\" id=\"label\">"), QStringLiteral("</p>")),
                 QStringLiteral("Signed in as ann@example.com · You can close this tab."));
        // The script writes the foot's text anew, so it must carry the same address as the markup.
        // The address sits there as a JavaScript string, which has escaping rules of its own.
        QVERIFY(page.contains(
            QStringLiteral("label.textContent=\"Signed in as ann@example.com · \"+'You can close this tab.';")));
        // Slack has workspaces where GitHub has accounts, so the link's wording follows the
        // service. It appears even when the list is empty.
        QVERIFY(actions(CallbackPage::success(Service::slack, QStringLiteral("Acme"), {}, std::nullopt))
                    .contains(QStringLiteral("href=\"plenwick://connect/slack\">Add another workspace</a>")));
    }

    void plainConnectedPage() {
        // Neither a service nor an address is known, so the texts have to do without both.
        const QString page = CallbackPage::connected(std::nullopt, std::nullopt);
        QCOMPARE(title(page), QStringLiteral("Connected · Plenwick"));
        QCOMPARE(heading(page), QStringLiteral("You’re connected."));
        QCOMPARE(sub(page), QStringLiteral("Head back to Plenwick — it’s already picking things up."));
        // Only one link: without a service there is nothing to connect another account to.
        QCOMPARE(actions(page),
                 QStringLiteral("<a class=\"primary\" href=\"plenwick://integrations\">Back to Plenwick</a>"));
        QVERIFY(page.contains(QStringLiteral("<p class=\"foot\" id=\"label\">You can close this tab.</p>")));
        // Without an address the first part is an empty string literal. The statement keeps its
        // form and stays valid script.
        QVERIFY(page.contains(QStringLiteral("label.textContent=\"\"+'You can close this tab.';")));
        // No service: the neutral link tile.
        QVERIFY(page.contains(QStringLiteral("<span class=\"tile none\"><svg class=\"i\"")));
        QVERIFY(page.contains(QStringLiteral("<span class=\"knot ok\">")));
        // With a service the tile takes the service's own class instead of "none".
        QVERIFY(CallbackPage::connected(Service::outlook, std::nullopt)
                    .contains(QStringLiteral("<span class=\"tile outlook\">")));
    }

    void failurePage_data() {
        QTest::addColumn<OptService>("service");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("tryLink");
        QTest::addColumn<QString>("codeText");

        // A code without a sentence of its own gets the general one. The code still stands at the
        // foot of the page, so that it can be copied and sent.
        QTest::newRow("exchange failed")
            << OptService(Service::linear) << "exchange_failed"
            << "Linear didn’t connect · Plenwick"
            << "Linear didn’t connect."
            << "Linear didn’t finish the hand-off. Try again — and if it keeps happening, copy the details below and "
               "send them to us."
            << "plenwick://connect/linear"
            << "exchange_failed";
        // Without a service the heading says "That" and the title and reason say "Your account".
        // The retry link leads to the list of integrations, as no connect link can be formed, and
        // an empty code is shown as "unknown".
        QTest::newRow("no service, no code")
            << OptService() << ""
            << "Your account didn’t connect · Plenwick"
            << "That didn’t connect."
            << "Your account didn’t finish the hand-off. Try again — and if it keeps happening, copy the details below "
               "and send them to us."
            << "plenwick://integrations"
            << "unknown";
        // Cancelling is no fault, so this text asks for no details to be sent.
        QTest::newRow("cancelled at the provider")
            << OptService(Service::slack) << "access_denied"
            << "Slack didn’t connect · Plenwick"
            << "Slack didn’t connect."
            << "You pressed Cancel on Slack’s permission screen, so nothing was shared. Try again when you’re ready."
            << "plenwick://connect/slack"
            << "access_denied";
        // The code is shown as text and also stands inside an attribute. Quotes therefore need
        // escaping as well as angle brackets, or the attribute would end early.
        QTest::newRow("code from outside is escaped")
            << OptService(Service::google) << "<img src=x onerror=\"alert(1)\">"
            << "Google Calendar didn’t connect · Plenwick"
            << "Google Calendar didn’t connect."
            << "Google Calendar didn’t finish the hand-off. Try again — and if it keeps happening, copy the details "
               "below and send them to us."
            << "plenwick://connect/google"
            << "&lt;img src=x onerror=&quot;alert(1)&quot;&gt;";
    }
    void failurePage() {
        QFETCH(OptService, service);
        QFETCH(QString, code);
        QFETCH(QString, title);
        QFETCH(QString, heading);
        QFETCH(QString, reason);
        QFETCH(QString, tryLink);
        QFETCH(QString, codeText);
        // The page prints the time in the local zone and in the style of the locale. Both are
        // fixed here, as otherwise the expected "Mar 4 3:30 PM" would depend on the machine.
        TimeZoneScope zone("UTC");
        LocaleScope locale(QLocale(QLocale::English, QLocale::UnitedStates));
        const QDateTime at(QDate(2025, 3, 4), QTime(15, 30), Qt::UTC);
        const QString page = CallbackPage::failure(service, code, at);
        // Written with the namespace because the fetched columns `title` and `heading` hide the
        // helpers of the same name.
        QCOMPARE(tst_CallbackPage::title(page), title);
        QCOMPARE(tst_CallbackPage::heading(page), heading);
        QCOMPARE(sub(page), reason);
        // Without a service both links have the same address; only their words differ.
        QCOMPARE(actions(page), QStringLiteral("<a class=\"primary\" href=\"%1\">Try again</a>"
                                               "<a class=\"secondary\" href=\"plenwick://integrations\">Back to "
                                               "Plenwick</a>")
                                    .arg(tryLink));
        // %1 occurs twice and arg() fills both places: the visible code and the text the button
        // copies must agree.
        QCOMPARE(between(page, QStringLiteral("<p class=\"code\">"), QStringLiteral("</p>")),
                 QStringLiteral("Error code: %1 · Mar 4 3:30 PM · <button type=\"button\" id=\"copy\" "
                                "data-details=\"%1 · Mar 4 3:30 PM\">Copy details</button>")
                     .arg(codeText));
        QVERIFY(page.contains(QStringLiteral("<span class=\"knot bad\">")));
        QVERIFY(!page.contains(QStringLiteral("Signed in as")));
        // The button needs its script to do anything, so the script must look for the id that the
        // button has.
        QVERIFY(page.contains(QStringLiteral("var b=document.getElementById('copy');")));
    }

    // Calls plainReason by itself, with "GitHub" as the name in each sentence. The codes fall into
    // groups that share one sentence, and what belongs to no group gets the general one.
    void reasons_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("reason");
        const QString cancel = QStringLiteral(
            "You pressed Cancel on GitHub’s permission screen, so nothing was shared. "
            "Try again when you’re ready.");
        const QString earlier = QStringLiteral(
            "This sign-in link belongs to an earlier attempt, so it can’t be used. "
            "Start again from Plenwick.");
        const QString slow =
            QStringLiteral("This sign-in took too long to come back. Try again — it only takes a moment.");
        // Three codes mean that the user stopped the sign-in. The code also serves as the name of
        // its row, so a failure shows which one it was.
        for (const char* code : {"access_denied", "user_cancelled", "cancelled"}) QTest::newRow(code) << code << cancel;
        for (const char* code : {"invalid_state", "state_mismatch"}) QTest::newRow(code) << code << earlier;
        for (const char* code : {"expired", "timed_out", "expired_token"}) QTest::newRow(code) << code << slow;
        QTest::newRow("invalid_scope") << "invalid_scope"
                                       << "GitHub didn’t accept the permissions Plenwick asked for. Try again; if it "
                                          "keeps happening, copy the details below and send them to us.";
        // Upper case matters: "access_denied" is a cancellation, while "Access_Denied" is just an
        // unknown code.
        QTest::newRow("compared exactly") << "Access_Denied"
                                          << "GitHub didn’t finish the hand-off. Try again — and if it keeps "
                                             "happening, copy the details below and send them to us.";
    }
    void reasons() {
        QFETCH(QString, code);
        QFETCH(QString, reason);
        QCOMPARE(CallbackPage::plainReason(code, QStringLiteral("GitHub")), reason);
    }

    void stalePage() {
        const QString withService = CallbackPage::stale(Service::linear, QStringLiteral("ann@example.com"));
        QCOMPARE(title(withService), QStringLiteral("Link expired · Plenwick"));
        QCOMPARE(heading(withService), QStringLiteral("This sign-in link has expired."));
        QCOMPARE(sub(withService),
                 QStringLiteral("It belongs to an earlier attempt. Head back to Plenwick — if it’s "
                                "still waiting, finish in the newest tab, or start again from there."));
        // With a known service the first link begins a new attempt for it, and the way back comes
        // second.
        QCOMPARE(actions(withService),
                 QStringLiteral("<a class=\"primary\" href=\"plenwick://connect/linear\">Start again</a>"
                                "<a class=\"secondary\" href=\"plenwick://integrations\">Back to Plenwick</a>"));
        // This foot has no id, unlike the one on the success page, because no script changes it.
        QVERIFY(withService.contains(
            QStringLiteral("<p class=\"foot\">Signed in as ann@example.com · You can close this tab.</p>")));
        // Neither "ok" nor "bad": an expired link is not a success, nor did the attempt itself
        // fail.
        QVERIFY(withService.contains(QStringLiteral("<span class=\"knot\"></span>")));

        const QString without = CallbackPage::stale(std::nullopt, std::nullopt);
        // Without a service no attempt can be started from here, so going back becomes the first
        // link and the only one.
        QCOMPARE(actions(without),
                 QStringLiteral("<a class=\"primary\" href=\"plenwick://integrations\">Back to Plenwick</a>"));
        QVERIFY(without.contains(QStringLiteral("<p class=\"foot\">You can close this tab.</p>")));
        // No page script on the expired page.
        QVERIFY(without.contains(QStringLiteral("<script>\n\n</script>")));
    }

    // Each row holds a finished page, so one test can check the frame of five kinds of page.
    // `warm` is true for the two pages that report a success.
    void documentFrame_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("warm");
        QTest::newRow("success") << CallbackPage::success(Service::slack, QStringLiteral("A"), {}, std::nullopt)
                                 << true;
        QTest::newRow("connected") << CallbackPage::connected(std::nullopt, std::nullopt) << true;
        QTest::newRow("failure") << CallbackPage::failure(std::nullopt, QStringLiteral("x"),
                                                          QDateTime::currentDateTimeUtc())
                                 << false;
        QTest::newRow("stale") << CallbackPage::stale(std::nullopt, std::nullopt) << false;
        QTest::newRow("finishing") << CallbackPage::finishing(std::nullopt, std::nullopt) << false;
    }
    void documentFrame() {
        QFETCH(QString, page);
        QFETCH(bool, warm);
        QVERIFY(
            page.startsWith(QStringLiteral("<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">")));
        QVERIFY(
            page.contains(QStringLiteral("<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">")));
        QVERIFY(page.contains(QStringLiteral("<meta name=\"color-scheme\" content=\"light dark\">")));
        // Nothing is loaded from elsewhere and no referrer leaves the page: its
        // address holds a one-time code.
        QVERIFY(!page.contains(QStringLiteral("<link")));
        QVERIFY(!page.contains(QStringLiteral("https://")));
        QVERIFY(page.contains(QStringLiteral("<meta name=\"referrer\" content=\"no-referrer\">")));
        // Captures up to the next double quote. The keywords and hashes inside the policy use
        // single quotes, so they don't end it early.
        const QRegularExpression policy(
            QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"([^\"]*)\">"));
        const QRegularExpressionMatch match = policy.match(page);
        QVERIFY(match.hasMatch());
        const QString csp = match.captured(1);
        // 'none' as the default blocks every kind of content that has no rule of its own. The
        // scripts' rule begins directly with a hash.
        QVERIFY(csp.startsWith(QStringLiteral("default-src 'none'; script-src 'sha256-")));
        // Catches 'unsafe-inline' and its relatives, which would let inline code run without a
        // matching hash.
        QVERIFY(!csp.contains(QStringLiteral("unsafe")));
        // Each inline script and the style are allowed by their own hash, and only they.
        const auto hashOf = [](const QString& text) {
            // A browser hashes the exact UTF-8 bytes between the tags, line breaks included. The
            // text must therefore go in untrimmed: one changed space gives another hash, and the
            // browser would block the script.
            return QStringLiteral("'sha256-") +
                   QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toBase64()) +
                   QStringLiteral("'");
        };
        // The dot has to match line breaks because scripts run over several lines. The lazy ".*?"
        // stops at the first closing tag; a greedy one would take both scripts and the markup
        // between them as one.
        const QRegularExpression scripts(QStringLiteral("<script>(.*?)</script>"),
                                         QRegularExpression::DotMatchesEverythingOption);
        int count = 0;
        for (auto it = scripts.globalMatch(page); it.hasNext(); ++count)
            QVERIFY(csp.contains(hashOf(it.next().captured(1))));
        // Shows that the loop really compared something; with no match at all it would have passed
        // unnoticed.
        QCOMPARE(count, 2);
        const QRegularExpression style(QStringLiteral("<style>(.*?)</style>"),
                                       QRegularExpression::DotMatchesEverythingOption);
        // The style's hash must come directly after "style-src", as the first source allowed
        // there.
        QVERIFY(csp.contains(QStringLiteral("style-src ") + hashOf(style.match(page).captured(1))));
        QVERIFY(
            page.contains(QStringLiteral("<canvas id=\"field\" aria-hidden=\"true\"></canvas>\n"
                                         "<main role=\"status\" aria-live=\"polite\">")));
        // The flag is written as 1 or 0 in an attribute of the body.
        QVERIFY(page.contains(QStringLiteral("<body data-warm=\"%1\">").arg(warm ? 1 : 0)));
        QVERIFY(
            page.contains(QStringLiteral("<span class=\"tile mark\"><svg viewBox=\"0 0 22 22\" width=\"56\" "
                                         "height=\"56\" aria-hidden=\"true\"><rect width=\"22\" height=\"22\" "
                                         "rx=\"5\" fill=\"#0F1B2D\"/><g fill=\"#EDE6D6\">")));
        // Field script, then page script, and nothing after the body.
        QCOMPARE(page.count(QStringLiteral("<script>")), 2);
        QVERIFY(page.endsWith(QStringLiteral("</script>\n</body>\n</html>\n")));
    }

    // Puts the same hostile text wherever these pages take text from outside: names, row details,
    // the signed-in address and the error code.
    void outsideTextNeverBecomesMarkup() {
        // A closing script tag ends a script even in the middle of a string literal, so quoting
        // alone doesn't help. The quotes, the "&" and the <em> test the other characters that need
        // escaping.
        const QString evil = QStringLiteral("</script><script>alert(\"x\")</script> & <em>");
        const QList<QString> pages{
            CallbackPage::success(Service::linear, evil, {{evil, evil, Badge::fresh}, {evil, evil, Badge::synced}},
                                  evil),
            CallbackPage::connected(Service::google, evil),
            CallbackPage::failure(Service::slack, evil, QDateTime::currentDateTimeUtc()),
            CallbackPage::stale(Service::github, evil),
        };
        // Each page is searched as a whole, so it doesn't matter in which place the text might
        // have come through.
        for (const QString& page : pages) {
            QVERIFY(!page.contains(QStringLiteral("<script>alert")));
            QVERIFY(!page.contains(QStringLiteral("<em>")));
            // The two script elements of the page itself, no more.
            QCOMPARE(page.count(QStringLiteral("</script>")), 2);
            // The text must also be present in its escaped form; a page that simply dropped it
            // would pass the checks above.
            QVERIFY(
                page.contains(QStringLiteral("&lt;/script&gt;&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; "
                                             "&lt;em&gt;")));
        }
        // In the close-tab script the address is a string literal whose markup characters are escapes.
        QVERIFY(pages[1].contains(
            QStringLiteral("label.textContent=\"Signed in as \\u003c/script\\u003e\\u003cscript"
                           "\\u003ealert(\\\"x\\\")\\u003c/script\\u003e \\u0026 \\u003cem\\u003e · \"")));
    }

    void servicesFromPathsAndRawValues_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<OptService>("service");
        // The path uses the name of the sign-in provider, while the service is called outlook.
        QTest::newRow("microsoft") << "/oauth/microsoft" << OptService(Service::outlook);
        QTest::newRow("outlook") << "/Outlook" << OptService(Service::outlook);
        QTest::newRow("slack, any case") << "/OAuth/SLACK" << OptService(Service::slack);
        // The path holds two names and linear wins, so the order in which the names are tried is
        // part of the behaviour.
        QTest::newRow("linear before google") << "/google-linear" << OptService(Service::linear);
        QTest::newRow("github") << "/oauth/github" << OptService(Service::github);
        QTest::newRow("google") << "/oauth/google" << OptService(Service::google);
        QTest::newRow("root") << "/" << OptService();
        // The callback for the account itself names no service and must not be taken for one.
        QTest::newRow("account callback") << "/auth/callback" << OptService();
    }
    void servicesFromPathsAndRawValues() {
        QFETCH(QString, path);
        QFETCH(OptService, service);
        QCOMPARE(CallbackPage::serviceFromPath(path), service);
    }

    void rawValuesAndLinks() {
        QCOMPARE(CallbackPage::serviceFromRawValue(u"outlook"), OptService(Service::outlook));
        // Only paths know "microsoft" as another name for outlook. As a raw value it is unknown
        // and gives nothing.
        QCOMPARE(CallbackPage::serviceFromRawValue(u"microsoft"), OptService());
        QCOMPARE(CallbackPage::connectLink(Service::google), QStringLiteral("plenwick://connect/google"));
        // The link is formed with "outlook", the value that serviceFromRawValue reads back.
        QCOMPARE(CallbackPage::connectLink(Service::outlook), QStringLiteral("plenwick://connect/outlook"));
    }
};

// The pages are plain strings and nothing is drawn, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestCallbackPage)
}  // namespace tst_CallbackPage
#include "tst_CallbackPage.moc"
