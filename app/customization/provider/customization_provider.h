#pragma once

#include "customization/round_off/round_off_repository.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QTimer;
class SoundPlayer;

namespace menu {
enum class MenuType;
}

namespace customization {

// The counter's customisation settings. Almost every setter writes one
// preference the rest of the program reads itself, so a change takes effect
// wherever that key is read next; the bill round-off is also kept on the
// back end. One instance for the process.
class CustomizationProvider : public QObject {
    Q_OBJECT

public:
    using PlayerFactory = std::function<std::unique_ptr<SoundPlayer>()>;
    // Failure toast of the round-off calls; the shared toast by default.
    using FailureNotice = std::function<void(const QString &)>;

    explicit CustomizationProvider(RoundOffRepository &roundOff, PlayerFactory demoPlayer = {},
                                   FailureNotice failure = {}, QObject *parent = nullptr);
    ~CustomizationProvider() override;

    bool isAutoAcceptOnlineOrder() const;
    bool isOnlineKotAutoPrint() const;
    bool isOnlineBillAutoPrint() const;
    bool isEstimate() const;
    bool isAddressSuggestion() const;
    bool isItemImage() const;
    menu::MenuType menuType() const;
    int roundOffTypeIndex() const;

    void setOnlineBillAutoPrint(bool on);
    void setOnlineKotAutoPrint(bool on);
    void setAutoAcceptOnlineOrder(bool on);
    void setOnlineOrderSound(const QString &asset);
    void setDefaultPrepTimeMinutes(int minutes);
    void setPrepTimeStepMinutes(int minutes);
    void setSeparateQty(bool on);
    void setDeleteItemAutoPrint(bool on);
    void setEstimate(bool on);
    void setGenerateKotForSettle(bool on);
    void setPaymentMethodQuickSettle(bool on);
    void setMergeKOT(bool on);
    void setSeatWiseOrdering(bool on);
    void setManualQuantity(bool on);
    void setPayLaterDefault(bool on);
    void setAddressSuggestion(bool on);
    void setCarNumber(bool on);
    void setWhatsappField(bool on);
    void setItemNotes(bool on);
    void setItemImage(bool on);
    void setItemPrice(bool on);
    void setFixedItemCard(bool on);
    void setItemDefaultImage(bool on);
    // These three rebuild the ordering workspace (navigationPending).
    void setAllItemsCategory(bool on);
    void setHorizontalOrders(bool on);
    void setCategoryViewType(const QString &stored);
    void setItemSortingEnabled(bool on);
    void setItemSortOrder(const QString &order);
    void setActiveOrderSortOrder(const QString &order);
    // Stored as six upper-case hex digits without "#", alpha dropped.
    void setItemCardColor(const QColor &color);
    void resetItemCardColor();
    void setCategoryFontSize(double size);
    void setItemFontSize(double size);

    // Stored at once; the back end is told, and a failure only toasts.
    QCoro::Task<> setRoundOff(bool on);
    QCoro::Task<> applyRoundOff(QString sign, int index);

    bool navigationPending() const { return m_navigationPending; }
    void consumeNavigation() { m_navigationPending = false; }

    std::optional<QString> playingDemo() const { return m_playingDemo; }
    // Plays the asset once; pressed again while it plays, stops it.
    void toggleSoundDemo(const QString &asset);
    void stopSoundDemo(bool notify = true);

signals:
    void changed();

private:
    void persist(bool navigate = false);
    void failed();

    RoundOffRepository &m_roundOff;
    PlayerFactory m_makePlayer;
    FailureNotice m_failure;
    std::unique_ptr<SoundPlayer> m_demoPlayer;
    QTimer *m_demoWatch = nullptr;
    std::optional<QString> m_playingDemo;
    bool m_navigationPending = false;
};

}   // namespace customization
