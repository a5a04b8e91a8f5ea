// The shop's address fields: their reading, the stored copy the customer
// forms read, the download and upload, and the edits of the working list.
#include "address_test_support.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "local_database_source/models/shop/reference_models.h"
#include "settings/address_customization/address_customization_local_data_source.h"
#include "settings/address_customization/address_customization_model.h"
#include "settings/provider/setting_provider.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using settings::AddressCustomizationModel;
using shop::OfflineAddressCustomizationModel;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

const QString kDownload = QStringLiteral("/api/TablorixWD/GetAddressConfigurationForShop");
const QString kUpload = QStringLiteral("/api/TablorixWD/UpdateAddressConfigurationForShop");
// The expected toasts are text keys, not sentences: this test loads no translations, so the keys
// themselves are shown.
const QString kGeneric = QStringLiteral("something_went_wrong_please_try_again");
const QString kOffline = QStringLiteral("please_check_your_internet_connection");

// A download reply whose "data" is the JSON text of `fields`.
QByteArray reply(const QByteArray &fields)
{
    // Dumping a Json string adds the quotes and escapes the inner ones, so reply("[]") carries
    // "data":"[]", a text and not a list.
    return "{\"success\":true,\"data\":" + QByteArray::fromStdString(jsonutil::Json(fields.toStdString()).dump()) + "}";
}

// The master id is always the id plus 10, so 1 goes with 11 and a mix-up of the two is noticed.
// The label is inserted unescaped and has to be a plain word without quotes or percent signs.
QByteArray field(int id, const char *label, int position, int visible)
{
    return QStringLiteral("{\"id\":%1,\"address_master_id\":%2,\"custom_label\":\"%3\",\"display_position\":%4,"
                          "\"is_visible\":%5}")
        .arg(id)
        .arg(id + 10)
        .arg(QString::fromLatin1(label))
        .arg(position)
        .arg(visible)
        .toUtf8();
}

// Four fields in reply order 1..4, the last hidden.
QByteArray fourFields()
{
    // Ids and positions start out equal, so after a move the ids show where a field went and the
    // positions show the renumbering.
    return reply("[" + field(1, "House", 1, 1) + "," + field(2, "Street", 2, 1) + "," + field(3, "Landmark", 3, 1) + ","
                 + field(4, "Pincode", 4, 0) + "]");
}

// The braces fill the record by position, so the values must keep the order of its fields: id,
// master id, label, position, visibility.
OfflineAddressCustomizationModel stored(int id, const char *label, int position, int visible)
{
    return {id, id + 10, QString::fromLatin1(label), position, visible};
}

// Overloaded for the two record types, the working list here and the stored copy below, so the
// tests compare both by id and order alone.
QList<int> idsOf(const QList<AddressCustomizationModel> &fields)
{
    QList<int> ids;
    for (const AddressCustomizationModel &f : fields)
        ids << f.id;
    return ids;
}

QList<int> idsOf(const QList<OfflineAddressCustomizationModel> &fields)
{
    QList<int> ids;
    for (const OfflineAddressCustomizationModel &f : fields)
        ids << f.id;
    return ids;
}

QList<int> positionsOf(const QList<AddressCustomizationModel> &fields)
{
    QList<int> positions;
    for (const AddressCustomizationModel &f : fields)
        positions << f.displayPosition;
    return positions;
}

}   // namespace

