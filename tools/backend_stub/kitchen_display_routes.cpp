// The kitchen-display server's file route beside its push channel: the QR
// sheet of some tables, a small PDF that names them and the shop.
#include "backend_stub.h"
#include "push_channel.h"
#include "route_helpers.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

// A one-page PDF written by hand: the stand-in runs without fonts or a
// screen, so nothing here may paint.
QByteArray plain(const QString &text)
{
    // Brackets delimit a PDF text string and a backslash starts an escape in it, so a name holding
    // them could break the page; each becomes a space.
    return text.toLatin1().replace('(', ' ').replace(')', ' ').replace('\\', ' ');
}

QByteArray qrSheet(const QString &shopName, const QStringList &tables)
{
    QByteArray text = "BT /F1 18 Tf 72 770 Td (" + plain(shopName) + ") Tj ET\n";
    // PDF heights count from the bottom of the page. The first table has its square from 670 to
    // 730 and its label at 695; the next starts 80 lower, which leaves a gap of 20.
    int y = 730;
    for (const QString &table : tables) {
        text += "72 " + QByteArray::number(y - 60) + " 60 60 re S\n";
        text += "BT /F1 14 Tf 150 " + QByteArray::number(y - 35) + " Td (Table " + plain(table) + ") Tj ET\n";
        y -= 80;
    }
    // An object's number is its place in this list plus one, and references such as "4 0 R" are
    // written by hand, so a new object belongs at the end.
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> "
        ">>",
        "<< /Length " + QByteArray::number(text.size()) + " >>\nstream\n" + text + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, as the table must point at its first
        // byte. The first one is 9, the length of the header line.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The count is one more than the objects because entry 0, the head of the free list, is part
    // of the table.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Each entry must be exactly 20 bytes, since readers find entries by multiplying: ten padded
    // digits and ten more characters, the space before the line end included.
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

}   // namespace

// The menu-change notice of a back-office change: the shop's terminals on
// the push channel are told to fetch their menu again.
std::pair<int, QByteArray> BackendStub::menuChangeNotice(const QByteArray &body)
{
    // With exceptions off, a malformed body gives a discarded value, which is not an object and so
    // ends in the 400 below.
    const nlohmann::ordered_json notice = nlohmann::ordered_json::parse(body.toStdString(), nullptr, false);
    const std::string shop = m_seed.value("shop", nlohmann::ordered_json::object()).value("shop_id", "");
    if (!notice.is_object() || !notice.contains("shopId") || !notice["shopId"].is_string())
        return {400, R"({"success":false,"message":"shopId missing"})"};
    // An unknown shop is answered with status 200, so the caller has to read "success" in the
    // body. Such a notice is neither counted nor pushed.
    if (notice["shopId"].get<std::string>() != shop)
        return {200, R"({"success":false,"message":"Unknown shop"})"};
    ++m_menuChangeNotices;
    m_push->emitToShop(QString::fromStdString(shop), QStringLiteral("update-menu"));
    return {200, R"({"success":true,"message":"Menu updated"})"};
}

// These paths are served by one handler on the push channel instead of through route(), so a new
// path needs its own branch ahead of the final GET check.
void BackendStub::registerKitchenDisplayRoutes()
{
    m_push->setHttpHandler([this](const QByteArray &method, const QUrl &url, const QByteArray &body) {
        StubPushChannel::HttpReply reply;
        if (method == "POST" && url.path() == QLatin1String("/api/v1/order/updatemenu")) {
            const auto [status, answer] = menuChangeNotice(body);
            reply.status = status;
            reply.contentType = "application/json";
            reply.body = answer;
            return reply;
        }
        if (method == "POST" && url.path() == QLatin1String("/api/v1/order/onlinestatus")) {
            // The shop's terminals are told that the device roles changed.
            reply.contentType = "application/json";
            // Unlike the menu notice, this one has no 400 case: a body that is not a JSON object
            // leaves the shop text empty, and the shop check decides the answer.
            const nlohmann::ordered_json notice = nlohmann::ordered_json::parse(body.toStdString(), nullptr, false);
            const std::string shop =
                notice.is_object() ? stubroutes::text(notice.value("shopId", nlohmann::ordered_json())) : std::string();
            reply.status = 200;
            if (!stubroutes::isSeededShop(m_seed, shop)) {
                reply.body = R"({"success":false,"message":"Unknown shop"})";
                return reply;
            }
            m_push->emitToShop(QString::fromStdString(shop), QStringLiteral("online-status"));
            reply.body = R"({"success":true,"message":"Online status sent"})";
            return reply;
        }
        if (method != "GET" || url.path() != QLatin1String("/qrsection"))
            return reply;
        const QUrlQuery query(url);
        // Decoding comes before the split, so a comma sent as %2C separates too. "3,,5," gives
        // tables 3 and 5, and a value of commas alone gives none.
        const QStringList tables = query.queryItemValue(QStringLiteral("child_id"), QUrl::FullyDecoded)
                                       .split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (tables.isEmpty()) {
            reply.status = 400;
            reply.body = "no tables";
            return reply;
        }
        reply.status = 200;
        reply.contentType = "application/pdf";
        reply.body = qrSheet(query.queryItemValue(QStringLiteral("shop_name"), QUrl::FullyDecoded), tables);
        return reply;
    });
}
