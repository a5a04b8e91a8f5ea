#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

// Reads the program's asset files ("assets/..." paths) from the assets folder
// that the host hands over at start. Texts are cached per path for the life
// of the process, so a second read of a file costs no disk access and does
// not wait.
namespace assets {

// The folder that "assets/" stands for. Until it is set, the "data/assets"
// folder beside the program.
void setRoot(const QString &folder);
QString root();

// The file behind an asset path such as "assets/lang/en/common.json"; a path
// without the "assets/" prefix is taken relative to the root as well.
QString resolve(const QString &assetPath);

// The file's bytes, or no value when it cannot be read (a failed read is not
// cached, so a file that appears later is found). A first read gives the
// event loop a turn before it completes.
QCoro::Task<std::optional<QByteArray>> loadText(QString assetPath);

// Forgets every cached text (tests swap asset trees).
void clearCache();

// The pictures (".svg", ".png", ...) resolved since the start or the last
// clear whose files are not there: a screen that shows one shows nothing.
QStringList missingPictures();
void clearMissingPictures();

}   // namespace assets
