// The customer register's screens as a user meets them: the list newest
// first with its phone and address texts, the cards of a narrow window, the
// add form's checks and address fields, the import dialog's file area and
// the template written beside the earlier ones.

#include "customer_test_boxes.h"

#include "admin_module/customer_details/controller/customer_details_provider.h"
#include "admin_module/customer_details/helper/customer_texts.h"
#include "admin_module/customer_details/repository/customer_repo.h"
#include "admin_module/customer_details/view/screens/customer_details_screen.h"
#include "admin_module/customer_details/view/widgets/customer_details_dialog.h"
#include "admin_module/customer_details/view/widgets/customer_search_field.h"
#include "admin_module/customer_details/view/widgets/import_excel_dialog.h"
#include "backend_stub.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "settings/address_customization/address_customization_local_data_source.h"
#include "shared/controls/busy_button.h"
#include "shared/navigation/navigator.h"
#include "shared/phone_field/country_phone_field.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/screenshot.h"
#include "support/stand_in.h"
#include "support/ui_lookups.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using customerdetails::CustomerDetailsDialog;
using customerdetails::CustomerDetailsProvider;
using customerdetails::CustomerDetailsScreen;
using customerdetails::CustomerRepo;
using customerdetails::ImportExcelDialog;
using customertest::customer;
using testsupport::newestToast;

namespace {

// Every picture in this file goes through here, so window mode and the single settle round are the
// same for all of them and a call names just the widget and the picture.
void shoot(QWidget *widget, const QString &name)
{
    testshot::shoot(widget, name, {.window = true, .settleRounds = 1});
}

// Stands in for the two things the import dialog takes from the desktop: the file picker and the
// documents folder. Called without `picked`, the picker answers nullopt, so a dialog built that
// way can only show a file that came from somewhere else.
ImportExcelDialog::Platform platformIn(const QString &folder, std::optional<QString> picked = std::nullopt)
{
    ImportExcelDialog::Platform platform;
    // This lambda is a coroutine, and its captured `picked` lives in the lambda object rather than
    // in the coroutine's frame. Whatever holds the Platform must still exist when the body reads
    // it.
    platform.pickFile = [picked](QStringList, QString) -> QCoro::Task<std::optional<QString>> { co_return picked; };
    platform.documentsFolder = [folder] { return folder; };
    return platform;
}

}   // namespace

// The window, the temporary folder and the stored preferences last for the whole run, while init()
// rebuilds the stub, the client, the boxes and the objects on top of them for each test. Members
// are destroyed in reverse order of declaration, so the provider goes before the repository, and
// that before the boxes, the client and the stub. Keep that order when adding members.
class TestCustomerRegisterScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void phoneTexts_data();
    void phoneTexts();
    void fileSizes_data();
    void fileSizes();
    void listNewestFirstAndCardsWhenNarrow();
    void addFormChecksAndSaves();
    void addressFieldsTwoToARow();
    void importDialogFileArea();
    void refusedUploadStillSyncs();
    void templateBesideTheEarlierOnes();

private:
    // Holds the preferences file, the numbered box folders and the files the import tests write.
    // It is removed with the test object.
    QTemporaryDir m_dir;
    // A widget held by value needs a running QApplication when the test object is constructed.
    // QTEST_MAIN creates the application first.
    QWidget m_window;
    std::unique_ptr<BackendStub> m_stub;
    quint16 m_port = 0;
    std::unique_ptr<ApiClient> m_client;
    customertest::Boxes m_boxes;
    std::unique_ptr<CustomerRepo> m_repo;
    std::unique_ptr<settings::AddressCustomizationLocalDataSource> m_fields;
    std::unique_ptr<CustomerDetailsProvider> m_customers;
    // Counts the calls of init() that reached the boxes, to give each one a folder of its own.
    int m_run = 0;
};

// Runs once before the first test. What it sets here, such as shop 1001 and the English texts, is
// not set again by init(), so a test that changes a preference changes it for the tests after it.
void TestCustomerRegisterScreens::initTestCase()
{
    assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
    AppStyle::apply(*qApp);
    QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
    // The store path is set before init() so that the run works on a preferences file in its own
    // folder.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QVERIFY(QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001"))));
    auto *column = new QVBoxLayout(&m_window);
    column->setContentsMargins(0, 0, 0, 0);
    auto *host = new QStackedWidget(&m_window);
    column->addWidget(host);
    // Screens pushed later land in this stacked widget. It fills the window without margins, so
    // resizing the window is enough to make a screen wide or narrow.
    navigatorKey().attach(host);
    m_window.resize(1280, 800);
    m_window.show();
    CustomToast::setHost(&m_window);
    // isVisible() is false for a widget whose window is not shown, so the tests need the window up
    // before they look at buttons and screens.
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
}

