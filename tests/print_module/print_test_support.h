#pragma once

#include "print_module/service/print_page.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <exception>

// The failure text of a task, empty when it succeeded. QCoro::waitFor
// never returns from a task that throws, so the tests wait for this.
template<typename T>
QCoro::Task<QString> failureOf(QCoro::Task<T> task)
{
    try {
        co_await task;
    } catch (const std::exception &e) {
        co_return QString::fromUtf8(e.what());
    }
    co_return QString();
}

// A small one-page bill-like document for the printing tests.
inline QByteArray samplePage(int lines = 3, bool is80mm = true)
{
    using namespace printpage;
    QList<NodePtr> rows;
    for (int i = 0; i < lines; ++i)
        rows.append(row({flex(text(QStringLiteral("Item %1").arg(i), {})), fixed(45, text(QStringLiteral("1.00"), {}))}));
    return renderPdf(column(rows), rollPage(is80mm), Theme{});
}
