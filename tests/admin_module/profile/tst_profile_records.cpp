// The restaurant profile's records: what each reads from the server's JSON
// (strict where the wire fixes a type), what the owner, store and address
// forms send, the day names of the week, and the safe names under which a
// document from the server is written.
#include "admin_module/profile/model/profiel_common_model.h"
#include "admin_module/profile/model/profile_files.h"
#include "admin_module/profile/model/profile_fssai_model.h"
#include "admin_module/profile/model/profile_infomation_model.h"
#include "admin_module/profile/model/profile_store_timing_model.h"
#include "core/utils/text_form.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace profile;
using Json = nlohmann::ordered_json;

namespace {

// Keys stay in the order of the text, since Json is nlohmann's ordered type. Malformed text throws
// nlohmann's own parse error, which fails() below does not catch, so a slip in a test's JSON
// cannot pass for a refused record.
Json parsed(const char *text)
{
    return Json::parse(text);
}

// Whether reading `text` with `read` throws the type error.
template<typename Read>
bool fails(const char *text, Read read)
{
    // The record itself is thrown away; what counts is how the call ends. Any exception other than
    // MapFormError leaves this function, so a reader that fails in a different way does not
    // satisfy the tests.
    try {
        read(parsed(text));
    } catch (const textform::MapFormError &) {
        return true;
    }
    return false;
}

}   // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// its namesake, which then runs once per row. The class holds no state, so the tests do not depend
// on their order.
class TestProfileRecords : public QObject {
    Q_OBJECT

private slots:
    void informationReadsIdsInTheirTextFormAndOtherFieldsStrictly()
    {
        // Ids sent as numbers become text, so 42 is kept as "42". The key "unknown" has no field
        // and is passed over without an error.
        const ProfileInfomationModel info = ProfileInfomationModel::fromJson(parsed(
            R"({"shop_id": 42, "currency_id": 3, "shop_name": "Demo", "owner_eamil": "o@x.test", "countryCode": "+91",
                "cuisineTypes": [{"id": 1, "name": "Indian"}], "currency": "INR", "unknown": 5})"));
        QCOMPARE(info.shopId, QStringLiteral("42"));
        QCOMPARE(info.currencyId, QStringLiteral("3"));
        QCOMPARE(info.ownerEamil, QStringLiteral("o@x.test"));
        // Neither value is in the JSON above, and an absent key leaves the field unset instead of
        // giving an empty text.
        QCOMPARE(info.shopType, std::nullopt);
        QCOMPARE(info.businessTypeId, std::nullopt);
        // The number 42 is fine as an id but is refused as a name: only the ids are turned into
        // text.
        QVERIFY(fails(R"({"shop_id": 42, "shop_name": 42})", ProfileInfomationModel::fromJson));
        // A lone object under shopTypes is refused; it is not read as a list of one.
        QVERIFY(fails(R"({"shopTypes": {"id": 1}})", ProfileInfomationModel::fromJson));
    }

    void ownerAndStoreFormsWriteTheirOwnKeysInOrder()
    {
        ProfileInfomationModel owner;
        owner.shopId = QStringLiteral("1001");
        owner.firstName = QStringLiteral("Ana");
        owner.ownerEamil = QStringLiteral("ana@x.test");
        // Comparing the dumped text fixes the order of the keys as well as their values. Unset
        // fields go out as null and are not left out, and the e-mail that is read under
        // "owner_eamil" is sent under "owner_email".
        QCOMPARE(QString::fromStdString(owner.toJsonOwnerInfo().dump()),
                 QStringLiteral(R"({"shop_id":"1001","firstName":"Ana","lastName":null,"owner_email":"ana@x.test",)"
                                R"("phoneno":null,"promo_code":null})"));
        ProfileInfomationModel store;
        store.shopName = QStringLiteral("Demo");
        store.countryCode = QStringLiteral("+1");
        const Json form = store.toJsonStoreInfo();
        // The keys are collected by walking the form, which follows the order in which they were
        // added. Nlohmann's plain json type would sort them by name and this comparison would
        // fail.
        QStringList keys;
        for (auto it = form.begin(); it != form.end(); ++it)
            keys << QString::fromStdString(it.key());
        QCOMPARE(keys, QStringList({"shop_id", "shop_name", "email_id", "mobileno", "CountryCode", "timezone",
                                    "subdomain", "shoplogo", "business_type_id", "cuisine_type", "shop_type",
                                    "insta_url", "currency_id"}));
        // Using [] on a const Json needs the key to exist. The comparison above ends the test when
        // a key is missing, so this lookup and the next one are reached only with both present.
        QCOMPARE(form["CountryCode"], Json("+1"));
        QVERIFY(form["currency_id"].is_null());
    }

