/* An LD_PRELOAD library for tests: moves the wall clock of every process it is
 * loaded into by one offset, read once from PLENWICK_TEST_CLOCK_OFFSET_NS
 * (nanoseconds, may be negative). tests/clock/run-at.sh computes the offset
 * from a wanted local start time and hands the same value to every process of
 * a run, so the program, the stand-in and the test agree on "now" while time
 * still runs on. Only CLOCK_REALTIME and its kin move: the monotonic and
 * boot-time clocks, which timers and time-outs use, are left alone. Waits on
 * an absolute wall-clock deadline are not shifted; none of the programs under
 * test wait on one. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>
#include <time.h>

typedef int (*clock_gettime_fn)(clockid_t, struct timespec*);

static clock_gettime_fn real_clock_gettime;
static int64_t offset_ns;

static void load(void) {
    if (real_clock_gettime) return;
    const char* text = getenv("PLENWICK_TEST_CLOCK_OFFSET_NS");
    if (text && *text) {
        char* end = NULL;
        errno = 0;
        long long value = strtoll(text, &end, 10);
        if (errno == 0 && end && *end == '\0') offset_ns = value;
    }
    /* Last, so a second thread that sees it set also sees the offset. */
    __atomic_store_n(&real_clock_gettime, (clock_gettime_fn)dlsym(RTLD_NEXT, "clock_gettime"), __ATOMIC_RELEASE);
}

__attribute__((constructor)) static void clockshift_init(void) { load(); }

static int shifted(clockid_t id) {
    return id == CLOCK_REALTIME || id == CLOCK_REALTIME_COARSE || id == CLOCK_TAI
#ifdef CLOCK_REALTIME_ALARM
           || id == CLOCK_REALTIME_ALARM
#endif
        ;
}

static void shift(struct timespec* ts) {
    const int64_t billion = 1000000000;
    int64_t ns = (int64_t)ts->tv_nsec + offset_ns % billion;
    int64_t s = (int64_t)ts->tv_sec + offset_ns / billion;
    if (ns < 0) {
        ns += billion;
        s -= 1;
    } else if (ns >= billion) {
        ns -= billion;
        s += 1;
    }
    ts->tv_sec = (time_t)s;
    ts->tv_nsec = (long)ns;
}

int clock_gettime(clockid_t id, struct timespec* ts) {
    if (!__atomic_load_n(&real_clock_gettime, __ATOMIC_ACQUIRE)) load();
    if (!real_clock_gettime) {
        errno = ENOSYS;
        return -1;
    }
    const int result = real_clock_gettime(id, ts);
    if (result == 0 && shifted(id)) shift(ts);
    return result;
}

int gettimeofday(struct timeval* restrict tv, void* restrict tz) {
    /* As glibc does with the obsolete zone argument. */
    if (tz) memset(tz, 0, sizeof(struct timezone));
    struct timespec ts;
    if (clock_gettime(CLOCK_REALTIME, &ts) != 0) return -1;
    tv->tv_sec = ts.tv_sec;
    tv->tv_usec = ts.tv_nsec / 1000;
    return 0;
}

time_t time(time_t* out) {
    struct timespec ts;
    if (clock_gettime(CLOCK_REALTIME, &ts) != 0) return (time_t)-1;
    if (out) *out = ts.tv_sec;
    return ts.tv_sec;
}

int timespec_get(struct timespec* ts, int base) {
    if (base != TIME_UTC || clock_gettime(CLOCK_REALTIME, ts) != 0) return 0;
    return base;
}
