// The link page's records as the back end sends them, the page colours'
// wire form, and the naming and placing of a downloaded applicant's file.
#include "admin_module/bio_link/model/bio_link_item_model.h"
#include "admin_module/bio_link/model/bio_link_section_model.h"
#include "admin_module/bio_link/model/career_job_model.h"
#include "admin_module/bio_link/model/faq_model.h"
#include "admin_module/bio_link/repository/bio_link_file_download.h"

#include "support/english_texts.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace biolink;
using Json = nlohmann::ordered_json;

namespace {

// Returns the ordered kind of JSON, which keeps keys in the order they were added. Malformed text
// throws.
Json parsed(const char *text)
{
    return Json::parse(text);
}

// A complete row that reads without error. The section test changes one field of it at a time, so
// a refusal can only come from that field.
const char *const kSection = R"({"id":4,"shop_id":1001,"label":"Menu","icon_class":"menu.svg",)"
                             R"("icon_path":"http://files/","link_url":"/menu","display_position":2,)"
                             R"("status":1,"default_section":0})";

}   // namespace

// Checks how strictly each record reads its row, what it writes back, and how a downloaded file
// gets its name and folder. Tables that mix good and bad rows share one pattern: the read runs
// inside a try block, a row meant to fail must land in the catch, and a row meant to read must
// not. Written bodies are compared as dumped text, which fixes key order as well as values. The
// slots share no data except the English texts loaded at the start.
class TestBioLinkRecords : public QObject {
    Q_OBJECT

private slots:
    // The fallback candidate name is a shipped text.
    void initTestCase() { QVERIFY(tablorix_test::loadEnglishTexts()); }

    void sectionReading_data()
    {
        QTest::addColumn<QString>("change");   // key=value (JSON) replacing one of the full row's
        QTest::addColumn<bool>("reads");
        QTest::addColumn<QString>("shopId");
        QTest::newRow("a whole row, shop id a number") << QString() << true << "1001";
        // A missing shop id is accepted and reads as empty text, while a null label in the next
        // row makes the whole row fail.
        QTest::newRow("no shop id") << "shop_id=null" << true << "";
        QTest::newRow("label null") << "label=null" << false << "";
        // A fraction is refused, not cut to 2.
        QTest::newRow("position with a fraction") << "display_position=2.5" << false << "";
        QTest::newRow("status as text") << "status=\"1\"" << false << "";
    }
    void sectionReading()
    {
        QFETCH(QString, change);
        QFETCH(bool, reads);
        QFETCH(QString, shopId);
        Json row = parsed(kSection);
        if (!change.isEmpty()) {
            // Only the parts around the first equals sign are used, so a value in the table must
            // not contain one itself.
            const QStringList parts = change.split(QLatin1Char('='));
            // The value is JSON, so text needs its own quotes: the status row puts in the text 1,
            // not the number.
            row[parts[0].toStdString()] = Json::parse(parts[1].toStdString());
        }
        try {
            const BioLinkSectionModel section = BioLinkSectionModel::fromJson(row);
            // Reached only when the read did not throw, so it fails a row that should have been
            // refused; the catch covers the opposite case.
            QVERIFY(reads);
            QCOMPARE(section.shopId, shopId);
            // The address is the path followed by the file name, with the slash supplied by the
            // path.
            QCOMPARE(section.iconAddress(), QStringLiteral("http://files/menu.svg"));
        } catch (const std::exception &) {
            QVERIFY(!reads);
        }
    }

    void colourWireForm_data()
    {
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QList<quint32>>("colors");
        QTest::addColumn<bool>("reads");
        QTest::newRow("empty") << QString() << QList<quint32>{} << true;
        // Six digits carry no opacity, so full opacity is added: 000000 becomes 0xFF000000. Small
        // letters are accepted.
        QTest::newRow("lower-case digits") << "000000,ffffff" << QList<quint32>{0xFF000000u, 0xFFFFFFFFu} << true;
        QTest::newRow("with #") << "#000000" << QList<quint32>{} << false;
        // Blanks are not trimmed, so one space after the comma spoils the whole list.
        QTest::newRow("space after comma") << "000000, FFFFFF" << QList<quint32>{} << false;
    }
    void colourWireForm()
    {
        QFETCH(QString, wire);
        QFETCH(QList<quint32>, colors);
        QFETCH(bool, reads);
        try {
            QCOMPARE(parseColorList(wire), colors);
            QVERIFY(reads);
        } catch (const std::exception &) {
            QVERIFY(!reads);
        }
    }
    void colourWireWritesSixUpperCaseDigits()
    {
        // Opacity is dropped and leading zeros are kept: 0x800A0B0C is written as 0A0B0C. A
        // half-transparent colour therefore comes back opaque when it is read again.
        QCOMPARE(colorWireForm({0xFF000000u, 0x800A0B0Cu}), QStringLiteral("000000,0A0B0C"));
        QCOMPARE(colorWireForm(defaultGradientColors()), QStringLiteral("4774FF,5084CE,EE4444"));
    }

