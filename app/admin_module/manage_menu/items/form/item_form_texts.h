#pragma once

#include <QString>
#include <QStringList>

#include <exception>

namespace manageitem {

// The item form's texts with a placeholder, translated.
QString setUpStockFor(const QString &name);
QString cannotRemoveStockedVariant(const QStringList &names);
QString minimumAboveMaximum(qint64 maximum);
QString orderLimitsTurnedOn(const QStringList &settings);

// What the log says of a call cut off by the form's limit
// (asyncutil::boundedBy).
QString formLimitPassed();

// The failed toast of a call that threw: the lost-connection and time-out
// texts (an OperationFailure's or the form limit's), the image-size refusal as it came, else the text of `otherKey`.
void showCallFailure(const std::exception_ptr &failure, const char *otherKey);

}   // namespace manageitem