// Qt Test calls this before each test function and, for the tests with a data table, before each
// row.
void TestCustomerRegisterScreens::init()
{
    CustomToast::closeAll();
    // Undoes the 400 pixel width that the list test leaves behind.
    m_window.resize(1280, 800);
    standin::start(m_stub, m_port);
    // A failed check inside a called helper only leaves that helper. Without this test init()
    // would go on with a stub that never started.
    if (QTest::currentTestFailed())
        return;
    m_client = std::make_unique<ApiClient>(standin::settingsFor(m_port));
    m_customers.reset();
    m_repo.reset();
    // A new folder per call means that no customer or address field stored by one test shows up in
    // the next. In a full run the five phone rows and three size rows use boxes1 to boxes8, so the
    // list test works in boxes9.
    m_boxes.openIn(m_dir.filePath(QStringLiteral("boxes%1").arg(++m_run)));
    if (QTest::currentTestFailed())
        return;
    m_repo = std::make_unique<CustomerRepo>(*m_client, *m_boxes.local);
    m_fields = std::make_unique<settings::AddressCustomizationLocalDataSource>(*m_boxes.store);
    m_customers = std::make_unique<CustomerDetailsProvider>(*m_repo, *m_fields);
}

// Each row gives one code and number with two expected texts, because the table and the cards
// format the same customer differently.
void TestCustomerRegisterScreens::phoneTexts_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("card");

    QTest::newRow("code and number") << "+91"
                                     << "9876543210"
                                     << "+91 9876543210"
                                     << " +91 9876543210";
    // The table treats a code of "-" as no code and shows the bare number. The card prints the
    // code as it is stored.
    QTest::newRow("saved at checkout with -") << "-"
                                              << "98765"
                                              << "98765"
                                              << " - 98765";
    // The table leaves the code out when the number already begins with it. The card does not look
    // and shows both.
    QTest::newRow("number already starts with the code") << "+91"
                                                         << "+919876"
                                                         << "+919876"
                                                         << " +91 +919876";
    // An empty number becomes "-" in both texts. The table then drops the code as well, the card
    // keeps it in front.
    QTest::newRow("no number") << "+91"
                               << ""
                               << "-"
                               << " +91 -";
    // The card text is a space, the code, a space and the number, so an empty code leaves two
    // spaces before 555.
    QTest::newRow("no code") << ""
                             << "555"
                             << "555"
                             << "  555";
}

// QTEST compares with the named column of the current row, so both formatters are checked on the
// same input.
void TestCustomerRegisterScreens::phoneTexts()
{
    QFETCH(QString, code);
    QFETCH(QString, phone);
    QTEST(customerdetails::formattedPhoneNumber(code, phone), "table");
    QTEST(customerdetails::cardPhoneNumber(code, phone), "card");
}

// The steps are 1024 wide: 1023 is still plain bytes, 1536 / 1024 gives 1.5 KB, and 1024 * 1024 is
// already 1.0 MB rather than 1024.0 KB. The casts to qint64 are needed because Qt Test requires a
// value to have exactly its column's type.
void TestCustomerRegisterScreens::fileSizes_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("shown");

    QTest::newRow("bytes") << qint64(1023) << "1023 B";
    QTest::newRow("kilobytes") << qint64(1536) << "1.5 KB";
    QTest::newRow("a megabyte") << qint64(1048576) << "1.0 MB";
}

void TestCustomerRegisterScreens::fileSizes()
{
    QFETCH(qint64, bytes);
    QTEST(customerdetails::formatFileSize(bytes), "shown");
}