// Follows a field list through the provider: a download fills the stored copy and the working
// list, edits touch only the working list, and an upload sends it and then downloads again. The
// server, the clients and the preferences are shared by all the tests, while the store is new for
// each row.
class TestAddressCustomization : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The server has to run before its address is asked for in the loop below.
        QVERIFY(m_server.start());
        ApiSettings online;
        ApiSettings offline;
        // All three endpoints point to the same place, so the tests do not depend on which one the
        // provider uses.
        for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin, ApiEndpoint::Web}) {
            online.setBaseUrl(endpoint, QUrl(m_server.baseUrl()));
            // Nothing answers at this address, so requests through the second client fail as a
            // lost connection would.
            offline.setBaseUrl(endpoint, QUrl(FakeHttpServer::closedBaseUrl()));
        }
        m_client = std::make_unique<ApiClient>(online);
        m_offline = std::make_unique<ApiClient>(offline);
        // This also saves shop id 1001, which the tests expect in the download query and in each
        // uploaded field.
        QVERIFY(addresstest::startPreferencesAndToasts(m_dir, m_window));
    }

    void init()
    {
        CustomToast::closeAll();
        // The requests are counted and read by index, so those of an earlier row must not remain.
        m_server.clearRequests();
        // A new folder for every row means that the box starts empty and stored fields cannot leak
        // from one row to the next.
        m_boxes = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<localdb::LocalStore>();
        m_store->init(m_boxes->path());
        // The adapters come before the box is opened, since they are what turns its contents into
        // records and back.
        shop::registerReferenceAdapters(m_store->adapters());
        QVERIFY(m_store->openBox(QString::fromLatin1(shop::kAddressCustomizationBox)).ok());
    }

    // Most of the rejected rows break one key of an otherwise complete record, so each shows a
    // separate rule. Nothing is converted: a number given as text, a fraction or a null label is
    // refused.
    void fromJsonIsStrict_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("reads");
        QTest::newRow("complete") << field(1, "House", 2, 1) << true;
        QTest::newRow("hidden as 0") << field(1, "House", 2, 0) << true;
        QTest::newRow("label null") << QByteArray(R"({"id":1,"address_master_id":1,"custom_label":null,)"
                                                  R"("display_position":1,"is_visible":1})")
                                    << false;
        QTest::newRow("label missing") << QByteArray(
            R"({"id":1,"address_master_id":1,"display_position":1,"is_visible":1})")
                                       << false;
        QTest::newRow("label a number") << QByteArray(R"({"id":1,"address_master_id":1,"custom_label":5,)"
                                                      R"("display_position":1,"is_visible":1})")
                                        << false;
        QTest::newRow("id a text") << QByteArray(R"({"id":"1","address_master_id":1,"custom_label":"A",)"
                                                 R"("display_position":1,"is_visible":1})")
                                   << false;
        QTest::newRow("position a fraction") << QByteArray(R"({"id":1,"address_master_id":1,"custom_label":"A",)"
                                                           R"("display_position":1.5,"is_visible":1})")
                                             << false;
        // Visibility is a number, 0 or 1. A JSON true is refused, not read as 1.
        QTest::newRow("visible a flag") << QByteArray(R"({"id":1,"address_master_id":1,"custom_label":"A",)"
                                                      R"("display_position":1,"is_visible":true})")
                                        << false;
        QTest::newRow("not a map") << QByteArray("[1]") << false;
    }

    void fromJsonIsStrict()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, reads);
        // Every row is valid JSON, even "[1]", so a throw can only come from fromJson and not from
        // the parser.
        const jsonutil::Json parsed = jsonutil::Json::parse(json.toStdString());
        if (!reads) {
            QVERIFY_THROWS_EXCEPTION(textform::MapFormError, AddressCustomizationModel::fromJson(parsed));
            return;
        }
        const AddressCustomizationModel read = AddressCustomizationModel::fromJson(parsed);
        QCOMPARE(read.id, 1);
        QCOMPARE(read.addressMasterId, 11);
        QCOMPARE(read.customLabel, QStringLiteral("House"));
        // The position differs from the id in the complete rows, so reading one key in place of
        // the other would be noticed.
        QCOMPARE(read.displayPosition, 2);
        // The upload form carries the shop id as text, in the key order the server knows.
        const jsonutil::Json sent = read.toJson(QStringLiteral("1001"));
        // Compares the dumped text and not the values, so that the order of the keys and the
        // quotes around the shop id are checked as well.
        QCOMPARE(QString::fromStdString(sent.dump()),
                 QStringLiteral(R"({"id":1,"shop_id":"1001","address_master_id":11,"custom_label":"House",)"
                                R"("display_position":2,"is_visible":%1})")
                     .arg(read.isVisible));
    }

    void formsShowTheVisibleFieldsInOrder()
    {
        settings::AddressCustomizationLocalDataSource local(*m_store);
        // An open but empty box gives an empty list, in contrast to the box further down that was
        // never opened.
        QCOMPARE(local.getEnableFields(), QList<OfflineAddressCustomizationModel>{});
        // Stored out of order with one hidden field. By position the order is 8, 9, 7, and the
        // forms skip the hidden 9, which leaves 8 and 7.
        QVERIFY(local.putAll({stored(7, "C", 3, 1), stored(8, "A", 1, 1), stored(9, "B", 2, 0)}).ok());
        QCOMPARE(idsOf(local.getEnableFields()), (QList<int>{8, 7}));
        QCOMPARE(idsOf(local.getAll()), (QList<int>{8, 9, 7}));

        // This store knows its folder but has not opened the box. Reading must then throw, so that
        // a missing box is not taken for a shop without address fields.
        localdb::LocalStore closed;
        QTemporaryDir other;
        closed.init(other.path());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, settings::AddressCustomizationLocalDataSource(closed).getAll());
    }

    // In every row except the first the old field 9 must survive, since the stored copy is
    // replaced only by a complete, readable and non-empty list.
    void download_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QList<int>>("storedIds");
        QTest::addColumn<QString>("toast");
        QTest::newRow("fields replace the stored copy")
            << 200 << fourFields() << false << QList<int>{1, 2, 3, 4} << QString();
        // An empty list is a valid answer and raises no toast, but it does not wipe the fields
        // that are already stored.
        QTest::newRow("an empty list keeps it") << 200 << reply("[]") << false << QList<int>{9} << QString();
        // The first field is fine and still not stored: one bad entry rejects the whole list, so
        // the forms never get half of it.
        QTest::newRow("a null label fails the whole list")
            << 200
            << reply("[" + field(1, "House", 1, 1)
                     + R"(,{"id":2,"address_master_id":2,"custom_label":null,"display_position":2,"is_visible":1}])")
            << false << QList<int>{9} << kGeneric;
        QTest::newRow("data a list, not a text")
            << 200 << QByteArray("{\"data\":[" + field(1, "House", 1, 1) + "]}") << false << QList<int>{9} << kGeneric;
        // The text parses, but to an object; a list is required.
        QTest::newRow("data a text that is no list")
            << 200 << QByteArray(R"({"data":"{}"})") << false << QList<int>{9} << kGeneric;
        // The body is the good one from the first row, so it is the status alone that makes the
        // download fail.
        QTest::newRow("server error") << 500 << fourFields() << false << QList<int>{9} << kGeneric;
        QTest::newRow("no connection") << 200 << fourFields() << true << QList<int>{9} << kOffline;
    }

    void download()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, offline);
        QFETCH(QList<int>, storedIds);
        QFETCH(QString, toast);
        settings::AddressCustomizationLocalDataSource local(*m_store);
        // Stored beforehand so that a kept copy can be told from a replaced one.
        QVERIFY(local.putAll({stored(9, "Old", 1, 1)}).ok());
        m_server.reply("GET", kDownload, CannedReply::json(body, status));

        settings::SettingProvider provider(offline ? *m_offline : *m_client, *m_store);
        // Failures end inside the provider as toasts. Nothing is thrown here, and the loading flag
        // must be down again in every row.
        QCoro::waitFor(provider.getAddressFromAPIAndStoreInHive());
        QVERIFY(!provider.isAddressLoading());
        QCOMPARE(idsOf(local.getAll()), storedIds);
        QCOMPARE(idsOf(QCoro::waitFor(provider.getAddressFromHive())), storedIds);
        // The working list follows only a download that stored something.
        QCOMPARE(idsOf(provider.addressFields()), storedIds == QList<int>{9} ? QList<int>{} : storedIds);
        QCOMPARE(addresstest::toastsOf(CustomToast::Kind::Failure),
                 toast.isEmpty() ? QStringList{} : QStringList{toast});
        // Offline the request never reaches the server, so there is no query to look at.
        if (!offline)
            QCOMPARE(m_server.requestsTo(kDownload).value(0).query.queryItemValue(QStringLiteral("shop_id")),
                     QStringLiteral("1001"));
    }

    // Both numbers are list indexes from 0, and the second is the place the field has after the
    // move: 0 to 3 puts it last. An index of -1 or 4, outside the four fields, changes nothing.
    void reorder_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("first to the end") << 0 << 3 << QList<int>{2, 3, 4, 1};
        QTest::newRow("third to the top") << 2 << 0 << QList<int>{3, 1, 2, 4};
        QTest::newRow("onto itself") << 1 << 1 << QList<int>{1, 2, 3, 4};
        QTest::newRow("from before the list") << -1 << 0 << QList<int>{1, 2, 3, 4};
        QTest::newRow("to past the list") << 0 << 4 << QList<int>{1, 2, 3, 4};
    }

    void reorder()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, ids);
        m_server.reply("GET", kDownload, CannedReply::json(fourFields()));
        settings::SettingProvider provider(*m_client, *m_store);
        // Fills the working list first; the provider starts without fields, so there would be
        // nothing to move.
        QCoro::waitFor(provider.getAddressFromAPIAndStoreInHive());
        provider.reorderAddressCustomizationModel(from, to);
        QCOMPARE(idsOf(provider.addressFields()), ids);
        // Positions are numbered anew from 1 after a move, so they read 1 to 4 whatever order the
        // ids are in.
        QCOMPARE(positionsOf(provider.addressFields()), (QList<int>{1, 2, 3, 4}));
        // Only a save moves the stored copy.
        QCOMPARE(idsOf(settings::AddressCustomizationLocalDataSource(*m_store).getAll()), (QList<int>{1, 2, 3, 4}));
    }

    // The edits address fields by index, not by id, so index 1 is Street with id 2. Calls with an
    // index outside the list must neither fail nor add a field.
    void labelAndVisibilityEdits()
    {
        m_server.reply("GET", kDownload, CannedReply::json(fourFields()));
        settings::SettingProvider provider(*m_client, *m_store);
        QCoro::waitFor(provider.getAddressFromAPIAndStoreInHive());
        // The new label is trimmed to "Road". A label of blanks only, as in the next line, is
        // ignored and Landmark stays.
        provider.updateAddressCustomizationLabel(1, QStringLiteral("  Road  "));
        provider.updateAddressCustomizationLabel(2, QStringLiteral("   "));
        provider.updateAddressCustomizationLabel(4, QStringLiteral("Nowhere"));
        provider.updateAddressCustomizationVisibility(0, false);
        provider.updateAddressCustomizationVisibility(3, true);
        provider.updateAddressCustomizationVisibility(-1, true);
        const QList<AddressCustomizationModel> fields = provider.addressFields();
        QCOMPARE(fields.at(1).customLabel, QStringLiteral("Road"));
        QCOMPARE(fields.at(2).customLabel, QStringLiteral("Landmark"));
        QCOMPARE(fields.at(0).isVisible, 0);
        QCOMPARE(fields.at(3).isVisible, 1);
        QCOMPARE(fields.size(), 4);
        // Unsaved edits leave the customer forms as they were.
        QCOMPARE(idsOf(settings::AddressCustomizationLocalDataSource(*m_store).getEnableFields()),
                 (QList<int>{1, 2, 3}));
    }

    void uploadSendsEveryFieldThenDownloads()
    {
        // The first answer fills the working list and the second follows the upload. They differ
        // in length and order, so the end state shows which of them was used.
        m_server.replySequence(
            "GET", kDownload,
            {CannedReply::json(fourFields()),
             CannedReply::json(reply("[" + field(3, "Landmark", 1, 1) + "," + field(1, "House", 2, 0) + "]"))});
        m_server.reply("POST", kUpload, CannedReply::json("{}"));
        settings::SettingProvider provider(*m_client, *m_store);
        QCoro::waitFor(provider.getAddressFromAPIAndStoreInHive());
        // Hides House, the first field. It must reach the server as 0 although it was downloaded
        // as 1.
        provider.updateAddressCustomizationVisibility(0, false);
        QCoro::waitFor(provider.updateAddressConfiguration(provider.addressConfigurationBody()));

        const QList<testsupport::RecordedRequest> sent = m_server.requestsTo(kUpload);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().headers.value("content-type"), QByteArray("application/json"));
        const jsonutil::Json body = jsonutil::Json::parse(sent.first().body.toStdString());
        // Hidden fields are sent too; uploading only the visible ones would give 2 here.
        QCOMPARE(int(body.at("address").size()), 4);
        const jsonutil::Json &first = body.at("address").at(0);
        QCOMPARE(QString::fromStdString(first.at("shop_id").dump()), QStringLiteral("\"1001\""));
        QCOMPARE(QString::fromStdString(first.at("is_visible").dump()), QStringLiteral("0"));
        QCOMPARE(QString::fromStdString(body.at("address").at(3).at("is_visible").dump()), QStringLiteral("0"));
        QCOMPARE(addresstest::toastsOf(CustomToast::Kind::Success),
                 QStringList{"setting_address_configuration_updated_successfully"});
        // The download after the save is what the forms now read.
        QCOMPARE(idsOf(provider.addressFields()), (QList<int>{3, 1}));
        // The second download has House hidden, so the forms are left with Landmark alone.
        QCOMPARE(idsOf(settings::AddressCustomizationLocalDataSource(*m_store).getEnableFields()), QList<int>{3});
    }

    // An upload counts as failed on an error status, on a 200 whose body does not parse and on a
    // lost connection, and only the last has a toast of its own.
    void failedUploadKeepsTheEdits_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("toast");
        QTest::newRow("server error") << false << 500 << QByteArray("{}") << kGeneric;
        QTest::newRow("not found") << false << 404 << QByteArray("{}") << kGeneric;
        QTest::newRow("a reply that is not JSON") << false << 200 << QByteArray("{\"succ") << kGeneric;
        QTest::newRow("no connection") << true << 200 << QByteArray("{}") << kOffline;
    }

    void failedUploadKeepsTheEdits()
    {
        QFETCH(bool, offline);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, toast);
        m_server.reply("GET", kDownload, CannedReply::json(fourFields()));
        m_server.reply("POST", kUpload, CannedReply::json(body, status));
        settings::AddressCustomizationLocalDataSource local(*m_store);
        // Gives the offline rows a stored copy to keep. In the online rows the download below
        // replaces it with the four fields.
        QVERIFY(local.putAll({stored(1, "House", 1, 1), stored(2, "Street", 2, 1)}).ok());
        settings::SettingProvider provider(offline ? *m_offline : *m_client, *m_store);
        // Offline no download can fill the working list, so the upload starts from an empty one.
        // Online the hidden field 4 moves to the front, giving 4, 1, 2, 3.
        if (!offline) {
            QCoro::waitFor(provider.getAddressFromAPIAndStoreInHive());
            provider.reorderAddressCustomizationModel(3, 0);
        }
        QCoro::waitFor(provider.updateAddressConfiguration(provider.addressConfigurationBody()));
        QCOMPARE(addresstest::toastsOf(CustomToast::Kind::Failure), QStringList{toast});
        QCOMPARE(addresstest::toastsOf(CustomToast::Kind::Success), QStringList{});
        QCOMPARE(idsOf(provider.addressFields()), offline ? QList<int>{} : (QList<int>{4, 1, 2, 3}));
        // The stored copy keeps the order from before the move. Field 4 is missing because it is
        // hidden, not because the upload failed.
        QCOMPARE(idsOf(local.getEnableFields()), offline ? (QList<int>{1, 2}) : (QList<int>{1, 2, 3}));
        // The one request is the download at the start. A failed save must not download again,
        // since that would overwrite the edits the user still has to save.
        QCOMPARE(m_server.requestsTo(kDownload).size(), offline ? 0 : 1);
    }

private:
    FakeHttpServer m_server;
    // Holds preferences.json for the whole run, apart from the box folders that change with every
    // row.
    QTemporaryDir m_dir;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<ApiClient> m_offline;
    // Declared before the store: members are destroyed in reverse order, so at the end the store
    // goes first and its folder after it.
    std::unique_ptr<QTemporaryDir> m_boxes;
    std::unique_ptr<localdb::LocalStore> m_store;
    QWidget m_window;
};

QTEST_MAIN(TestAddressCustomization)
#include "tst_address_customization.moc"
