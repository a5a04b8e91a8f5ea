#pragma once

#include "admin_module/manage_menu/items/model/item_option_models.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace manageitem {

class FormText;

// One editable row of the batch dialog; the texts belong to the editor.
struct BatchDraft {
    int key = 0;
    FormText *number = nullptr;
    FormText *quantity = nullptr;
    FormText *cost = nullptr;
    QDate purchaseDate;
    std::optional<QDate> expiryDate;
};

// The translated error of each field of one row; none where it is fine.
struct BatchRowErrors {
    std::optional<QString> number;
    std::optional<QString> quantity;
    std::optional<QString> purchaseDate;
    std::optional<QString> cost;
    std::optional<QString> expiryDate;
};

struct BatchCheck {
    // Only rows with an error, by row key.
    QHash<int, BatchRowErrors> errors;
    std::optional<QString> message;
};

// The batch dialog's rows while it is open: the opening stock divided into
// batches with their numbers, quantities, dates and costs. Nothing reaches
// the stock record until `submit` succeeds.
class BatchEditorController : public QObject {
    Q_OBJECT

public:
    BatchEditorController(std::optional<double> defaultCost, const QList<InventoryBatch> &batches, bool requireExpiry,
                          QString unitLabel, double totalStock, QDate today = {}, QObject *parent = nullptr);
    ~BatchEditorController() override;

    double totalStock() const { return m_totalStock; }
    const QString &unitLabel() const { return m_unitLabel; }
    bool requireExpiry() const { return m_requireExpiry; }
    const std::optional<double> &defaultCost() const { return m_defaultCost; }
    const QDate &today() const { return m_today; }
    const QList<BatchDraft> &rows() const { return m_rows; }
    double assigned() const { return m_assigned; }
    // `totalStock` less `assigned`, to 3 decimals.
    double remaining() const;
    bool showErrors() const { return m_showErrors; }

    // `row` below is an index into `rows`; one out of range is ignored.
    // A single row holds the whole stock; otherwise the typed quantity, 0
    // when blank or not a number.
    double quantityOf(int row) const;
    // A new row takes the stock still unassigned, else half of the last row.
    void addBatch();
    // The last row stays.
    void removeBatch(int row);
    // Adds what is still unassigned to the row's quantity.
    void fillRemaining(int row);
    void setPurchaseDate(int row, const QDate &date);
    // An invalid date clears it.
    void setExpiryDate(int row, const QDate &date);

    BatchCheck check() const;
    // The batches, or none after turning the errors on.
    std::optional<QList<InventoryBatch>> submit();

signals:
    void changed();
    void assignedChanged();

private:
    // A cost text as it was put into a row, with the value behind it: an
    // untouched stored cost is given back unrounded.
    struct CostSeed {
        QString text;
        std::optional<double> value;
    };

    void addRow(const QString &number, const QString &quantity, const CostSeed &cost, const QDate &purchaseDate,
                const std::optional<QDate> &expiryDate);
    void disposeRow(const BatchDraft &row);
    // The typed quantities, blank or non-numeric as 0.
    double typedSum() const;
    std::optional<double> costOf(const BatchDraft &row) const;
    void recomputeAssigned();
    void onQuantityTyped();
    void onFieldTyped();
    bool hasRow(int row) const { return row >= 0 && row < m_rows.size(); }

    std::optional<double> m_defaultCost;
    bool m_requireExpiry;
    QString m_unitLabel;
    double m_totalStock;
    QDate m_today;
    QList<BatchDraft> m_rows;
    int m_nextRowKey = 0;
    double m_assigned = 0;
    bool m_showErrors = false;
    QHash<int, CostSeed> m_costSeeds;
};

}   // namespace manageitem
