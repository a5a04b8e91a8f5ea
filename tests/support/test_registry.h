#pragma once

// How a test file's main() is written so that it builds either as its own
// executable or, with the other tests of its folder, into one executable whose
// main() runs the test named first on its command line
// (cmake/TablorixTesting.cmake). The batch that gathers the folder includes
// this first; each test file then compiles in a namespace of its own name,
// with TABLORIX_TEST_NAME, TABLORIX_TEST_NAMESPACE and TABLORIX_TEST_APP (the
// application class its QTEST_MAIN makes) set for it.

namespace tablorix_test {

using TestMain = int (*)(int argc, char **argv);

bool registerTest(const char *name, TestMain main);

}   // namespace tablorix_test

#ifdef TABLORIX_GROUPED_TESTS

// TABLORIX_TEST_ENTRY(int argc, char **argv) { ... } is the test's main().
#define TABLORIX_TEST_ENTRY                                                                                            \
    int tablorixTestMain(int, char **);                                                                                \
    [[maybe_unused]] const bool tablorixTestRegistered =                                                               \
        ::tablorix_test::registerTest(TABLORIX_TEST_NAME, &tablorixTestMain);                                          \
    int tablorixTestMain

#include <QTest>
#ifdef QT_WIDGETS_LIB
#include <QApplication>
#endif
#ifdef QT_GUI_LIB
#include <QGuiApplication>
#endif

// Qt Test's own mains, registered instead of defined.
#define TABLORIX_QTEST_MAIN(TestObject, ...)                                                                           \
    TABLORIX_TEST_ENTRY(int argc, char *argv[])                                                                        \
    {                                                                                                                  \
        TESTLIB_SELFCOVERAGE_START(#TestObject)                                                                        \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                             \
        __VA_ARGS__                                                                                                    \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
#undef QTEST_MAIN
#undef QTEST_GUILESS_MAIN
#undef QTEST_APPLESS_MAIN
#define QTEST_MAIN(TestObject) TABLORIX_QTEST_MAIN(TestObject, QTEST_QAPP_SETUP(TABLORIX_TEST_APP))
#define QTEST_GUILESS_MAIN(TestObject) TABLORIX_QTEST_MAIN(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
#define QTEST_APPLESS_MAIN(TestObject) TABLORIX_QTEST_MAIN(TestObject)

// Q_DECLARE_METATYPE inside a test file's namespace: the type gets a name
// there, and is declared outside it, as Qt's macro does. The batch defines
// TABLORIX_TEST_METATYPE_AT_<line> for each such line of the file: empty
// where an earlier test of the batch declared the same outside type.
#define TABLORIX_TEST_JOIN2(a, b) a##b
#define TABLORIX_TEST_JOIN(a, b) TABLORIX_TEST_JOIN2(a, b)
#define TABLORIX_TEST_METATYPE(TYPE) TABLORIX_TEST_JOIN(TABLORIX_TEST_METATYPE_AT_, __LINE__)(TYPE)
#define TABLORIX_TEST_METATYPE_AS(TYPE, ALIAS)                                                                         \
    using ALIAS = TYPE;                                                                                                \
    }                                                                                                                  \
    template<>                                                                                                         \
    struct QMetaTypeId<TABLORIX_TEST_NAMESPACE::ALIAS> {                                                               \
        enum { Defined = 1 };                                                                                          \
        static int qt_metatype_id()                                                                                    \
        {                                                                                                              \
            Q_CONSTINIT static QBasicAtomicInt metatype_id = Q_BASIC_ATOMIC_INITIALIZER(0);                            \
            if (const int id = metatype_id.loadAcquire())                                                              \
                return id;                                                                                             \
            constexpr auto arr = QtPrivate::typenameHelper<TABLORIX_TEST_NAMESPACE::ALIAS>();                          \
            auto name = arr.data();                                                                                    \
            if (QByteArrayView(name) == (#TYPE)) {                                                                     \
                const int id = qRegisterNormalizedMetaType<TABLORIX_TEST_NAMESPACE::ALIAS>(name);                      \
                metatype_id.storeRelease(id);                                                                          \
                return id;                                                                                             \
            }                                                                                                          \
            const int newId = qRegisterMetaType<TABLORIX_TEST_NAMESPACE::ALIAS>(#TYPE);                                \
            metatype_id.storeRelease(newId);                                                                           \
            return newId;                                                                                              \
        }                                                                                                              \
    };                                                                                                                 \
    namespace TABLORIX_TEST_NAMESPACE {

#else

#define TABLORIX_TEST_ENTRY int main

#endif
