#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QLabel;

namespace managemenu {
class ManageMenuButton;
class ManageMenuStatusSwitch;
}   // namespace managemenu

namespace manageitem {

class InventoryCardFrame;
class ItemInventoryController;

// The switch of batch tracking and, while it is on, the expiry option.
class BatchExpiryCard : public QWidget {
    Q_OBJECT

public:
    explicit BatchExpiryCard(ItemInventoryController &stock, QWidget *parent = nullptr);

    managemenu::ManageMenuStatusSwitch *batchSwitch() const { return m_switch; }
    // The expiry option; hidden while batch tracking is off.
    QWidget *expiryOption() const { return m_expiry; }

private:
    void refresh();

    ItemInventoryController &m_stock;
    managemenu::ManageMenuStatusSwitch *m_switch;
    QLabel *m_hint;
    QWidget *m_expiry;
    QWidget *m_expiryMark;
    QLabel *m_expiryHint;
    std::optional<std::pair<bool, bool>> m_shown;
};

// What the batch tile reports, and in which colour.
struct BatchTileStatus {
    enum class Tone { amber, green, red };
    QString text;
    Tone tone = Tone::amber;
};
// Without a stock record: the set-stock-first text.
BatchTileStatus batchTileStatus(const ItemInventoryController *stock, bool showExpiry);
// Amber for work still to do, green for complete, red for a mismatch; the
// tile and the batch dialog's stock summary share them.
QColor batchToneColor(BatchTileStatus::Tone tone);

// The state of a stock's batches with its manage-batches button; without a
// stock record the button is disabled.
class BatchStockTile : public QWidget {
    Q_OBJECT

public:
    BatchStockTile(ItemInventoryController *stock, const QString &title, bool showExpiry,
                   std::function<void()> onManage, QWidget *parent = nullptr);

    QLabel *statusLabel() const { return m_status; }
    managemenu::ManageMenuButton *manageButton() const { return m_manage; }

private:
    void refresh();

    QPointer<ItemInventoryController> m_stock;
    bool m_showExpiry;
    InventoryCardFrame *m_frame;
    QLabel *m_status;
    managemenu::ManageMenuButton *m_manage;
};

}   // namespace manageitem