    void commonRecords_data()
    {
        // The kind picks the reader in commonRecords(). On a row that should fail, id and name are
        // placeholders that are never compared.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shouldFail");
        QTest::newRow("store type") << "type"
                                    << R"({"id": 4, "name": "Cafe"})" << 4 << "Cafe" << false;
        // Null is accepted where a wrong type is not: it gives 0 and an empty name, while the text
        // "5" in the next row is refused.
        QTest::newRow("type with nulls") << "type"
                                         << R"({"id": null, "name": null})" << 0 << "" << false;
        QTest::newRow("type id as text") << "type"
                                         << R"({"id": "5", "name": "x"})" << 0 << "" << true;
        QTest::newRow("business type") << "business"
                                       << R"({"id": 2, "category": "Casual"})" << 2 << "Casual" << false;
        QTest::newRow("facility") << "facility"
                                  << R"({"facilityId": 7, "facilityName": "Wi-Fi"})" << 7 << "Wi-Fi" << false;
        // The gallery reader takes its id as text, so "17" becomes 17. Text that is no number, as
        // in the next row, gives 0 without an error, and the name is still read.
        QTest::newRow("gallery id as text")
            << "gallery"
            << R"({"gallery_id": "17", "gallery_image": "a.png"})" << 17 << "a.png" << false;
        QTest::newRow("gallery id not a number")
            << "gallery"
            << R"({"gallery_id": "x", "gallery_image": "b.png"})" << 0 << "b.png" << false;
    }

    void commonRecords()
    {
        QFETCH(QString, kind);
        QFETCH(QString, json);
        QFETCH(int, id);
        QFETCH(QString, name);
        QFETCH(bool, shouldFail);
        // The four readers share one signature, so a single test body serves them all. A kind that
        // matches none of the three names falls through to the gallery reader, so a misspelt kind
        // in a new row would test the wrong one.
        const auto read = [&](const Json &map) {
            return kind == "type"       ? ProfielCommonModel::fromJson(map)
                   : kind == "business" ? ProfielCommonModel::fromBussinessTypeJson(map)
                   : kind == "facility" ? ProfielCommonModel::fromFacilityJson(map)
                                        : ProfielCommonModel::fromGalleryJson(map);
        };
        // The bytes need a variable of their own, because constData() points into them and is used
        // for both reads below.
        const QByteArray text = json.toUtf8();
        QCOMPARE(fails(text.constData(), read), shouldFail);
        // Reading again would throw the same error, this time outside fails(), so a refused row
        // has to stop here.
        if (shouldFail)
            return;
        const ProfielCommonModel record = read(parsed(text.constData()));
        QCOMPARE(record.id, id);
        QCOMPARE(record.name, name);
    }

    void configurationTimeZoneAndCurrency()
    {
        // An empty object is a valid configuration: each of the three lists comes out empty and
        // nothing is thrown.
        const ProfielShopConfigurationModel empty = ProfielShopConfigurationModel::fromJson(parsed("{}"));
        QVERIFY(empty.shopTypes.isEmpty() && empty.cuisineTypes.isEmpty() && empty.shopBusinessTypes.isEmpty());
        QCOMPARE(ProfileTimezoneModel::fromJson(parsed(R"({"Value": "India Standard Time"})")).text, QString());
        // Null gives an empty currency, and the symbol is turned into text whatever its look, so
        // the number 36 becomes "36".
        const ProfileCurrencyModel currency =
            ProfileCurrencyModel::fromJson(parsed(R"({"id": 2, "currency": null, "symbol": 36})"));
        QCOMPARE(currency.currency, QString());
        QCOMPARE(currency.symbol, QStringLiteral("36"));
        // This object has neither an id nor a symbol and is refused, while the one above, with its
        // id present and a null currency, is accepted.
        QVERIFY(fails(R"({"currency": "Euro"})", ProfileCurrencyModel::fromJson));
    }

    void addressReadsCoordinatesAndWritesThemAsTexts()
    {
        // The two coordinates show both outcomes: 21.1702 is kept as a number, while "abc" leaves
        // the longitude unset without throwing. The id is stricter, and the text "9" is refused
        // further down.
        const ProfileAddressModel address = ProfileAddressModel::fromJson(
            parsed(R"({"id": 9, "houseno": 12, "latitude": 21.1702, "longitude": "abc", "city": "Surat"})"));
        QCOMPARE(address.id, 9);
        QCOMPARE(address.houseno, QStringLiteral("12"));
        QCOMPARE(address.latitude, 21.1702);
        QCOMPARE(address.longitude, std::nullopt);
        QVERIFY(fails(R"({"id": "9"})", ProfileAddressModel::fromJson));

        ProfileAddressModel sent;
        sent.latitude = 21.1702;
        sent.longitude = 72.0;
        // This sets the field to an empty text, which is not the same as leaving it alone:
        // address1 is written as "" while the untouched address is written as null.
        sent.address1 = QString();
        const Json form = sent.toJson();
        // Coordinates go out as quoted texts, and a whole number keeps its decimal, so 72.0 is
        // sent as "72.0" and not "72".
        QCOMPARE(QString::fromStdString(form.dump()),
                 QStringLiteral(R"({"id":null,"houseno":null,"address":null,"address1":"","country":null,"state":null,)"
                                R"("city":null,"area":null,"pincode":null,"latitude":"21.1702","longitude":"72.0"})"));
    }

