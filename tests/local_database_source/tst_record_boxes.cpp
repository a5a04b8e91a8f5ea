// Every record type that has a box of its own, written to its box, read
// back after the store is reopened from disk; writes that the record's own
// reader would refuse; replacements of a box's records that fail part way.

#include "local_database_source/order_test_support.h"

#include "local_database_source/models/menu/menu_adapters.h"
#include "local_database_source/models/menu/menu_models.h"
#include "local_database_source/models/menu/menu_sections.h"
#include "local_database_source/models/shop/coupon_models.h"
#include "local_database_source/models/shop/group_discount_models.h"
#include "local_database_source/models/shop/people_models.h"
#include "local_database_source/models/shop/reference_models.h"
#include "local_database_source/models/shop/table_models.h"
#include "local_database_source/models/shop/user_models.h"

#include "core/local_db/local_store.h"
#include "core/local_db/record_type_ids.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using localdb::BoxKey;
using localdb::LocalStore;
using localdb::Status;

namespace {

// Disk::reopen and everyBoxedTypeHasACase both fill their registry through this list. That test
// passes over types without an adapter, so a registration left out here would also drop its types
// from the coverage check without a failure.
void registerAll(localdb::AdapterRegistry &adapters)
{
    menu::registerMenuAdapters(adapters);
    menu::registerSectionAdapters(adapters);
    shop::registerCouponAdapters(adapters);
    shop::registerGroupDiscountAdapters(adapters);
    shop::registerUserAdapters(adapters);
    shop::registerPeopleAdapters(adapters);
    shop::registerReferenceAdapters(adapters);
    shop::registerTableAdapters(adapters);
    orders::registerAdapters(adapters);
}

// A store over one folder that can be closed and opened again, as a
// restart of the program would; it keeps what the store reports.
class Disk {
public:
    // The first opening takes the same path as a restart; m_store is still null then, so the reset
    // in reopen does nothing.
    Disk() { reopen(); }

    LocalStore &store() { return *m_store; }
    const QStringList &reports() const { return m_reports; }

    // Swaps the store for a new one on the same folder, so what is read afterwards has to come
    // from the files. References obtained from store() before the call dangle after it. m_reports
    // is not cleared, so it also holds what earlier stores reported.
    void reopen()
    {
        // The old store goes first. Assigning the new one directly would build it while the old
        // one still existed, and two stores would overlap.
        m_store.reset();
        m_store = std::make_unique<LocalStore>();
        m_store->init(m_dir.path());
        // The lambda captures this, so a Disk has to stay at one address for as long as its store
        // lives.
        m_store->setReporter([this](const QString &message) { m_reports.append(message); });
        // Each new store is given its adapters again, before a box is opened through it.
        registerAll(m_store->adapters());
    }

