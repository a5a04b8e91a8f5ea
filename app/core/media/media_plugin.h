#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QImage;
class QUrl;
class QWidget;

// Qt Multimedia and the barcode decoder live in a plug-in of their own (media.so
// beside app.so), loaded the first time a sound plays or a camera opens: their
// libraries cost the start several milliseconds and most sessions use neither.
// Both sides see only these plain interfaces; the program's own QObject types
// stay on its side.
namespace media {

// A plug-in built against another form of this header is refused.
inline constexpr int kAbiVersion = 3;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // `file` is a local path; replaces whatever is playing.
    virtual void play(const QString &file) = 0;
    virtual void stop() = 0;
    virtual void setLooping(bool looping) = 0;
    virtual bool isPlaying() const = 0;
};

// A video from an address or a file, drawn into a view of its own; the
// owner draws the controls. Callbacks run on the GUI thread.
class VideoPlayer {
public:
    virtual ~VideoPlayer() = default;
    // The picture, owned by `parent`; made once.
    virtual QWidget *createView(QWidget *parent) = 0;
    virtual void setSource(const QUrl &url) = 0;
    // Starts again at the end instead of ending.
    virtual void setLooping(bool looping) = 0;
    virtual void setMuted(bool muted) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    // Milliseconds.
    virtual qint64 position() const = 0;
    virtual qint64 duration() const = 0;
    virtual void setPosition(qint64 position) = 0;
    // Width over height of the picture; 0 while it is not known.
    virtual double aspectRatio() const = 0;

    std::function<void()> onStateChanged;   // playing, paused, position or duration
    std::function<void()> onStarted;        // the first picture of a source can be shown
    std::function<void()> onEnded;
    std::function<void(const QString &reason)> onError;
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
    // What the preview says on a machine without a camera, in the user's
    // language: set by the owner, as the plug-in does not link the lookup.
    QString noCameraText;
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
