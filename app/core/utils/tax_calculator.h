#pragma once

#include <QList>
#include <QString>

#include <cstddef>
#include <vector>

// Tax arithmetic over item lines, shared by the cart, the stored active order
// and the past order. Generic over the kind of line: the caller says how to
// get a line's amount and its item taxes (records with `taxName`,
// `taxPercentage` and `taxType`, where "0" is added on top and "1" is
// contained in the amount). Nothing is rounded here.
class TaxCalculator {
public:
    template<typename Lines, typename AmountOf>
    static double calculateSubTotal(const Lines &lines, AmountOf amountOf)
    {
        double total = 0;
        for (const auto &line : lines)
            total += amountOf(line);
        return total;
    }

    // The sum of the taxes added on top ("0"); other types add nothing.
    template<typename Lines, typename AmountOf, typename TaxesOf>
    static double calculateTaxAmount(const Lines &lines, AmountOf amountOf, TaxesOf taxesOf)
    {
        double total = 0;
        for (const auto &line : lines) {
            const double amount = amountOf(line);
            double lineTax = 0;
            for (const auto &tax : taxesOf(line)) {
                if (tax.taxType == QLatin1String("0"))
                    lineTax += amount * (tax.taxPercentage / 100);
            }
            total += lineTax;
        }
        return total;
    }

    // The tax of one amount under one rate: an included tax ("1") is the part
    // of the amount above its net, any other is added on top.
    static double taxOn(double amount, double rate, const QString &type)
    {
        return type == QLatin1String("1") ? amount - amount / (1 + rate / 100) : amount * (rate / 100);
    }

    // One `OrderTax` per tax name, rate and type, in the order first met, with
    // the tax summed over the lines. `OrderTax` is built as
    // `OrderTax{taxName, taxAmount, taxType, taxPercentage}`.
    template<typename OrderTax, typename Lines, typename AmountOf, typename TaxesOf>
    static QList<OrderTax> generateTaxSummary(const Lines &lines, AmountOf amountOf, TaxesOf taxesOf)
    {
        struct Group {
            QString name;
            double rate;
            QString type;
            double amount;
        };
        std::vector<Group> groups;
        for (const auto &line : lines) {
            const double amount = amountOf(line);
            for (const auto &tax : taxesOf(line)) {
                const double rate = tax.taxPercentage;
                const double taxAmount = taxOn(amount, rate, tax.taxType);
                Group *group = nullptr;
                for (Group &g : groups) {
                    // Rates are compared as numbers, so 5 and 5.0 are one group.
                    if (g.name == tax.taxName && g.rate == rate && g.type == tax.taxType) {
                        group = &g;
                        break;
                    }
                }
                if (!group)
                    group = &groups.emplace_back(Group{tax.taxName, rate, tax.taxType, 0.0});
                group->amount += taxAmount;
            }
        }
        QList<OrderTax> summary;
        summary.reserve(qsizetype(groups.size()));
        for (const Group &g : groups)
            summary.append(OrderTax{g.name, g.amount, g.type, g.rate});
        return summary;
    }
    // The rows of `existing` and then `added`, one per tax name, rate and
    // type with their amounts summed, in the order first met. Rows of one
    // name at two rates stay apart, so each keeps its own rate.
    template<typename OrderTax>
    static QList<OrderTax> mergeTaxSummaries(const QList<OrderTax> &existing, const QList<OrderTax> &added)
    {
        QList<OrderTax> merged;
        const auto addRow = [&merged](const OrderTax &row) {
            for (OrderTax &present : merged) {
                if (present.taxName == row.taxName && present.taxPercentage == row.taxPercentage
                    && present.taxType == row.taxType) {
                    present.taxAmount += row.taxAmount;
                    return;
                }
            }
            merged.append(row);
        };
        for (const OrderTax &row : existing)
            addRow(row);
        for (const OrderTax &row : added)
            addRow(row);
        return merged;
    }
};
