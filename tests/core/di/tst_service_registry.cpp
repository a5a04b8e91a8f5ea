// The service registry: sharing, factories, ready instances and its errors.
#include "core/di/service_registry.h"

#include <QTest>

namespace {

struct Cart {
    int lines = 0;
};
struct MenuSync {};
// Keeps a reference to the cart it was built with, so a test can see which object the registry
// supplied.
struct Display {
    explicit Display(Cart &c) : cart(c) {}
    Cart &cart;
};
struct Flaky {};
struct Loop {};
struct Tally {
    virtual ~Tally() = default;
    virtual int total() const = 0;
};
struct Drawer {
    int kicks = 0;
};
struct Ledger {
    virtual ~Ledger() = default;
    int entries = 0;
};
// The interface is its second base, so that its address differs from the
// holder's; the holder counts its own deaths.
struct Till : Ledger, Tally {
    explicit Till(int &deaths) : deaths(deaths) {}
    ~Till() override { ++deaths; }
    int total() const override { return 42; }
    // Refers to a counter in the test, which has to outlive the till because the destructor still
    // writes to it.
    int &deaths;
    Drawer drawer;
};

// Gives the message of a RegistryError, or an empty string when `f` ran through, so a non-empty
// result means the registry refused. Other exception types are not caught here.
template<typename F>
QString errorOf(F &&f)
{
    try {
        f();
    } catch (const di::RegistryError &e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

}   // namespace

// Each case makes a registry of its own instead of using getIt(), so no registration reaches the
// next case.
class TestServiceRegistry : public QObject {
    Q_OBJECT

private slots:
    void lazySingletonIsBuiltOnceAtFirstLookup();
    void factoryGivesNewObjects();
    void readyInstanceIsTheRegisteredObject();
    void secondRegistrationFailsAndKeepsTheFirst();
    void lookupErrorsNameTheType();
    void failedBuilderCanBeRetried();
    void builderReachingItsOwnTypeFails();
    void partsAreServedFromTheirOwner();
    void externalObjectIsServedAndNotOwned();
};

void TestServiceRegistry::lazySingletonIsBuiltOnceAtFirstLookup()
{
    di::ServiceRegistry registry;
    int builds = 0;
    registry.registerLazySingleton<Cart>([&] {
        ++builds;
        return std::make_unique<Cart>();
    });
    QVERIFY(registry.isRegistered<Cart>());
    // Neither registering nor asking isRegistered() runs the builder.
    QCOMPARE(builds, 0);
    Cart &first = registry.get<Cart>();
    Cart &second = registry.get<Cart>();
    QCOMPARE(&first, &second);
    QCOMPARE(registry.find<Cart>(), &first);
    QCOMPARE(builds, 1);
}

void TestServiceRegistry::factoryGivesNewObjects()
{
    di::ServiceRegistry registry;
    registry.registerFactory<MenuSync>([] { return std::make_unique<MenuSync>(); });
    auto a = registry.create<MenuSync>();
    auto b = registry.create<MenuSync>();
    QVERIFY(a && b);
    // Both objects are alive at this point, so different addresses do mean different objects.
    QVERIFY(a.get() != b.get());
    // A factory entry has no shared object, so get() has nothing to return and fails.
    QVERIFY(!errorOf([&] { registry.get<MenuSync>(); }).isEmpty());
}

void TestServiceRegistry::readyInstanceIsTheRegisteredObject()
{
    di::ServiceRegistry registry;
    registry.registerLazySingleton<Cart>([] { return std::make_unique<Cart>(); });
    // A ready instance built from a lazy entry builds that entry now.
    Display &display = registry.registerInstance(std::make_unique<Display>(registry.get<Cart>()));
    // Fetching the cart for the display's constructor was its first lookup, and that ran the
    // builder.
    QVERIFY(registry.isBuilt<Cart>());
    QCOMPARE(&registry.get<Display>(), &display);
    QCOMPARE(&display.cart, &registry.get<Cart>());
}

void TestServiceRegistry::secondRegistrationFailsAndKeepsTheFirst()
{
    di::ServiceRegistry registry;
    registry.registerLazySingleton<Cart>([] {
        auto c = std::make_unique<Cart>();
        // Marks the first builder's cart. Had the second registration replaced it, `lines` would
        // be 0.
        c->lines = 1;
        return c;
    });
    const QString error =
        errorOf([&] { registry.registerLazySingleton<Cart>([] { return std::make_unique<Cart>(); }); });
    QVERIFY2(error.contains(QLatin1String("Cart")), qPrintable(error));
    QCOMPARE(registry.get<Cart>().lines, 1);
}

void TestServiceRegistry::lookupErrorsNameTheType()
{
    di::ServiceRegistry registry;
    QVERIFY(!registry.isRegistered<Cart>());
    QCOMPARE(registry.find<Cart>(), nullptr);   // the one lookup that does not throw
    const QString error = errorOf([&] { registry.get<Cart>(); });
    QVERIFY2(error.contains(QLatin1String("Cart")), qPrintable(error));
    QVERIFY(!errorOf([&] { registry.create<MenuSync>(); }).isEmpty());
}

void TestServiceRegistry::failedBuilderCanBeRetried()
{
    di::ServiceRegistry registry;
    bool causeGone = false;
    // Captures causeGone by reference, so the same registered builder fails first and succeeds
    // once the flag is turned.
    registry.registerLazySingleton<Flaky>([&]() -> std::unique_ptr<Flaky> {
        if (!causeGone)
            throw std::runtime_error("store not open");
        return std::make_unique<Flaky>();
    });
    // The builder's own exception comes out of get(), and the entry is left unbuilt instead of
    // half done.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, registry.get<Flaky>());
    QVERIFY(!registry.isBuilt<Flaky>());
    causeGone = true;
    Flaky &built = registry.get<Flaky>();
    QCOMPARE(&registry.get<Flaky>(), &built);
}

void TestServiceRegistry::builderReachingItsOwnTypeFails()
{
    di::ServiceRegistry registry;
    registry.registerLazySingleton<Loop>([&] {
        // Cart is registered only further down. That is fine, since the builder does not run
        // before the first lookup.
        registry.get<Cart>();
        return std::make_unique<Loop>();
    });
    registry.registerLazySingleton<Cart>([&] {
        registry.get<Loop>();   // Loop -> Cart -> Loop
        return std::make_unique<Cart>();
    });
    const QString error = errorOf([&] { registry.get<Loop>(); });
    QVERIFY2(error.contains(QLatin1String("Loop")), qPrintable(error));
    // The error passes through both builders, so neither entry may count as built afterwards.
    QVERIFY(!registry.isBuilt<Loop>());
    QVERIFY(!registry.isBuilt<Cart>());
}

void TestServiceRegistry::partsAreServedFromTheirOwner()
{
    // Both counters stand outside the inner block, so they can be read when the registry is gone.
    int deaths = 0;
    int builds = 0;
    {
        di::ServiceRegistry registry;
        registry.registerLazySingleton<Till>([&] {
            ++builds;
            return std::make_unique<Till>(deaths);
        });
        // Returning the till as Tally shifts the address to its second base, so a registry that
        // merely reused the owner's address would serve a wrong pointer.
        registry.registerPartOf<Tally, Till>([](Till &till) -> Tally & { return till; });
        registry.registerPartOf<Drawer, Till>([](Till &till) -> Drawer & { return till.drawer; });
        QVERIFY(registry.isRegistered<Tally>());
        QVERIFY(!registry.isBuilt<Till>());
        // The first lookup of a part builds its owner, once.
        Tally &tally = registry.get<Tally>();
        QCOMPARE(builds, 1);
        QCOMPARE(tally.total(), 42);
        // The cast makes the same shift, so both sides have to be the Tally inside the one till.
        QCOMPARE(&tally, static_cast<Tally *>(&registry.get<Till>()));
        // Written through the part and read back through the owner: the drawer is served in place,
        // not as a copy.
        registry.get<Drawer>().kicks = 3;
        QCOMPARE(registry.get<Till>().drawer.kicks, 3);
        QCOMPARE(builds, 1);
        QCOMPARE(deaths, 0);
    }
    // Only the owner's entry deletes it.
    QCOMPARE(deaths, 1);
}

// The local store's form of entry: its owner, not the registry, ends it.
void TestServiceRegistry::externalObjectIsServedAndNotOwned()
{
    int deaths = 0;
    {
        // Lives in the outer block, so it is still there when the registry in the inner one ends.
        Till till(deaths);
        {
            di::ServiceRegistry registry;
            QCOMPARE(&registry.registerExternal(till), &till);
            QVERIFY(registry.isBuilt<Till>());
            QCOMPARE(&registry.get<Till>(), &till);
            // Registering a type twice is refused here too, even when it is the same object.
            QVERIFY(!errorOf([&] { registry.registerExternal(till); }).isEmpty());
        }
        // The registry has ended without deleting the till; the one death counted below comes from
        // the till's own scope.
        QCOMPARE(deaths, 0);
    }
    QCOMPARE(deaths, 1);
}

QTEST_GUILESS_MAIN(TestServiceRegistry)
#include "tst_service_registry.moc"