    void timingReadsEitherSpellingAndWritesOne()
    {
        // The flag arrives here as "hrs_Day" with a small h. The null close_day reads as 0, and
        // the closing time, absent from this JSON, reads as empty.
        const ProfileStoreTimingModel day = ProfileStoreTimingModel::fromJson(
            parsed(R"({"id": 3, "days_name": "Tue", "open_time1": "9:00 am", "hrs_Day": 1, "close_day": null})"));
        QCOMPARE(day.hrsDay, 1);
        QCOMPARE(day.closeDay, 0);
        QCOMPARE(day.closeTime1, QString());
        // Times must be text and close_day must be a number; neither is converted from the other
        // form.
        QVERIFY(fails(R"({"open_time1": 900})", ProfileStoreTimingModel::fromJson));
        QVERIFY(fails(R"({"close_day": "1"})", ProfileStoreTimingModel::fromJson));
        ProfileStoreTimingModel sent = day;
        // An unset shop id is left out of the form entirely, unlike the owner's form, which writes
        // null for what is unset.
        sent.shopId.reset();
        const Json form = sent.toJson();
        QVERIFY(form.contains("Hrs_Day") && !form.contains("hrs_Day") && !form.contains("shop_id"));
        QCOMPARE(form.begin().key(), std::string("id"));
    }

    void dayNames_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("abbreviated");
        QTest::newRow("short") << "Tue"
                               << "Tuesday"
                               << "Tue";
        // Case is ignored when matching, but a name already in the wanted form is returned as
        // given: "sUn" expands to "Sunday" and stays "sUn" as the abbreviation. The lower-case
        // "friday" below shows the same the other way round.
        QTest::newRow("short, any case") << "sUn"
                                         << "Sunday"
                                         << "sUn";
        QTest::newRow("full") << "Tuesday"
                              << "Tuesday"
                              << "Tue";
        QTest::newRow("full, lower case") << "friday"
                                          << "friday"
                                          << "Fri";
        // A name that is no day of the week comes back unchanged from both functions.
        QTest::newRow("other") << "Holiday"
                               << "Holiday"
                               << "Holiday";
    }

    void dayNames()
    {
        QFETCH(QString, given);
        QFETCH(QString, full);
        QFETCH(QString, abbreviated);
        QCOMPARE(ProfileStoreTimingModel::getFullDayName(given), full);
        QCOMPARE(ProfileStoreTimingModel::getAbbreviatedDay(given), abbreviated);
    }

    void licenceRecords()
    {
        // A fractional id is cut off, not rounded, so 4.9 gives 4. The licence number may arrive
        // as a number and is kept as text.
        const ProfileFssaiModel record =
            ProfileFssaiModel::fromJson(parsed(R"({"id": 4.9, "fssai_number": 123, "image": null})"));
        QCOMPARE(record.id, 4);
        QCOMPARE(record.fssaiNumber, QStringLiteral("123"));
        QCOMPARE(record.image, QString());
        QVERIFY(fails(R"({"id": "4"})", ProfileFssaiModel::fromJson));
    }

    void documentNamesStayInTheirFolder_data()
    {
        // The content column matters when the server's name is not used: the opening bytes then
        // decide the extension of the replacement.
        QTest::addColumn<QString>("serverName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("written");
        QTest::newRow("clean") << "fssai_7_licence.pdf" << QByteArray("%PDF-1.4") << "fssai_7_licence.pdf";
        // In the C++ literal this is one backslash. It separates folders just as a slash does, so
        // only "x.pdf" remains.
        QTest::newRow("backslash climb") << "..\\x.pdf" << QByteArray("%PDF-1.4") << "x.pdf";
        // The last part, "x", has no extension, so it is not completed to "x.pdf"; the whole name
        // is replaced.
        QTest::newRow("slash climb without extension")
            << "../../etc/x" << QByteArray("%PDF-1.4") << "fssai_license.pdf";
        QTest::newRow("absolute") << "/abs/x.pdf" << QByteArray("%PDF") << "x.pdf";
        // A name that is only an extension counts as no name, and its ".pdf" is ignored: the bytes
        // are those of a PNG, so the file gets ".png".
        QTest::newRow("hidden file") << ".pdf" << QByteArray("\x89PNG") << "fssai_license.png";
        QTest::newRow("dots only") << ".." << QByteArray("\xFF\xD8\xFF") << "fssai_license.jpg";
        QTest::newRow("other extension") << "run.sh" << QByteArray("%PDF") << "fssai_license.pdf";
    }

    void documentNamesStayInTheirFolder()
    {
        QFETCH(QString, serverName);
        QFETCH(QByteArray, content);
        QFETCH(QString, written);
        // The last argument is the stem used when the server's name is replaced, without an
        // extension.
        QCOMPARE(safeDocumentName(serverName, content, QStringLiteral("fssai_license")), written);
    }
};

// This main creates no application object, so a test that needs widgets or an event loop does not
// belong in this class.
QTEST_APPLESS_MAIN(TestProfileRecords)
#include "tst_profile_records.moc"
