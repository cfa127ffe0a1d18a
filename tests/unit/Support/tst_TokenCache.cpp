// The token cache on a manual clock: reuse margins, one shared fetch per key,
// failures reaching every caller, and short-lived tokens.
#include "AsyncTest.h"
#include "Support/AsyncTokenCache.h"

#include <QTest>

namespace tst_TokenCache {
using namespace std::chrono_literals;

namespace {

struct Token {
    QString value;
    QDateTime expiresAt;
};

// A fetch that waits `delay` on the clock, counts itself and yields a token
// living `life`, or fails.
struct Source {
    // Borrowed, and it has to be the clock the cache was given, since expiry times are set from
    // it.
    async::ManualClock* clock;
    int fetches = 0;
    std::chrono::seconds life{3600};
    // Read after the delay, so setting it also fails a fetch that is already waiting.
    bool fail = false;

    // A coroutine copies its parameters into its own frame, so the source pointer and the delay
    // stay valid after the lambda from fetcher() is gone. The Source itself must outlive the
    // fetch.
    static QCoro::Task<Token> fetch(Source* s, std::chrono::milliseconds delay) {
        // Counted before any wait, so the number in the token's value tells the order in which
        // fetches started, and failed fetches count too.
        const int n = ++s->fetches;
        // Without a delay the fetch never suspends, so a test can run it to its end without moving
        // the clock.
        if (delay > 0ms) co_await async::sleep(delay, {}, *s->clock);
        if (s->fail) throw std::runtime_error("refused");
        co_return Token{QStringLiteral("t%1").arg(n), s->clock->now().addSecs(s->life.count())};
    }
    async::TokenCache<Token>::Fetch fetcher(std::chrono::milliseconds delay = 0ms) {
        return [this, delay] { return fetch(this, delay); };
    }
};

// Turns either outcome into one line of `out`: the token's value, or the text of the exception.
// Both parameters are taken by value so that they live in the coroutine's frame while it waits.
QCoro::Task<> collect(QCoro::Task<Token> task, std::shared_ptr<QStringList> out) {
    try {
        const Token token = co_await std::move(task);
        out->append(token.value);
    } catch (const std::exception& e) {
        out->append(QString::fromUtf8(e.what()));
    }
}

}  // namespace

class TestTokenCache : public QObject {
    Q_OBJECT

private slots:
    // The kept token lives 7200 s and the clock is moved by 7200 minus `left`. For 1800 it moves
    // 5400 s, which leaves exactly the margin, and the token is still reused; one second less
    // brings a fetch.
    void reuseMargin_data() {
        QTest::addColumn<int>("left");
        QTest::addColumn<bool>("fetches");
        QTest::newRow("1801 s left") << 1801 << false;
        QTest::newRow("exactly 1800 s") << 1800 << false;
        QTest::newRow("1799 s left") << 1799 << true;
    }
    void reuseMargin() {
        QFETCH(int, left);
        QFETCH(bool, fetches);
        async::ManualClock clock;
        Source source{&clock};
        async::TokenCache<Token> cache(clock, 1800s);
        cache.put(QStringLiteral("k"), Token{QStringLiteral("kept"), clock.now().addSecs(7200)});
        clock.advance(std::chrono::seconds(7200 - left));
        const Token got = asynctest::run(cache.get(QStringLiteral("k"), false, source.fetcher()));
        QCOMPARE(got.value == QStringLiteral("kept"), !fetches);
        QCOMPARE(source.fetches, fetches ? 1 : 0);
    }

