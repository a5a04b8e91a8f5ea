#pragma once

// Fakes and set-up shared by the tests of the app bars, the drawer and the
// language screens.
#include "core/network/connectivity_provider.h"
#include "core/network/network_service.h"
#include "core/prefs/app_pref.h"
#include "core/sound/sound_player.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "online_order_module/provider/online_order_provider.h"
#include "ordering_module/cart/cart_provider.h"
#include "print_module/controller/printer_provider.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace chrometest {

// Answers what the test sets; set() also reports the change as the real
// checker would.
class FakeChecker final : public ReachabilityChecker {
public:
    bool online = true;
    QCoro::Task<bool> hasInternetAccess() override { co_return online; }
    void set(bool now)
    {
        online = now;
        report(now ? ReachabilityStatus::Connected : ReachabilityStatus::Disconnected);
    }
};

// Prints nothing: printEst waits until the test releases it and then answers
// what the test set.
class FakePrinter final : public PrinterProvider {
    Q_OBJECT

public:
    using PrinterProvider::PrinterProvider;

    int printCalls = 0;
    bool answer = true;
    bool holdPrints = false;
    int drawerKicks = 0;

    QCoro::Task<bool> printEst(print::PrintLines lines) override
    {
        Q_UNUSED(lines);
        ++printCalls;
        if (holdPrints)
            co_await qCoro(this, &FakePrinter::released);
        co_return answer;
    }
    QCoro::Task<> drawerOpen() override
    {
        ++drawerKicks;
        co_return;
    }

    void release() { emit released(); }

signals:
    void released();
};

class FakeSoundPlayer final : public SoundPlayer {
public:
    int stops = 0;
    void play(const QString &) override {}
    void stop() override { ++stops; }
    void setLooping(bool) override {}
    bool isPlaying() const override { return false; }
};

inline QtMessageHandler &previousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

// Keeps the "Localization Error" lines of languages without files quiet.
inline void quietMissingTranslations(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The offscreen fonts lack some scripts of the native language names.
    if (message.contains(QLatin1String("Localization Error"))
        || message.contains(QLatin1String("OpenType support missing")))
        return;
    if (previousHandler())
        previousHandler()(type, context, message);
}

inline void installQuietTranslations()
{
    previousHandler() = qInstallMessageHandler(quietMissingTranslations);
}

// A menu item of its own id for each name, so that adds never merge.
inline menu::MenuItemModel cartLine(const QString &name)
{
    menu::MenuItemModel item;
    item.itemId = int(qHash(name) % 100000) + 1;
    item.itemName = name;
    item.price = 0;
    return item;
}

// Offers an entry in the navigation registry for this test; the fixture
// clears the registry when the test ends.
template<nav::Id id, typename F>
void offer(F &&entry)
{
    nav::registry().provide<id>(nav::Function<id>(std::forward<F>(entry)));
}

// One fresh world per test: preferences, state holders, a navigator host,
// and the estimate print over the fake printer.
struct Chrome {
    QTemporaryDir dir;
    FakeChecker *checker = nullptr;
    std::unique_ptr<CartProvider> cart;
    std::unique_ptr<FakePrinter> printer;
    std::unique_ptr<OnlineOrderProvider> onlineOrders;
    std::unique_ptr<ConnectivityProvider> connectivity;
    FakeSoundPlayer *sound = nullptr;
    QStackedWidget host;

    Chrome()
    {
        AppPref::setStoreFile(dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        auto fake = std::make_unique<FakeChecker>();
        checker = fake.get();
        NetworkService::setChecker(std::move(fake));
        sound = new FakeSoundPlayer;
        setAudioPlayer(sound);
        navigatorKey().attach(&host);
        host.resize(1280, 720);
        host.show();
        CustomToast::setHost(&host);
    }

    ~Chrome()
    {
        navigatorKey().pushAndRemoveAll(new QWidget);
        // Lets the writes that the widgets started finish before the next store opens.
        QCoro::waitFor(AppPref::flush());
        nav::registry().clear();
    }

    // Builds the holders from the preferences as they stand now.
    ChromeContext context()
    {
        cart = std::make_unique<CartProvider>();
        printer = std::make_unique<FakePrinter>();
        onlineOrders = std::make_unique<OnlineOrderProvider>();
        connectivity = std::make_unique<ConnectivityProvider>();
        QTest::qWait(0);
        ChromeContext built;
        built.cart = cart.get();
        built.printer = printer.get();
        built.onlineOrders = onlineOrders.get();
        built.connectivity = connectivity.get();
        // As the composition root offers it: the cart's lines to the printer.
        if (!nav::registry().offers(nav::Id::PrintEstimate))
            offer<nav::Id::PrintEstimate>([this] { return printer->printEst(cart->cartItems()); });
        return built;
    }

    void goOffline() { checker->set(false); }
};

// Points the assets at the source tree and loads English.
inline void loadEnglish()
{
    assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
    QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QStringLiteral("US")}));
}

}   // namespace chrometest
