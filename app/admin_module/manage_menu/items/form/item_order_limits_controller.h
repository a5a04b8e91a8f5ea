#pragma once

#include "admin_module/manage_menu/items/model/item_detail_model.h"

#include <QObject>

#include <optional>

namespace manageitem {

class FormText;

enum class OrderLimitError {
    belowOne,      // a switched-on quantity is below 1
    minAboveMax,   // the minimum is above a switched-on maximum
};

// The sold-out mark and the two per-order quantity limits of one item form.
// A limit switched off keeps its typed number for when it is switched on
// again, and reads as absent meanwhile.
class ItemOrderLimitsController : public QObject {
    Q_OBJECT

public:
    explicit ItemOrderLimitsController(QObject *parent = nullptr);

    FormText &maxQuantityText() const { return *m_max; }
    FormText &minQuantityText() const { return *m_min; }

    bool isExpanded() const { return m_isExpanded; }
    bool isSoldOut() const { return m_isSoldOut; }
    bool hasMax() const { return m_hasMax; }
    bool hasMin() const { return m_hasMin; }

    // Fills the three settings from the stored record; notifies once.
    void seed(const ItemOrderLimits &limits);

    // Absent while the limit is off, empty or not a whole number.
    std::optional<qint64> maxQuantity() const;
    std::optional<qint64> minQuantity() const;
    std::optional<OrderLimitError> minError() const;
    std::optional<OrderLimitError> maxError() const;

    // Notify only on a change.
    void setSoldOut(bool value);
    void setMaxLimit(bool value);
    void setMinLimit(bool value);
    void toggleExpanded();

signals:
    void changed();
    // The quantity fields' errors may have moved: a switch or either text.
    void quantitiesChanged();

private:
    FormText *m_max;
    FormText *m_min;
    bool m_isExpanded = false;
    bool m_isSoldOut = false;
    bool m_hasMax = false;
    bool m_hasMin = false;
};

}   // namespace manageitem
