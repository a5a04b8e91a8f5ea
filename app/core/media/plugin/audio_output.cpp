/*
 * Plays local sound files with QMediaPlayer behind the plain AudioOutput interface. Before the
 * first player is built, the GStreamer elements it needs are looked up at run time, without
 * linking to that library. If one is missing the factory returns null instead of a player.
 */
#include "core/media/plugin/media_backend.h"

#include <QAudioOutput>
#include <QDebug>
#include <QMediaPlayer>
#include <QUrl>

#if defined(Q_OS_LINUX)
#include <dlfcn.h>
#endif

namespace {

class QtAudioOutput final : public media::AudioOutput {
public:
    QtAudioOutput() { m_player.setAudioOutput(&m_output); }

    void play(const QString &file) override
    {
        // Stopping returns to the beginning, so the same file played again starts afresh.
        m_player.stop();
        m_player.setSource(QUrl::fromLocalFile(file));
        m_player.play();
    }
    void stop() override { m_player.stop(); }
    void setLooping(bool looping) override { m_player.setLoops(looping ? QMediaPlayer::Infinite : 1); }
    bool isPlaying() const override { return m_player.playbackState() == QMediaPlayer::PlayingState; }

private:
    QMediaPlayer m_player;
    QAudioOutput m_output;
};

}   // namespace

namespace media_backend {

// Qt's GStreamer back end crashes while it builds a player when the base
// plug-ins are missing, so their elements are looked up first. Where the
// GStreamer library itself cannot be opened another back end decides.
QString missingMediaElement()
{
#if defined(Q_OS_LINUX)
    // Not closed afterwards, so the library stays loaded.
    void *library = dlopen("libgstreamer-1.0.so.0", RTLD_NOW);
    if (!library)
        return {};
    using InitCheck = int (*)(int *, char ***, void **);
    using FactoryFind = void *(*)(const char *);
    using ObjectUnref = void (*)(void *);
    auto initCheck = reinterpret_cast<InitCheck>(dlsym(library, "gst_init_check"));
    auto factoryFind = reinterpret_cast<FactoryFind>(dlsym(library, "gst_element_factory_find"));
    auto objectUnref = reinterpret_cast<ObjectUnref>(dlsym(library, "gst_object_unref"));
    // The pointers are tested before the call, and GStreamer must be initialised before any
    // element is looked up.
    if (!initCheck || !factoryFind || !objectUnref || !initCheck(nullptr, nullptr, nullptr))
        return QStringLiteral("gstreamer");
    for (const char *name :
         {"decodebin", "uridecodebin", "audioconvert", "audioresample", "videoconvert", "videoscale"}) {
        void *factory = factoryFind(name);
        if (!factory)
            return QString::fromLatin1(name);
        // The lookup hands over a reference, which is released here.
        objectUnref(factory);
    }
#endif
    return {};
}

media::AudioOutput *makeAudioOutput()
{
    // Looked up once per process, so an element installed later counts only after a restart.
    static const QString missing = missingMediaElement();
    if (!missing.isEmpty()) {
        qWarning() << "Sound is off: the media element" << missing << "is not installed";
        return nullptr;
    }
    return new QtAudioOutput;
}

}   // namespace media_backend
