#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Garbled forms of a good JSON reply, for driving a caller with what a
// broken or hostile server might send.
namespace testsupport {

struct ReplyMutation {
    QString name;   // where and what, e.g. "/data/0/name -> null"
    QByteArray body;
    // The whole body is unusable (cut short, nested past any limit): a caller
    // must fail and change nothing.
    bool wholeBodyBroken = false;
};

// A marker that must never reach a store: the "other type" form of a scalar
// is a list holding it, and of a text the real 1e308, so a caller that stores
// a list or a huge real as text shows up as this marker or "1e+308".
inline constexpr char kLeakMarker[] = "zq-leak";

// For every value of `reply` (a JSON text), top level and nested, including
// values inside strings that hold JSON texts themselves: the value as null,
// as a value of another type, and removed. Of a list only the first element
// is walked (elements share one shape). Then the body cut in half and, at
// each top-level value and inside each embedded JSON text, a list nested
// 100000 deep. An empty list when `reply` is not JSON.
QList<ReplyMutation> mutationsOf(const QByteArray &reply);

}   // namespace testsupport
