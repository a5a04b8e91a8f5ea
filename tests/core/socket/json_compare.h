/*
 * Supplies a JSON equality check for Qt tests whose failure report holds both documents as compact
 * text.
 */
#pragma once

// Json has no QTest text form; COMPARE_JSON compares and shows both sides on failure.

#include <QByteArray>
#include <QTest>

#include <nlohmann/json.hpp>

namespace jsoncompare {

// Fills `message` on success too.
inline bool sameJson(const nlohmann::ordered_json &actual, const nlohmann::ordered_json &expected, QByteArray *message)
{
    *message = QByteArray("actual ") + QByteArray::fromStdString(actual.dump()) + " expected "
               + QByteArray::fromStdString(expected.dump());
    // Ordered objects compare as sequences, so {"a":1,"b":2} differs from {"b":2,"a":1}.
    return actual == expected;
}

}   // namespace jsoncompare

// QVERIFY2 returns from the calling function on failure, so use this directly in a test function.
#define COMPARE_JSON(actual, expected)                                                                                 \
    do {                                                                                                               \
        QByteArray jsonMessage;                                                                                        \
        QVERIFY2(jsoncompare::sameJson((actual), (expected), &jsonMessage), jsonMessage.constData());                  \
    } while (false)
