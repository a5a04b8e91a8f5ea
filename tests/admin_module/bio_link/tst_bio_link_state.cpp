// The link page editor's state holders against the stand-in (what one page
// changes is what the back end then answers) and against a fake back end
// for the refusals, time-outs and failed loads the stand-in never gives.
#include "admin_module/bio_link/controller/bio_link_item_provider.h"
#include "admin_module/bio_link/controller/bio_link_provider.h"
#include "admin_module/bio_link/controller/bio_link_testimonials_provider.h"
#include "admin_module/bio_link/controller/career_provider.h"
#include "admin_module/bio_link/controller/faq_provider.h"
#include "admin_module/bio_link/repository/bio_link_repository.h"

#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"
#include "support/guarded_test_main.h"
#include "support/stand_in.h"

#include <nlohmann/json.hpp>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace biolink;
using Json = nlohmann::ordered_json;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

// Messages of one kind, in the order they are held. The tests compare the full list, so an extra
// toast fails them as well.
QStringList toastTexts(CustomToast::Kind kind)
{
    QStringList texts;
    for (const CustomToast::Shown &toast : CustomToast::shown())
        if (toast.kind == kind)
            texts.append(toast.message);
    return texts;
}

// A real 8 by 8 picture, encoded as the pages send one. The format is named because a buffer has
// no file ending from which QImage could work it out.
QString pngBase64()
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

// Joins label and position, as in "Instagram@3", so one comparison checks both the order of the
// list and the numbers stored in it.
QStringList labelsOf(const QList<BioLinkSectionModel> &sections)
{
    QStringList labels;
    for (const BioLinkSectionModel &section : sections)
        labels.append(section.label + QLatin1Char('@') + QString::number(section.displayPosition));
    return labels;
}

// One back end (the stand-in, or a fake) with the repository over it.
struct Backend {
    // The repository is built from the client, and members are built in the order they are
    // declared, so the client has to stay first.
    explicit Backend(const ApiSettings &settings) : client(settings), repository(client) {}
    ApiClient client;
    BioLinkRepository repository;
};

// The failure text of a task that throws; none when it ends well. (Awaited
// in a coroutine of its own: waitFor() on a task that throws would not end.)
template<typename T>
std::optional<QString> failureOf(QCoro::Task<T> task)
{
    // The task is handed over as a parameter, not captured: a parameter lives in the coroutine's
    // own frame and stays valid across the wait, whereas a capture lives in the lambda object.
    auto catching = [](QCoro::Task<T> running) -> QCoro::Task<std::optional<QString>> {
        try {
            co_await std::move(running);
        } catch (const std::exception &error) {
            // The exception is turned into a value inside the coroutine, so the task that
            // waitFor() sees ends normally. The result of a task that ends well is dropped.
            co_return QString::fromUtf8(error.what());
        }
        co_return std::nullopt;
    };
    return QCoro::waitFor(catching(std::move(task)));
}

QByteArray body(const Json &json)
{
    return QByteArray::fromStdString(json.dump());
}

}   // namespace

