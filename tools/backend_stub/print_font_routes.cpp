// The print-font catalogue. Its font addresses point back here; a font is
// served from the machine's Noto fonts when they are installed.
#include "backend_stub.h"
#include "stub_route.h"

#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>

namespace {

// One row feeds both routes: the catalogue lists it, and the font route finds its file by the
// script.
struct StubFont {
    int id;
    // Also the file name in the font's address, so it must differ from row to row.
    const char *script;
    const char *name;
    const char *sample;
    const char *file;   // under the Noto folder; empty: none to serve
};

// A row with an empty file is still listed with an address, but fetching that address gives 404.
const StubFont kFonts[] = {
    {1, "latin", "Latin (built in)", "Thank You", ""},
    {2, "arabic", "Arabic", "شكراً لكم", "NotoSansArabic-Regular.ttf"},
    {3, "devanagari", "Devanagari", "धन्यवाद", "NotoSansDevanagari-Regular.ttf"},
    {4, "tamil", "Tamil", "நன்றி", "NotoSansTamil-Regular.ttf"},
    {5, "thai", "Thai", "ขอบคุณ", "NotoSansThai-Regular.ttf"},
};

}   // namespace

void BackendStub::registerPrintFontRoutes()
{
    route(QStringLiteral("/api/WidgetMaster/GetAllFontsForPrinting"), QHttpServerRequest::Method::Get,
          [](const QHttpServerRequest &request) {
              const QString base = QStringLiteral("http://%1:%2").arg(request.url().host()).arg(request.url().port(80));
              nlohmann::ordered_json data = nlohmann::ordered_json::array();
              for (const StubFont &font : kFonts)
                  data.push_back({{"id", font.id},
                                  {"script_code", font.script},
                                  {"display_name", font.name},
                                  {"native_sample", font.sample},
                                  {"font_url", (base + QStringLiteral("/print_fonts/") + QLatin1String(font.script)
                                                + QStringLiteral(".ttf"))
                                                   .toStdString()}});
              const nlohmann::ordered_json body = {{"success", true}, {"data", data}};
              return QHttpServerResponse("application/json", QByteArray::fromStdString(body.dump()));
          });
    route(QStringLiteral("/print_fonts/<arg>"), QHttpServerRequest::Method::Get, [](const QString &file) {
        for (const StubFont &font : kFonts) {
            // The requested name is only compared with the rows; the path below is built from the
            // table, so no other file can be asked for.
            if (file != QLatin1String(font.script) + QStringLiteral(".ttf") || !*font.file)
                continue;
            QFile source(QStringLiteral("/usr/share/fonts/truetype/noto/") + QLatin1String(font.file));
            // A font that is not installed fails to open, and the loop runs out into the 404.
            if (source.open(QIODevice::ReadOnly))
                return QHttpServerResponse("font/ttf", source.readAll());
        }
        return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
    });
}
