#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QImage;
class QWidget;

// Qt Multimedia and the barcode decoder live in a plug-in of their own (media.so
// beside app.so), loaded the first time a sound plays or a camera opens: their
// libraries cost the start several milliseconds and most sessions use neither.
// Both sides see only these plain interfaces; the program's own QObject types
// stay on its side.
namespace media {

// A plug-in built against another form of this header is refused.
inline constexpr int kAbiVersion = 2;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // `file` is a local path; replaces whatever is playing.
    virtual void play(const QString &file) = 0;
    virtual void stop() = 0;
    virtual void setLooping(bool looping) = 0;
    virtual bool isPlaying() const = 0;
};

// Texts of the barcodes in one picture; a code that is not text is nullopt.
using DecodedTexts = QList<std::optional<QString>>;

class Camera {
public:
    enum class Torch { Off, On, Auto, Unavailable };

    virtual ~Camera() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    virtual Torch torch() const = 0;
    virtual void toggleTorch() = 0;
    // The live picture, owned by `parent`.
    virtual QWidget *createPreview(QWidget *parent) = 0;

    // Set by the owner before start(); called on the GUI thread.
    std::function<void(const DecodedTexts &)> onDetected;
    std::function<void()> onRunningChanged;
    std::function<void()> onTorchChanged;
};

// A video played over and over: a file on this computer or a web address.
class VideoPlayer {
public:
    virtual ~VideoPlayer() = default;
    // The picture, made once; it goes with its parent.
    virtual QWidget *createView(QWidget *parent) = 0;
    // Plays `source` (a web address, else a file path) in a loop.
    virtual void play(const QString &source) = 0;
    virtual void stop() = 0;
    // Width over height of the picture; 0 while it is not known.
    virtual double aspectRatio() const = 0;

    // Set by the owner before play(); called on the GUI thread.
    std::function<void()> onStarted;
    std::function<void(const QString &error)> onError;
};

struct Plugin {
    int abiVersion;
    // nullptr where the machine cannot play sound (a missing back end).
    AudioOutput *(*makeAudioOutput)();
    // Starts the back camera, or the default one; a camera-less machine gets
    // one whose preview says so.
    Camera *(*makeCamera)();
    DecodedTexts (*decode)(const QImage &image);
    // nullptr where the machine cannot play video (a missing back end).
    VideoPlayer *(*makeVideoPlayer)();
};

// Loads the plug-in on the first call; nullptr when it is missing or does not
// match (logged once). Never unloaded.
const Plugin *plugin();

struct LoadResult {
    const Plugin *plugin = nullptr;   // null on failure
    QString error;
};
// One attempt at the plug-in in `file`, uncached; a loaded library stays.
LoadResult loadPlugin(const QString &file);
// Where the plug-in is looked for instead of beside the program's library
// (tests, whose code is linked into their own executable).
void setPluginFile(const QString &path);

}   // namespace media

// The entry point every media plug-in exports.
extern "C" {
using TablorixMediaPluginEntry = const media::Plugin *(*)();
}