    // Opens the box on first use, so tests need no opening step, not even after reopen. If the
    // open fails, the caller gets a handle with a null box, and the store is not asked for a box
    // that is not open.
    template<typename T>
    localdb::TypedBox<T> box(const QString &name)
    {
        if (!m_store->isBoxOpen(name) && !m_store->openBox(name).ok())
            return localdb::TypedBox<T>(m_store.get(), name, nullptr);
        return m_store->box<T>(name);
    }

private:
    // Declared before m_store and therefore destroyed after it: the store is gone by the time the
    // folder is deleted.
    QTemporaryDir m_dir;
    std::unique_ptr<LocalStore> m_store;
    QStringList m_reports;
};

// An id that is missing from the record table gives a null name instead of a crash.
QString boxOf(int typeId)
{
    const localdb::RecordTypeInfo *info = localdb::recordTypeInfo(typeId);
    return info ? QString::fromUtf8(info->box) : QString();
}

// One record type: a record to store, and, for the types with a required
// date, the same record without a valid one.
struct Case {
    // Looks up the record's box and its row name; it has to be an id that recordTypeInfo knows,
    // because storedAndReadBack_data uses the result without a null check.
    int typeId;
    // The three functions hide the record's C++ type, so cases of different types fit in one
    // vector and one test body serves them all.
    std::function<Status(Disk &, const BoxKey &)> put;
    std::function<bool(Disk &, const BoxKey &)> readsBack;
    // Left empty for a type without an invalid variant. storedAndReadBack_data tests it as a bool
    // and adds the second row only when it is set.
    std::function<Status(Disk &, const BoxKey &)> putInvalid;
};

// The last place where T is known: it wraps the record in closures that own copies of it, so the
// case outlives the arguments. The comparison uses the operator== of T, which means a field left
// out of that operator is not checked by the round trip.
template<typename T>
Case caseOf(int typeId, T record, std::function<void(T &)> invalidate = {})
{
    Case c;
    c.typeId = typeId;
    c.put = [typeId, record](Disk &disk, const BoxKey &key) { return disk.box<T>(boxOf(typeId)).put(key, record); };
    c.readsBack = [typeId, record](Disk &disk, const BoxKey &key) {
        // A missing record gives an empty optional and counts as false, the same as a record that
        // differs.
        const std::optional<T> read = disk.box<T>(boxOf(typeId)).get(key);
        return read && *read == record;
    };
    if (invalidate) {
        c.putInvalid = [typeId, record, invalidate](Disk &disk, const BoxKey &key) {
            // The captured record is const inside the closure and is the one that put and
            // readsBack use, so the damage is done to a copy.
            T bad = record;
            invalidate(bad);
            return disk.box<T>(boxOf(typeId)).put(key, bad);
        };
    }
    return c;
}

// The value ends in 006 milliseconds on purpose of the comparison: a date stored in whole seconds
// would come back as a different value and fail.
const QDateTime kWhen = QDateTime::fromMSecsSinceEpoch(1704164645006, Qt::UTC);

// The shared noDate step in cases() clears createdDate, and the bad list in replacements() does
// the same; the other fields stay valid, so the date alone causes the refusal.
shop::OfflinePaymentMethodDataModel paymentMethod(int id, const QString &name)
{
    shop::OfflinePaymentMethodDataModel m;
    m.id = id;
    m.shopId = 2;
    m.paymentMethodName = name;
    m.status = 1;
    m.createdDate = kWhen;
    return m;
}

// createdDate is a QDateTime and is what the invalid variants clear. updatedDate is plain text and
// plays no part in them.
shop::OfflineUserModel user(int id, const QString &name)
{
    shop::OfflineUserModel u;
    u.id = id;
    u.userName = name;
    u.emailId = name + QStringLiteral("@example.org");
    u.password = QStringLiteral("hash");
    u.firstName = name;
    u.userType = 2;
    u.shopId = 2;
    u.status = 1;
    u.createdDate = kWhen;
    u.updatedDate = QStringLiteral("2024-01-02");
    return u;
}

shop::CouponModel coupon(int id, const QString &code)
{
    shop::CouponModel c;
    c.id = id;
    c.shopId = QStringLiteral("2");
    c.type = QStringLiteral("flat");
    c.couponCode = code;
    c.expires = kWhen;
    c.discount = QStringLiteral("5");
    c.categoryList = QList<shop::CategoryList>{};
    c.orderMethod = QStringLiteral("1, 2");
    return c;
}

// One category with one item inside. cases() stores the whole as a CategoryList and its item alone
// as an ItemList, so the item is covered both nested and in a box of its own.
shop::CategoryList categoryList()
{
    shop::ItemList item;
    item.itemId = 4;
    item.itemName = QStringLiteral("Tea");
    shop::CategoryList list;
    list.categoryId = 3;
    list.categoryName = QStringLiteral("Drinks");
    list.itemList = {item};
    return list;
}

// The table inside carries a fractional position, 10.5, which would not survive being stored as an
// integer.
shop::ServiceModel service(const QString &id)
{
    shop::ServiceModel s;
    s.serviceType = QStringLiteral("Resturant");
    s.serviceId = id;
    s.icon = QStringLiteral("icon.png");
    s.childName = QStringLiteral("Ground");
    shop::TableChild table(QStringLiteral("t1"), shop::ServiceShape::circle, QStringLiteral("1"));
    table.number = 4;
    table.positionX = 10.5;
    s.tables = {table};
    s.sectionName = QStringLiteral("Main");
    return s;
}

// The values are matched to fields by position, so a change in the field order of
// OfflineStaffDetails has to be followed here. Several neighbours are strings, and a swap among
// them would still compile.
shop::OfflineStaffDetails staff(int id, const QString &name)
{
    return shop::OfflineStaffDetails{
        id, name, QStringLiteral("4"), QStringLiteral("555"), QString(), QStringLiteral("1")};
}

shop::OfflineCustomerDataModel customer(const QString &phone)
{
    shop::OfflineCustomerDataModel c;
    c.shopId = QStringLiteral("2");
    c.name = QStringLiteral("Ann");
    c.phoneNumber = phone;
    c.synced = true;
    c.carNumber = QStringLiteral("AB 1");
    return c;
}

// The count field and the length of the list come from the same argument and agree. Ids start at
// 7: with customers = 2 the list holds 7 and 8. The second argument exists for the credit summary
// replacement, which needs a new record longer than the old one.
shop::OfflineCreditCustomerModel creditSummary(double given, int customers = 1)
{
    shop::OfflineCreditCustomerModel summary;
    summary.totalGivenCredit = given;
    summary.creditCustomersCount = customers;
    for (int i = 0; i < customers; ++i) {
        shop::OfflineCreditCustomer one;
        one.customerId = 7 + i;
        one.firstName = QStringLiteral("Bo");
        one.creditLimit = 100;
        one.isTaxInvoice = true;
        summary.customers.append(one);
    }
    return summary;
}

// holdTime is the required date here; the invalid variant in cases() clears it.
orders::HoldOrderModel heldOrder()
{
    orders::HoldOrderModel hold;
    hold.itemList = {ordertest::sampleItem()};
    hold.orderType = QStringLiteral("Dine In");
    hold.holdTime = kWhen;
    hold.orderNotes = QStringLiteral("window");
    hold.tableNo = QStringLiteral("4");
    hold.noOfPerson = 2;
    hold.deals = QList<orders::OrderDealModel>{ordertest::sampleDeal()};
    return hold;
}

// Built from the innermost record outwards, tax, item, category, menu, because each list takes a
// copy: a change made to item after it was put in the category would not reach the menu.
menu::MenuModel menuModel()
{
    menu::MenuItemTaxModel tax;
    tax.taxname = QStringLiteral("VAT");
    tax.taxpercentage = 5;
    menu::MenuItemModel item;
    item.itemId = 4;
    item.itemName = QStringLiteral("Tea");
    item.price = 2.5;
    item.itemTaxList = QList<menu::MenuItemTaxModel>{tax};
    menu::MenuCategoryModel category;
    category.categryId = 3;
    category.categryName = QStringLiteral("Drinks");
    category.itemListWidget = QList<menu::MenuItemModel>{item};
    menu::MenuDealModel deal;
    deal.dealId = 9;
    deal.dealName = QStringLiteral("Combo");
    menu::MenuModel m;
    m.menuId = QStringLiteral("1");
    m.menuName = QStringLiteral("All day");
    m.categoryList = QList<menu::MenuCategoryModel>{category};
    m.dealList = QList<menu::MenuDealModel>{deal};
    return m;
}

// The vector is built on the first call and not changed afterwards. The pointers from caseFor and
// the references held by the tests therefore stay valid for the whole run.
const std::vector<Case> &cases()
{
    namespace T = localdb::TypeIds;
    using namespace shop;
    static const std::vector<Case> all = [] {
        std::vector<Case> c;
        // A default-constructed QDateTime is invalid. The lambda is generic so that both record
        // types with a createdDate field can share it.
        const auto noDate = [](auto &r) { r.createdDate = QDateTime(); };
        c.push_back(caseOf(T::OfflineMenuDataModel, menu::OfflineMenuDataModel{{localdb::Value(QStringLiteral("a")),
                                                                                localdb::Value(qint64(3))}}));
        c.push_back(caseOf(T::OfflineMenuDealDataModel, menu::OfflineMenuDealDataModel{{localdb::Value(2.5)}}));
        c.push_back(caseOf(T::MenuSection, menu::MenuSection{{jsonutil::Json{{"name", "Soups"}, {"position", 1}}}}));
        c.push_back(caseOf(T::MenuModel, menuModel()));
        c.push_back(caseOf(T::OfflineStaffDetails, staff(3, QStringLiteral("Al Bee"))));
        c.push_back(caseOf(T::OfflineCustomerDataModel, customer(QStringLiteral("555"))));
        c.push_back(caseOf(T::OfflineCreditCustomerModel, creditSummary(40)));
        OfflineTableListModel tableList;
        tableList.texts[0] = QStringLiteral("t1");
        tableList.value7 = localdb::Value(qint64(7));
        tableList.flag10 = true;
        // Just the element at index 2 is filled; its neighbours keep their defaults and are stored
        // that way.
        tableList.any16[2] = localdb::Value(QStringLiteral("x"));
        c.push_back(caseOf(T::OfflineTableListModel, tableList));
        c.push_back(caseOf(T::ServiceModel, service(QStringLiteral("s1"))));
        OfflineFloorModel floor;
        floor.floorId = 1;
        floor.floorName = QStringLiteral("Ground");
        floor.shopId = 2;
        c.push_back(caseOf(T::OfflineFloorModel, floor));
        SaveAdminLoginData login;
        login.loginId = localdb::Value(QStringLiteral("admin"));
        login.loginPassword = localdb::Value(QByteArray("sealed"));
        c.push_back(caseOf(T::SaveAdminLoginData, login));
        // The type is spelled out because a lambda is not a std::function, and T could not be
        // deduced from the third argument. Calls without that argument can leave it to deduction.
        c.push_back(caseOf<OfflineUserModel>(T::OfflineUserModel, user(5, QStringLiteral("ann")), noDate));
        c.push_back(caseOf<OfflinePaymentMethodDataModel>(T::OfflinePaymentMethodDataModel,
                                                          paymentMethod(3, QStringLiteral("Card")), noDate));
        OfflineAddressCustomizationModel address;
        address.id = 1;
        address.customLabel = QStringLiteral("Floor");
        address.displayPosition = 2;
        address.isVisible = 1;
        c.push_back(caseOf(T::OfflineAddressCustomizationModel, address));
        OfflineMasterReasonDataModel master;
        master.id = 1;
        master.reasonType = QStringLiteral("void");
        c.push_back(caseOf(T::OfflineMasterReasonDataModel, master));
        OfflineShopVoidReasonDataModel shopReason;
        shopReason.id = 2;
        shopReason.shopId = 2;
        shopReason.reason = QStringLiteral("spilt");
        c.push_back(caseOf(T::OfflineShopVoidReasonDataModel, shopReason));
        OfflineVoidReasonDropdownDataModel dropdown;
        dropdown.id = 3;
        dropdown.field2 = QStringLiteral("late");
        c.push_back(caseOf(T::OfflineVoidReasonDropdownDataModel, dropdown));
        OfflineVoidKotListModel voidKot;
        voidKot.field0 = localdb::Map{{localdb::Value(QStringLiteral("k")), localdb::Value(qint64(1))}};
        voidKot.field2 = QStringLiteral("K1");
        voidKot.field7 = kWhen;
        c.push_back(caseOf(T::OfflineVoidKotListModel, voidKot));
        OfflineVoidKotItemListModel voidItem;
        voidItem.field1 = true;
        voidItem.field3 = QStringLiteral("Tea");
        c.push_back(caseOf(T::OfflineVoidKotItemListModel, voidItem));
        NotificationModel note;
        note.name = QStringLiteral("order ready");
        note.field2 = true;
        note.id = 4;
        c.push_back(caseOf(T::NotificationModel, note));
        // A coupon may lack an expiry: it is stored and read back without one.
        CouponModel noExpiry = coupon(1, QStringLiteral("TEN"));
        noExpiry.expires = QDateTime();
        c.push_back(caseOf(T::CouponModel, noExpiry));
        c.push_back(caseOf(T::CategoryList, categoryList()));
        // first() refers into a temporary list that lives to the end of this statement; caseOf
        // takes the item by value, so the case keeps its own copy.
        c.push_back(caseOf(T::ItemList, categoryList().itemList.first()));
        c.push_back(caseOf(T::ChargeModel, ChargeModel{QStringLiteral("Service"), 10, QStringLiteral("Dine In")}));
        GroupDiscountDataModel group;
        group.categoryId = 3;
        group.itemId = {4, 5};
        c.push_back(caseOf(T::GroupDiscountDataModel, group));
        ShopItemModel shopItem;
        shopItem.itemId = 4;
        shopItem.itemName = QStringLiteral("Tea");
        shopItem.price = 2.5;
        ShopCategoryModel shopCategory;
        shopCategory.id = 3;
        shopCategory.categoryName = QStringLiteral("Drinks");
        shopCategory.createdDate = QStringLiteral("2024-01-02");
        shopCategory.items = QList<ShopItemModel>{shopItem};
        c.push_back(caseOf(T::ShopCategoryModel, shopCategory));
        c.push_back(caseOf(T::ActiveOrderModel, ordertest::sampleOrder()));
        // noDate does not fit this type, whose required date is transDate, so the case brings its
        // own step; HoldOrderModel below does the same for holdTime.
        c.push_back(caseOf<orders::PastOrderModel>(T::PastOrderModel, ordertest::samplePastOrder(),
                                                   [](orders::PastOrderModel &r) { r.transDate = QDateTime(); }));
        c.push_back(caseOf<orders::HoldOrderModel>(T::HoldOrderModel, heldOrder(),
                                                   [](orders::HoldOrderModel &r) { r.holdTime = QDateTime(); }));
        return c;
    }();
    return all;
}

// Gives nullptr for a type without a case, which is what everyBoxedTypeHasACase tests for.
// storedAndReadBack dereferences the result unchecked, as its ids come from cases() itself. With
// two cases for one id, the first would be used for both rows.
const Case *caseFor(int typeId)
{
    for (const Case &c : cases()) {
        if (c.typeId == typeId)
            return &c;
    }
    return nullptr;
}

// A failure of the next write to a box file: the file size limit of the
// process is set to what the file holds now, so that nothing more can be
// appended to it (and a file emptied first takes back fewer bytes than the
// new records need).
class FullDisk {
public:
    // The limit is in bytes and counts for every file the process writes, so an object of this
    // class should live just as long as the one write that is meant to fail.
    FullDisk(qint64 limit)
    {
#ifdef Q_OS_UNIX
        // By default SIGXFSZ ends the process. Ignored, it lets the write return an error that the
        // store can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_before);
        // Starting from the current limits keeps the hard limit as it was. An ordinary process may
        // raise its soft limit again up to the hard one, and the destructor depends on that.
        rlimit capped = m_before;
        // With a file of 300 bytes the limit is 300: an append starts at offset 300 and fails at
        // once, while a file cut to zero first could take 300 bytes and then fail.
        capped.rlim_cur = rlim_t(limit);
        m_ok = setrlimit(RLIMIT_FSIZE, &capped) == 0;
#else
        Q_UNUSED(limit);
#endif
    }
    // Lifts the limit again, so the test can go on to reopen the store and write the new records
    // with success.
    ~FullDisk()
    {
#ifdef Q_OS_UNIX
        setrlimit(RLIMIT_FSIZE, &m_before);
#endif
    }
    // To be checked before the write: without the limit in place the replacement would simply
    // succeed. On systems other than Unix it stays false.
    bool ok() const
    {
        return m_ok;
    }

private:
#ifdef Q_OS_UNIX
    rlimit m_before{};
#endif
    bool m_ok = false;
};

// One replacement of a box's records: the first call of `replace` stores the
// old records, the second the new ones (more than the old); `invalid` the new
// ones with one whose encode fails, where the record type can have one.
struct Replacement {
    QString box;
    // Fetches the box through the Disk on each call, so the same Replacement works before and
    // after a reopen.
    std::function<Status(Disk &, bool second)> replace;
    // Empty when there is no refused variant; the data function then adds no row for a failing
    // encode.
    std::function<Status(Disk &)> replaceInvalid;
    // A snapshot of the box in a form without the record type, so that the test can compare before
    // and after with QCOMPARE.
    std::function<QList<QByteArray>(Disk &)> stored;
};

// Turns each record into its key, an equals sign and the hex of its encoded bytes. Two snapshots
// are equal when keys, contents and the order given by keys() all agree.
template<typename T>
QList<QByteArray> storedAsText(Disk &disk, const QString &box)
{
    QList<QByteArray> out;
    localdb::TypedBox<T> typed = disk.box<T>(box);
    // The record is dereferenced without a check, which relies on each listed key having a record
    // that can be read.
    for (const BoxKey &key : typed.keys())
        out.append(key.toString().toUtf8() + '=' + ordertest::encode(disk.store().adapters(), *typed.get(key)).toHex());
    return out;
}

// Binds one replacing function to its old and new arguments. Arg is whatever that function takes:
// a list for most, a CouponDownload for coupons, a single record for the credit summary. Both
// types are named at the call, which lets plain functions and template instances convert to the
// std::function parameter.
template<typename T, typename Arg>
Replacement replacementOf(const QString &box, std::function<Status(localdb::TypedBox<T>, const Arg &)> replace, Arg old,
                          Arg fresh, std::optional<Arg> invalid = std::nullopt)
{
    Replacement r;
    r.box = box;
    r.replace = [=](Disk &disk, bool second) { return replace(disk.box<T>(box), second ? fresh : old); };
    if (invalid)
        r.replaceInvalid = [=](Disk &disk) { return replace(disk.box<T>(box), *invalid); };
    r.stored = [box](Disk &disk) { return storedAsText<T>(disk, box); };
    return r;
}

// Built anew on each call, by the data function and again for every row. The map keys serve as row
// names and as the way back from a row to its entry, so they have to be unique.
std::map<QString, Replacement> replacements()
{
    using namespace shop;
    std::map<QString, Replacement> r;
    {
        using L = QList<OfflinePaymentMethodDataModel>;
        // The record that cannot be encoded comes second, after a good one. A replacement that
        // wrote records as it encoded them would leave id 5 behind and be caught.
        L bad = {paymentMethod(5, QStringLiteral("Cash")), paymentMethod(6, QStringLiteral("Voucher"))};
        bad[1].createdDate = QDateTime();
        // Id 4 is in both lists, 3 in the old one alone, 6 and 7 in the new one alone, so a single
        // call has a record to keep, one to drop and two to add.
        r["payment methods by id"] = replacementOf<OfflinePaymentMethodDataModel, L>(
            kPaymentMethodBox, replaceById<OfflinePaymentMethodDataModel>,
            {paymentMethod(3, QStringLiteral("Card")), paymentMethod(4, QStringLiteral("Cash"))},
            {paymentMethod(4, QStringLiteral("Cash")), paymentMethod(6, QStringLiteral("Voucher")),
             paymentMethod(7, QStringLiteral("Online"))},
            bad);
    }
    {
        using L = QList<OfflineUserModel>;
        // A list with nothing but a refused user: had the box been emptied before the encoding,
        // the old users would be gone.
        L bad = {user(5, QStringLiteral("cy"))};
        bad[0].createdDate = QDateTime();
        r["users"] = replacementOf<OfflineUserModel, L>(
            kUserBox, replaceUsers, {user(1, QStringLiteral("ann")), user(2, QStringLiteral("bo"))},
            {user(2, QStringLiteral("bo")), user(3, QStringLiteral("cy")), user(4, QStringLiteral("di"))}, bad);
    }
    {
        const auto download = [](QList<CouponModel> coupons) { return CouponDownload{true, std::move(coupons)}; };
        // Every coupon can be stored, so only a failing write is tried.
        r["coupon download"] = replacementOf<CouponModel, CouponDownload>(
            kCouponBox, storeCouponDownload, download({coupon(1, QStringLiteral("A"))}),
            download({coupon(2, QStringLiteral("B")), coupon(3, QStringLiteral("C"))}));
    }
    {
        using L = QList<std::pair<int, ChargeModel>>;
        // No invalid list is passed, so this entry gets the row with the failing write and no
        // other.
        r["charges"] = replacementOf<ChargeModel, L>(
            kChargeBox, replaceCharges, {{1, ChargeModel{QStringLiteral("Service"), 10, QStringLiteral("Dine In")}}},
            {{2, ChargeModel{QStringLiteral("Packing"), 2, QStringLiteral("Take Away")}},
             {3, ChargeModel{QStringLiteral("Delivery"), 3, QStringLiteral("Home Delivery")}}});
    }
    {
        using L = QList<OfflineStaffDetails>;
        r["staff"] =
            replacementOf<OfflineStaffDetails, L>(kStaffBox, replaceStaff, {staff(1, QStringLiteral("A B"))},
                                                  {staff(2, QStringLiteral("C D")), staff(3, QStringLiteral("E F"))});
    }
    {
        using L = QList<OfflineCustomerDataModel>;
        r["customers"] =
            replacementOf<OfflineCustomerDataModel, L>(kCustomerBox, replaceCustomers, {customer(QStringLiteral("1"))},
                                                       {customer(QStringLiteral("2")), customer(QStringLiteral("3"))});
    }
    // Here one record is replaced by one record. The new data is longer because the summary holds
    // two customers instead of one.
    r["credit summary"] = replacementOf<OfflineCreditCustomerModel, OfflineCreditCustomerModel>(
        kCreditCustomerBox, saveCreditSummary, creditSummary(10, 1), creditSummary(20, 2));
    {
        using L = QList<ServiceModel>;
        r["services"] = replacementOf<ServiceModel, L>(kServiceBox, refreshServices, {service(QStringLiteral("s1"))},
                                                       {service(QStringLiteral("s2")), service(QStringLiteral("s3"))});
    }
    return r;
}

}   // namespace

