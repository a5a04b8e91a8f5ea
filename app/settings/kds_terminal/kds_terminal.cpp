/*
 * Converts a terminal from and to JSON. The category ids come in as comma text and leave either as
 * a JSON array or, through idsText(), as comma text again.
 */
#include "settings/kds_terminal/kds_terminal.h"

#include "core/utils/text_form.h"

#include <QStringList>

namespace settings {

namespace {

// The whole trimmed text must be a number: " 12 " gives 12, while "12a" gives 0.
int wholeOf(const nlohmann::ordered_json &json, const char *key)
{
    bool ok = false;
    const int value = textform::text(json, key).trimmed().toInt(&ok);
    return ok ? value : 0;
}

}   // namespace

KdsTerminal KdsTerminal::fromJson(const nlohmann::ordered_json &json)
{
    KdsTerminal terminal;
    terminal.terminalId = wholeOf(json, "terminal_id");
    terminal.shopId = wholeOf(json, "shop_id");
    terminal.terminalName = textform::text(json, "terminal_name");
    const QStringList pieces = textform::text(json, "food_category_id").split(QLatin1Char(','));
    for (const QString &piece : pieces) {
        const QString trimmed = piece.trimmed();
        if (trimmed.isEmpty())
            continue;
        // toInt() gives 0 for unreadable text, so one test drops it together with a real zero: "3,
        // ,x,0,7" becomes 3 and 7.
        const int id = trimmed.toInt();
        if (id != 0)
            terminal.categoryIds.append(id);
    }
    return terminal;
}

nlohmann::ordered_json KdsTerminal::toJson() const
{
    // Made an array explicitly, so that no categories gives [] and not null.
    nlohmann::ordered_json ids = nlohmann::ordered_json::array();
    for (int id : categoryIds)
        ids.push_back(id);
    return {{"terminal_id", terminalId},
            {"shop_id", shopId},
            {"terminal_name", terminalName.toStdString()},
            {"food_category_id", std::move(ids)}};
}

// The ids 3 and 7 give "3,7"; an empty list gives empty text.
QString KdsTerminal::idsText(const QList<int> &ids)
{
    QStringList parts;
    for (int id : ids)
        parts.append(QString::number(id));
    return parts.join(QLatin1Char(','));
}

}   // namespace settings
