#include "print_module/controller/printing_obj.h"

namespace {

QString text(const nlohmann::ordered_json &row, const char *key)
{
    const auto found = row.find(key);
    if (found == row.end() || found->is_null())
        return QString();
    return found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString::fromStdString(found->dump());
}

} // namespace

PrintingObj PrintingObj::fromOnlineOrder(const nlohmann::ordered_json &orderRow)
{
    PrintingObj data;
    if (!orderRow.is_object())
        return data;
    data.orderId = text(orderRow, "orderId");
    data.orderMethod = text(orderRow, "delivery_method");
    data.tableNo = text(orderRow, "tableNo");
    data.customerName = text(orderRow, "userName");
    const auto total = orderRow.find("totalAmount");
    if (total != orderRow.end() && total->is_number())
        data.total = total->get<double>();
    data.source = orderRow;
    return data;
}
