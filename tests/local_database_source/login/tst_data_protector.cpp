// The sealing of remembered-login passwords off Windows: nothing readable is
// left in the sealed form or on disk, and a discarded form no longer opens.

#include "core/prefs/data_protector.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TstDataProtector : public QObject {
    Q_OBJECT

private slots:
    void sealsOpensAndDiscards();
    void foreignFormsDoNotOpen_data();
    void foreignFormsDoNotOpen();

private:
    std::unique_ptr<DataProtector> protector(const QTemporaryDir &dir)
    {
        return std::make_unique<SecretStoreDataProtector>(
            std::make_unique<SealedFileSecretStore>(dir.filePath(QStringLiteral("data/credentials.sealed")),
                                                    dir.filePath(QStringLiteral("config/credentials.key"))));
    }
};

void TstDataProtector::sealsOpensAndDiscards()
{
    QTemporaryDir dir;
    const QString secret = QStringLiteral("s3cr3t-Pässword");
    std::unique_ptr<DataProtector> seal = protector(dir);
    const std::optional<QByteArray> first = seal->protect(secret);
    const std::optional<QByteArray> second = seal->protect(QStringLiteral("other"));
    QVERIFY(first && second);
    QVERIFY(*first != *second);
    QVERIFY(!first->contains(secret.toUtf8()));

    // Another instance over the same files opens it (a restart of the program).
    QCOMPARE(protector(dir)->unprotect(*first), std::optional<QString>(secret));

    // No file under the folder holds the password in clear.
    QDirIterator files(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(!file.readAll().contains(secret.toUtf8()), qPrintable(file.fileName()));
    }

    seal->discard(*first);
    QVERIFY(!seal->unprotect(*first));
    QCOMPARE(seal->unprotect(*second), std::optional<QString>(QStringLiteral("other")));
}

void TstDataProtector::foreignFormsDoNotOpen_data()
{
    QTest::addColumn<QByteArray>("sealed");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("prefix only") << QByteArray("TXR1:");
    QTest::newRow("unknown entry") << QByteArray("TXR1:0000");
    QTest::newRow("clear text") << QByteArray("password");
}

void TstDataProtector::foreignFormsDoNotOpen()
{
    QFETCH(QByteArray, sealed);
    QTemporaryDir dir;
    std::unique_ptr<DataProtector> seal = protector(dir);
    QVERIFY(seal->protect(QStringLiteral("x")));
    QVERIFY(!seal->unprotect(sealed));
    seal->discard(sealed);
}

QTEST_GUILESS_MAIN(TstDataProtector)
#include "tst_data_protector.moc"