// Qt Test runs each _data slot first and then the slot of the same name once per row. The rows
// come from cases() and replacements(), so a new entry there is tested without a change to this
// class.
class TstRecordBoxes : public QObject {
    Q_OBJECT

private slots:
    void everyBoxedTypeHasACase();
    void storedAndReadBack_data();
    void storedAndReadBack();
    void replacingKeepsTheOldRecords_data();
    void replacingKeepsTheOldRecords();
};

void TstRecordBoxes::everyBoxedTypeHasACase()
{
    // A registry by itself is enough here; no store or folder is needed.
    localdb::AdapterRegistry adapters;
    registerAll(adapters);
    QVERIFY2(adapters.errors().isEmpty(), qPrintable(adapters.errors().join('\n')));
    for (const localdb::RecordTypeInfo &info : localdb::kRecordTypes) {
        // Tests the first character of the box name, so types with an empty name are passed over,
        // as are those without an adapter.
        if (*info.box && adapters.isRegistered(info.typeId))
            QVERIFY2(caseFor(info.typeId), info.name);
    }
}

void TstRecordBoxes::storedAndReadBack_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<bool>("invalid");
    for (const Case &c : cases()) {
        const char *name = localdb::recordTypeInfo(c.typeId)->name;
        QTest::newRow(name) << c.typeId << false;
        if (c.putInvalid)
            QTest::addRow("%s with an invalid date", name) << c.typeId << true;
    }
}

