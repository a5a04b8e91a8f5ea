#include "printer_stub.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

namespace {

// A few kilobytes, as thermal printers have.
constexpr int kReceiveBuffer = 8 * 1024;
constexpr char kBytesProperty[] = "jobBytes";

} // namespace

PrinterStub::PrinterStub(QString outputFolder, QObject *parent) : QObject(parent), m_folder(std::move(outputFolder)) {}

PrinterStub::~PrinterStub() = default;

bool PrinterStub::start(const QHostAddress &address, quint16 port, Mode mode)
{
    m_address = address;
    m_port = port;
    m_mode = mode;
    if (!QDir().mkpath(m_folder)) {
        m_error = QStringLiteral("cannot create %1").arg(m_folder);
        return false;
    }
    if (mode == Mode::Refuse) {
        // A refusing printer still needs a port of its own to refuse on.
        if (m_port == 0 && !listen())
            return false;
        delete m_server;
        m_server = nullptr;
        return true;
    }
    return listen();
}

bool PrinterStub::listen()
{
    delete m_server;
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &PrinterStub::accept);
    if (!m_server->listen(m_address, m_port)) {
        m_error = m_server->errorString();
        return false;
    }
    m_port = m_server->serverPort();
    // Accepted connections inherit the listener's receive buffer.
    const int size = kReceiveBuffer;
#ifdef _WIN32
    const SOCKET handle = SOCKET(m_server->socketDescriptor());
#else
    const int handle = int(m_server->socketDescriptor());
#endif
    ::setsockopt(handle, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char *>(&size), sizeof size);
    return true;
}

void PrinterStub::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    const Mode before = m_mode;
    m_mode = mode;
    if (mode == Mode::Refuse) {
        delete m_server;
        m_server = nullptr;
    } else if (before == Mode::Refuse) {
        listen();
    }
}

void PrinterStub::accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        if (m_mode == Mode::Silent) {
            // Take nothing more than the socket already holds.
            socket->setReadBufferSize(1);
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            continue;
        }
        connect(socket, &QTcpSocket::readyRead, this, [socket] {
            socket->setProperty(kBytesProperty, socket->property(kBytesProperty).toByteArray() + socket->readAll());
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { finish(socket); });
    }
}

void PrinterStub::finish(QTcpSocket *socket)
{
    socket->deleteLater();
    Job job;
    job.bytes = socket->property(kBytesProperty).toByteArray() + socket->readAll();
    if (job.bytes.isEmpty())
        return;
    job.images = decodeRaster(job.bytes);
    const QString stem = QStringLiteral("%1/job-%2").arg(m_folder).arg(m_jobs.size() + 1, 4, 10, QLatin1Char('0'));
    QFile raw(stem + QStringLiteral(".bin"));
    if (raw.open(QIODevice::WriteOnly) && raw.write(job.bytes) == job.bytes.size())
        job.files.append(raw.fileName());
    for (int i = 0; i < job.images.size(); ++i) {
        const QString name = i == 0 ? stem + QStringLiteral(".png") : QStringLiteral("%1-%2.png").arg(stem).arg(i + 1);
        if (job.images.at(i).save(name, "PNG"))
            job.files.append(name);
    }
    m_jobs.append(job);
    emit jobReceived(int(m_jobs.size()) - 1);
}

QList<QImage> PrinterStub::decodeRaster(const QByteArray &bytes)
{
    QList<QImage> images;
    const QByteArray command("\x1d\x76\x30", 3);
    qsizetype at = 0;
    while ((at = bytes.indexOf(command, at)) >= 0) {
        if (at + 8 > bytes.size())
            break;
        const auto byteAt = [&bytes](qsizetype i) { return int(uchar(bytes.at(i))); };
        const int rowBytes = byteAt(at + 4) | (byteAt(at + 5) << 8);
        const int height = byteAt(at + 6) | (byteAt(at + 7) << 8);
        const qsizetype start = at + 8;
        if (rowBytes == 0 || height == 0 || start + qsizetype(rowBytes) * height > bytes.size())
            break;
        QImage image(rowBytes * 8, height, QImage::Format_Mono);
        image.setColor(0, qRgb(255, 255, 255));
        image.setColor(1, qRgb(0, 0, 0));
        for (int y = 0; y < height; ++y)
            memcpy(image.scanLine(y), bytes.constData() + start + qsizetype(y) * rowBytes, size_t(rowBytes));
        images.append(image);
        at = start + qsizetype(rowBytes) * height;
    }
    return images;
}
