// The report screens' export front: the staff user's export right decides
// whether anything is written (a guard nobody provided denies); a saved file
// is shown in the exported-file dialog, which opens it, unless the screen
// has gone; the progress dialog's cancel leaves nothing behind; a failure
// becomes the "Export failed" toast and a log line.
#include "admin_module/reports_module/helper/export_progress.h"
#include "admin_module/reports_module/view/service/export_progress_dialog.h"
#include "admin_module/reports_module/view/service/exported_file_dialog.h"
#include "admin_module/reports_module/view/service/report_export_service.h"
#include "core/di/service_registry.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "report_provider_fakes.h"
#include "settings/user_permission/permission_service.h"
#include "settings/user_permission/user_permission_local_data_source.h"
#include "settings/user_permission/user_permission_repository.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/log_capture.h"
#include "support/pdf_text.h"
#include "support/program_looks.h"
#include "support/screenshot.h"
#include "support/test_file_opener.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <optional>

using namespace reports;
using reportprovidertest::FixedRules;
using reportprovidertest::newestToast;
using settings::ReportPermission;

namespace {

// One row of report data. saleTexts and saleValues turn it into cells, and both must give them in
// the order of kHeaders.
struct ItemSale {
    QString item;
    int quantity = 0;
    double amount = 0;
};

// The amounts differ in their decimals, so the text form has something to pad: 19.5 is printed as
// 19.50, while 4.25 stays as it is.
const QList<ItemSale> kSales{{QStringLiteral("Paneer tikka"), 3, 19.5}, {QStringLiteral("Masala dosa"), 1, 4.25}};
const QStringList kHeaders{QStringLiteral("Item"), QStringLiteral("Quantity"), QStringLiteral("Amount")};

// Cells for the PDF export, all as text, the amount with exactly two decimals.
QStringList saleTexts(const ItemSale &sale)
{
    return {sale.item, QString::number(sale.quantity), QString::number(sale.amount, 'f', 2)};
}

// Cells for the spreadsheet export. The quantity stays an int and the amount a double inside the
// QVariant, so the numbers reach the exporter as numbers.
QVariantList saleValues(const ItemSale &sale)
{
    return {sale.item, sale.quantity, sale.amount};
}

}   // namespace

// The cases share one window, one screen and one set of staff rules, all made in initTestCase.
// init puts the folder, login flags, screen and toasts back before each case and each data row,
// and cleanup removes the opener settings and dialogs afterwards.
class TestReportExportService : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // The flush is awaited while m_home still exists, since the temporary folder goes away with
    // this object.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    void exportRight_data();
    void exportRight();
    void exportedFileDialogOpensTheFile();
    void openerProgramIsHeard_data();
    void openerProgramIsHeard();
    void noDialogOnceTheScreenIsGone();
    void fileNamesHoldNoSeparators_data();
    void fileNamesHoldNoSeparators();
    void cancelInTheProgressDialog();
    void failureBecomesAToast_data();
    void failureBecomesAToast();
    void screenshots();

