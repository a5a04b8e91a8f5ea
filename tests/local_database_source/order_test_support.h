/*
 * Supplies order tests with three things: a filled adapter registry, a builder that writes encoded
 * values by hand, and sample records. The builder never touches the adapters, so its bytes can
 * serve as an independent expectation for what encode produces. The samples nest: the item and the
 * deal go into a kot, which goes into the active order, so changing a small sample also changes
 * the larger one.
 */
#pragma once

// Shared by the order record tests: a registry with every order adapter and
// a hand builder of the store's value encoding.

#include "core/local_db/adapter_registry.h"
#include "core/local_db/codec.h"
#include "local_database_source/record_bytes.h"
#include "local_database_source/models/hold_order_model.h"
#include "local_database_source/models/order_adapters.h"
#include "local_database_source/models/past_order_model.h"

#include <QByteArray>
#include <QtEndian>

#include <cstring>

namespace ordertest {

inline void registerOrderAdapters(localdb::AdapterRegistry &r)
{
    orders::registerAdapters(r);
}

using recordbytes::decode;
using recordbytes::encode;

// Writes typed values byte by byte, as the format table gives them.
class Bytes {
public:
    // Keeps only the low eight bits, so tags, indexes and counts passed here must fit in one byte.
    Bytes &byte(int b)
    {
        m_bytes.append(char(b));
        return *this;
    }
    // Least significant byte first, whatever the host's byte order: 10 becomes 0a 00 00 00.
    Bytes &u32(quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            byte(int((v >> (8 * i)) & 0xff));
        return *this;
    }
    Bytes &f64(double v)
    {
        // Copying the bits into an integer allows the same low-byte-first shifting as u32; 3.0
        // comes out as 00 00 00 00 00 00 08 40.
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        for (int i = 0; i < 8; ++i)
            byte(int((bits >> (8 * i)) & 0xff));
        return *this;
    }
    Bytes &text(const char *utf8)
    {
        // The length is counted in UTF-8 bytes, not characters, and the text ends at the first
        // NUL. "Tea" gives 04 03 00 00 00 54 65 61.
        const QByteArray t(utf8);
        byte(4).u32(quint32(t.size()));
        m_bytes.append(t);
        return *this;
    }
    Bytes &real(double v) { return byte(2).f64(v); }
    // Integers have their own tag but are stored as a double, so values beyond 2^53 may lose
    // precision.
    Bytes &integer(qint64 v) { return byte(1).f64(double(v)); }
    Bytes &flag(bool v) { return byte(3).byte(v ? 1 : 0); }
    Bytes &null() { return byte(0); }
    // Writes only the tag and count; the caller must append exactly that many values next.
    Bytes &list(quint32 count) { return byte(10).u32(count); }
    // Writes only the header. Each field must follow as field(index) and then its value:
    // record(12, 1).field(0).list(1) gives 2c 01 00 0a 01 00 00 00.
    Bytes &record(int typeId, int fields) { return byte(32 + typeId).byte(fields); }
    Bytes &field(int index) { return byte(index); }
    // Splices in bytes that are already encoded, adding no tag or length.
    Bytes &raw(const QByteArray &bytes)
    {
        m_bytes.append(bytes);
        return *this;
    }
    // Lets a finished chain be passed directly where a QByteArray is expected.
    operator QByteArray() const { return m_bytes; }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

using namespace orders;

inline OrderItemModel sampleItem()
{
    OrderItemModel item;
    item.itemCategoryId = 3;
    item.orderItemPrice = 2.5;
    // Price 2.5 times quantity 2.
    item.subTotal = 5;
    item.itemCartSubTotal = 5;
    item.orderItemQty = 2;
    item.orderItemId = 7;
    item.orderItemName = QStringLiteral("Tea");
    item.itemStatus = 1;
    item.quantity = 2;
    item.customIds = {OrderCustomizationIdModel{QStringLiteral("1"), QStringLiteral("Milk"), QStringLiteral("4,"),
                                                QStringLiteral("1 x Oat")}};
    item.shopId = QStringLiteral("S1");
    item.itemTax = {OrderItemTaxModel{QStringLiteral("VAT"), 0, QStringLiteral("0"), 5}};
    return item;
}

inline OrderDealModel sampleDeal()
{
    OrderDealModel deal;
    deal.dealTaxes = {OrderDealTaxModel{QStringLiteral("9"), 0.5, QStringLiteral("0"), QStringLiteral("GST"), 5}};
    deal.orderDealPrice = 10;
    deal.orderDealQty = 1;
    deal.orderDealDesc = QStringLiteral("Two items");
    deal.orderDealId = 4;
    deal.orderDealName = QStringLiteral("Combo");
    deal.withCustomizePrice = 10;
    deal.subTotal = 10;
    return deal;
}

inline ActiveOrderModel sampleOrder()
{
    OrderKotModel kot;
    kot.kotId = QStringLiteral("K1");
    // Holds one item and one deal, so encoding an order passes through both nested record kinds.
    kot.itemList = {sampleItem()};
    kot.deals = {sampleDeal()};
    kot.kotDateTime = QStringLiteral("01 Jan 2026 10:00 AM");

    ActiveOrderModel order;
    order.orderId = QStringLiteral("O1");
    order.shopId = QStringLiteral("S1");
    order.kotId = QStringLiteral("K1");
    order.captainName = QStringLiteral("Ann");
    order.orderTotalAmount = 12.5;
    order.isOrderSettled = true;
    order.taxList = {OrderTaxModel{QStringLiteral("VAT"), 0.25, QStringLiteral("0"), 5}};
    order.kotList = {kot};
    order.orderDetails.shopId = QStringLiteral("S1");
    order.orderDetails.currency = QStringLiteral("EUR");
    order.orderDetails.decimalPoint = QStringLiteral("2");
    order.orderDetails.deliveryMethod = QStringLiteral("Take Away");
    order.orderDetails.subtotalAmount = 12.5;
    order.orderDetails.totalAmount = 12.5;
    order.orderDetails.orderPersonName = QStringLiteral("Ann");
    order.captainUserId = QStringLiteral("u1");
    return order;
}

inline PastOrderModel samplePastOrder()
{
    PastOrderObjectModel o;
    o.currency = QStringLiteral("EUR");
    o.decimalPoint = QStringLiteral("2");
    o.deliveryMethod = QStringLiteral("Dine In");
    o.deliveryMethodId = 2;
    o.paymentMethodId = 3;
    o.paymentMethod = QStringLiteral("Card");
    o.splitPaymentDetails = {SplitPaymentModel{20, 3, QStringLiteral("Card")}};
    o.shopId = QStringLiteral("S1");
    o.paidAmount = 20;
    o.subtotalAmount = 20;
    o.finalTotalAmount = 20;
    o.splitByPersomAmt = {SplitPersonAmountModel{QStringLiteral("A"), 20}};
    o.userName = QStringLiteral("Guest");
    o.orderId = QStringLiteral("P1");
    o.noOfPerson = QStringLiteral("2");
    o.posOrderId = QStringLiteral("P1");
    o.orderNotes = QStringLiteral("no ice");
    o.seatNo = 1;
    PastOrderModel past;
    // A fixed UTC instant, 2023-11-14 22:13:20, keeps the record the same on every run and in
    // every time zone.
    past.transDate = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);
    past.orderObject = o;
    past.posOrderId = QStringLiteral("P1");
    past.orderId = QStringLiteral("P1");
    return past;
}

}   // namespace ordertest