// Puts two customers straight into the local boxes, then follows one screen through the wide
// table, the narrow cards and a search. The steps build on each other, so their order matters.
void TestCustomerRegisterScreens::listNewestFirstAndCardsWhenNarrow()
{
    shop::OfflineCustomerDataModel first = customer(QStringLiteral("Anil"), QStringLiteral("9000000001"));
    // The stored address separates its parts with an asterisk. The table is expected to show a
    // comma in its place, as row 1 checks below.
    first.address = QStringLiteral("12 Beach Road*Kochi");
    first.emailId = QStringLiteral("anil@example.test");
    shop::OfflineCustomerDataModel second = customer(QString(), QStringLiteral("9000000002"));
    second.countryCode = QStringLiteral("-");
    // The order in the list is the order of storing, so `second` is the newer one and must come
    // out as row 0.
    QVERIFY(m_boxes.local->syncAll({first, second}).ok());
    auto *screen = new CustomerDetailsScreen(*m_customers, platformIn(m_dir.path()));
    navigatorKey().pushAndRemoveAll(screen);
    // The rows may arrive only after the push has returned, hence the waiting form. Once both are
    // there the cell texts can be compared directly.
    QTRY_COMPARE(screen->rowCount(), 2);
    // The most recently stored on top; an empty name is "Guest".
    QCOMPARE(screen->rowText(0, 0), QStringLiteral("Guest"));
    QCOMPARE(screen->rowText(0, 1), QStringLiteral("-"));
    QCOMPARE(screen->rowText(0, 2), QStringLiteral("9000000002"));
    // Anil's number gets its code in front, while the row above, stored with "-", shows the number
    // alone.
    QCOMPARE(screen->rowText(1, 2), QStringLiteral("+91 9000000001"));
    QCOMPARE(screen->rowText(1, 3), QStringLiteral("12 Beach Road,Kochi"));
    QVERIFY(!screen->isNarrow());
    shoot(screen, QStringLiteral("register_list_1280"));

    m_window.resize(400, 800);
    // The screen learns its new width through the event loop, so the switch to cards is waited
    // for.
    QTRY_VERIFY(screen->isNarrow());
    shoot(screen, QStringLiteral("register_cards_400"));
    // A search keeps its text; a reload shows everyone again.
    QTest::keyClicks(screen->searchField()->box(), QStringLiteral("anil"));
    // Compared without waiting, so the filter has to be applied by the time the typing returns.
    // Only Anil's record contains the typed text, which leaves one of the two rows.
    QCOMPARE(screen->rowCount(), 1);
    m_customers->loadCustomersFromLocal();
    QCOMPARE(screen->rowCount(), 2);
    QCOMPARE(screen->searchField()->box()->text(), QStringLiteral("anil"));
}

// Drives the form through three saves: without a number, with a bad e-mail and no name, and
// complete. The last must reach the table on screen and the stub's data.
void TestCustomerRegisterScreens::addFormChecksAndSaves()
{
    // Set before the form is made, because its mobile field is expected to start with the dial
    // code of the shop's country, +91 for IN.
    QVERIFY(QCoro::waitFor(AppPref::setShopCountryCode(QStringLiteral("IN"))));
    auto *screen = new CustomerDetailsScreen(*m_customers, platformIn(m_dir.path()));
    navigatorKey().pushAndRemoveAll(screen);
    QTest::mouseClick(screen->addButton(), Qt::LeftButton);
    // The form may hang below the main window or below another top-level widget. The second search
    // goes through all top-level widgets and stops at the first visible form.
    auto *form = m_window.window()->findChild<CustomerDetailsDialog *>();
    if (!form)
        for (QWidget *top : QApplication::topLevelWidgets())
            if ((form = top->findChild<CustomerDetailsDialog *>()) && form->isVisible())
                break;
    QVERIFY(form);
    // Turns null when the form is destroyed, which is how the test sees below that the save closed
    // it. The plain pointer must not be used after that.
    QPointer<CustomerDetailsDialog> open(form);
    QCOMPARE(form->mobileField()->phoneNumber().dialCode(), QStringLiteral("+91"));

    // No mobile number: the toast, before any field's message.
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    QTRY_COMPARE(newestToast(), l10n::tr("customer_management_please_enter_mobile_number"));
    QVERIFY(form->nameError()->isHidden());
    // A bad e-mail and no name: their messages, nothing saved.
    QTest::keyClicks(form->mobileField()->input(), QStringLiteral("9876543210"));
    QTest::keyClicks(form->emailField(), QStringLiteral("not-an-email"));
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(!form->nameError()->isHidden());
    // Both messages are expected after the same click, so the name check does not stop the e-mail
    // check.
    QCOMPARE(form->nameError()->text(), QStringLiteral("Name is required"));
    QCOMPARE(form->emailError()->text(), QStringLiteral("Invalid email address"));
    shoot(form, QStringLiteral("register_add_errors_1280"));
    // The e-mail stays empty from here on and the save still succeeds: the address is optional and
    // only checked when something is typed.
    form->emailField()->clear();
    QTest::keyClicks(form->nameField(), QStringLiteral("Lakshmi Nair"));
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    // The save includes a request to the stub, so it gets 15 seconds instead of the usual five.
    QTRY_VERIFY_WITH_TIMEOUT(!open, 15000);
    QCOMPARE(newestToast(), QStringLiteral("Customer inserted successfully"));
    QTRY_COMPARE(screen->rowText(0, 0), QStringLiteral("Lakshmi Nair"));
    QCOMPARE(screen->rowText(0, 2), QStringLiteral("+91 9876543210"));
    // The row on screen could come from the local boxes alone, so the stub's own records are
    // searched for the number too. The default passed to value() covers entries that have no such
    // key.
    bool sent = false;
    for (const auto &entry : m_stub->seed()["customer_register"])
        sent = sent || entry.value("phone_number", std::string()) == "9876543210";
    QVERIFY(sent);
}

