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
} // namespace plenwick::test

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                        \
    static int plenwickSuiteMain(int argc, char* argv[]) {                                         \
        TESTLIB_SELFCOVERAGE_START(#TestObject)                                                    \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                         \
        __VA_ARGS__                                                                                \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }                                                                                              \
    [[maybe_unused]] static const bool plenwickSuiteRegistered =                                   \
        ::plenwick::test::registerSuite(__FILE__, plenwickSuiteMain);
