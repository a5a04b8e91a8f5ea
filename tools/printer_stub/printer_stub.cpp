/*
 * Takes print jobs over TCP, reads them as ESC/POS commands and saves the raw bytes and the pages
 * they draw. start() fixes the folder, port, mode and first job number; after that the socket
 * signals drive everything. In print mode accept() queues a connection in m_open, its bytes gather
 * there, and its closing leads through finish() and writeFinishedJobs() to record(). The queue
 * keeps jobs in order of acceptance even when connections close in another order. parse() uses no
 * object state, so it can also be called without a running stub.
 */
#include "printer_stub.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

namespace {

// A few kilobytes, as thermal printers have.
constexpr int kReceiveBuffer = 4 * 1024;

// Spaced upper-case hex for the error texts: the bytes 1b 40 become "1B 40".
QString hexOf(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// The length of the fixed-size command at `at`: 0 for a command it does not
// know, -1 for one cut short by the end of the bytes. Text and
// line feeds count as one-byte commands.
int fixedLength(const QByteArray &bytes, qsizetype at)
{
    // char may be signed; without the cast a byte from 0x80 up could be negative and miss the text
    // test below.
    const uchar first = uchar(bytes.at(at));
    if (first == 0x0a || first >= 0x20)
        return 1;
    // A lone ESC, FS or GS at the end may be the start of a command, so it counts as cut short.
    // Another control byte, such as 0x0d, is simply unknown.
    if (at + 1 >= bytes.size())
        return first == 0x1b || first == 0x1c || first == 0x1d ? -1 : 0;
    const uchar second = uchar(bytes.at(at + 1));
    switch (first) {
    case 0x1b:
        switch (second) {
        case 0x40:
            return 2;   // ESC @ initialise
        // These cases share one length: two command bytes and one parameter. The parameter may
        // still lie past the end of the bytes; parse() checks for that.
        case 0x61:      // ESC a justification
        case 0x45:      // ESC E bold
        case 0x2d:      // ESC - underline
        case 0x64:      // ESC d feed lines
        case 0x21:
            return 3;   // ESC ! print mode
        case 0x42:
            return 4;   // ESC B beep
        case 0x70:
            return 5;   // ESC p drawer kick
        default:
            return 0;
        }
    case 0x1c:
        return second == 0x2e ? 2 : 0;   // FS . no double-byte characters
    case 0x1d:
        switch (second) {
        case 0x21:
            return 3;   // GS ! character size
        case 0x56: {    // GS V cut
            // The third byte decides the length, so it has to be present before it is read.
            if (at + 2 >= bytes.size())
                return -1;
            const uchar m = uchar(bytes.at(at + 2));
            // Forms 65 and 66 carry one more byte, the feed: 1d 56 00 is three bytes long, 1d 56
            // 42 00 is four.
            if (m == 0 || m == 1 || m == 48 || m == 49)
                return 3;
            return m == 65 || m == 66 ? 4 : 0;
        }
        default:
            return 0;
        }
    default:
        return 0;
    }
}

// Needs at least one band, and all bands of one width; parse() sees to both. Bands of 255, 255 and
// 90 rows give a page of 600.
QImage stacked(const QList<QImage> &bands)
{
    int height = 0;
    for (const QImage &band : bands)
        height += band.height();
    QImage page(bands.first().width(), height, QImage::Format_Mono);
    // A set bit is a printed dot, so index 1 is black and index 0 the white paper.
    page.setColor(0, qRgb(255, 255, 255));
    page.setColor(1, qRgb(0, 0, 0));
    int y = 0;
    // `y` runs on across the bands while `row` starts again in each. Equal width and format mean
    // equal line lengths, so whole lines can be copied, padding included.
    for (const QImage &band : bands)
        for (int row = 0; row < band.height(); ++row, ++y)
            memcpy(page.scanLine(y), band.constScanLine(row), size_t(band.bytesPerLine()));
    return page;
}

}   // namespace

PrinterStub::PrinterStub(QString outputFolder, QObject *parent) : QObject(parent), m_folder(std::move(outputFolder)) {}

PrinterStub::~PrinterStub() = default;

// Later pages count under their job's number: "job-0007-2.png" gives 7. With no matching file the
// result is 0, so the first job becomes number 1.
int PrinterStub::highestNumberInFolder() const
{
    static const QRegularExpression name(QStringLiteral("^job-(\\d+)(-\\d+)?\\.(bin|png)$"));
    int highest = 0;
    for (const QString &file : QDir(m_folder).entryList(QDir::Files)) {
        const QRegularExpressionMatch match = name.match(file);
        if (match.hasMatch())
            highest = std::max(highest, match.captured(1).toInt());
    }
    return highest;
}

// On failure returns false and leaves the reason in m_error. The folder has to exist before it is
// searched for the highest number.
bool PrinterStub::start(const QHostAddress &address, quint16 port, Mode mode)
{
    m_address = address;
    m_port = port;
    m_mode = mode;
    if (!QDir().mkpath(m_folder)) {
        m_error = QStringLiteral("cannot create %1").arg(m_folder);
        return false;
    }
    // A restart goes on where the folder ends instead of overwriting.
    m_lastNumber = highestNumberInFolder();
    if (mode == Mode::Refuse) {
        // A refusing printer still needs a port of its own to refuse on.
        if (m_port == 0 && !listen())
            return false;
        // With port 0, listen() has just put a real number in m_port; closing the listener makes
        // that port refuse while port() still reports it.
        delete m_server;
        m_server = nullptr;
        return true;
    }
    return listen();
}

bool PrinterStub::listen()
{
    // The old listener goes first, as it could still hold the port.
    delete m_server;
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &PrinterStub::accept);
    if (!m_server->listen(m_address, m_port)) {
        m_error = m_server->errorString();
        return false;
    }
    // Keeps the port really obtained, so that leaving refuse mode later listens on the same number
    // again.
    m_port = m_server->serverPort();
    // Accepted connections inherit the listener's receive buffer; set before
    // any connection arrives, it bounds the window they offer.
    const int size = kReceiveBuffer;
#ifdef _WIN32
    const SOCKET handle = SOCKET(m_server->socketDescriptor());
#else
    const int handle = int(m_server->socketDescriptor());
#endif
    ::setsockopt(handle, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char *>(&size), sizeof size);
    return true;
}

