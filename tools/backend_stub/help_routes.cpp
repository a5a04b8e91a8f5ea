// Support and help on the stand-in: support tickets (kept under
// "support_tickets"), the help-video catalogue (kept under "video_help",
// seeded with the shop's first videos), the video host's oEmbed answer with
// a drawn thumbnail, and the videos themselves: a few seconds of Motion JPEG
// in an AVI file drawn for each id, so that the player has something to
// play without a network.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QBuffer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QUrl>
#include <QUrlQuery>

#include <optional>
#include <utility>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::accepted;
using stubroutes::isSeededShop;
using stubroutes::jsonBody;
using stubroutes::queryValue;
using stubroutes::refusal;
using stubroutes::reply;
using stubroutes::text;

// These four shape both the drawing and the AVI headers, so the two cannot drift apart. 30 frames
// at 10 a second make a video of 3 seconds. The play mark and the bars use fixed positions that
// suit this size.
constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr int kFramesPerSecond = 10;
constexpr int kFrames = 30;

// Shapes only: the stand-in runs without a font database. Each id has its
// own shade; a bar fills as the video runs, so that playing shows.
QImage frame(const QString &id, int number, bool playMark = true)
{
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    // The remainder is 0 to 119, so the green part runs from 96 to 215 and stays within a colour's
    // range of 255.
    const int shade = int(qHash(id) % 120);
    picture.fill(QColor(0x0A, 0x60 + shade, 0x9E));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    if (playMark)
        painter.drawPolygon(QPolygonF({QPointF(140, 50), QPointF(140, 110), QPointF(190, 80)}));
    painter.setBrush(QColor(255, 255, 255, 90));
    painter.drawRect(20, 135, kWidth - 40, 10);
    painter.setBrush(Qt::white);
    // Multiplying before dividing matters in whole numbers: the bar is 280 wide, so frame 0 fills
    // 280 * 1 / 30 = 9 and the last frame 280 * 30 / 30 = 280.
    painter.drawRect(20, 135, (kWidth - 40) * (number + 1) / kFrames, 10);
    return picture;
}

QByteArray jpeg(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", 70);
    return bytes;
}

// Lowest byte first, as RIFF files need, whatever the machine's own order: 0x10 is written as 10
// 00 00 00.
void put32(QByteArray &out, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

void put16(QByteArray &out, quint16 value)
{
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

// The size field counts the data alone, without the eight bytes before it or the padding. Five
// bytes of data give a size of 5 but take 14 bytes, because chunks must start at even offsets.
QByteArray chunk(const char *fourCc, const QByteArray &data)
{
    QByteArray out(fourCc, 4);
    put32(out, quint32(data.size()));
    out.append(data);
    if (data.size() % 2)
        out.append('\0');
    return out;
}

// The type word is part of the data, so the list's size includes its four bytes.
QByteArray list(const char *type, const QByteArray &data)
{
    return chunk("LIST", QByteArray(type, 4) + data);
}

// One video stream of Motion JPEG frames, with its index.
QByteArray avi(const QString &id)
{
    // The frames are drawn before anything is written, because the headers come first in the file
    // and need the size of the largest frame.
    QList<QByteArray> frames;
    quint32 largest = 0;
    for (int i = 0; i < kFrames; ++i) {
        frames.append(jpeg(frame(id, i)));
        largest = std::max(largest, quint32(frames.last().size()));
    }
    QByteArray avih;
    put32(avih, 1000000 / kFramesPerSecond);   // microseconds per frame
    // An upper bound for the bytes per second: each frame taken as large as the largest.
    put32(avih, largest * kFramesPerSecond);
    put32(avih, 0);
    put32(avih, 0x10);   // has an index
    put32(avih, kFrames);
    put32(avih, 0);
    put32(avih, 1);   // streams
    put32(avih, largest);
    put32(avih, kWidth);
    put32(avih, kHeight);
    for (int i = 0; i < 4; ++i)
        put32(avih, 0);
    QByteArray strh("vidsMJPG", 8);
    put32(strh, 0);
    put16(strh, 0);
    put16(strh, 0);
    put32(strh, 0);
    put32(strh, 1);                  // scale
    // Rate divided by scale gives 10 / 1 frames a second, which must agree with the 100000
    // microseconds per frame written above.
    put32(strh, kFramesPerSecond);   // rate
    put32(strh, 0);
    put32(strh, kFrames);
    put32(strh, largest);
    put32(strh, 0xFFFFFFFF);
    put32(strh, 0);
    put16(strh, 0);
    put16(strh, 0);
    put16(strh, kWidth);
    put16(strh, kHeight);
    QByteArray strf;
    // The length of this block itself: the fields below add up to 40 bytes with these four, so a
    // field added here would change it.
    put32(strf, 40);
    put32(strf, kWidth);
    put32(strf, kHeight);
    put16(strf, 1);
    put16(strf, 24);
    strf.append("MJPG", 4);
    // The size of one unpacked frame at three bytes a pixel, 320 * 180 * 3 = 172800.
    put32(strf, quint32(kWidth * kHeight * 3));
    for (int i = 0; i < 4; ++i)
        put32(strf, 0);
    const QByteArray header =
        list("hdrl", chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf)));
    QByteArray movi;
    QByteArray index;
    for (const QByteArray &bytes : std::as_const(frames)) {
        index.append("00dc", 4);
        put32(index, 0x10);   // a key frame
        // Offsets count from the "movi" word, so the first frame is at 4. This must be read before
        // the frame is appended. If the first frame has 1001 bytes, its chunk takes 8 + 1001 + 1 =
        // 1010 and the second frame is at 1014.
        put32(index, quint32(4 + movi.size()));
        put32(index, quint32(bytes.size()));
        movi.append(chunk("00dc", bytes));
    }
    // The index follows the frames it points to, and the outer chunk fills in the size of the
    // whole.
    const QByteArray body = QByteArray("AVI ", 4) + header + list("movi", movi) + chunk("idx1", index);
    return chunk("RIFF", body);
}

