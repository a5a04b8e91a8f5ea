#include "engine/engine_view_controller.h"

#include "engine/font_configuration.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace engine {

Engine::~Engine()
{
    // The view and every widget the app put in it must go before app.so is unloaded.
    delete m_view.data();
    // Unloading would pull code out from under objects the app may still have
    // queued; the library stays mapped for the rest of the process.
}

void Engine::setNextFrameCallback(std::function<void()> callback)
{
    m_nextFrame = std::move(callback);
}

void Engine::reloadSystemFonts()
{
    if (m_view)
        m_view->update();
    scheduleFrame();
}

void Engine::scheduleFrame()
{
    if (m_frameScheduled || !m_view)
        return;
    m_frameScheduled = true;
    QTimer::singleShot(0, m_view.data(), [this] { drawFrame(); });
}

void Engine::drawFrame()
{
    m_frameScheduled = false;
    if (!m_view)
        return;
    if (m_view->isVisible()) {
        m_view->repaint();
    } else {
        // The window stays hidden until the first frame exists, so the first
        // frame is drawn off screen: every widget of the app paints once. The
        // picture itself is thrown away, so it is not cleared first.
        const qreal ratio = m_view->devicePixelRatioF();
        QImage frame(m_view->size() * ratio, QImage::Format_ARGB32_Premultiplied);
        frame.setDevicePixelRatio(ratio);
        m_view->render(&frame);
    }
    if (auto callback = std::exchange(m_nextFrame, {}))
        callback();
}

EngineViewController::EngineViewController(int width, int height, const EngineProjectSettings &project,
                                           const QString &programFolder)
{
    font_configuration::awaitReading();
    const QDir folder(programFolder);
    auto engine = std::unique_ptr<Engine>(new Engine);

    const QString libraryPath = folder.absoluteFilePath(project.applicationLibrary);
    if (!QFileInfo::exists(libraryPath)) {
        m_error = QStringLiteral("application library not found: %1").arg(libraryPath);
        return;
    }
    engine->m_library.setFileName(libraryPath);
    if (!engine->m_library.load()) {
        m_error = engine->m_library.errorString();
        return;
    }
    const QByteArray symbol =
        project.entryPoint.isEmpty() ? QByteArray(kDefaultEntryPoint) : project.entryPoint.toUtf8();
    const auto entry = reinterpret_cast<AppEntryPoint>(engine->m_library.resolve(symbol.constData()));
    if (!entry) {
        m_error = QStringLiteral("entry point %1 not found in %2").arg(QString::fromUtf8(symbol), libraryPath);
        return;
    }

    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("engineView"));
    view->resize(width, height);
    engine->m_view = view;

    EngineStartSettings settings;
    settings.assetsPath = folder.absoluteFilePath(project.assetsPath);
    settings.icuDataPath = folder.absoluteFilePath(project.icuDataPath);
    settings.arguments = project.entryPointArguments;
    const int status = entry(settings, engine->m_channels, *view);
    if (status != 0) {
        m_error = QStringLiteral("the application did not start (status %1)").arg(status);
        return;   // the engine's destructor takes the view with it
    }
    m_view = view;
    m_engine = std::move(engine);
}

EngineViewController::~EngineViewController() = default;

void EngineViewController::forceRedraw()
{
    if (m_engine)
        m_engine->scheduleFrame();
}

}   // namespace engine
