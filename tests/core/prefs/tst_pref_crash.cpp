// A writer process is killed (SIGKILL) at varying moments while it saves
// preferences in a loop; the store must always open with one consistent
// generation of values, never a torn file.
#include "core/prefs/app_pref.h"
#include "core/prefs/pref_store.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char *kWriterFlag = "--pref-writer";

// The generation each key holds, read straight from the file; -1 when the
// key is missing or of another value.
QList<qint64> generations(const QString &path, bool *setAside)
{
    PrefStore store(path);
    *setAside = store.open().setAside;
    QList<qint64> result;
    auto text = [&](PrefKeyId id) -> qint64 {
        const PrefValue *v = store.find(id);
        const QString *s = v ? std::get_if<QString>(v) : nullptr;
        return s && s->startsWith(QLatin1String("gen-")) ? s->mid(4).section(QLatin1Char('x'), 0, 0).toLongLong() : -1;
    };
    auto integer = [&](PrefKeyId id) -> qint64 {
        const PrefValue *v = store.find(id);
        const qint64 *n = v ? std::get_if<qint64>(v) : nullptr;
        return n ? *n : -1;
    };
    auto list = [&](PrefKeyId id) -> qint64 {
        const PrefValue *v = store.find(id);
        const QStringList *l = v ? std::get_if<QStringList>(v) : nullptr;
        return l && l->size() == 50 ? l->last().toLongLong() : -1;
    };
    result << text(PrefKeyId::shopName) << integer(PrefKeyId::kotCount) << text(PrefKeyId::shopLogoBase64)
           << list(PrefKeyId::offlineInvoiceIdList) << integer(PrefKeyId::printingMode);
    return result;
}

// The child: continues from the stored generation and rewrites all keys, one
// generation per save, until it is killed.
int runWriter(const QString &path)
{
    AppPref::setStoreFile(path);
    QCoro::waitFor(AppPref::init());
    qint64 generation = AppPref::getKotCount();
    const QString padding(20000, QLatin1Char('x'));   // a file large enough to be caught half-written
    for (bool announced = false;; announced = true) {
        ++generation;
        QStringList invoices;
        for (int i = 49; i >= 0; --i)
            invoices << QString::number(generation - i);
        AppPref::setShopName(QStringLiteral("gen-%1").arg(generation));
        AppPref::setKotCount(generation);
        AppPref::setShopLogoBase64(QStringLiteral("gen-%1").arg(generation) + padding);
        AppPref::setOfflineInvoiceIdList(invoices);
        AppPref::setPrintingMode(generation);
        if (!QCoro::waitFor(AppPref::flush()))
            return 1;
        if (!announced) {
            std::fputs("saving\n", stdout);
            std::fflush(stdout);
        }
    }
}

}   // namespace

class TestPrefCrash : public QObject {
    Q_OBJECT

private slots:
    void killedWriterLeavesOldOrNewValues()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preferences.json"));
        qint64 previous = 0;
        int advanced = 0;
        for (int round = 0; round < 40; ++round) {
            QProcess writer;
            writer.setProgram(QCoreApplication::applicationFilePath());
            writer.setArguments({QString::fromLatin1(kWriterFlag), path});
            writer.start();
            QVERIFY(writer.waitForStarted(30000));
            QVERIFY2(writer.waitForReadyRead(60000), writer.readAllStandardError().constData());
            // Vary the moment of the kill; no timing is asserted.
            QTest::qSleep(int(QRandomGenerator::global()->bounded(40)));
            writer.kill();
            QVERIFY(writer.waitForFinished(30000));

            bool setAside = false;
            const QList<qint64> found = generations(path, &setAside);
            QVERIFY2(!setAside, qPrintable(QStringLiteral("round %1: the file was torn").arg(round)));
            for (qint64 g : found)
                QVERIFY2(g == found.first(), qPrintable(QStringLiteral("round %1: mixed generations").arg(round)));
            QVERIFY2(
                found.first() >= previous && found.first() > 0,
                qPrintable(
                    QStringLiteral("round %1: went back from %2 to %3").arg(round).arg(previous).arg(found.first())));
            if (found.first() > previous)
                ++advanced;
            previous = found.first();
        }
        QVERIFY(advanced > 0);
    }
};

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], kWriterFlag) == 0) {
        QCoreApplication app(argc, argv);
        return runWriter(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    TestPrefCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pref_crash.moc"