// Five visible fields must give three rows: two, two and a last one with a single field.
void TestCustomerRegisterScreens::addressFieldsTwoToARow()
{
    QList<shop::OfflineAddressCustomizationModel> fields;
    for (int id = 1; id <= 5; ++id) {
        shop::OfflineAddressCustomizationModel field;
        field.id = id;
        field.customLabel = QStringLiteral("Line %1").arg(id);
        field.displayPosition = id;
        field.isVisible = 1;
        fields << field;
    }
    // The fields are stored before the form opens, since it builds its address part from them.
    QVERIFY(m_fields->putAll(fields).ok());
    auto *host = new QWidget;
    navigatorKey().pushAndRemoveAll(host);
    CustomerDetailsDialog *form = CustomerDetailsDialog::open(*m_customers, false, host);
    QTRY_COMPARE(form->addressFieldCount(), 5);
    QCOMPARE(form->addressRowCount(), 3);
    QTest::keyClicks(form->addressField(1), QStringLiteral("12A"));
    QTest::keyClicks(form->addressField(4), QStringLiteral(" Kochi "));
    // What is typed in the form goes into the provider, which builds the address. Untouched fields
    // are skipped and the blanks around Kochi trimmed, so the result is "12A, Kochi" without empty
    // parts between the commas.
    QCOMPARE(m_customers->getAddressString(), QStringLiteral("12A, Kochi"));
    shoot(form, QStringLiteral("register_add_address_1280"));
    QTest::mouseClick(form->clearButton(), Qt::LeftButton);
    QCOMPARE(form->addressField(1)->text(), QString());
    // Clearing must empty the provider's copy as well as the boxes on screen, or the old address
    // would still be there for the next save.
    QCOMPARE(m_customers->getAddressString(), QString());
    QTest::mouseClick(form->closeButton(), Qt::LeftButton);
}

