#pragma once

#include "engine/channel_registry.h"

#include <QLibrary>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace engine {

// Start settings of the engine as the host describes them: paths relative to
// the program's folder, resolved by the engine.
struct EngineProjectSettings {
    QString assetsPath;
    QString icuDataPath;
    QString applicationLibrary;
    QString entryPoint;   // empty selects kDefaultEntryPoint
    QStringList entryPointArguments;
};

// The running app: its library, its channels and the frame scheduling of its view.
class Engine {
public:
    ~Engine();

    ChannelRegistry &channels() { return m_channels; }

    // Called once, after the next frame of the view has been drawn.
    void setNextFrameCallback(std::function<void()> callback);
    void reloadSystemFonts();

private:
    friend class EngineViewController;
    Engine() = default;

    void scheduleFrame();
    void drawFrame();

    QLibrary m_library;
    ChannelRegistry m_channels;
    QPointer<QWidget> m_view;
    std::function<void()> m_nextFrame;
    bool m_frameScheduled = false;
};

// Owns the engine and the engine's view; the view becomes the main window's content.
class EngineViewController {
public:
    // `programFolder` is where the relative paths of the project are resolved.
    EngineViewController(int width, int height, const EngineProjectSettings &project, const QString &programFolder);
    ~EngineViewController();

    EngineViewController(const EngineViewController &) = delete;
    EngineViewController &operator=(const EngineViewController &) = delete;

    // Empty when the app could not be loaded or did not start.
    Engine *engine() const { return m_engine.get(); }
    QWidget *view() const { return m_engine ? m_view : nullptr; }
    // Why the engine is empty, for the debug log.
    const QString &startError() const { return m_error; }

    void forceRedraw();

private:
    std::unique_ptr<Engine> m_engine;
    QPointer<QWidget> m_view;
    QString m_error;
};

}   // namespace engine
