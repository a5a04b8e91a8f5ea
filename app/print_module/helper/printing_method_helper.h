#pragma once

#include "local_database_source/models/order_item_model.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

// Text routines of the printed documents.
class PrintingMethodHelper {
public:
    // Keys in the order first met, each with its values in order.
    using GroupedTexts = QList<std::pair<QString, QStringList>>;
    using TaxRowSink = std::function<void(const QString &label, const QString &amount)>;

    // The total rounded by the shop's round-off rule.
    static double getRoundOffValue(double total);
    // "+" or a blank, then `difference` with the shop's decimals.
    static QString roundOffText(double difference);

    // One call of `sink` per printed tax line, in list order.
    static void printTaxDetails(bool is80mm, const TaxRowSink &sink, const QList<orders::OrderTaxModel> &taxes);

    static GroupedTexts getNewItemToppings(const orders::OrderItemModel &item);
    static GroupedTexts getNewItemPreferences(const orders::OrderItemModel &item);
    // (category, values) pairs of customisation records.
    static GroupedTexts parseToppings(const QList<std::pair<QString, QString>> &entries);
    static GroupedTexts parsePreferences(const QString &text);
    // A preference group that takes something away ("Remove: Onion").
    static bool isRemovalGroup(const QString &group);
    // A preference option as printed under its group's line, or without one
    // (`groupShown` false); a removal then carries its group's name, as the
    // bare option reads as the opposite.
    static QString printedPreference(const QString &group, const QString &option, bool groupShown);
    // The choices of a customisation values text as a kitchen reads them:
    // one per comma-separated entry, without its price and without empty
    // entries ("1 x Garlic Mayo(+$ 0.50)," gives "1 x Garlic Mayo").
    static QStringList kitchenChoices(const QString &values);
    // The choices of a customisation as the bill lists them, prices kept:
    // joined by ", ", without the separators that close a stored entry and
    // without empty entries ("1 x Garlic Mayo(+$ 0.50)," gives
    // "1 x Garlic Mayo(+$ 0.50)").
    static QString billChoices(const QStringList &values);

    // "91-98765" gives "98765"; a text without "-" comes back unchanged.
    static QString extractUserMobile(const QString &text);
    // The digits of the text as epoch milliseconds, in the shop's date and
    // time form; throws std::invalid_argument when they are no instant.
    static QString formatCreatedDate(const QString &text);
};
