/*
 * Raises glibc's heap growth step for the launch and puts it back afterwards, with one atomic flag
 * linking the two calls.
 */
#include "Support/LaunchHeap.h"

#include <QtGlobal>

#include <atomic>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace LaunchHeap {

namespace {
#ifdef __GLIBC__
constexpr int kLaunchTopPad = 64 * 1024 * 1024;
// glibc's own.
constexpr int kDefaultTopPad = 128 * 1024;
#endif
std::atomic<bool> padded{false};
}  // namespace

void pad() {
#ifdef __GLIBC__
    if (qEnvironmentVariableIsSet("MALLOC_TOP_PAD_") ||
        qEnvironmentVariable("GLIBC_TUNABLES").contains(QLatin1String("top_pad")))
        return;
    // Set just when mallopt reports success (1), so settle() never resets a padding that pad()
    // left alone.
    padded = mallopt(M_TOP_PAD, kLaunchTopPad) == 1;
#endif
}

void settle() {
#ifdef __GLIBC__
    if (padded.exchange(false)) mallopt(M_TOP_PAD, kDefaultTopPad);
#endif
}

}  // namespace LaunchHeap