// A record read back after a restart equals the one written. A record its
// reader would refuse is not written: the write fails at once, and the box
// reads as before at the next start.
void TstRecordBoxes::storedAndReadBack()
{
    QFETCH(int, typeId);
    QFETCH(bool, invalid);
    const Case &c = *caseFor(typeId);
    Disk disk;
    // The valid record is written in both kinds of row. In the invalid one it shows that a refused
    // write does no harm to what the box already holds.
    const Status stored = c.put(disk, BoxKey(QStringLiteral("k")));
    QVERIFY2(stored.ok(), qPrintable(stored.error()));
    if (invalid) {
        const Status refused = c.putInvalid(disk, BoxKey(QStringLiteral("bad")));
        QVERIFY(!refused.ok());
        // The text ties the refusal to the missing date; a box that could not be opened would also
        // give a failed status.
        QVERIFY2(refused.error().contains(QLatin1String("required")), qPrintable(refused.error()));
        QVERIFY(!disk.store().box(boxOf(typeId))->containsKey(BoxKey(QStringLiteral("bad"))));
    }
    disk.reopen();
    // Opened by hand because the checks below ask the store directly, and not through Disk::box,
    // which would open the box itself.
    QVERIFY(disk.store().openBox(boxOf(typeId)).ok());
    // Checked after the open, so that anything the store reports while reading the file is
    // included.
    QVERIFY2(disk.reports().isEmpty(), qPrintable(disk.reports().join('\n')));
    // Exactly one key: a refused record that had reached the file would show up here even though
    // the box in memory did not have it.
    QCOMPARE(disk.store().box(boxOf(typeId))->keys(), QList<BoxKey>{BoxKey(QStringLiteral("k"))});
    QVERIFY(c.readsBack(disk, BoxKey(QStringLiteral("k"))));
}

