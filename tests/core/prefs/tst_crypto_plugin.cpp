// OpenSSL comes from the crypto plug-in, loaded by the first hash or sealed
// credential. A missing or foreign file must leave the program running:
// hashes are neither made nor verified, and credentials are neither read
// nor written, and above all a sealed file is never set aside as damaged.
#include "core/prefs/crypto_plugin.h"
#include "core/prefs/password_hash.h"
#include "core/prefs/secret_store.h"
#include "support/plugin_rows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestCryptoPlugin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Before anything asks for the plug-in; the rows below load the
        // program's own file uncached.
        cryptoPlugin().setFile(QStringLiteral("/nonexistent/crypto.so"));
    }

    void loading_data()
    {
        testsupport::addPluginLoadingRows(QStringLiteral("crypto.so"), QStringLiteral("crypto"),
                                          QStringLiteral("media.so"), m_dir.path());
    }

    void loading()
    {
        QFETCH(QString, file);
        QFETCH(QString, error);
        const plugins::Loaded<CryptoPlugin> result = cryptoPlugin().load(file);
        if (!error.isEmpty()) {
            QVERIFY(!result.table);
            QVERIFY2(result.error.contains(error), qPrintable(result.error));
            return;
        }
        QVERIFY2(result.table, qPrintable(result.error));
        const CryptoPlugin &crypto = *result.table;
        // RFC 7914, section 11: PBKDF2-HMAC-SHA256 of "passwd" and "salt", one round.
        QCOMPARE(crypto.pbkdf2Sha256("passwd", "salt", 1, 64).toHex().left(32),
                 QByteArray("55ac046e56e3089fec1691c22544b605"));

        QByteArray key(32, Qt::Uninitialized);
        QByteArray nonce(12, Qt::Uninitialized);
        QVERIFY(crypto.randomBytes(key.data(), int(key.size())));
        QVERIFY(crypto.randomBytes(nonce.data(), int(nonce.size())));
        const auto sealed = crypto.sealAesGcm(key, nonce, "TXS1", "secret text");
        QVERIFY(sealed);
        QCOMPARE(sealed->size(), 11 + 16);
        QCOMPARE(crypto.openAesGcm(key, nonce, "TXS1", *sealed), std::optional<QByteArray>("secret text"));
        QByteArray tampered = *sealed;
        tampered[0] = char(tampered[0] ^ 0x01);
        QCOMPARE(crypto.openAesGcm(key, nonce, "TXS1", tampered), std::nullopt);
        QCOMPARE(crypto.openAesGcm(key, nonce, "TXS2", *sealed), std::nullopt);
        QVERIFY(!crypto.sealAesGcm(key.left(16), nonce, {}, "short key"));
        QVERIFY(crypto.equalInConstantTime("abc", "abc", 3));
        QVERIFY(!crypto.equalInConstantTime("abc", "abd", 3));
    }

    void withoutThePluginNothingIsHashedOrSealed()
    {
        QCOMPARE(PasswordHash::make(QStringLiteral("pw"), 1), QString());
        // A hash made elsewhere with the same scheme still does not verify here.
        QVERIFY(!PasswordHash::verify(QStringLiteral("passwd"),
                                      QStringLiteral("pbkdf2-sha256$1$c2FsdA==$VawEblbjCJ/sFpHCJUS2BQ==")));

        const QString sealed = m_dir.filePath(QStringLiteral("data/secrets.sealed"));
        const QString key = m_dir.filePath(QStringLiteral("config/secrets.key"));
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("data"))));
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("config"))));
        const QByteArray stored = QByteArray("TXS1") + QByteArray(40, 'x');
        for (const QString &path : {sealed, key}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(path == key ? QByteArray(32, 'k') : stored);
        }
        SealedFileSecretStore store(sealed, key);
        QCOMPARE(store.read(QStringLiteral("token")), std::nullopt);
        QVERIFY(!store.write(QStringLiteral("token"), QStringLiteral("abc")));
        QVERIFY(!store.remove(QStringLiteral("token")));
        QVERIFY(!QFile::exists(sealed + QStringLiteral(".broken")));
        QFile file(sealed);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), stored);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestCryptoPlugin)
#include "tst_crypto_plugin.moc"
