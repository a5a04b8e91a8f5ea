/*
 * Puts the customisation preferences behind one object that tells its listeners when something
 * changes. The getters read the preferences directly and the setters write them and then emit
 * changed(), so no second copy has to be kept in step. The round-off settings are also sent to the
 * back end after being stored locally. The object also plays a short demo of an order sound, and a
 * timer notices when the sound has ended.
 */
#include "customization/provider/customization_provider.h"

#include "core/prefs/app_pref.h"
#include "core/sound/sound_player.h"
#include "localization/app_localizations.h"
#include "ordering_module/menu/models/menu_type.h"
#include "shared/toast/custom_toast.h"

#include <QTimer>

namespace customization {

namespace {

// The sound player tells no end of playback: its state is looked at instead.
constexpr int kDemoWatchMs = 300;

// The mask drops the alpha byte and the padding keeps leading zeros: red 10, green 168, blue 158
// gives "0AA89E", where an unpadded number would give "AA89E".
QString hexOf(const QColor &color)
{
    return QStringLiteral("%1").arg(color.rgb() & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

}   // namespace

CustomizationProvider::CustomizationProvider(RoundOffRepository &roundOff, PlayerFactory demoPlayer,
                                             FailureNotice failure, QObject *parent)
    : QObject(parent), m_roundOff(roundOff), m_makePlayer(std::move(demoPlayer)), m_failure(std::move(failure))
{
    // Empty functions are replaced with the real player and toast, so the rest of the class can
    // call both without checking them.
    if (!m_makePlayer)
        m_makePlayer = [] { return std::unique_ptr<SoundPlayer>(makeMediaSoundPlayer()); };
    if (!m_failure)
        m_failure = [](const QString &text) { CustomToast::showFailedCustomToast(text); };
}

// Defined here, where SoundPlayer is a complete type, as destroying a unique_ptr to it requires.
CustomizationProvider::~CustomizationProvider() = default;

bool CustomizationProvider::isAutoAcceptOnlineOrder() const
{
    return AppPref::getAutoAcceptOnlineOrder();
}
bool CustomizationProvider::isOnlineKotAutoPrint() const
{
    return AppPref::getOnlineAutoKOTPrint();
}
bool CustomizationProvider::isOnlineBillAutoPrint() const
{
    return AppPref::getOnlineAutoBillPrint();
}
bool CustomizationProvider::isEstimate() const
{
    return AppPref::getIsEstimate().value_or(false);
}
bool CustomizationProvider::isAddressSuggestion() const
{
    return AppPref::getIsAddressSuggestion().value_or(false);
}
bool CustomizationProvider::isItemImage() const
{
    // This preference is text, not a bool: only the exact word "true" means on, and an unset value
    // means off. setItemImage writes the same two words.
    return AppPref::getIsItemImage() == QLatin1String("true");
}
menu::MenuType CustomizationProvider::menuType() const
{
    return menu::fromStorage(AppPref::getMenuType());
}
int CustomizationProvider::roundOffTypeIndex() const
{
    // Keeps a stray stored value within 0 to 7: 9 is read as 7 and -1 as 0. The stored value
    // itself is not corrected.
    return int(qBound(qint64(0), qint64(AppPref::getRoundOffType()), qint64(7)));
}

// A change that affects navigation raises m_navigationPending before the signal, so a listener
// already sees it. A later change without navigation leaves the mark raised.
void CustomizationProvider::persist(bool navigate)
{
    if (navigate)
        m_navigationPending = true;
    emit changed();
}

// Each use defines one setter. The preference is written before persist() signals, because
// listeners answer the signal by reading the getters, which go to AppPref. The last argument says
// whether the change also marks navigation as pending.
#define CUSTOMIZATION_SETTER(Name, Type, Write, navigate)                                                              \
    void CustomizationProvider::Name(Type value)                                                                       \
    {                                                                                                                  \
        AppPref::Write(value);                                                                                         \
        persist(navigate);                                                                                             \
    }

// Only the all-items category, the horizontal orders and the category view type pass true.
CUSTOMIZATION_SETTER(setOnlineBillAutoPrint, bool, setOnlineAutoBillPrint, false)
CUSTOMIZATION_SETTER(setOnlineKotAutoPrint, bool, setOnlineAutoKOTPrint, false)
CUSTOMIZATION_SETTER(setAutoAcceptOnlineOrder, bool, setAutoAcceptOnlineOrder, false)
CUSTOMIZATION_SETTER(setDefaultPrepTimeMinutes, int, setDefaultPrepTimeMinutes, false)
CUSTOMIZATION_SETTER(setPrepTimeStepMinutes, int, setPrepTimeStepMinutes, false)
CUSTOMIZATION_SETTER(setSeparateQty, bool, setIsSeperateQty, false)
CUSTOMIZATION_SETTER(setDeleteItemAutoPrint, bool, setIsDeleteItemAutoPrinter, false)
CUSTOMIZATION_SETTER(setEstimate, bool, setIsEstimate, false)
CUSTOMIZATION_SETTER(setGenerateKotForSettle, bool, setIsGenerateKotForSettle, false)
CUSTOMIZATION_SETTER(setPaymentMethodQuickSettle, bool, setIsPaymentMethodQuickSettle, false)
CUSTOMIZATION_SETTER(setMergeKOT, bool, setIsMergeKOT, false)
CUSTOMIZATION_SETTER(setSeatWiseOrdering, bool, setIsSeatWiseOrdering, false)
CUSTOMIZATION_SETTER(setManualQuantity, bool, setIsManualQuantity, false)
CUSTOMIZATION_SETTER(setPayLaterDefault, bool, setIsPayLaterDefault, false)
CUSTOMIZATION_SETTER(setAddressSuggestion, bool, setIsAddressSuggestion, false)
CUSTOMIZATION_SETTER(setCarNumber, bool, setIsCarNumber, false)
CUSTOMIZATION_SETTER(setWhatsappField, bool, setIsWhatsappField, false)
CUSTOMIZATION_SETTER(setItemNotes, bool, setIsItemNotes, false)
CUSTOMIZATION_SETTER(setItemPrice, bool, setIsItemPrice, false)
CUSTOMIZATION_SETTER(setFixedItemCard, bool, setIsFixedItemCard, false)
CUSTOMIZATION_SETTER(setItemDefaultImage, bool, setIsItemDefaultImage, false)
CUSTOMIZATION_SETTER(setAllItemsCategory, bool, setIsAllItemsCategory, true)
CUSTOMIZATION_SETTER(setHorizontalOrders, bool, setIsVerticalOrderDetails, true)
CUSTOMIZATION_SETTER(setCategoryViewType, const QString &, setMenuType, true)
CUSTOMIZATION_SETTER(setItemSortingEnabled, bool, setIsItemSortingEnable, false)
CUSTOMIZATION_SETTER(setItemSortOrder, const QString &, setItemListSortOrder, false)
CUSTOMIZATION_SETTER(setActiveOrderSortOrder, const QString &, setActiveOrderSortOrder, false)
CUSTOMIZATION_SETTER(setCategoryFontSize, double, setCategoryNameFontSize, false)
CUSTOMIZATION_SETTER(setItemFontSize, double, setItemNameFontSize, false)

#undef CUSTOMIZATION_SETTER

void CustomizationProvider::setItemImage(bool on)
{
    AppPref::setISItemImage(on ? QStringLiteral("true") : QStringLiteral("false"));
    persist();
}

void CustomizationProvider::setItemCardColor(const QColor &color)
{
    AppPref::setItemCardColor(hexOf(color));
    persist();
}

void CustomizationProvider::resetItemCardColor()
{
    AppPref::setItemCardColor(QStringLiteral("0AA89E"));
    persist();
}

void CustomizationProvider::setOnlineOrderSound(const QString &asset)
{
    // Choosing a sound ends a demo that is still playing, whichever sound it was.
    stopSoundDemo();
    AppPref::setOnlineOrderSound(asset);
    persist();
}

void CustomizationProvider::failed()
{
    m_failure(l10n::tr("something_went_wrong_please_try_again"));
}

// The local preference is stored and announced first, so the screen does not wait for the network.
// If the back end call fails, the failure notice is shown and the local value stays as set.
QCoro::Task<> CustomizationProvider::setRoundOff(bool on)
{
    auto storing = AppPref::setIsRoundOff(on);
    co_await std::move(storing);
    emit changed();
    auto sending = m_roundOff.updateFlag(on ? QStringLiteral("1") : QStringLiteral("0"));
    if (!co_await std::move(sending))
        failed();
    emit changed();
}

// Both preferences are stored before the signal, so listeners do not see a new type with an old
// sign. As in setRoundOff, a failed call leaves them in place. The sign is taken by value because
// it is still read after the first wait.
QCoro::Task<> CustomizationProvider::applyRoundOff(QString sign, int index)
{
    auto typing = AppPref::setRoundOffType(index);
    co_await std::move(typing);
    auto moding = AppPref::setRoundOffMode(sign);
    co_await std::move(moding);
    emit changed();
    auto sending = m_roundOff.updateType(roundOffRuleName(sign, index), QString::number(index));
    if (!co_await std::move(sending))
        failed();
}

void CustomizationProvider::toggleSoundDemo(const QString &asset)
{
    // Must be read before stopSoundDemo(), which clears the mark. While A plays, a toggle of A
    // only stops it, and a toggle of B stops A and starts B.
    const bool wasThis = m_playingDemo == asset;
    stopSoundDemo();
    if (wasThis)
        return;
    // The player and its timer are made on first use and then kept. If the factory gives no
    // player, nothing is marked as playing and the next toggle tries again.
    if (!m_demoPlayer) {
        m_demoPlayer = m_makePlayer();
        if (!m_demoPlayer)
            return;
        m_demoWatch = new QTimer(this);
        m_demoWatch->setInterval(kDemoWatchMs);
        connect(m_demoWatch, &QTimer::timeout, this, [this] {
            // Playback is polled, so the end is noticed at the next tick: a sound of 1000 ms is
            // cleared at about 1200 ms. The player can be used unchecked, as the timer is created
            // only once there is one.
            if (m_playingDemo && !m_demoPlayer->isPlaying()) {
                m_demoWatch->stop();
                m_playingDemo.reset();
                emit changed();
            }
        });
    }
    m_playingDemo = asset;
    emit changed();
    try {
        m_demoPlayer->setLooping(false);
        m_demoPlayer->play(asset);
        m_demoWatch->start();
    } catch (const std::exception &) {
        // Not reported; the mark stays until the next toggle or stop.
    }
}

void CustomizationProvider::stopSoundDemo(bool notify)
{
    // With no demo marked there is nothing to stop or announce, so callers need not check first.
    if (!m_playingDemo)
        return;
    // The mark is cleared before the signal, so listeners already see that no demo is playing.
    // With notify false the stop happens without a signal.
    m_playingDemo.reset();
    if (m_demoWatch)
        m_demoWatch->stop();
    if (notify)
        emit changed();
    if (m_demoPlayer)
        m_demoPlayer->stop();
}

}   // namespace customization
