#pragma once

// A widgets test's main() whose functions each get a time limit: a wait
// that never ends (a dialog's own loop, a reply that never comes) fails
// that function with a stack trace instead of hanging the whole run.
#include "support/test_registry.h"

#include <QApplication>
#include <QTest>

#define TABLORIX_GUARDED_TEST_MAIN(TestClass)                                                                          \
    TABLORIX_TEST_ENTRY(int argc, char **argv)                                                                         \
    {                                                                                                                  \
        if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))                                                      \
            qputenv("QTEST_FUNCTION_TIMEOUT", "60000");                                                                \
        QApplication app(argc, argv);                                                                                  \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
