/*
 * Reads the print-font catalogue from JSON and writes it back in the same shape. Parsing is strict
 * about structure: a wrong top level or a missing field throws and yields no list at all, while an
 * entry refused only for its script code is logged and skipped. The download state lives in
 * FontOption but is not part of the catalogue text, so a round trip loses it.
 */
#include "print_module/model/font_option.h"

#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"

#include <QDebug>
#include <QRegularExpression>

namespace print {

FontOption FontOption::copyWith(bool downloaded, std::optional<QString> path) const
{
    FontOption copy = *this;
    copy.isDownloaded = downloaded;
    // No path means the old one is kept, so a copy marked as not downloaded can still carry the
    // earlier localPath.
    if (path)
        copy.localPath = std::move(path);
    return copy;
}

bool FontOption::isSafeScriptCode(const QString &scriptCode)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z_]{1,40}$"));
    return pattern.match(scriptCode).hasMatch();
}

QList<FontOption> parseFontCatalogue(const QByteArray &body)
{
    QString error;
    const auto parsed = jsonutil::parse(body, &error);
    // The parser's message is added only if there is one; valid JSON of another kind, such as a
    // bare list, may leave it empty.
    if (!parsed || !parsed->is_object())
        throw FontCatalogueError("the font list is not a JSON object"
                                 + (error.isEmpty() ? "" : ": " + error.toStdString()));
    const auto data = parsed->find("data");
    if (data == parsed->end() || !data->is_array())
        throw FontCatalogueError("the font list has no \"data\" list");
    QList<FontOption> out;
    for (const jsonutil::Json &entry : *data) {
        if (!entry.is_object())
            throw FontCatalogueError("an entry of the font list is not an object");
        // Treats a null value like a missing key. The reference it returns points into the parsed
        // document, which outlives the loop.
        const auto require = [&](const char *key) -> const jsonutil::Json & {
            const auto found = entry.find(key);
            if (found == entry.end() || found->is_null())
                throw FontCatalogueError(std::string("a font entry lacks \"") + key + "\"");
            return *found;
        };
        FontOption option;
        const jsonutil::Json &id = require("id");
        // A quoted number such as "12" is refused too.
        if (!id.is_number_integer())
            throw FontCatalogueError("a font entry's \"id\" is not an integer");
        option.id = id.get<qint64>();
        option.scriptCode = textform::strictText(require("script_code"), "script_code");
        option.displayName = textform::strictText(require("display_name"), "display_name");
        option.nativeSample = textform::strictText(require("native_sample"), "native_sample");
        option.fontUrl = textform::strictText(require("font_url"), "font_url");
        // Checked after all fields are read, so an entry that lacks a field fails the whole
        // catalogue even if its script code would have had it skipped.
        if (!FontOption::isSafeScriptCode(option.scriptCode)) {
            qWarning().noquote() << "Font list: an entry with the script code" << option.scriptCode.left(60)
                                 << "is left out; codes are [a-z_]{1,40}";
            continue;
        }
        out.append(option);
    }
    return out;
}

QByteArray fontCatalogueText(const QList<FontOption> &options)
{
    // Starts as an explicit array so that an empty list is written as "data": [], which
    // parseFontCatalogue() accepts.
    jsonutil::Json data = jsonutil::Json::array();
    // isDownloaded and localPath are left out, as they describe this device and not the catalogue.
    for (const FontOption &option : options)
        data.push_back({{"id", option.id},
                        {"script_code", jsonutil::toStd(option.scriptCode)},
                        {"display_name", jsonutil::toStd(option.displayName)},
                        {"native_sample", jsonutil::toStd(option.nativeSample)},
                        {"font_url", jsonutil::toStd(option.fontUrl)}});
    return jsonutil::dumpBytes(jsonutil::Json{{"data", data}});
}

}   // namespace print
