#pragma once
// Several test files are linked into one program. Every QTEST_MAIN,
// QTEST_GUILESS_MAIN and QTEST_APPLESS_MAIN goes through QTEST_MAIN_WRAPPER;
// redefined here (this header is in the tests' shared precompiled header), it
// registers the file's suite under the file's name instead of defining main().
// The program's main() (SuiteMain.cpp) runs the suite named by its first
// argument: `tests_store tst_TaskStore -v2`.
#include <QtTest/QTest>

namespace plenwick::test {
using SuiteMain = int (*)(int argc, char* argv[]);
// `file` is the suite's source path; the suite is named by its base name.
bool registerSuite(const char* file, SuiteMain suiteMain);
}  // namespace plenwick::test

// The registration has a name of its own in each use, so it works inside a
// test file's namespace or after it, and several files can share a unity group.
#define PLENWICK_SUITE_JOIN2(a, b) a##b
#define PLENWICK_SUITE_JOIN(a, b) PLENWICK_SUITE_JOIN2(a, b)
#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                        \
    [[maybe_unused]] static const bool PLENWICK_SUITE_JOIN(plenwickSuiteRegistered, __COUNTER__) = \
        ::plenwick::test::registerSuite(__FILE__, [](int argc, char* argv[]) -> int {              \
            TESTLIB_SELFCOVERAGE_START(#TestObject)                                                \
            QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                     \
            __VA_ARGS__                                                                            \
            TestObject tc;                                                                         \
            QTEST_SET_MAIN_SOURCE_PATH                                                             \
            return QTest::qExec(&tc, argc, argv);                                                  \
        });