    void featuredItemRows()
    {
        // The same item arrives with keys in two spellings, and both must lead to the same record.
        const BioLinkItemModel upper = BioLinkItemModel::fromSelectItemJson(
            parsed(R"({"ShopId":1001,"ItemId":7,"CategoryId":2,"ItemName":"Cola","Position":3})"));
        const BioLinkItemModel lower = BioLinkItemModel::fromSelectItemJson(
            parsed(R"({"itemId":7,"categoryId":2,"itemName":"Cola","position":3})"));
        QCOMPARE(upper.itemId, lower.itemId);
        QCOMPARE(upper.itemName, lower.itemName);
        QCOMPARE(upper.position, lower.position);
        QCOMPARE(upper.shopId, QStringLiteral("1001"));
        // A row without a shop id gives the text 0 here, not empty text as in the section record.
        QCOMPARE(lower.shopId, QStringLiteral("0"));
        // Rows read through this function count as selected; those read through fromJson further
        // down do not.
        QVERIFY(lower.isSelected);
        // An id sent as text is refused, not converted.
        QVERIFY_THROWS_EXCEPTION(std::exception, BioLinkItemModel::fromSelectItemJson(parsed(R"({"ItemId":"7"})")));
        // In this form Id is the category's id and itemNames the item's name, and the shop id
        // comes from the second argument.
        const BioLinkItemModel category = BioLinkItemModel::fromJson(
            parsed(R"({"Id":2,"itemId":7,"CategoryName":"Drinks","itemNames":"Cola"})"), QStringLiteral("1001"));
        QCOMPARE(category.categoryId, 2);
        QCOMPARE(category.categoryName, QStringLiteral("Drinks"));
        QVERIFY(!category.isSelected);
        // Writing uses the capitalised keys whichever spelling was read, gives a missing position
        // as 0 and leaves the category name out.
        QCOMPARE(QString::fromStdString(category.toJson().dump()),
                 QStringLiteral(R"({"ShopId":"1001","ItemId":7,"CategoryId":2,"ItemName":"Cola","Position":0})"));
    }