// The id in a page address's "v" or its last path segment.
QString idOfPage(const QString &page)
{
    const QUrl url(page);
    const QString v = QUrlQuery(url).queryItemValue(QStringLiteral("v"));
    if (!v.isEmpty())
        return v;
    // A path such as "/embed/abc" gives "abc"; one that ends in a slash gives an empty id, which
    // the oEmbed route answers with 404.
    return url.path().section(QLatin1Char('/'), -1);
}

// The first and last byte of a "Range: bytes=a-b" (or "a-") within `size`;
// none without one or when it does not fit.
std::optional<std::pair<qsizetype, qsizetype>> byteRange(const QHttpServerRequest &request, qsizetype size)
{
    QByteArray wanted;
    for (const auto &[name, value] : request.headers())
        if (name.compare("range", Qt::CaseInsensitive) == 0)
            wanted = value.trimmed();
    // Several ranges in one request are not split up; they count as no range, and the whole video
    // is sent.
    if (!wanted.startsWith("bytes=") || wanted.contains(','))
        return std::nullopt;
    const QList<QByteArray> ends = wanted.mid(6).split('-');
    bool firstOk = false;
    bool lastOk = true;
    // A range without a start, such as "-500", fails to convert here and so counts as none.
    const qsizetype first = ends.value(0).toLongLong(&firstOk);
    qsizetype last = size - 1;
    // An end past the video is cut to its last byte: "0-99" of 50 bytes becomes 0 to 49.
    if (ends.size() > 1 && !ends.at(1).isEmpty())
        last = std::min<qsizetype>(ends.at(1).toLongLong(&lastOk), size - 1);
    // `first > last` also catches a start beyond the end of the video.
    if (ends.size() != 2 || !firstOk || !lastOk || first < 0 || first > last)
        return std::nullopt;
    return std::make_pair(first, last);
}

// Returns a live reference, so what callers append stays in the seed; a missing or wrongly typed
// entry becomes an empty list first.
json &listOf(json &seed, const char *key)
{
    json &kept = seed[key];
    if (!kept.is_array())
        kept = json::array();
    return kept;
}

}   // namespace

void BackendStub::registerHelpRoutes()
{
    route(QStringLiteral("/api/UserMaster/AddShopSupportTicket"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              if (!body.is_object() || !isSeededShop(m_seed, text(body.value("shop_id", json()))))
                  return refusal("Unknown shop");
              for (const char *field : {"subject", "category", "message", "priority_level"})
                  if (text(body.value(field, json())).empty())
                      return refusal(std::string(field) + " is required");
              json ticket = body;
              // Tickets are appended and not removed here, so the count plus one numbers them 1,
              // 2, 3 on an empty start. It replaces an "id" the post may have brought along.
              ticket["id"] = listOf(m_seed, "support_tickets").size() + 1;
              ticket["created_at"] = now().toString(Qt::ISODate).toStdString();
              listOf(m_seed, "support_tickets").push_back(ticket);
              log(QStringLiteral("support ticket %1: %2")
                      .arg(QString::number(ticket["id"].get<int>()), QString::fromStdString(text(ticket["subject"]))));
              return accepted();
          });
    route(QStringLiteral("/api/WidgetMaster/GetTablorixVideoHelp"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &) {
              return reply({{"success", true}, {"message", "Success"}, {"data", listOf(m_seed, "video_help")}});
          });
    route(QStringLiteral("/api/oembed.json"), QHttpServerRequest::Method::Get, [](const QHttpServerRequest &request) {
        const QString id = idOfPage(QString::fromStdString(queryValue(request, "url")));
        if (id.isEmpty())
            return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
        // Starting from the request's own address keeps its scheme, host and port, so the picture
        // is fetched from the same server.
        QUrl thumbnail = request.url();
        thumbnail.setQuery(QString());
        thumbnail.setPath(QStringLiteral("/media/") + id + QStringLiteral("/thumbnail.jpg"));
        return reply({{"type", "video"},
                      {"title", id.toStdString()},
                      {"thumbnail_url", thumbnail.toString().toStdString()},
                      {"thumbnail_width", kWidth},
                      {"thumbnail_height", kHeight}});
    });
    route(QStringLiteral("/media/<arg>/thumbnail.jpg"), QHttpServerRequest::Method::Get, [](const QString &id) {
        return QHttpServerResponse(QByteArrayLiteral("image/jpeg"), jpeg(frame(id, 0, false)));
    });
    // Players read a video in ranges as they play and seek.
    route(QStringLiteral("/media/<arg>"), QHttpServerRequest::Method::Get,
          [](const QString &id, const QHttpServerRequest &request) {
              // The video is drawn anew for each request. Ranges from separate requests fit
              // together because the drawing depends on nothing but the id.
              const QByteArray video = avi(id);
              const std::optional<std::pair<qsizetype, qsizetype>> range = byteRange(request, video.size());
              if (!range)
                  return QHttpServerResponse(QByteArrayLiteral("video/x-msvideo"), video);
              QHttpServerResponse part(QByteArrayLiteral("video/x-msvideo"),
                                       video.mid(range->first, range->second - range->first + 1),
                                       QHttpServerResponse::StatusCode::PartialContent);
              part.setHeader(
                  QByteArrayLiteral("Content-Range"),
                  QStringLiteral("bytes %1-%2/%3").arg(range->first).arg(range->second).arg(video.size()).toLatin1());
              part.addHeader(QByteArrayLiteral("Accept-Ranges"), QByteArrayLiteral("bytes"));
              return part;
          });
}