private:
    QString documents() const { return m_home.filePath(QStringLiteral("Documents")); }
    // Hidden and system files are listed too, so a comparison with the exact list also catches a
    // dot-named leftover. A missing folder gives an empty list.
    QStringList savedFiles() const
    {
        return QDir(documents()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    // Searches the whole tree below m_window and gives null when there is none. It relies on
    // cleanup having deleted the dialogs of earlier cases.
    ExportedFileDialog *exportedDialog() const { return m_window.findChild<ExportedFileDialog *>(); }
    // A staff login of its own for each case: the service reads a user's
    // rules once.
    void logInAsStaff(std::optional<bool> mayExport);

    QTemporaryDir m_home;
    QWidget m_window;
    // Owned by m_window as its child. It is a widget of its own so that a case can hide the screen
    // while the window stays up.
    QWidget *m_screen = nullptr;
    ApiClient m_client{ApiSettings()};
    localdb::LocalStore m_store;
    // Not owned here: it points at the object registerFixedRules returned, and logInAsStaff
    // changes the rules through it.
    FixedRules *m_rules = nullptr;
    // The last staff id handed out. It is raised before use, so the first login is user "1".
    int m_user = 0;
};

void TestReportExportService::initTestCase()
{
    QVERIFY(tablorix_test::loadEnglishTexts());
    QVERIFY(m_home.isValid());
    // Set before the preferences start, so that paths derived from the home folder land in m_home.
    // The two XDG variables are removed because inherited values could lead the lookup of the
    // documents folder away from documents().
    qputenv("HOME", m_home.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DOCUMENTS_DIR");
    reportprovidertest::startPrefsAndTexts(m_home);
    // A failed check inside the helper only returns from the helper, so the failure has to be
    // asked for here before the setup goes on.
    if (QTest::currentTestFailed())
        return;
    m_rules = &reportprovidertest::registerFixedRules(m_client, m_store);

    m_window.resize(1280, 800);
    m_screen = new QWidget(&m_window);
    m_screen->resize(1280, 800);
    // A child widget counts as visible only when its window is shown, so m_screen->show() in init
    // depends on this.
    m_window.show();
    CustomToast::setHost(&m_window);
    // cancelInTheProgressDialog looks for the progress dialog right after starting the export,
    // without waiting for a delay to pass.
    ReportExportService::setProgressDelay(std::chrono::milliseconds(0));
}

void TestReportExportService::init()
{
    QDir(documents()).removeRecursively();
    QVERIFY(QDir().mkpath(documents()));
    // With both flags off, a case that does not log in itself runs as neither administrator nor
    // staff.
    QCoro::waitFor(AppPref::setIsAdminLogin(false));
    QCoro::waitFor(AppPref::setIsUserLogin(false));
    // noDialogOnceTheScreenIsGone leaves the screen hidden.
    m_screen->show();
    // Several cases check that no toast is shown, or read the newest one, so toasts from an
    // earlier case must be gone.
    CustomToast::closeAll();
}

void TestReportExportService::cleanup()
{
    // The answer set in exportedFileDialogOpensTheFile captures a local list by reference, so it
    // must not outlive that case. QtTest calls cleanup after a failed case as well.
    testsupport::fileOpener().answer = {};
    testsupport::fileOpener().desktop = std::make_unique<savedfile::DesktopFileOpener>();
    // Deleted at once and not through deleteLater, so the next case's findChild cannot meet an old
    // dialog.
    for (QDialog *dialog : m_window.findChildren<QDialog *>())
        delete dialog;
}

void TestReportExportService::logInAsStaff(std::optional<bool> mayExport)
{
    QCoro::waitFor(AppPref::setIsUserLogin(true));
    QCoro::waitFor(AppPref::setUserId(QString::number(++m_user)));
    m_rules->rules.reset();
    // Tests whether a value is present, not whether it is true. An optional holding false still
    // stores a snapshot, one that denies the export; only nullopt leaves the user without rules.
    if (mayExport) {
        settings::UserPermissionSnapshot snapshot;
        snapshot.setReportAccess(settings::permissionKey(ReportPermission::salesByItems), {true, *mayExport});
        m_rules->rules = snapshot;
    }
}

void TestReportExportService::exportRight_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<bool>("withPermission");
    QTest::addColumn<bool>("written");
    QTest::newRow("staff may export") << "may" << true << true;
    QTest::newRow("staff may not export") << "may not" << true << false;
    QTest::newRow("staff without stored rules") << "no rules" << true << false;
    // The same denied user as in the second row, but the export names no permission, so the file
    // is expected.
    QTest::newRow("no right asked, staff may not export") << "may not" << false << true;
    // This row does not call logInAsStaff. Run in order, the denying snapshot of the row before is
    // still in m_rules, and the file is expected all the same.
    QTest::newRow("administrator") << "admin" << true << true;
}

void TestReportExportService::exportRight()
{
    QFETCH(QString, login);
    QFETCH(bool, withPermission);
    QFETCH(bool, written);
    if (login == QLatin1String("admin"))
        QCoro::waitFor(AppPref::setIsAdminLogin(true));
    else
        logInAsStaff(login == QLatin1String("no rules") ? std::nullopt
                                                        : std::optional<bool>(login == QLatin1String("may")));
    const std::optional<ReportPermission> permission =
        withPermission ? std::optional<ReportPermission>(ReportPermission::salesByItems) : std::nullopt;

    // waitFor runs the event loop until the export has finished, so files, toasts and dialogs can
    // be checked directly afterwards.
    QCoro::waitFor(ReportExportService::exportPdf(m_screen, kSales, QStringLiteral("Sales By Items"), kHeaders,
                                                  permission, saleTexts));
    if (!written) {
        // A denial must show in three ways: nothing in the folder, the access toast, and no
        // exported-file dialog.
        QCOMPARE(savedFiles(), QStringList());
        QCOMPARE(newestToast(), QStringLiteral("You do not have access"));
        QVERIFY(!exportedDialog());
        return;
    }
    QCOMPARE(savedFiles(), QStringList{QStringLiteral("Sales By Items.pdf")});
    QVERIFY(exportedDialog());
    QVERIFY(exportedDialog()->isVisible());
    QCOMPARE(exportedDialog()->findChild<QLabel *>(QStringLiteral("exportedMessage"))->text(),
             QStringLiteral("PDF file exported successfully!"));
    QCOMPARE(exportedDialog()->path(), QDir(documents()).filePath(QStringLiteral("Sales By Items.pdf")));
    QVERIFY(CustomToast::shown().isEmpty());
}

void TestReportExportService::exportedFileDialogOpensTheFile()
{
    // Neither login flag is set here, and the file is expected although a right is asked for.
    QCoro::waitFor(ReportExportService::exportExcel(m_screen, kSales, QStringLiteral("Sales By Items"), kHeaders,
                                                    ReportPermission::salesByItems, saleValues,
                                                    QStringLiteral("Items")));
    QCOMPARE(savedFiles(), QStringList{QStringLiteral("Sales By Items.xlsx")});
    // A QPointer becomes null when the dialog is destroyed, which may happen once the file has
    // opened. A plain pointer would dangle in the last check.
    QPointer<ExportedFileDialog> dialog = exportedDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("exportedMessage"))->text(),
             QStringLiteral("Excel file exported successfully!"));
    QCOMPARE(dialog->openButton()->text(), QStringLiteral("Open File"));
    // The path shows from its start, on two lines at most.
    const QString shown = dialog->pathLabel()->text();
    // Only the first ten characters are compared, because a line break in the label would spoil a
    // comparison with the whole path.
    QVERIFY(shown.startsWith(QDir::toNativeSeparators(documents()).left(10)));
    QVERIFY(shown.count(QLatin1Char('\n')) <= 1);

    // An opener that fails keeps the dialog open and says so.
    QList<QUrl> opened;
    // The return value stands for the opener's result. Each call also notes the URL, so the failed
    // and the successful click can both be checked below.
    testsupport::fileOpener().answer = [&](const QUrl &url) {
        opened.append(url);
        return false;
    };
    QTest::mouseClick(dialog->openButton(), Qt::LeftButton);
    QVERIFY(newestToast().startsWith(QStringLiteral("Could not open file: ")));
    QVERIFY(dialog && dialog->isVisible());

    testsupport::fileOpener().answer = [&](const QUrl &url) {
        opened.append(url);
        return true;
    };
    QTest::mouseClick(dialog->openButton(), Qt::LeftButton);
    const QUrl file = QUrl::fromLocalFile(QDir(documents()).filePath(QStringLiteral("Sales By Items.xlsx")));
    // One entry for each click: the failed try and the second one asked for the same file.
    QCOMPARE(opened, (QList<QUrl>{file, file}));
    // Accepts a dialog that is hidden or already destroyed, and keeps the event loop running while
    // it waits.
    QTRY_VERIFY(!dialog || !dialog->isVisible());
}

