#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace settings {

// One ready-made poster of the service: its image is the file
// `materialImage` of the poster folder on the admin endpoint; a poster
// without one cannot be downloaded.
struct MarketingMaterial {
    qint64 id = 0;
    QString title;
    QString description;
    QString materialImage;

    static MarketingMaterial fromJson(const nlohmann::ordered_json &json);
    bool hasImage() const;
};

// The posters of a list reply, whose "data" is the JSON text of the list;
// none, with the reason, when the reply cannot be read. A blank body or an
// empty "data" text is an empty list.
std::optional<QList<MarketingMaterial>> readMarketingMaterials(const QByteArray &raw, QString *error);

}   // namespace settings
