/*
 * Reads the command line into the options, builds the server and runs it until something stops it.
 * The stop signals are blocked before any thread starts, so one waiter thread can take them and
 * call stop(), which lets wait() in the main thread return. Modules go in before start(), and the
 * waiter is joined while the server it refers to still exists. Exit status is 2 for bad arguments,
 * 1 when listening fails or an exception arrives, 0 otherwise.
 */
#include "DevServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: plenwick-devserver [--port N] [--data DIR] [--control]\n"
                 "  --port N    port on 127.0.0.1 and ::1 (default 3000; 0 picks a free one and prints it)\n"
                 "  --data DIR  folder of the SQLite database (default: in memory)\n"
                 "  --control   serve the /_dev control API for tests; its secret for this run is\n"
                 "              printed and kept in DIR/control-secret (and password reset links\n"
                 "              are printed, since no mail leaves this machine)\n");
}

}  // namespace

int main(int argc, char** argv) {
    devserver::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last, with no value after it, fails this test and ends in the usage text
        // with status 2.
        if ((arg == "--port" || arg == "--data") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--port") {
                char* end = nullptr;
                const long p = std::strtol(value.c_str(), &end, 10);
                // A nonzero character at end means trailing text, so "80x" is refused instead of
                // being read as 80.
                if (!end || *end || p < 0 || p > 65535) {
                    usage();
                    return 2;
                }
                options.port = int(p);
            } else {
                options.dataDir = value;
            }
        } else if (arg == "--control") {
            options.control = true;
        } else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else {
            usage();
            return 2;
        }
    }

    // SIGTERM and SIGINT are taken by one waiting thread; every other thread has them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A write to a connection the peer has closed then returns an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    // Everything this server writes (database, key, secret) is for its owner only.
    ::umask(077);

    try {
        devserver::DevServer server(options);
        devserver::installModules(server);
        const int port = server.start();
        if (port < 0) {
            std::fprintf(stderr, "plenwick-devserver: cannot listen on 127.0.0.1:%d\n", options.port);
            return 1;
        }
        if (options.port == 0) std::printf("%d\n", port);
        std::printf("plenwick-devserver listening on http://localhost:%d\n", port);
        if (options.control) std::printf("plenwick-devserver control secret: %s\n", server.controlSecret().c_str());
        // Stdout into a pipe is block buffered; without the flush a parent process would wait for
        // the port.
        std::fflush(stdout);

        std::thread waiter([&] {
            int sig = 0;
            sigwait(&stopSignals, &sig);
            server.stop();
        });
        server.wait();
        // Unblock the waiter if the server stopped for another reason.
        pthread_kill(waiter.native_handle(), SIGTERM);
        waiter.join();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "plenwick-devserver: %s\n", e.what());
        return 1;
    }
    return 0;
}
