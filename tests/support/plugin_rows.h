#pragma once

// The files a plug-in loader must tell apart, as (file, error) rows: the
// program's own plug-in loads; a missing file, a file that is no library, a
// library without the entry and a plug-in of another kind do not.
#include <QDir>
#include <QFile>
#include <QTest>

namespace testsupport {

inline void addPluginLoadingRows(const QString &fileName, const QString &kind, const QString &otherPlugin,
                                 const QString &scratchFolder)
{
    QFile junk(QDir(scratchFolder).filePath(QStringLiteral("not_a_library.so")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not an ELF file");
    junk.close();

    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("error");   // empty: loads
    const QDir data(qEnvironmentVariable("TABLORIX_BUILD_DIR") + QStringLiteral("/data"));
    const QString foreign = QStringLiteral("is not a %1 plug-in").arg(kind);
    QTest::newRow("the program's plug-in") << data.filePath(fileName) << QString();
    QTest::newRow("missing") << QStringLiteral("/nonexistent/") + fileName << QStringLiteral("did not load");
    QTest::newRow("not a library") << junk.fileName() << QStringLiteral("did not load");
    QTest::newRow("a library without the entry") << data.filePath(QStringLiteral("app.so")) << foreign;
    QTest::newRow("another plug-in") << data.filePath(otherPlugin) << foreign;
}

}   // namespace testsupport
