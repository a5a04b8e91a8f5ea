#pragma once

#include "admin_module/manage_menu/items/model/item_option_models.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class ElidedLabel;

namespace manageitem {

class ItemFormController;
class ItemInventoryController;
class ItemOptionsController;
class ItemVariantsController;

// The colours of the per-variant stock views.
namespace variantlook {
inline constexpr QRgb kLightOutline = 0xFFC7C7C8;
inline constexpr QRgb kSetUpGreen = 0xFF16803A;
inline constexpr QRgb kSetUpAmber = 0xFF9A5B00;
// The teal of the header bands, shown at 20 %.
inline constexpr QRgb kBandTeal = 0xFF3BB9B1;
inline constexpr QRgb kChipFill = 0xFFF2F8F7;
inline constexpr QRgb kMutedText = 0xFF6B7280;
QColor bandTint();
}   // namespace variantlook

// A variant's stock and alert texts ("12 kg", "2 kg"); the number alone
// without a unit.
QString variantStockText(const ItemInventoryController &stock);
QString variantAlertText(const ItemInventoryController &stock);
// The size name, two blanks and the price as money; a blank or unreadable
// price counts 0.
QString variantPriceLine(const QString &sizeName, const QString &price);
// "Variants (3)".
QString variantsTitle(qsizetype count);
// "2 of 3 variants set up", green once all are, amber before.
QString variantsSetUpText(int done, qsizetype total);
QColor variantsSetUpColor(int done, qsizetype total);
// The title of a variant's batch dialog: the item name, " · " and the size
// name; the size name alone without an item name.
QString variantBatchTitle(const QString &itemName, const QString &sizeName);

// A box with a rounded border (dashed on request), a fill and optionally a
// tinted band from its top down to the bottom of one of its children.
class VariantStockBox : public QWidget {
    Q_OBJECT

public:
    struct Look {
        QColor fill = Qt::white;
        QColor border = QColor::fromRgba(variantlook::kLightOutline);
        int radius = 8;
        bool dashed = false;
        QColor band;
    };

    explicit VariantStockBox(Look look, QWidget *parent = nullptr);

    void setBand(QWidget *band) { m_band = band; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
    QPointer<QWidget> m_band;
};

// Tells the views over a variant list when to rebuild: only when the list
// or its set-up count changed, not on every notice of the holder.
class VariantListWatch : public QObject {
    Q_OBJECT

public:
    explicit VariantListWatch(ItemVariantsController &variants, QObject *parent = nullptr);

signals:
    void changed();

private:
    std::pair<int, QList<AssignedVariantModel>> m_seen;
};

// The stock line of a set-up variant, following what is typed into its
// stock. With `alertOnlyWhenSaved`, stock held by the server shows only
// the alert.
class VariantStockLine : public QWidget {
    Q_OBJECT

public:
    VariantStockLine(ItemInventoryController &stock, bool alertOnlyWhenSaved, QWidget *parent = nullptr);

    QString text() const;

private:
    void refresh();

    QPointer<ItemInventoryController> m_stock;
    bool m_alertOnlyWhenSaved;
    ElidedLabel *m_label;
};

// A variant's batch tile while `flags` (the item's stock, or the variant's
// own where each variant has its batch switches) tracks batches; nothing
// otherwise. Without set-up stock the tile waits for it.
class VariantBatchTile : public QWidget {
    Q_OBJECT

public:
    VariantBatchTile(ItemFormController &form, AssignedVariantModel variant, ItemInventoryController &flags,
                     QWidget *parent = nullptr);

private:
    void refresh();

    QPointer<ItemFormController> m_form;
    AssignedVariantModel m_variant;
    QPointer<ItemInventoryController> m_flags;
    std::optional<std::pair<bool, bool>> m_shown;
    QWidget *m_tile = nullptr;
};

// Shown where an item has no variants yet: a dashed box with an add button.
class VariantInventoryEmptyState : public QWidget {
    Q_OBJECT

public:
    explicit VariantInventoryEmptyState(std::function<void()> onAdd, QWidget *parent = nullptr);
};

// The add form's per-variant stock list: every variant with its price,
// its stock state, a set-up button and, with batch tracking, its batch tile.
class VariantStockPanel : public QWidget {
    Q_OBJECT

public:
    VariantStockPanel(ItemFormController &form, std::function<void()> onManageVariants, QWidget *parent = nullptr);

private:
    void rebuild();
    QWidget *buildList();

    ItemFormController &m_form;
    std::function<void()> m_onManageVariants;
    QWidget *m_content = nullptr;
};

// The edit form's variant summary: the names and a button to the
// per-variant stock screen.
class VariantInventoryPanel : public QWidget {
    Q_OBJECT

public:
    VariantInventoryPanel(ItemOptionsController *itemOptions, std::function<void()> onManageVariants,
                          QWidget *parent = nullptr);

private:
    void refresh();

    QPointer<ItemOptionsController> m_options;
    std::function<void()> m_onManageVariants;
    std::optional<QList<AssignedVariantModel>> m_shown;
    QWidget *m_content = nullptr;
};

}   // namespace manageitem