// Changing between print and silent affects only connections accepted afterwards. Entering refuse
// mode closes the listener, but connections already accepted go on and their jobs are still
// written.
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
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        // The socket starts as a child of the server and would be deleted with it when setMode()
        // closes the listener.
        socket->setParent(this);
        if (m_mode == Mode::Silent) {
            // Take nothing more than the socket already holds.
            socket->setReadBufferSize(1);
            // A silent connection never enters m_open, so it makes no job and holds up no other.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            continue;
        }
        m_open.append(Open{socket, false, {}});
        // The entry is searched for by socket, because entries move up as earlier jobs are taken
        // out of the list.
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            for (Open &open : m_open)
                if (open.socket == socket)
                    open.bytes += socket->readAll();
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { finish(socket); });
    }
}

void PrinterStub::finish(QTcpSocket *socket)
{
    // The deletion waits for the event loop, so the socket can still be read below.
    socket->deleteLater();
    for (Open &open : m_open) {
        if (open.socket == socket) {
            // Picks up bytes still in the socket's buffer before the entry is marked closed and
            // may be written.
            open.bytes += socket->readAll();
            open.closed = true;
        }
    }
    writeFinishedJobs();
}

// In the order of acceptance: a closed connection's job is written once
// every connection accepted before it has closed; a closed empty one (a
// reachability probe) is no job.
void PrinterStub::writeFinishedJobs()
{
    // If A is accepted before B and B closes first, the loop stops at A; when A closes, both are
    // written, A first.
    while (!m_open.isEmpty() && m_open.first().closed) {
        // Taken out before record() emits its signal, so a slot finds the queue already without
        // this job. An empty connection uses up no number.
        QByteArray bytes = m_open.takeFirst().bytes;
        if (!bytes.isEmpty())
            record(std::move(bytes));
    }
}

// The raw bytes are saved for a refused job too; only its images are left out.
void PrinterStub::record(QByteArray bytes)
{
    Job job;
    job.number = ++m_lastNumber;
    job.bytes = std::move(bytes);
    const Parsed parsed = parse(job.bytes);
    // A refused job prints nothing: what it holds is not a page to trust.
    job.error = parsed.error;
    if (job.error.isEmpty())
        job.images = parsed.pages;
    // Pads to at least four digits: job 7 is "job-0007", and job 12345 keeps all five.
    const QString stem = QStringLiteral("%1/job-%2").arg(m_folder).arg(job.number, 4, 10, QLatin1Char('0'));
    QFile raw(stem + QStringLiteral(".bin"));
    // `files` names only what was written: a failed write or image save leaves its name out and
    // the job is still recorded.
    if (raw.open(QIODevice::WriteOnly) && raw.write(job.bytes) == job.bytes.size())
        job.files.append(raw.fileName());
    for (int i = 0; i < job.images.size(); ++i) {
        // The first page has no suffix and the second gets "-2", hence i + 1.
        const QString name = i == 0 ? stem + QStringLiteral(".png") : QStringLiteral("%1-%2.png").arg(stem).arg(i + 1);
        if (job.images.at(i).save(name, "PNG"))
            job.files.append(name);
    }
    m_jobs.append(job);
    // Emitted after the append, so the index is valid in jobs() when a slot runs.
    emit jobReceived(int(m_jobs.size()) - 1);
}

