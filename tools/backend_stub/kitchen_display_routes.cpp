// The kitchen-display server's file route beside its push channel: the QR
// sheet of some tables, a small PDF that names them and the shop.
#include "backend_stub.h"
#include "push_channel.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QUrl>
#include <QUrlQuery>

namespace {

QByteArray qrSheet(const QString &shopName, const QStringList &tables)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setTitle(QStringLiteral("QR codes"));
    QPainter painter(&writer);
    QFont font = painter.font();
    font.setPointSize(14);
    painter.setFont(font);
    int y = 400;
    painter.drawText(300, y, shopName);
    for (const QString &table : tables) {
        y += 400;
        painter.drawRect(300, y - 300, 300, 300);
        painter.drawText(700, y - 100, QStringLiteral("Table ") + table);
    }
    painter.end();
    return buffer.data();
}

}   // namespace

void BackendStub::registerKitchenDisplayRoutes()
{
    m_push->setHttpHandler([](const QByteArray &method, const QUrl &url) {
        StubPushChannel::HttpReply reply;
        if (method != "GET" || url.path() != QLatin1String("/qrsection"))
            return reply;
        const QUrlQuery query(url);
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
