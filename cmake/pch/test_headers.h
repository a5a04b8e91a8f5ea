// The shared headers plus Qt Test, precompiled once for the tests that link
// Qt Widgets. Qt Test's headers change with the Qt modules a target links
// (QTEST_MAIN makes a QApplication only with Widgets), so the tests without
// Widgets keep the program's header.
#pragma once

#include "common_headers.h"

#include <QSignalSpy>
#include <QTest>