void TestReportExportService::openerProgramIsHeard_data()
{
    QTest::addColumn<QString>("script");   // the opener's body; none: no such program
    QTest::addColumn<QString>("toast");    // none: the file opened
    QTest::newRow("opened") << "exit 0"
                            << "";
    // Exit code 3 has a message of its own, while code 4 in the next row is reported by its
    // number.
    QTest::newRow("no application for the file")
        << "exit 3"
        << "Could not open file: no application is set up to open this kind of file";
    QTest::newRow("failed") << "exit 4"
                            << "Could not open file: opener failed (exit code 4)";
    QTest::newRow("no opener") << ""
                               << "Could not open file: no program to open files (opener) was found";
}

void TestReportExportService::openerProgramIsHeard()
{
    QFETCH(QString, script);
    QFETCH(QString, toast);
    // A stand-in opener on PATH that notes what it was given.
    const QDir bin(m_home.filePath(QStringLiteral("bin")));
    QVERIFY(QDir().mkpath(bin.path()));
    const QString given = m_home.filePath(QStringLiteral("opened.txt"));
    // m_home lasts for all rows, so the note and the script of the row before are still there.
    // Without the removal the "no opener" row would find a program after all.
    QFile::remove(given);
    QFile::remove(bin.filePath(QStringLiteral("opener")));
    if (!script.isEmpty()) {
        QFile opener(bin.filePath(QStringLiteral("opener")));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        // The script writes its argument count and its first argument, one per line, then ends
        // with the row's exit code. QString::arg fills only %1 and %2; the %s is left for printf,
        // which repeats its format for the second value.
        opener.write(
            QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '%1'\n%2\n").arg(given, script).toUtf8());
        // Closed before it is run: the text must be on disk, and Linux refuses to execute a file
        // that is still open for writing.
        opener.close();
        QVERIFY(opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
    const QByteArray path = qgetenv("PATH");
    // The folder goes in front, so the script is found first, and the rest of PATH stays usable.
    qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);
    testsupport::fileOpener().desktop = std::make_unique<savedfile::DesktopFileOpener>(QStringLiteral("opener"));

    QCoro::waitFor(ReportExportService::exportExcel(m_screen, kSales, QStringLiteral("Sales By Items"), kHeaders,
                                                    std::nullopt, saleValues, QStringLiteral("Items")));
    QPointer<ExportedFileDialog> dialog = exportedDialog();
    QVERIFY(dialog);
    QTest::mouseClick(dialog->openButton(), Qt::LeftButton);
    if (toast.isEmpty()) {
        // A real process has to start and end here, hence a limit well above the default of
        // QTRY_VERIFY.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog || !dialog->isVisible(), 30000);
        QVERIFY(CustomToast::shown().isEmpty());
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(newestToast(), toast, 30000);
        QVERIFY(dialog && dialog->isVisible());
        // After a failure the user must be able to try again from the same dialog.
        QVERIFY(dialog->openButton()->isEnabled());
    }
    qputenv("PATH", path);
    // Without a script nothing wrote the note, so there is nothing to read.
    if (script.isEmpty())
        return;
    // The path as one argument, blanks and all: no shell read it.
    QFile note(given);
    QVERIFY(note.open(QIODevice::ReadOnly));
    // The file name holds two blanks. Split at them, the path would arrive as three arguments and
    // the note would begin with 3 instead of 1.
    QCOMPARE(QString::fromUtf8(note.readAll()),
             QStringLiteral("1\n") + QDir(documents()).filePath(QStringLiteral("Sales By Items.xlsx")) + u'\n');
}

void TestReportExportService::noDialogOnceTheScreenIsGone()
{
    // Hidden before the export starts: a small file can be written on its
    // thread before this line runs, so hiding it after the start would race.
    m_screen->hide();
    QCoro::waitFor(
        ReportExportService::exportPdf(m_screen, kSales, QStringLiteral("Payouts"), kHeaders, std::nullopt, saleTexts));
    // The export itself does not depend on the screen: the file is saved, and only the dialog is
    // left out.
    QCOMPARE(savedFiles(), QStringList{QStringLiteral("Payouts.pdf")});
    QVERIFY(!exportedDialog());
}

void TestReportExportService::fileNamesHoldNoSeparators_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("range") << "Total Sales Report - 01-03-2026 to 31-03-2026"
                           << "Total Sales Report - 01-03-2026 to 31-03-2026.pdf";
    QTest::newRow("slashes") << "Sales - 01/03/2026 to 31\\03\\2026"
                             << "Sales - 01-03-2026 to 31-03-2026.pdf";
    // Each refused character becomes one dash. The question mark and the quote stand side by side,
    // so "C" and "D" end up with two dashes between them.
    QTest::newRow("refused characters") << "A:B*C?\"D<E>F|G"
                                        << "A-B-C--D-E-F-G.pdf";
    // The whole run of blanks and dots at the end goes, not just the last character.
    QTest::newRow("trailing dot and blank") << "Sales . "
                                            << "Sales.pdf";
    // A title with nothing left after trimming falls back to the name "Report".
    QTest::newRow("nothing left") << " "
                                  << "Report.pdf";
}

void TestReportExportService::fileNamesHoldNoSeparators()
{
    QFETCH(QString, title);
    QFETCH(QString, fileName);
    QCoro::waitFor(ReportExportService::exportPdf(m_screen, kSales, title, kHeaders, std::nullopt, saleTexts));
    // In the documents folder itself, whatever the title held.
    QCOMPARE(savedFiles(), QStringList{fileName});
    QVERIFY(QFileInfo(QDir(documents()).filePath(fileName)).isFile());
    // The heading keeps the title as it was given.
    QCOMPARE(exportedDialog()->path(), QDir(documents()).filePath(fileName));
    const QString text = testpdf::documentText(QDir(documents()).filePath(fileName));
    // The heading is expected with outer blanks trimmed but its characters kept: "Sales . " is
    // saved as Sales.pdf, yet the text must hold "Report Name: Sales .". A blank title has no
    // heading text to look for.
    if (!title.trimmed().isEmpty())
        QVERIFY2(text.contains(QStringLiteral("Report Name: ") + title.trimmed()), qPrintable(text));
}

void TestReportExportService::cancelInTheProgressDialog()
{
    // 5000 rows give the export enough work to be still under way when Cancel is clicked. The list
    // stays alive until waitFor has returned.
    QList<ItemSale> many;
    for (int i = 0; i < 5000; ++i)
        many.append({QStringLiteral("Item %1").arg(i), i % 5, i * 0.5});
    // The task is kept and not awaited yet. The coroutine runs up to its first suspension before
    // control comes back, so the progress dialog can be looked up on the next line.
    auto exporting = ReportExportService::exportExcel(m_screen, many, QStringLiteral("Long"), kHeaders, std::nullopt,
                                                      saleValues, QStringLiteral("Long"));
    auto *progress = m_window.findChild<ExportProgressDialog *>();
    QVERIFY(progress);
    QVERIFY(progress->isVisible());
    QCOMPARE(progress->cancelButton()->text(), QStringLiteral("Cancel"));
    QTest::mouseClick(progress->cancelButton(), Qt::LeftButton);
    QCoro::waitFor(std::move(exporting));
    // The list includes hidden files, so a partly written file under a dot name would fail this
    // too.
    QCOMPARE(savedFiles(), QStringList());
    QVERIFY(!exportedDialog());
    // A cancel is the user's own choice and must not be reported like a failure.
    QVERIFY(CustomToast::shown().isEmpty());
    // The dialog may be destroyed only after the export has ended, so the check repeats with the
    // event loop running.
    QTRY_VERIFY(!m_window.findChild<ExportProgressDialog *>());
}

void TestReportExportService::failureBecomesAToast_data()
{
    QTest::addColumn<bool>("pdf");
    QTest::newRow("pdf") << true;
    QTest::newRow("spreadsheet") << false;
}

void TestReportExportService::failureBecomesAToast()
{
    QFETCH(bool, pdf);
    QVERIFY(QDir(documents()).removeRecursively());
    // An empty file takes the place of the documents folder, so creating the folder must fail
    // whatever rights the test runs with.
    QFile blocker(documents());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    {
        // Made before the export starts, so that the log line falls within its lifetime.
        testsupport::LogCapture log;
        if (pdf)
            QCoro::waitFor(ReportExportService::exportPdf(m_screen, kSales, QStringLiteral("Broken"), kHeaders,
                                                          std::nullopt, saleTexts));
        else
            QCoro::waitFor(ReportExportService::exportExcel(m_screen, kSales, QStringLiteral("Broken"), kHeaders,
                                                            std::nullopt, saleValues, QStringLiteral("Broken")));
        // This prefix fits both exportPdf and exportExcel; the comparison below then tells which
        // one wrote the line.
        const QString line = log.lineWithAnyOf({QStringLiteral("ReportExportService.export")});
        QCOMPARE(line, (pdf ? QStringLiteral("ReportExportService.exportPdf failed: ")
                            : QStringLiteral("ReportExportService.exportExcel failed: "))
                           + QStringLiteral("Cannot create the folder ") + QDir::toNativeSeparators(documents()));
    }
    QCOMPARE(newestToast(),
             QStringLiteral("Export failed: Cannot create the folder ") + QDir::toNativeSeparators(documents()));
    QCOMPARE(CustomToast::shown().first().kind, CustomToast::Kind::Failure);
    QVERIFY(!exportedDialog());
    // The blocker has to go here: removeRecursively in init clears folders, and mkpath would fail
    // on a plain file of that name.
    QVERIFY(QFile::remove(documents()));
}

// The two dialogs as the user sees them, on a desktop and a phone-wide
// window, when TABLORIX_SCREENSHOT_PREFIX names where they go.
void TestReportExportService::screenshots()
{
    if (!testshot::wanted())
        QSKIP("TABLORIX_SCREENSHOT_PREFIX not set");
    testsupport::ProgramLooks looks;
    for (const QSize size : {QSize(1280, 800), QSize(400, 800)}) {
        m_window.resize(size);
        m_screen->resize(size);
        // Local to the loop body, so the dialog that was given it is finished before the body
        // ends.
        ExportProgress running;
        auto *progress = ExportProgressDialog::openOver(m_screen, running);
        // A fixed state for the picture: 2100 of 5000 is 42 percent.
        running.report(2100, 5000);
        // Lets the event loop lay out and paint the dialog before its width is checked and the
        // picture taken.
        QTest::qWait(50);
        QVERIFY(progress->width() <= size.width());
        testshot::shoot(progress, QStringLiteral("-export-progress-dialog-%1").arg(size.width()));
        progress->finish();
        // No file of this name is written. The dialog only has to show the path, and the long name
        // tests whether it fits into 400 pixels.
        auto *saved = ExportedFileDialog::show(
            m_screen, QDir(documents()).filePath(QStringLiteral("Sales By Items Comparison By Month(2).pdf")),
            QStringLiteral("PDF file exported successfully!"));
        QTest::qWait(50);
        QVERIFY(saved->width() <= size.width());
        testshot::shoot(saved, QStringLiteral("-exported-file-%1").arg(size.width()));
        saved->reject();
        QTest::qWait(20);
    }
    // Window and screen are shared by all cases, so the size from initTestCase is put back.
    m_window.resize(1280, 800);
    m_screen->resize(1280, 800);
}

// Supplies a main that creates the QApplication, which the widgets need before the test object
// with its m_window member is built.
QTEST_MAIN(TestReportExportService)
#include "tst_report_export_service.moc"
