/*
 * Serves pictures from three levels: decoded images in memory, files in a folder, then the
 * network. load() answers from memory or queues a waiter; the first waiter for an address starts
 * the disk read, and a miss there leads to the download. Both paths end in finish(), which records
 * the outcome and answers the waiters. Worker threads get copies of the paths and bytes and touch
 * no members, so the maps need no lock as long as the cache is used from its own thread.
 */
#include "core/image/network_image_cache.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace {

// Keeps the folder under `maxBytes`, dropping the files used longest ago.
void trimFolder(const QString &folder, qint64 maxBytes)
{
    // Time order puts the newest first, so reversing it gives the oldest first. With a limit of
    // 100 and sizes 50, 40 and 30, the total of 120 drops to 70 after one removal and the loop
    // stops.
    QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Time | QDir::Reversed);
    qint64 total = 0;
    for (const QFileInfo &file : std::as_const(files))
        total += file.size();
    for (const QFileInfo &file : std::as_const(files)) {
        if (total <= maxBytes)
            break;
        total -= file.size();
        QFile::remove(file.absoluteFilePath());
    }
}

// Moves the file's modification time to now, because trimFolder takes that time as the last use. A
// missing or undecodable file gives a null image, which sends the caller on to the download.
QImage readAndTouch(const QString &path)
{
    QImage image(path);
    if (image.isNull())
        return image;
    QFile file(path);
    // ReadWrite keeps the content; opening with WriteOnly would truncate the picture.
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    return image;
}

QImage decodeAndStore(const QByteArray &bytes, const QString &folder, const QString &path, qint64 maxBytes)
{
    // Decoding comes first so that a reply that is no picture never reaches the disk.
    QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return image;
    QDir().mkpath(folder);
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a reader
    // never meets a half-written picture. When writing fails, the decoded image is still returned.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        file.commit();
    trimFolder(folder, maxBytes);
    return image;
}

// Hands the worker's result to `done` on the owner's thread, never after the
// owner is gone: the watcher is the owner's child and goes with it, while a
// continuation with the owner as context may still run on a dead owner.
template<typename T, typename Done>
void whenFinished(QObject *owner, QFuture<T> future, Done done)
{
    auto *watcher = new QFutureWatcher<T>(owner);
    QObject::connect(watcher, &QFutureWatcherBase::finished, owner, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        done(watcher->result());
    });
    // Set only after the connection is made, so that a future that has already finished is still
    // reported.
    watcher->setFuture(std::move(future));
}

}   // namespace

NetworkImageCache::NetworkImageCache(QString folder, qint64 maxBytes, QNetworkAccessManager *network, QObject *parent)
    : QObject(parent), m_folder(std::move(folder)), m_maxBytes(maxBytes), m_network(network)
{
    // A network passed in is not owned and has to outlive the cache; one made here goes with it as
    // a child.
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    // The memory side counts kilobytes of decoded pixels.
    m_memory.setMaxCost(48 * 1024);
}

NetworkImageCache::~NetworkImageCache() = default;

QString NetworkImageCache::fileNameFor(const QUrl &url)
{
    // The same address gives the same 40 hex digits in every run, which is how files from earlier
    // runs are found again.
    return QString::fromLatin1(QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha1).toHex());
}

QImage NetworkImageCache::cached(const QUrl &url) const
{
    const QImage *image = m_memory.object(url.toString());
    // Returns a cheap shared copy, since QCache may delete its own object at a later insert.
    return image ? *image : QImage();
}

void NetworkImageCache::load(const QUrl &url, QObject *context, std::function<void(const QImage &)> done)
{
    const QString key = url.toString();
    if (const QImage *image = m_memory.object(key)) {
        done(*image);
        return;
    }
    const bool web = url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
    // Refusals are answered at once, inside load(), just like memory hits.
    if (!web || m_failed.contains(key)) {
        done(QImage());
        return;
    }
    QList<Waiter> &waiting = m_waiting[key];
    waiting.append(Waiter{QPointer<QObject>(context), std::move(done)});
    // Later requests only join the list: three callers for one address cause one disk read, at
    // most one download and three callbacks.
    if (waiting.size() == 1)
        readFromDisk(url);
}

void NetworkImageCache::readFromDisk(const QUrl &url)
{
    const QString path = QDir(m_folder).filePath(fileNameFor(url));
    whenFinished(this, QtConcurrent::run([path] { return readAndTouch(path); }), [this, url](const QImage &image) {
        if (image.isNull())
            download(url);
        else
            finish(url, image);
    });
}

void NetworkImageCache::download(const QUrl &url)
{
    ++m_downloads;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(30000);
    if (!m_userAgent.isEmpty())
        request.setHeader(QNetworkRequest::UserAgentHeader, m_userAgent);
    QNetworkReply *reply = m_network->get(request);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        // Aborting still emits finished, with an error, so the waiters get their null image
        // through the handler below.
        if (received > kMaxDownloadBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status != 200) {
            finish(url, QImage());
            return;
        }
        const QByteArray bytes = reply->readAll();
        const QString folder = m_folder;
        const QString path = QDir(m_folder).filePath(fileNameFor(url));
        const qint64 maxBytes = m_maxBytes;
        whenFinished(this, QtConcurrent::run([bytes, folder, path, maxBytes] {
                         return decodeAndStore(bytes, folder, path, maxBytes);
                     }),
                     [this, url](const QImage &image) {
                         finish(url, image);
                         if (!image.isNull())
                             emit stored(url);
                     });
    });
}

void NetworkImageCache::finish(const QUrl &url, const QImage &image)
{
    const QString key = url.toString();
    // The cost is in kilobytes and at least 1: 400 x 300 at 4 bytes per pixel is 480000 bytes,
    // cost 468. QCache drops an image costing more than the whole limit at once, so the waiters
    // below are given `image` itself.
    if (image.isNull())
        m_failed.insert(key);
    else
        m_memory.insert(key, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes() / 1024));
    // Taken out before the callbacks run, so one that calls load() again cannot change the list
    // being walked.
    const QList<Waiter> waiting = m_waiting.take(key);
    for (const Waiter &waiter : waiting) {
        if (waiter.context)
            waiter.done(image);
    }
}