    void concurrentCallersShareOneFetch() {
        async::ManualClock clock;
        Source source{&clock};
        async::TokenCache<Token> cache(clock, 60s);
        auto got = std::make_shared<QStringList>();
        std::vector<QCoro::Task<>> callers;
        // Caller 3 passes true, which further down brings a new fetch although t1 is still fresh.
        // Here it joins the fetch under way like the others, so the count stays at 1.
        for (int i = 0; i < 10; ++i)
            callers.push_back(collect(cache.get(QStringLiteral("k"), i == 3, source.fetcher(1s)), got));
        // QCoro tasks run at once up to their first suspension, so the fetch has started before
        // anything is awaited here.
        QVERIFY(cache.isFetching(QStringLiteral("k")));
        clock.advance(1s);
        QTRY_COMPARE(got->size(), 10);
        QCOMPARE(*got, QStringList(10, QStringLiteral("t1")));
        QCOMPARE(source.fetches, 1);

        // A failure reaches every caller, keeps the older token, and the next call tries again.
        source.fail = true;
        got->clear();
        callers.clear();
        for (int i = 0; i < 3; ++i)
            callers.push_back(collect(cache.get(QStringLiteral("k"), true, source.fetcher(1s)), got));
        clock.advance(1s);
        QTRY_COMPARE(got->size(), 3);
        QCOMPARE(*got, QStringList(3, QStringLiteral("refused")));
        QCOMPARE(cache.cached(QStringLiteral("k"))->value, QStringLiteral("t1"));
        QVERIFY(!cache.isFetching(QStringLiteral("k")));
    }

    // A token living 300 s under a 1800 s margin is still reused for 150 s.
    void shortLivedTokensAreReusedForHalfTheirLife() {
        async::ManualClock clock;
        Source source{&clock};
        source.life = 300s;
        async::TokenCache<Token> cache(clock, 1800s);
        QCOMPARE(asynctest::run(cache.get(QStringLiteral("k"), false, source.fetcher())).value, QStringLiteral("t1"));
        clock.advance(150s);
        QCOMPARE(asynctest::run(cache.get(QStringLiteral("k"), false, source.fetcher())).value, QStringLiteral("t1"));
        // At 150 s the token had 150 s left, half its life, and was reused. Now 149 s are left, so
        // a second fetch runs.
        clock.advance(1s);
        QCOMPARE(asynctest::run(cache.get(QStringLiteral("k"), false, source.fetcher())).value, QStringLiteral("t2"));
    }

    // Forgetting a key mid-fetch: its callers still get the token, which is not kept.
    void forgetStopsSharing() {
        async::ManualClock clock;
        Source source{&clock};
        async::TokenCache<Token> cache(clock, 60s);
        auto got = std::make_shared<QStringList>();
        auto first = collect(cache.get(QStringLiteral("k"), false, source.fetcher(1s)), got);
        cache.forget(QStringLiteral("k"));
        // Starts a fetch of its own instead of joining the first, which shows as t2. It ends a
        // second later than the first, so the one advance below completes both, in that order.
        auto second = collect(cache.get(QStringLiteral("k"), false, source.fetcher(2s)), got);
        clock.advance(2s);
        QTRY_COMPARE(got->size(), 2);
        QCOMPARE(*got, (QStringList{QStringLiteral("t1"), QStringLiteral("t2")}));
        QCOMPARE(cache.cached(QStringLiteral("k"))->value, QStringLiteral("t2"));
    }

    // Cleared (another user signs in): no token kept, none of a fetch under way kept either.
    void clearForgetsEveryKey() {
        async::ManualClock clock;
        Source source{&clock};
        async::TokenCache<Token> cache(clock, 60s);
        QCOMPARE(asynctest::run(cache.get(QStringLiteral("a"), false, source.fetcher())).value, QStringLiteral("t1"));
        auto got = std::make_shared<QStringList>();
        auto running = collect(cache.get(QStringLiteral("b"), false, source.fetcher(1s)), got);
        cache.clear();
        QVERIFY(!cache.cached(QStringLiteral("a")));
        QVERIFY(!cache.isFetching(QStringLiteral("b")));
        clock.advance(1s);
        // The caller that was waiting when the cache was cleared still gets its token; only the
        // cache does not keep it.
        QTRY_COMPARE(got->size(), 1);
        QVERIFY(!cache.cached(QStringLiteral("b")));
        // The fetch for "b" was the second to start, so the new one for "a" is numbered t3.
        QCOMPARE(asynctest::run(cache.get(QStringLiteral("a"), false, source.fetcher())).value, QStringLiteral("t3"));
    }
};

QTEST_GUILESS_MAIN(TestTokenCache)
}  // namespace tst_TokenCache
#include "tst_TokenCache.moc"
