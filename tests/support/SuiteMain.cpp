/*
 * Gathers suites in a map while static initialisers run, before main() starts. main() then picks
 * one by its first argument. With no match, a lone suite runs anyway; otherwise the names are
 * listed and the exit code is 2.
 */
#include "SuiteMain.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace plenwick::test {

namespace {
// A local static exists from its first use, so registrations from other files' static initialisers
// can't come before it.
std::map<std::string, SuiteMain>& suites() {
    static std::map<std::string, SuiteMain> all;
    return all;
}

std::string suiteName(const char* file) {
    std::string name(file);
    if (const auto slash = name.find_last_of("/\\"); slash != std::string::npos) name.erase(0, slash + 1);
    if (const auto dot = name.find('.'); dot != std::string::npos) name.erase(dot);
    return name;
}
}  // namespace

bool registerSuite(const char* file, SuiteMain suiteMain) {
    const auto [at, added] = suites().emplace(suiteName(file), suiteMain);
    if (!added) {
        std::fprintf(stderr, "two test suites are named %s\n", at->first.c_str());
        std::abort();
    }
    return true;
}

}  // namespace plenwick::test

int main(int argc, char* argv[]) {
    const auto& suites = plenwick::test::suites();
    if (argc >= 2) {
        if (const auto it = suites.find(argv[1]); it != suites.end()) {
            // The suite sees the program's name and the options after its own name.
            std::vector<char*> args{argv[0]};
            // `tests_store tst_TaskStore -v2` becomes {tests_store, -v2, nullptr}; the closing
            // null isn't counted, so the suite gets argc 2.
            args.insert(args.end(), argv + 2, argv + argc);
            args.push_back(nullptr);
            return it->second(int(args.size()) - 1, args.data());
        }
    }
    if (suites.size() == 1) return suites.begin()->second(argc, argv);
    std::fprintf(stderr, "usage: %s <suite> [QtTest options]\nsuites:\n", argc > 0 ? argv[0] : "tests");
    for (const auto& [name, suiteMain] : suites) std::fprintf(stderr, "  %s\n", name.c_str());
    return 2;
}
