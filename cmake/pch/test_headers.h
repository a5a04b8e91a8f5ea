// The shared headers plus Qt Test, precompiled once for the tests that link
// Qt Widgets. Qt Test's headers change with the Qt modules a target links
// (QTEST_MAIN makes a QApplication only with Widgets), so the tests without
// Widgets keep the program's header.
#pragma once

#include "common_headers.h"

#include <QFloat16>
#include <QSignalSpy>
#include <QTest>

// What most test files instantiate again: comparing JSON values in QCOMPARE
// (its printing alone weighs two seconds a batch) and parsing JSON text.
// Used here, they are instantiated once in the precompiled header.
namespace tablorix_pch {
inline bool compareJson(const nlohmann::ordered_json &actual, const nlohmann::ordered_json &expected)
{
    return QTest::qCompare(actual, expected, "", "", "", 0);
}
inline bool compareJson(const nlohmann::json &actual, const nlohmann::json &expected)
{
    return QTest::qCompare(actual, expected, "", "", "", 0);
}
inline nlohmann::ordered_json parseOrderedJson(const char *text)
{
    return nlohmann::ordered_json::parse(text);
}
inline nlohmann::json parseJson(const char *text)
{
    return nlohmann::json::parse(text);
}
inline nlohmann::ordered_json parseOrderedJson(const std::string &text)
{
    return nlohmann::ordered_json::parse(text);
}
inline nlohmann::json parseJson(const std::string &text)
{
    return nlohmann::json::parse(text);
}
}   // namespace tablorix_pch