    void feedbackDate_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<QString>("date");
        // The date sits inside a map under value. It is shown day first and without the time:
        // 2026-03-05 becomes 05/03/2026.
        QTest::newRow("date-time") << R"({"id":3,"trans_date":{"value":"2026-03-05T19:20:00"}})" << true
                                   << "05/03/2026";
        QTest::newRow("no date: shown without one") << R"({"id":3})" << true << "";
        // A bare text date is an error in this record, whereas the job application further down
        // accepts one.
        QTest::newRow("date not a map") << R"({"trans_date":"2026-03-05"})" << false << "";
        QTest::newRow("id as text") << R"({"id":"3"})" << false << "";
    }
    void feedbackDate()
    {
        QFETCH(QString, row);
        QFETCH(bool, reads);
        QFETCH(QString, date);
        try {
            QCOMPARE(BioLinkFeedbackModel::fromJson(Json::parse(row.toStdString())).transDate, date);
            QVERIFY(reads);
        } catch (const std::exception &) {
            QVERIFY(!reads);
        }
    }

    void postingBodies()
    {
        const CareerJobModel job = CareerJobModel::fromJson(
            parsed(R"({"id":9,"category_id":2,"no_of_position":1,"start_salary":12000,"skills":"Grill"})"));
        // Salaries are held as text, so the number 12000 is kept as its digits and goes out in
        // quotes; a missing one is empty text.
        QCOMPARE(job.startSalary, QStringLiteral("12000"));
        QCOMPARE(job.endSalary, QString());
        // Fields the row did not have are still written, as 0 or empty text. The keys must match
        // letter for letter, unusual spelling included.
        QCOMPARE(QString::fromStdString(job.toUpdateJson().dump()),
                 QStringLiteral(R"({"id":9,"category_id":2,"no_of_position":1,"experience_flag":0,)"
                                R"("start_salary":"12000","end_salary":"","skills":"Grill","description":"",)"
                                R"("resume_required_flag":0,"cover_latter_required_flag":0,"cover_letter_type":0})"));
        // The id belongs only to the update body; a posting that is being added goes out without
        // one.
        QVERIFY(!job.toAddJson().contains("id"));
        QVERIFY_THROWS_EXCEPTION(std::exception, CareerJobModel::fromJson(parsed(R"({"no_of_position":"2"})")));
    }

    void applicationReading_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("date");
        // The name is trimmed and gets no trailing blank when the last name is missing. Unlike the
        // stricter records, an id sent as text is read as a number.
        QTest::newRow("first name in spaces, no last name")
            << R"({"name":"  Ana  ","id":"12","created_date":{"value":"2026-03-07T10:00:00"}})"
            << "Ana" << 12LL << "7 Mar 2026";
        // With no name at all the translated fallback is used. The id 1a is not a whole number and
        // gives 0, not the leading 1.
        QTest::newRow("no names") << R"({"name":"","last_name":null,"id":"1a","created_date":"2026-03-07"})"
                                  << "Candidate" << 0LL << "7 Mar 2026";
        // A date of the wrong type leaves the date empty and does not throw, so the rest of the
        // application can still be shown.
        QTest::newRow("last name alone") << R"({"last_name":"Ng","id":5,"created_date":20260307})"
                                         << "Ng" << 5LL << "";
        QTest::newRow("unreadable date") << R"({"name":"A","last_name":"B","created_date":"soon"})"
                                         << "A B" << 0LL << "";
    }
    void applicationReading()
    {
        QFETCH(QString, row);
        QFETCH(QString, name);
        QFETCH(qint64, id);
        QFETCH(QString, date);
        // There is no try block because each row must be readable; an exception here is a failure.
        const BioLinkJobApplicationModel application =
            BioLinkJobApplicationModel::fromJson(Json::parse(row.toStdString()));
        QCOMPARE(application.candidateName, name);
        QCOMPARE(application.applicationId, id);
        QCOMPARE(application.formattedDate(), date);
        // No row sends this field, so this checks its default.
        QCOMPARE(application.coverLetterType, qint64(0));
    }

    void applicationFiles()
    {
        const QString base = QStringLiteral("http://admin/Testimonials_Images/");
        BioLinkJobApplicationModel application;
        application.resumeFile = QStringLiteral("cv.pdf");
        // A bare file name is put behind the base address, while a full address, as in the next
        // case, is used as it stands.
        QCOMPARE(application.resumeUrl(base), base + QStringLiteral("cv.pdf"));
        application.resumeFile = QStringLiteral("https://cdn/cv.pdf");
        QCOMPARE(application.resumeUrl(base), QStringLiteral("https://cdn/cv.pdf"));
        application.coverLetter = QStringLiteral("Dear team");
        // With the type left untouched the content decides: a sentence is text, a web address is a
        // file.
        QVERIFY(application.coverLetterIsText());
        application.coverLetter = QStringLiteral("https://cdn/letter.pdf");
        QVERIFY(!application.coverLetterIsText());
        QCOMPARE(application.coverLetterUrl(base), QStringLiteral("https://cdn/letter.pdf"));
        application.coverLetter = QStringLiteral("letter.pdf");
        // A bare file name does not look like an address, so here the type marks the letter as a
        // file, and its link is built from the base like the resume's.
        application.coverLetterType = 1;
        QVERIFY(!application.coverLetterIsText());
        QCOMPARE(application.coverLetterUrl(base), base + QStringLiteral("letter.pdf"));
    }

    void faqBodies()
    {
        FaqModel faq = FaqModel::fromJson(parsed(R"({"label":"Q","faq_category_id":3})"));
        // A missing id reads as 0, and an id of 0 is left out of the body below. Once it is set to
        // 8 the key appears. The missing shop id, by contrast, is written as null.
        QCOMPARE(faq.id, 0);
        QCOMPARE(QString::fromStdString(faq.toJson().dump()),
                 QStringLiteral(R"({"shop_id":null,"label":"Q","description":"","faq_category_id":3,"status":0})"));
        faq.id = 8;
        QVERIFY(faq.toJson().contains("id"));
        QVERIFY_THROWS_EXCEPTION(std::exception, FaqModel::fromJson(parsed(R"({"shop_id":"1001"})")));
    }

    void downloadFileName_data()
    {
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("name");
        // Folders in front and the query behind are both removed, leaving the last part of the
        // path.
        QTest::newRow("folders and a query") << "uploads/2026/cv.pdf?v=3"
                                             << ""
                                             << "cv.pdf";
        // Back slashes separate folders too, whatever system the test runs on.
        QTest::newRow("back slashes") << "C:\\Users\\x\\cv.docx"
                                      << ""
                                      << "cv.docx";
        // Two rules in a row: the colon becomes an underscore, then the name without an ending
        // gets .pdf, giving cv_final.pdf.
        QTest::newRow("a colon, no dot") << "cv:final"
                                         << ""
                                         << "cv_final.pdf";
        // The link is used only when no name was suggested; its last part, report, then gets the
        // default ending.
        QTest::newRow("from the link") << ""
                                       << "http://h/files/report"
                                       << "report.pdf";
        QTest::newRow("no path at all") << ""
                                        << "http://h"
                                        << "downloaded_file.pdf";
        // Both sources end in two dots, which name the parent folder and not a file, so the fixed
        // name is used.
        QTest::newRow("climbing out") << "../.."
                                      << "http://h/a/.."
                                      << "downloaded_file.pdf";
        QTest::newRow("dots alone") << "..."
                                    << ""
                                    << "downloaded_file.pdf";
    }
    void downloadFileName()
    {
        QFETCH(QString, suggested);
        QFETCH(QString, link);
        QFETCH(QString, name);
        QCOMPARE(resolveDownloadFileName(suggested, link), name);
    }

    void uniqueNameCountsOn()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Both the plain name and the first numbered one are taken, so the search has to go on to
        // 2. Empty files are enough, since only their existence counts.
        for (const char *taken : {"cv.pdf", "cv(1).pdf"}) {
            QFile file(dir.filePath(QString::fromLatin1(taken)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The number goes before the ending, so the file type stays the same. A free name, as in
        // the next check, is returned without a number.
        QCOMPARE(uniqueFilePath(dir.path(), QStringLiteral("cv.pdf")), dir.filePath(QStringLiteral("cv(2).pdf")));
        QCOMPARE(uniqueFilePath(dir.path(), QStringLiteral("new.pdf")), dir.filePath(QStringLiteral("new.pdf")));
    }

    void downloadFolder_data()
    {
        QTest::addColumn<QString>("profile");   // "-" for not set
        QTest::addColumn<QString>("home");
        QTest::addColumn<bool>("inHome");
        QTest::newRow("home only") << "-"
                                   << "HOME" << true;
        // The profile folder alone is enough; HOME need not be set.
        QTest::newRow("profile first") << "HOME"
                                       << "-" << true;
        QTest::newRow("neither") << "-"
                                 << "-" << false;
        // Empty is not the same as not set: an empty profile does not pass the choice on to HOME
        // but leads straight to the fallback.
        QTest::newRow("profile empty") << ""
                                       << "HOME" << false;
    }
    void downloadFolder()
    {
        QFETCH(QString, profile);
        QFETCH(QString, home);
        QFETCH(bool, inHome);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Turns a table entry into one of three answers: a dash means not set, empty text stays
        // empty, and other text stands for the temporary folder.
        const auto value = [&dir](const QString &given) -> std::optional<QString> {
            if (given == QLatin1String("-"))
                return std::nullopt;
            return given.isEmpty() ? QString() : dir.path();
        };
        // The environment is handed in as a function, so the test never changes the real one. A
        // name other than USERPROFILE gets the home entry.
        const QString folder = downloadDirectory(
            [&](const char *name) { return value(qstrcmp(name, "USERPROFILE") == 0 ? profile : home); },
            QStringLiteral("/fallback"));
        QCOMPARE(folder, inHome ? dir.filePath(QStringLiteral("Downloads")) : QStringLiteral("/fallback"));
        // The temporary folder starts empty, so an existing Downloads folder must have been made
        // by the call. The fallback folder must not be created, and the check relies on the
        // machine having no such folder.
        QCOMPARE(QDir(folder).exists(), inHome);
    }

    void onlyDocumentsAndPicturesOpen_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("opens");
        // The ending is compared without regard to case, so CV.PDF and a.JPG open like their
        // small-letter forms.
        for (const char *name : {"cv.pdf", "CV.PDF", "a.doc", "a.docx", "a.odt", "a.rtf", "a.txt", "a.JPG", "a.png"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        // Only the last ending counts: cv.pdf.exe is a program, not a document. In the last name
        // the dot belongs to a folder, so the file itself has no ending.
        for (const char *name : {"cv.exe", "cv.pdf.exe", "a.zip", "a.jpeg.sh", "noextension", "/x/y.pdf/z"})
            QTest::newRow(name) << QString::fromLatin1(name) << false;
    }
    void onlyDocumentsAndPicturesOpen()
    {
        QFETCH(QString, file);
        QFETCH(bool, opens);
        // None of these files exist, so the name alone decides the answer.
        QCOMPARE(opensWithDefaultProgram(file), opens);
    }
};

// No widgets are used, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestBioLinkRecords)
#include "tst_bio_link_records.moc"
