#pragma once

#include <QString>
#include <QUrl>

class ApiSettings;

namespace video {

// The online video host: its address is the outside service "video_host" of
// ApiSettings (unset: the main endpoint, where the stand-in serves it).
struct VideoHost {
    QUrl base;

    static VideoHost of(const ApiSettings &settings);

    // Its domain name, which tells a full page address from an id.
    QString domain() const { return base.host(); }
    // A video's page, by id: <base>/watch?v=<id>.
    QUrl pageOf(const QString &id) const;
    // What the player plays for an id: <base>/media/<id>.
    QUrl mediaOf(const QString &id) const;
    // The oEmbed endpoint: <base>/api/oembed.json.
    QUrl oEmbed() const;
};

// The id in a catalogue link: the link itself when it is a bare id, else
// what the page address names ("watch?v=", "embed/", "shorts/", "v/",
// "live/", or a short address's one path segment). Empty when none.
QString videoIdOf(const QString &link);

}   // namespace video
