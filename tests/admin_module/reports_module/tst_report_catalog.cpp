// The report catalog against the back end's stand-in: every query the report
// client builds from it, for every period of the filter, paged and for the
// export, is one the stand-in serves and answers with rows of the right
// shape, so a report or a key added on one side only fails here.
#include "admin_module/reports_module/catalog/report_catalog.h"
#include "admin_module/reports_module/repository/report_repository.h"
#include "core/prefs/app_pref.h"
#include "support/stand_in.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

using namespace reports;
using json = nlohmann::ordered_json;

namespace {

const QDate kToday(2026, 3, 5);

struct Answer {
    int status = 0;
    json body;
};

Answer fetch(quint16 port, const QString &pathAndQuery)
{
    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(standin::urlOf(port) + pathAndQuery)));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                  json::parse(reply->readAll().toStdString(), nullptr, false)};
    reply->deleteLater();
    return answer;
}

// The filter's values for `period`, with every date and the subject set so
// that the stand-in has all a form names.
ReportQueryValues valuesFor(const QString &period)
{
    return {period, kToday, kToday.addDays(-6), kToday, kToday.month(), kToday.year(), QStringLiteral("Ann & Co")};
}

// The page request as the client sends it: the form's keys, then the page.
QString pagePath(const ReportEndpoint &endpoint)
{
    QUrlQuery query;
    for (const auto &[key, value] : endpoint.keys)
        query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    query.addQueryItem(QStringLiteral("pageNumber"), QStringLiteral("1"));
    query.addQueryItem(QStringLiteral("pageSize"), QStringLiteral("50"));
    return QLatin1String(catalog::kPagedPath) + endpoint.name + QLatin1Char('?') + query.toString(QUrl::FullyEncoded);
}

}   // namespace

class TestReportCatalog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        AppPref::setStoreFile(m_folder.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        standin::start(m_stub, m_port);
    }

    // A report named in the catalog without its entry would be asked for
    // as another one.
    void everyReportHasItsEntry()
    {
        for (int report = 0; report <= int(catalog::Report::EndDay); ++report)
            QCOMPARE(int(catalog::entry(catalog::Report(report)).report), report);
    }
    void everyQueryIsServed_data();
    void everyQueryIsServed();

private:
    QTemporaryDir m_folder;
    std::unique_ptr<BackendStub> m_stub;
    quint16 m_port = 0;
};

void TestReportCatalog::everyQueryIsServed_data()
{
    QTest::addColumn<int>("report");
    QTest::addColumn<QString>("period");
    QTest::addColumn<bool>("paged");
    const QStringList periods{QStringLiteral("Today"),      QStringLiteral("This Week"), QStringLiteral("Day Wise"),
                              QStringLiteral("Month Wise"), QStringLiteral("Year Wise"), QStringLiteral("Custom"),
                              QStringLiteral("This Month"), QStringLiteral("This Year")};
    for (const catalog::Entry &entry : catalog::entries()) {
        for (const QString &period : periods) {
            const QByteArray name = QByteArray(entry.paged.front().name) + " / " + period.toLatin1();
            QTest::newRow(name + " / page") << int(entry.report) << period << true;
            if (!entry.unpaged.empty())
                QTest::newRow(name + " / export") << int(entry.report) << period << false;
        }
    }
}

void TestReportCatalog::everyQueryIsServed()
{
    QFETCH(int, report);
    QFETCH(QString, period);
    QFETCH(bool, paged);
    const auto asked = catalog::Report(report);
    const QString path = paged ? pagePath(ReportRepository::pagedEndpoint(asked, valuesFor(period)))
                               : QString::fromLatin1(catalog::kUnpagedPath).chopped(1)
                                     + ReportRepository::unpagedPath(asked, valuesFor(period), kToday);
    const Answer answer = fetch(m_port, path);
    QVERIFY2(answer.status == 200, qPrintable(QStringLiteral("%1 answered %2: %3")
                                                  .arg(path)
                                                  .arg(answer.status)
                                                  .arg(QString::fromStdString(answer.body.dump()))));
    QVERIFY2(answer.body.is_object() && answer.body.value("success", false), qPrintable(path));
    const json data = answer.body.value("data", json());
    if (!paged)
        QVERIFY2(data.is_array(), qPrintable(path));
    else if (asked == catalog::Report::CustomerOrders)
        QVERIFY2(data.is_object() && data.value("orders", json()).is_array(), qPrintable(path));
    else
        QVERIFY2(data.is_object() && data.value("Items", json()).is_array(), qPrintable(path));
}

QTEST_GUILESS_MAIN(TestReportCatalog)
#include "tst_report_catalog.moc"
