#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;

// Pictures from the network (menu items, deals, categories), downloaded once
// per address and kept in a folder on disk whose size stays under a bound,
// the least recently used files going first. Reading, decoding, writing and
// trimming run on a worker thread; callbacks come back on the caller's.
class NetworkImageCache : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kDefaultMaxBytes = 64ll * 1024 * 1024;
    static constexpr qint64 kMaxDownloadBytes = 8ll * 1024 * 1024;

    // `network` may be none: the cache then makes its own.
    explicit NetworkImageCache(QString folder, qint64 maxBytes = kDefaultMaxBytes,
                               QNetworkAccessManager *network = nullptr, QObject *parent = nullptr);
    ~NetworkImageCache() override;

    // Hands the picture at `url` to `done`, or a null image when it cannot be
    // had (not http(s), a failed download, no picture in the reply). A picture
    // held in memory is handed over at once; otherwise later, and never when
    // `context` is gone by then. An address that failed is not asked again.
    void load(const QUrl &url, QObject *context, std::function<void(const QImage &)> done);
    // The picture when it is held in memory, else a null image.
    QImage cached(const QUrl &url) const;

    // The file an address is kept in: a hash, so no outside text becomes a path.
    static QString fileNameFor(const QUrl &url);
    const QString &folder() const { return m_folder; }
    // Sent as the User-Agent of every download (services that ask callers to
    // name themselves, such as map tile servers); none: the network's own.
    void setUserAgent(const QByteArray &userAgent) { m_userAgent = userAgent; }
    int downloadsStarted() const { return m_downloads; }

signals:
    // A file was written and the folder trimmed (tests wait on it).
    void stored(const QUrl &url);

private:
    struct Waiter {
        QPointer<QObject> context;
        std::function<void(const QImage &)> done;
    };
    void readFromDisk(const QUrl &url);
    void download(const QUrl &url);
    void finish(const QUrl &url, const QImage &image);

    QString m_folder;
    qint64 m_maxBytes;
    QNetworkAccessManager *m_network = nullptr;
    QCache<QString, QImage> m_memory;
    QHash<QString, QList<Waiter>> m_waiting;
    QSet<QString> m_failed;
    int m_downloads = 0;
    QByteArray m_userAgent;
};
