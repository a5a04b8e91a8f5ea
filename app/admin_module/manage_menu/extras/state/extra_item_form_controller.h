#pragma once

#include "admin_module/manage_menu/extras/model/manage_extra_models.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>
#include <variant>

namespace manageextra {

// A size offered for per-size prices: a variant master's id and name.
struct ExtraSize {
    qint64 id = 0;
    QString name;
};

// The fields of one open extra item form: name, food type, and a flat price
// or a price per ticked size. The texts are what the owner typed.
class ExtraItemFormController : public QObject {
    Q_OBJECT

public:
    // `item`: the extra being edited, none when adding; `sizes`: the sizes
    // offered at the moment the form opens.
    ExtraItemFormController(std::optional<ManageExtraItemModel> item, QList<ExtraSize> sizes,
                            QObject *parent = nullptr);

    const std::optional<ManageExtraItemModel> &item() const { return m_item; }
    const QList<ExtraSize> &sizes() const { return m_sizes; }
    QString name;
    QString price;
    // One field per offered size; a ticked size that is no longer offered has none.
    QHash<qint64, QString> sizePrices;

    bool isVeg() const { return m_isVeg; }
    bool hasSizes() const { return m_hasSizes; }
    const QSet<qint64> &selectedSizeIds() const { return m_selectedSizeIds; }
    const QHash<qint64, qint64> &sizeRowIds() const { return m_sizeRowIds; }

    void setVeg(bool veg);
    void setHasSizes(bool hasSizes);
    void toggleSize(qint64 sizeId);
    bool isSizeSelected(qint64 sizeId) const { return m_selectedSizeIds.contains(sizeId); }

    // The error text of the first bad field, or the record to save.
    std::variant<QString, ManageExtraItemModel> build() const;

    // 12.0 gives "12", 12.5 gives "12.5".
    static QString trimZeros(double price);

signals:
    void changed();

private:
    std::optional<ManageExtraItemModel> m_item;
    QList<ExtraSize> m_sizes;
    bool m_isVeg = true;
    bool m_hasSizes = false;
    QSet<qint64> m_selectedSizeIds;
    QHash<qint64, qint64> m_sizeRowIds;
};

}   // namespace manageextra