void TstRecordBoxes::replacingKeepsTheOldRecords_data()
{
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("encodeFails");
    // The loop keeps the returned map alive until it ends. Its keys are sorted, so the rows come
    // in alphabetical order.
    for (const auto &[name, r] : replacements()) {
        QTest::addRow("%s, write fails", qPrintable(name)) << name << false;
        if (r.replaceInvalid)
            QTest::addRow("%s, encode fails", qPrintable(name)) << name << true;
    }
}

// A replacement that fails leaves the old records, now and after a restart;
// one that succeeds leaves only the new ones.
void TstRecordBoxes::replacingKeepsTheOldRecords()
{
    QFETCH(QString, replacement);
    QFETCH(bool, encodeFails);
    // Taken by value, because the map it comes from is a temporary that is gone after this
    // statement.
    const Replacement r = replacements().at(replacement);
    Disk disk;
    QVERIFY(r.replace(disk, false).ok());
    const QList<QByteArray> old = r.stored(disk);
    // Without this an empty snapshot would equal another empty one, and the comparisons below
    // would prove nothing.
    QVERIFY(!old.isEmpty());

    Status failed;
    if (encodeFails) {
        failed = r.replaceInvalid(disk);
    } else {
#ifndef Q_OS_UNIX
        // QSKIP leaves the test function, so elsewhere the rows with a failing write are skipped
        // while those with a failing encode still run.
        QSKIP("the write failure is made with a file size limit");
#endif
        const QString file = disk.store().box(r.box)->filePath();
        // Lives until the end of this block, so the limit is already lifted when the store is
        // reopened and written again.
        FullDisk full(QFileInfo(file).size());
        QVERIFY(full.ok());
        failed = r.replace(disk, true);
    }
    QVERIFY(!failed.ok());
    // Checked twice: here against the store that saw the failure, then after the reopen against
    // what the file holds.
    QCOMPARE(r.stored(disk), old);
    disk.reopen();
    QCOMPARE(r.stored(disk), old);

    // The same new records now go in, which shows that the box still takes writes after the
    // failure and that the records themselves were not its cause.
    QVERIFY(r.replace(disk, true).ok());
    const QList<QByteArray> fresh = r.stored(disk);
    QVERIFY(fresh != old);
    disk.reopen();
    QCOMPARE(r.stored(disk), fresh);
}

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TstRecordBoxes)
#include "tst_record_boxes.moc"