class TestBioLinkState : public QObject {
    Q_OBJECT

private slots:
    // The store file is set before init() so that the preferences are kept in the temporary
    // folder. The shop id is needed by the requests, which send it along.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        QVERIFY(tablorix_test::loadEnglishTexts());
        m_window.resize(800, 600);
        m_window.show();
        CustomToast::setHost(&m_window);
    }

    // The toast checks compare whole lists, so each test has to begin with none.
    void init() { CustomToast::closeAll(); }

    void sectionsReorderSwitchAddAndDelete()
    {
        const standin::Local standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        Backend backend(standIn.settings());
        BioLinkProvider provider(backend.repository);
        QCoro::waitFor(provider.getSection());
        QCOMPARE(labelsOf(provider.sections()),
                 QStringList({"Order Online@1", "Leave Feedback@2", "Instagram@3", "Our Website@4"}));

        // Moving index 0 to index 2 takes Order Online from position 1 to 3, while Leave Feedback
        // and Instagram each move up by one. Our Website is outside the range and stays at 4.
        QCoro::waitFor(provider.reorderSections(0, 2));
        QCOMPARE(toastTexts(CustomToast::Kind::Success), QStringList{"Sections reordered successfully"});
        BioLinkProvider fresh(backend.repository);
        QCoro::waitFor(fresh.getSection());
        QCOMPARE(labelsOf(fresh.sections()),
                 QStringList({"Leave Feedback@1", "Instagram@2", "Order Online@3", "Our Website@4"}));

        // Status changes go by the section's id, not by its place in the list. Only that section
        // may change, and its busy mark must be gone once the call has ended.
        const int instagram = fresh.sections()[1].id;
        QVERIFY(QCoro::waitFor(fresh.updateSectionStatus(instagram, 0)));
        QCOMPARE(fresh.sections()[1].status, 0);
        QCOMPARE(fresh.sections()[0].status, 1);
        QVERIFY(!fresh.isUpdatingStatus(instagram));

        // The picture travels as base64 text in "icon_class". After the save the icon is an
        // address on the server, which the check further down relies on.
        const Json added{{"shop_id", "1001"},
                         {"label", "Reviews"},
                         {"icon_class", pngBase64().toStdString()},
                         {"link_url", "reviews.example"},
                         {"display_position", 4},
                         {"status", "1"},
                         {"default_section", "1"}};
        QVERIFY(QCoro::waitFor(fresh.addBioLinkSection(added)));
        QCOMPARE(fresh.sections().size(), 5);
        // Taken as a copy: the list is replaced when it is reloaded, and the id is needed later
        // for the deletion.
        const BioLinkSectionModel reviews = fresh.sections().last();
        QCOMPARE(reviews.label, QStringLiteral("Reviews"));
        QVERIFY(reviews.editable());
        QVERIFY(reviews.iconAddress().startsWith(standIn.url() + QStringLiteral("/Testimonials_Images/")));

        // A section of the page's own cannot go; the stand-in refuses and nothing is shown.
        CustomToast::closeAll();
        QVERIFY(!QCoro::waitFor(fresh.deleteSection(fresh.sections()[0].id)));
        QVERIFY(CustomToast::shown().isEmpty());
        QVERIFY(QCoro::waitFor(fresh.deleteSection(reviews.id)));
        QCOMPARE(fresh.sections().size(), 4);
        QVERIFY(!fresh.isDeleting());
    }

    // The list has three sections, so the valid indexes are 0 to 2. The target 3 is one past the
    // end, and 1 to 1 is a valid move that changes nothing.
    void reorderOutsideTheListSendsNothing_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("same place") << 1 << 1;
        QTest::newRow("past the end") << 0 << 3;
        QTest::newRow("negative") << -1 << 0;
    }
    void reorderOutsideTheListSendsNothing()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        FakeHttpServer api;
        QVERIFY(api.start());
        // The rows arrive as A, B, C with positions 3, 1 and 2. The provider sorts them by
        // position, so the list reads B, C, A before any move is tried.
        api.reply("GET", "/api/Restauranttree/GetRestaurantShoptree",
                  CannedReply::json(body({{"success", true}, {"data", Json::parse(R"([
              {"id":1,"label":"A","icon_class":"a","icon_path":"","link_url":"a","display_position":3,"status":1,"default_section":1},
              {"id":2,"label":"B","icon_class":"b","icon_path":"","link_url":"b","display_position":1,"status":1,"default_section":1},
              {"id":3,"label":"C","icon_class":"c","icon_path":"","link_url":"c","display_position":2,"status":1,"default_section":1}])")}})));
        Backend backend(testsupport::settingsAt(api.baseUrl()));
        BioLinkProvider provider(backend.repository);
        QCoro::waitFor(provider.getSection());
        QCOMPARE(labelsOf(provider.sections()), QStringList({"B@1", "C@2", "A@3"}));
        QCoro::waitFor(provider.reorderSections(from, to));
        // Two things are checked: no update goes out, and the list in memory is left as it was.
        QVERIFY(api.requestsTo("/api/Restauranttree/UpdateRestaurantShoptree").isEmpty());
        QCOMPARE(labelsOf(provider.sections()), QStringList({"B@1", "C@2", "A@3"}));
    }

    // A reorder sends one request per section, so one can be refused after another was taken. The
    // order on the server is then unknown to the page, and it has to be read again.
    void someRefusedPositionsReloadTheServerOrder()
    {
        FakeHttpServer api;
        QVERIFY(api.start());
        const QByteArray list = body({{"success", true}, {"data", Json::parse(R"([
              {"id":1,"label":"A","icon_class":"a","icon_path":"","link_url":"a","display_position":1,"status":1,"default_section":1},
              {"id":2,"label":"B","icon_class":"b","icon_path":"","link_url":"b","display_position":2,"status":1,"default_section":1},
              {"id":3,"label":"C","icon_class":"c","icon_path":"","link_url":"c","display_position":3,"status":1,"default_section":1}])")}});
        // The read gives A, B, C each time. Moving 0 to 2 would leave B, C, A in memory, so
        // finding A first at the end shows that the list was reloaded.
        api.reply("GET", "/api/Restauranttree/GetRestaurantShoptree", CannedReply::json(list));
        // The replies are used in turn: the second of the three refuses, the third is accepted
        // again. Three recorded requests show that a refusal in the middle does not stop the rest.
        api.replySequence("POST", "/api/Restauranttree/UpdateRestaurantShoptree",
                          {CannedReply::json(R"({"success":true})"), CannedReply::json(R"({"status":false})"),
                           CannedReply::json(R"({"status":true})")});
        Backend backend(testsupport::settingsAt(api.baseUrl()));
        BioLinkProvider provider(backend.repository);
        QCoro::waitFor(provider.getSection());
        QCoro::waitFor(provider.reorderSections(0, 2));
        const QList<testsupport::RecordedRequest> sent = api.requestsTo("/api/Restauranttree/UpdateRestaurantShoptree");
        QCOMPARE(sent.size(), 3);
        // Positions count from 1 while list indexes count from 0, so the first section is sent as
        // 1.
        QCOMPARE(Json::parse(sent[0].body.toStdString())["display_position"], 1);
        QCOMPARE(sent[0].headers.value("content-type"), QByteArray("application/json"));
        // One toast covers the whole reorder, and a partial failure is worded as such.
        QCOMPARE(toastTexts(CustomToast::Kind::Failure), QStringList{"Failed to update some sections"});
        // The server's order is back.
        QCOMPARE(labelsOf(provider.sections()), QStringList({"A@1", "B@2", "C@3"}));
    }

    // The kind chooses how the fake misbehaves. A refusal and a status 500 share one message,
    // while a time-out and a missing server each have their own.
    void failuresShowTheirOwnToast_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused read") << "refused" << l10n::tr("real_time_offer_something_went_wrong");
        QTest::newRow("status 500") << "500" << l10n::tr("real_time_offer_something_went_wrong");
        QTest::newRow("no reply in time") << "silent" << l10n::tr("real_time_offer_request_timed_out");
        QTest::newRow("no server") << "closed" << l10n::tr("please_check_your_internet_connection");
    }
    void failuresShowTheirOwnToast()
    {
        QFETCH(QString, kind);
        QFETCH(QString, toast);
        FakeHttpServer api;
        QVERIFY(api.start());
        CannedReply canned = CannedReply::json(R"({"success":false,"message":"no"})");
        // The body claims success on purpose, so it is the status alone that makes this reply a
        // failure.
        if (kind == QLatin1String("500"))
            canned = CannedReply::json(R"({"success":true})", 500);
        // The silent server accepts the request and gives no answer, which leaves it to the
        // repository's own time limit to end the wait.
        canned.never = kind == QLatin1String("silent");
        api.reply("GET", "/api/Restauranttree/GetRestaurantTestimonials", canned);
        Backend backend(
            testsupport::settingsAt(kind == QLatin1String("closed") ? FakeHttpServer::closedBaseUrl() : api.baseUrl()));
        // A short limit of 200 ms lets the silent row finish quickly.
        backend.repository.setTimeout(std::chrono::milliseconds(200));
        BioLinkTestimonialsProvider provider(backend.repository);
        QCoro::waitFor(provider.getTestimonials());
        QCOMPARE(toastTexts(CustomToast::Kind::Failure), QStringList{toast});
        // The loading mark has to fall after each kind of failure, or the page would go on showing
        // that it is loading.
        QVERIFY(!provider.isLoading());
    }

    void genericRequestsSuccessMarks()
    {
        FakeHttpServer api;
        QVERIFY(api.start());
        Backend backend(testsupport::settingsAt(api.baseUrl()));
        // A post counts with "status" true, not with "success" as a text.
        api.replySequence("POST", "/api/Restauranttree/AddFoodShopFaqDetails",
                          {CannedReply::json(R"({"status":true})"), CannedReply::json(R"({"success":"true"})")});
        // The first call gets the first canned reply and passes on "status" true. The second gets
        // "success" as a text instead of a boolean, which does not count.
        QVERIFY(QCoro::waitFor(backend.repository.addFaq(Json::object())));
        QVERIFY(!QCoro::waitFor(backend.repository.addFaq(Json::object())));
        // The item reads pass on "SUCCESS" only, in either key.
        api.replySequence("GET", "/api/BestSellingItem/GetBestSellingItemByShopId",
                          {CannedReply::json(R"({"Message":"SUCCESS","Result":[{"ItemId":4}]})"),
                           CannedReply::json(R"({"message":"Success","result":[]})")});
        // With true the best selling list is read. The capitalised keys "Message" and "Result" are
        // accepted, but the value is compared exactly: "Success" in the second reply makes the
        // read throw, even with a valid empty list.
        QCOMPARE(QCoro::waitFor(backend.repository.getSelectedItem(true)).size(), 1);
        QVERIFY(failureOf(backend.repository.getSelectedItem(true)));
        // A refused read's error names the reply.
        api.reply("GET", "/api/Restauranttree/GetFaqCategories", CannedReply::json(R"({"success":false})"));
        // The reply's body is put into the error text unchanged, so the message shows what the
        // server said.
        QCOMPARE(failureOf(backend.repository.getFaqCategories()),
                 QStringLiteral(R"(Failed to fetch FAQ categories: {"success":false})"));
    }

    void coloursReachTheServer()
    {
        const standin::Local standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        Backend backend(standIn.settings());
        BioLinkProvider provider(backend.repository);
        QCoro::waitFor(provider.getColorList());
        QVERIFY(provider.colorList().isEmpty());
        // Colours are sent as 32-bit numbers with the alpha byte first: 0xFF0A0B0C is a fully
        // opaque 0A0B0C.
        QVERIFY(QCoro::waitFor(provider.updateWebsiteColor({0xFF000000u, 0xFF0A0B0Cu})));
        BioLinkProvider fresh(backend.repository);
        QCoro::waitFor(fresh.getColorList());
        QCOMPARE(fresh.colorList(), (QList<quint32>{0xFF000000u, 0xFF0A0B0Cu}));
        // One colour alone is refused: the list stays.
        QVERIFY(!QCoro::waitFor(fresh.updateWebsiteColor({0xFFFFFFFFu})));
        // The refused single colour must not replace the two already held, and it is reported by
        // one failure toast.
        QCOMPARE(fresh.colorList().size(), 2);
        QCOMPARE(toastTexts(CustomToast::Kind::Failure).size(), 1);
    }

    // The provider handles one list at a time: reset() and then getSelectedItem() with the list's
    // name switch between them. selectedItems() is what the owner is editing, savedItems() is what
    // the server is known to hold.
    void featuredItemsAreMenuItemsKeptPerList()
    {
        const standin::Local standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        Backend backend(standIn.settings());
        BioLinkItemProvider items(backend.repository);
        // The menu is loaded first, because items are ticked by category name and index within
        // that category.
        QCoro::waitFor(items.getCategoryListWithItem());
        QVERIFY(items.categoryItems().size() >= 2);
        const QString pizzas = items.categoryItems().first().first;
        QCOMPARE(pizzas, QStringLiteral("Pizzas"));

        items.reset();
        QCoro::waitFor(items.getSelectedItem(QStringLiteral("Best Selling")));
        // updateItemSelection() is a switch: the first call for an item ticks it and the next one
        // unticks it. Nothing is ticked yet, so five calls give five items.
        for (int i = 0; i < 5; ++i)
            QCoro::waitFor(items.updateItemSelection(pizzas, i));
        QCOMPARE(items.selectedItems().size(), 5);
        QVERIFY(QCoro::waitFor(items.saveSelectedItems()));
        QCOMPARE(items.savedItems().size(), 5);

        // One unticked and the order changed: one deletion, the rest re-sent in order.
        QCoro::waitFor(items.updateItemSelection(pizzas, 0));
        // Four items are left after the untick. Moving index 0 to 3 puts the first of them last,
        // and since positions in this list count from 0, it has to come back with position 3.
        items.reorderSelectedItems(0, 3);
        const QString moved = items.selectedItems()[3].itemName;
        QVERIFY(QCoro::waitFor(items.saveSelectedItems()));
        QCOMPARE(items.selectedItems().size(), 4);
        QCOMPARE(items.selectedItems()[3].itemName, moved);
        QCOMPARE(items.selectedItems()[3].position, 3);

        // The other list is its own.
        items.reset();
        QCoro::waitFor(items.getSelectedItem(QStringLiteral("Recommend")));
        QVERIFY(items.selectedItems().isEmpty());
        QCoro::waitFor(items.updateItemSelection(pizzas, 1));
        QVERIFY(QCoro::waitFor(items.saveSelectedItems()));
        // Unticking the only item empties that list on the server at once.
        QCoro::waitFor(items.updateItemSelection(pizzas, 1));
        // There is no save between the untick and this check. Taking out the last item reaches the
        // server by itself, unlike the earlier untick, which waited for saveSelectedItems().
        QVERIFY(items.savedItems().isEmpty());
        items.reset();
        QCoro::waitFor(items.getSelectedItem(QStringLiteral("Best Selling")));
        // Still the four items saved before, so emptying the other list did not touch this one.
        QCOMPARE(items.selectedItems().size(), 4);

        QVERIFY(!items.isVisibleOnWebsite());
        QCoro::waitFor(items.updateWebsideStatus(1));
        items.reset();
        // Not awaited: a QCoro task runs at once up to its first wait, so the visibility is asked
        // while the list read may still be under way.
        items.getSelectedItem(QStringLiteral("Best Selling"));
        QCoro::waitFor(items.getWebsideStatus());
        QVERIFY(items.isVisibleOnWebsite());
    }

    // A save works out its deletions by comparing the saved items with the selected ones. If items
    // 1 to 4 of the first list were still held as saved after the second list failed to load, the
    // save would ask to delete them from the wrong list.
    void aFailedLoadLeavesNothingForSaveToDelete()
    {
        FakeHttpServer api;
        QVERIFY(api.start());
        api.reply("GET", "/api/BestSellingItem/GetBestSellingItemByShopId",
                  CannedReply::json(
                      R"({"message":"SUCCESS","result":[{"ItemId":1},{"ItemId":2},{"ItemId":3},{"ItemId":4}]})"));
        api.reply("GET", "/api/RecommendItems/GetRecommendedItemByShopId", CannedReply::json("{}", 500));
        // The menu comes as flat rows, one per item. Rows with the same category name are gathered
        // under it, so "C" holds items 5 to 8 at indexes 0 to 3.
        api.reply(
            "GET", "/api/RecommendItems/GetCategoryListWithItemCount",
            CannedReply::json(R"({"message":"SUCCESS","result":[{"id":1,"itemId":5,"categoryName":"C","itemNames":"E"},
                      {"id":1,"itemId":6,"categoryName":"C","itemNames":"F"},{"id":1,"itemId":7,"categoryName":"C","itemNames":"G"},
                      {"id":1,"itemId":8,"categoryName":"C","itemNames":"H"}]})"));
        api.reply("POST", "/api/RecommendItems/AddRecommendedItems", CannedReply::json(R"({"success":true})"));
        api.reply("POST", "/api/RecommendItems/DeleteRecommendedItem", CannedReply::json(R"({"success":true})"));
        Backend backend(testsupport::settingsAt(api.baseUrl()));
        BioLinkItemProvider items(backend.repository);
        QCoro::waitFor(items.getCategoryListWithItem());
        QCoro::waitFor(items.getSelectedItem(QStringLiteral("Best Selling")));
        QCOMPARE(items.savedItems().size(), 4);
        items.reset();
        QCoro::waitFor(items.getSelectedItem(QStringLiteral("Recommend")));
        // The key check: a failed load must leave the saved list empty, not filled with the four
        // items loaded before it.
        QVERIFY(items.savedItems().isEmpty());
        for (int i = 0; i < 4; ++i)
            QCoro::waitFor(items.updateItemSelection(QStringLiteral("C"), i));
        QVERIFY(QCoro::waitFor(items.saveSelectedItems()));
        QVERIFY(api.requestsTo("/api/RecommendItems/DeleteRecommendedItem").isEmpty());
        // The four ticked items go out in a single request.
        QCOMPARE(api.requestsTo("/api/RecommendItems/AddRecommendedItems").size(), 1);
    }

    // Follows positions, postings and applications through one CareerProvider. The form's choices
    // are held in the provider and not in the posting, so they are merged in before a save and
    // taken apart again for an edit.
    void postingsPositionsAndApplications()
    {
        const standin::Local standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        Backend backend(standIn.settings());
        CareerProvider career(backend.repository);
        QCoro::waitFor(career.getJobCategories());
        QCoro::waitFor(career.getJobRequirement());
        QCOMPARE(career.jobList().size(), 2);

        // A name with spaces and an ampersand arrives whole; another case finds the same one.
        QVERIFY(QCoro::waitFor(career.addJobCategory(QStringLiteral("Cook & Grill"))));
        // The second add also reports success although it makes no new position. The count below
        // finds one entry, spelled as in the first call.
        QVERIFY(QCoro::waitFor(career.addJobCategory(QStringLiteral("cook & grill"))));
        int grill = 0;
        int found = 0;
        for (const JobCategoryModel &category : career.jobCategories())
            if (category.positionName == QLatin1String("Cook & Grill")) {
                grill = category.id;
                ++found;
            }
        QCOMPARE(found, 1);

        career.resetForm();
        career.setSelectedCategoryId(grill);
        career.setExperience(QStringLiteral("Experienced Only"));
        career.setDocuments(CareerProvider::coverLetterRequired());
        career.setCvOption(CareerProvider::writeCoverLetter());
        CareerJobModel posting;
        // The optional can be read directly because the position was chosen just above. After
        // resetForm() it would be empty.
        posting.categoryId = *career.chosenPositionId();
        posting.noOfPosition = 3;
        posting.startSalary = QStringLiteral("2000");
        posting.endSalary = QStringLiteral("2600");
        posting.skills = QStringLiteral("Grill");
        posting.description = QStringLiteral("Weekends");
        // Turns the form's texts into the numbers that are sent: "Experienced Only" becomes 2, a
        // required cover letter becomes 1, and writing the letter instead of uploading one becomes
        // 0.
        posting = career.withFormChoices(posting);
        QCOMPARE(posting.experienceFlag, 2);
        QCOMPARE(posting.coverLatterRequiredFlag, 1);
        QCOMPARE(posting.coverLetterType, 0);
        QVERIFY(QCoro::waitFor(career.addJobRequirement(posting.toAddJson())));
        QCOMPARE(career.jobList().size(), 3);
        // Only the category's id was set on the posting above; the name is there once the list has
        // been read back from the server.
        QCOMPARE(career.jobList().last().positionName, QStringLiteral("Cook & Grill"));

        // Editing starts from the posting; a new form starts from nothing.
        career.initForEdit(career.jobList().last());
        // initForEdit() goes the other way and turns the stored numbers back into the texts the
        // form shows.
        QCOMPARE(career.selectedExperience(), QStringLiteral("Experienced Only"));
        QCOMPARE(career.cvOption(), CareerProvider::writeCoverLetter());
        career.resetForm();
        QVERIFY(!career.chosenPositionId());
        QCOMPARE(career.selectedExperience(), QStringLiteral("Both"));

        // A refused save is false and reloads nothing.
        CareerJobModel bad = posting;
        // Zero openings is the one change from a posting that was accepted before, so it is what
        // the server refuses.
        bad.noOfPosition = 0;
        QVERIFY(!QCoro::waitFor(career.addJobRequirement(bad.toAddJson())));
        QCOMPARE(career.jobList().size(), 3);
        QCoro::waitFor(career.deleteJobRequirement(career.jobList().last().id));
        QCOMPARE(career.jobList().size(), 2);

        // Deleting the chosen position clears the form's choice.
        career.setSelectedCategoryId(grill);
        QVERIFY(QCoro::waitFor(career.deleteJobCategory(grill)));
        QVERIFY(!career.chosenPositionId());

        QCoro::waitFor(career.getJobApplication());
        QCOMPARE(career.jobApplications().size(), 2);
        // The filter is held by the provider, while the read takes the position as an argument.
        // Both are set to position 1 here, and one of the two applications belongs to it.
        career.setSelectedFilterPositionId(1);
        QCoro::waitFor(career.getJobApplication(1));
        QCOMPARE(career.jobApplications().size(), 1);
        QCOMPARE(career.jobApplications()[0].candidateName, QStringLiteral("Jordan Lee"));
        // The reload after a deletion keeps the position shown.
        QCoro::waitFor(career.getJobApplication());
        QVERIFY(QCoro::waitFor(career.deleteJobApplication(2)));
        QCOMPARE(career.jobApplications().size(), 1);
    }

    void testimonialsWithPhotos()
    {
        const standin::Local standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        Backend backend(standIn.settings());
        BioLinkTestimonialsProvider testimonials(backend.repository);
        // The rating is not an argument of addTestimonial(); it is taken from the provider, so it
        // has to be set first.
        testimonials.setRating(4);
        QVERIFY(
            QCoro::waitFor(testimonials.addTestimonial(QStringLiteral("Great"), QStringLiteral("Ana"), pngBase64())));
        QCOMPARE(testimonials.testimonials().size(), 3);
        // A copy, because the list is replaced after each change and the old photo name is
        // compared later.
        const BioLinkTestimonialsModel added = testimonials.testimonials().last();
        QCOMPARE(added.rating, 4);
        QVERIFY(!added.photo.isEmpty());
        QVERIFY(standIn.stub->seed().dump().find(added.photo.toStdString()) != std::string::npos);

        // A new photo first, then the text, which keeps the stored name.
        QVERIFY(QCoro::waitFor(testimonials.updateTestimonial(pngBase64(), QStringLiteral("Better"), added.id,
                                                              added.photo, QStringLiteral("Ana"))));
        // A new picture gets a new name, so the old one must not come back, while the text sent
        // with it has changed as well.
        QVERIFY(testimonials.testimonials().last().photo != added.photo);
        QCOMPARE(testimonials.testimonials().last().description, QStringLiteral("Better"));

        QCoro::waitFor(testimonials.updateTestimonialStatus(added.id, 0));
        QCOMPARE(testimonials.testimonials().last().status, 0);
        QCoro::waitFor(testimonials.deleteTestimonial(added.id));
        QCOMPARE(testimonials.testimonials().size(), 2);
    }

    void aRefusedPhotoIsReportedAndStopsTheChange()
    {
        FakeHttpServer api;
        QVERIFY(api.start());
        api.reply("POST", "/api/RestaurantProfile/UpdateShopTestimonialsImage",
                  CannedReply::json(R"({"success":false})"));
        // The text change would be accepted if it were sent. The empty request list at the end
        // therefore shows that the provider stopped by itself after the refused photo.
        api.reply("POST", "/api/RestaurantProfile/UpdateShopTestimonials", CannedReply::json(R"({"success":true})"));
        Backend backend(testsupport::settingsAt(api.baseUrl()));
        BioLinkTestimonialsProvider testimonials(backend.repository);
        QVERIFY(!QCoro::waitFor(testimonials.updateTestimonial(pngBase64(), QStringLiteral("T"), 3,
                                                               QStringLiteral("old.png"), QStringLiteral("N"))));
        QCOMPARE(toastTexts(CustomToast::Kind::Failure), QStringList{"Failed to update testimonial photo"});
        QVERIFY(api.requestsTo("/api/RestaurantProfile/UpdateShopTestimonials").isEmpty());
        const Json sent =
            Json::parse(api.requestsTo("/api/RestaurantProfile/UpdateShopTestimonialsImage")[0].body.toStdString());
        // The old photo's name goes along with the new picture, and the shop id comes from the
        // preferences set in initTestCase().
        QCOMPARE(sent["old_photo"], "old.png");
        QCOMPARE(sent["shop_id"], "1001");
        // The saving mark has to fall after a refusal too, or the form could not be tried again.
        QVERIFY(!testimonials.isSaving());
    }

    void questionsFiledPerCategory()
    {
        const standin::Local standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        Backend backend(standIn.settings());
        FaqProvider faqs(backend.repository);
        QCoro::waitFor(faqs.fetchCategories());
        // The categories are just the first half of the load: the mark stays up until fetchFaqs()
        // has ended, so a caller has to make both calls in this order.
        QVERIFY(faqs.isLoading());
        QCoro::waitFor(faqs.fetchFaqs());
        QVERIFY(!faqs.isLoading());
        QCOMPARE(faqs.faqs().size(), 2);
        QCOMPARE(faqs.faqs()[0].cateName, QStringLiteral("General"));

        for (int category : {2, 3, 4}) {
            FaqModel faq;
            faq.label = QStringLiteral("Can I pay by card?");
            faq.description = QStringLiteral("Yes.");
            faq.faqCategoryId = category;
            faq.status = 1;
            QVERIFY(QCoro::waitFor(faqs.addFaq(faq)));
        }
        QCoro::waitFor(faqs.fetchFaqs());
        QCOMPARE(faqs.faqs().size(), 5);
        QCOMPARE(faqs.categories()[3].faqCount, 1);
        // The filter takes a category id and not an index: 3 is Delivery, which received one
        // question above.
        faqs.setSelectedFilterCategoryId(3);
        QCOMPARE(faqs.filteredFaqs().size(), 1);
        QCOMPARE(faqs.filteredFaqs()[0].cateName, QStringLiteral("Delivery"));

        const int id = faqs.filteredFaqs()[0].id;
        QCoro::waitFor(faqs.updateFaqStatus(id, 0));
        QCOMPARE(faqs.filteredFaqs()[0].status, 0);
        QVERIFY(!faqs.isStatusBusy(id));
        // The copy carries its id, so the same addFaq() now changes the stored question instead of
        // adding another, and moves it to category 1.
        FaqModel edited = faqs.filteredFaqs()[0];
        edited.faqCategoryId = 1;
        QVERIFY(QCoro::waitFor(faqs.addFaq(edited)));
        QCoro::waitFor(faqs.deleteFaq(id));
        // Of the 5 questions 4 are left, which also shows that the edit added none. The deleted
        // one was filed under the first category by then, and that count is left at 1.
        QCOMPARE(faqs.faqs().size(), 4);
        QCOMPARE(faqs.categories()[0].faqCount, 1);
    }

    void feedbackListedAndDeleted()
    {
        const standin::Local standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        Backend backend(standIn.settings());
        BioLinkItemProvider items(backend.repository);
        QCoro::waitFor(items.getBioLinkFeedbacks());
        QCOMPARE(items.feedbackList().size(), 2);
        QCOMPARE(items.feedbackList()[0].transDate, QStringLiteral("05/03/2026"));
        QCoro::waitFor(items.deleteFeedback(items.feedbackList()[0].id));
        // The wait goes on until loading has ended, so the count is not read while the list may
        // still be refreshing.
        QTRY_VERIFY(!items.isLoading());
        QCOMPARE(items.feedbackList().size(), 1);
    }

private:
    QTemporaryDir m_dir;
    // Needed only as the host for toasts; the providers are tested without any page on it.
    QWidget m_window;
};

TABLORIX_GUARDED_TEST_MAIN(TestBioLinkState)
#include "tst_bio_link_state.moc"
