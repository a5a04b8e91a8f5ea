// The stock-image search service stands in here too: "/api/" answers the
// search from the seeded pictures (matched by their tags), and each result's
// picture is a small SVG served under "/stock/".
#include "backend_stub.h"
#include "stub_route.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QUrlQuery>

namespace {

// One arg call fills both placeholders, so a label that itself holds "%1" is not substituted a
// second time. Escaping keeps the SVG well formed when a tag holds "<" or "&".
QByteArray pictureSvg(const QString &colour, const QString &label)
{
    const QString svg =
        QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"427\">"
                       "<rect width=\"640\" height=\"427\" fill=\"%1\"/>"
                       "<circle cx=\"320\" cy=\"213\" r=\"140\" fill=\"white\" fill-opacity=\"0.35\"/>"
                       "<text x=\"320\" y=\"228\" font-size=\"48\" text-anchor=\"middle\" fill=\"white\">%2</text>"
                       "</svg>")
            .arg(colour.toHtmlEscaped(), label.toHtmlEscaped());
    return svg.toUtf8();
}

}   // namespace

void BackendStub::registerStockImageRoutes()
{
    route(QStringLiteral("/api/"), QHttpServerRequest::Method::Get, [this](const QHttpServerRequest &request) {
        const QUrlQuery query(request.url());
        const QString wanted = query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded).trimmed().toLower();
        // The picture addresses point back at the host and port the client called, so they work
        // under whatever name it used. Port 80 stands in when the request URL names none.
        const QString base = QStringLiteral("http://%1:%2").arg(request.url().host()).arg(request.url().port(80));
        nlohmann::ordered_json hits = nlohmann::ordered_json::array();
        for (const auto &picture : m_seed.value("stock_images", nlohmann::ordered_json::array())) {
            const QString tags = QString::fromStdString(picture.value("tags", std::string()));
            // An empty search keeps every picture. Otherwise the lowered text has to occur
            // somewhere in the lowered tag list, so "tea" finds "Green Tea, cup" and also "Steam".
            if (!wanted.isEmpty() && !tags.toLower().contains(wanted))
                continue;
            const std::string address =
                (base + QStringLiteral("/stock/") + QString::number(picture.value("id", 0)) + QStringLiteral(".svg"))
                    .toStdString();
            hits.push_back({{"id", picture.value("id", 0)},
                            {"tags", tags.toStdString()},
                            {"previewURL", address},
                            {"webformatURL", address}});
        }
        // The list is not paged, so both totals equal the number of hits sent.
        const nlohmann::ordered_json body = {{"total", hits.size()}, {"totalHits", hits.size()}, {"hits", hits}};
        return QHttpServerResponse("application/json", QByteArray::fromStdString(body.dump()));
    });
    route(QStringLiteral("/stock/<arg>"), QHttpServerRequest::Method::Get, [this](const QString &file) {
        QString id = file;
        // "7.svg" and "7" both end up as "7". The ids are then compared as text, so "07" does not
        // find picture 7.
        id.remove(QStringLiteral(".svg"));
        for (const auto &picture : m_seed.value("stock_images", nlohmann::ordered_json::array())) {
            // The label is the text before the first comma: "Green Tea, cup" is drawn as "Green
            // Tea". A picture seeded without a colour gets the default one.
            if (QString::number(picture.value("id", 0)) == id)
                return QHttpServerResponse(
                    "image/svg+xml",
                    pictureSvg(
                        QString::fromStdString(picture.value("colour", std::string("#0AA89E"))),
                        QString::fromStdString(picture.value("tags", std::string())).section(QLatin1Char(','), 0, 0)));
        }
        return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
    });
}