// The picked file is kept in the provider and not in the dialog. Two dialogs over the same
// provider show this: the second finds the file that the first one picked.
void TestCustomerRegisterScreens::importDialogFileArea()
{
    const QString file = m_dir.filePath(QStringLiteral("walk-ins.csv"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // Only the size matters, 1536 bytes for "1.5 KB". The content is no table, and this test never
    // imports it.
    out.write(QByteArray(1536, 'a'));
    out.close();
    auto *host = new QWidget;
    navigatorKey().pushAndRemoveAll(host);
    auto *dialog = new ImportExcelDialog(*m_customers, platformIn(m_dir.path(), file), host);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    // Checked after show(), because in a dialog not yet shown isVisible() is false for every
    // button and the check would prove nothing.
    QVERIFY(!dialog->importButton()->isVisible());
    QCoro::waitFor(dialog->pickCsvFile());
    QVERIFY(dialog->importButton()->isVisible());
    QCOMPARE(dialog->fileName()->text(), QStringLiteral("walk-ins.csv"));
    QCOMPARE(dialog->fileSize()->text(), QStringLiteral("1.5 KB"));
    shoot(dialog, QStringLiteral("register_import_csv_1280"));
    // Closed and opened again: the same file.
    dialog->close();
    // This platform's picker has no file to offer, so the name shown below can only come from the
    // provider.
    auto *again = new ImportExcelDialog(*m_customers, platformIn(m_dir.path()), host);
    again->setAttribute(Qt::WA_DeleteOnClose);
    again->show();
    QVERIFY(again->importButton()->isVisible());
    QCOMPARE(again->fileName()->text(), QStringLiteral("walk-ins.csv"));
    QTest::mouseClick(again->removeButton(), Qt::LeftButton);
    QVERIFY(!again->importButton()->isVisible());
    // Removing the file clears the provider's pick too, so a third dialog would start empty.
    QVERIFY(!m_customers->pickedCsvFile());
    again->close();
}

// An upload that fails must not keep the import from syncing. The boxes start empty for this test,
// so customers found at the end came from the stub.
void TestCustomerRegisterScreens::refusedUploadStillSyncs()
{
    const QString file = m_dir.filePath(QStringLiteral("notes.txt"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // The text is a proper table with a header and one customer. The file's name ends in .txt,
    // though, and the upload is expected to fail.
    out.write("Name,Mobile Number\nAnil,9000000001\n");
    out.close();
    auto *host = new QWidget;
    navigatorKey().pushAndRemoveAll(host);
    QPointer<ImportExcelDialog> dialog = new ImportExcelDialog(*m_customers, platformIn(m_dir.path(), file), host);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    QCoro::waitFor(dialog->pickCsvFile());
    QCoro::waitFor(dialog->importFile());
    // Searched among all toasts, because the sync that follows puts its own on top. That one is
    // the newest at the end.
    QVERIFY(testsupport::toastTexts().contains(QStringLiteral("Failed to upload CSV")));
    // The dialog closes itself even though the upload failed, and the pick is dropped with it.
    QTRY_VERIFY(!dialog);
    QVERIFY(!m_customers->pickedCsvFile());
    // The sync ran all the same: the register holds the server's list.
    QVERIFY(!m_customers->allCustomers().isEmpty());
    QCOMPARE(newestToast(), l10n::tr("order_detail_customers_data_synced"));
}

// With the plain name and (1) taken, the next free name is (2). The earlier files must keep their
// content.
void TestCustomerRegisterScreens::templateBesideTheEarlierOnes()
{
    QTemporaryDir documents;
    for (const char *name : {"Customer_Import_Template.csv", "Customer_Import_Template(1).csv"}) {
        // The file object ends with each pass of the loop, which closes the file and puts its
        // content on disk before the template is written.
        QFile earlier(documents.filePath(QLatin1String(name)));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("kept");
    }
    auto *host = new QWidget;
    navigatorKey().pushAndRemoveAll(host);
    QPointer<ImportExcelDialog> dialog = new ImportExcelDialog(*m_customers, platformIn(documents.path()), host);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    const QString path = dialog->downloadTemplate();
    QCOMPARE(path, documents.filePath(QStringLiteral("Customer_Import_Template(2).csv")));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = written.readAll().split('\n');
    // The header, one more line and the empty piece after the final line break make three.
    QCOMPARE(lines.size(), 3);
    // Compared byte for byte, so the order of the 13 columns counts, and a carriage return at the
    // end of the line would fail too.
    QCOMPARE(lines.at(0), QByteArray("Name,Email,Country Code,Mobile Number,Whatsapp Country Code,Whatsapp Number,"
                                     "House No,Address,Country,State,City,Area,PinCode"));
    QVERIFY(lines.at(2).isEmpty());
    QFile kept(documents.filePath(QStringLiteral("Customer_Import_Template.csv")));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("kept"));
    // Deletion on close goes through the event loop, so the pointer turns null a little after the
    // template is written.
    QTRY_VERIFY(!dialog);
    QVERIFY(testsupport::toastTexts().contains(QStringLiteral("CSV template downloaded")));

    // A folder that cannot be written: the dialog stays.
    QPointer<ImportExcelDialog> stays =
        new ImportExcelDialog(*m_customers, platformIn(documents.filePath(QStringLiteral("missing/deeper"))), host);
    // This dialog does not get the delete-on-close attribute, as it is meant to stay open. The
    // test deletes it itself at the end.
    stays->show();
    // An empty path is how downloadTemplate() reports a failure.
    QCOMPARE(stays->downloadTemplate(), QString());
    QCOMPARE(newestToast(), QStringLiteral("Failed to download template"));
    QVERIFY(stays && stays->isVisible());
    delete stays;
}

QTEST_MAIN(TestCustomerRegisterScreens)
#include "tst_customer_register_screens.moc"
