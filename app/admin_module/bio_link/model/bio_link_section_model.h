#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>

#include <optional>

namespace biolink {

// One button of the restaurant's public link page.
struct BioLinkSectionModel {
    int id = 0;
    QString shopId;
    QString label;
    QString iconClass;   // a web address, or a file name under iconPath
    QString iconPath;
    QString linkUrl;
    int displayPosition = 0;   // from 1
    int status = 0;            // 1 shown on the page
    int defaultSection = 0;    // 1: added here, so its link and icon may change and it may go

    // Every key but shop_id must be there with its own JSON kind; throws otherwise.
    static BioLinkSectionModel fromJson(const nlohmann::ordered_json &json);

    bool editable() const { return defaultSection == 1; }
    // The address the icon is shown from.
    QString iconAddress() const;
    BioLinkSectionModel copyWith(std::optional<int> position, std::optional<int> newStatus) const;
};

// Page colours: opaque RGB values, written "RRGGBB,RRGGBB" on the wire.
// Throws on a piece that is not six-or-fewer hexadecimal digits.
QList<quint32> parseColorList(const QString &wire);
QString colorWireForm(const QList<quint32> &colors);
// #4774FF, #5084CE, #EE4444: the page's look while no colours are chosen.
QList<quint32> defaultGradientColors();

}   // namespace biolink