// Raster commands collect in `bands` until another command, a new width or the end closes the
// page. Empty input gives no pages and no error.
PrinterStub::Parsed PrinterStub::parse(const QByteArray &bytes)
{
    Parsed parsed;
    QList<QImage> bands;
    // Does nothing without bands, so a run of text or feeds makes no blank pages.
    const auto endPage = [&] {
        if (!bands.isEmpty())
            parsed.pages.append(stacked(bands));
        bands.clear();
    };
    const auto byteAt = [&bytes](qsizetype i) { return int(uchar(bytes.at(i))); };
    qsizetype at = 0;
    while (at < bytes.size()) {
        if (bytes.mid(at, 3) == QByteArray("\x1d\x76\x30", 3)) {
            // The header is eight bytes: three for the command, one for the mode, two for the
            // bytes per row and two for the rows.
            if (at + 8 > bytes.size()) {
                parsed.error = QStringLiteral("raster command cut short at byte %1").arg(at);
                break;
            }
            // Low byte first: 48 00 is 72 bytes a row, and 2c 01 is 300 rows.
            const int rowBytes = byteAt(at + 4) | (byteAt(at + 5) << 8);
            const int height = byteAt(at + 6) | (byteAt(at + 7) << 8);
            const qsizetype start = at + 8;
            if (byteAt(at + 3) != 0 && byteAt(at + 3) != 48) {
                parsed.error =
                    QStringLiteral("raster command of unknown mode %1 at byte %2").arg(byteAt(at + 3)).arg(at);
                break;
            }
            // 2303 rows pass and 2304 do not. This comes before the length check, so an oversized
            // command is reported as such even when its data is short too.
            if (height > kMaxRasterRows) {
                parsed.error = QStringLiteral("raster command of %1 rows at byte %2: at most %3 in one command")
                                   .arg(height)
                                   .arg(at)
                                   .arg(kMaxRasterRows);
                break;
            }
            // Has to precede the copy below, which reads rowBytes * height bytes from `start`. A
            // zero width or height gets the same message.
            if (rowBytes == 0 || height == 0 || start + qsizetype(rowBytes) * height > bytes.size()) {
                parsed.error = QStringLiteral("raster command cut short at byte %1").arg(at);
                break;
            }
            // Eight dots to a byte: 72 bytes make a band 576 dots wide.
            QImage band(rowBytes * 8, height, QImage::Format_Mono);
            band.setColor(0, qRgb(255, 255, 255));
            band.setColor(1, qRgb(0, 0, 0));
            // Copied row by row, because QImage pads its lines to a multiple of four bytes and the
            // stream does not: a 50-byte row goes into a 52-byte line.
            for (int y = 0; y < height; ++y)
                memcpy(band.scanLine(y), bytes.constData() + start + qsizetype(y) * rowBytes, size_t(rowBytes));
            // stacked() needs one width, so a band of another width starts a new page.
            if (!bands.isEmpty() && bands.first().width() != band.width())
                endPage();
            bands.append(band);
            at = start + qsizetype(rowBytes) * height;
            continue;
        }
        int length = fixedLength(bytes, at);
        // fixedLength() may count a parameter that is not there: 1b 61 as the last two bytes gives
        // 3 with only 2 left.
        if (at + length > bytes.size())
            length = -1;
        if (length <= 0) {
            parsed.error = length < 0
                               ? QStringLiteral("command cut short at byte %1: %2").arg(at).arg(hexOf(bytes.mid(at)))
                               : QStringLiteral("unknown command at byte %1: %2").arg(at).arg(hexOf(bytes.mid(at, 2)));
            break;
        }
        // Any command other than a raster ends the page, even a line feed, so two rasters with a
        // feed between them become two images.
        endPage();
        at += length;
    }
    // Also reached after an error, so pages read before the bad command are returned along with
    // it; record() then drops them.
    endPage();
    return parsed;
}

// The error is dropped here, so a stream that breaks off gives the pages before the break; call
// parse() to tell the two cases apart.
QList<QImage> PrinterStub::decodeRaster(const QByteArray &bytes)
{
    return parse(bytes).pages;
}
