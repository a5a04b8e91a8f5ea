/*
 * Builds the player page and keeps its controls in step with a media player. The player comes from
 * the given factory or from the media plug-in; its callbacks drive sync() for the button, slider
 * and clock, showMessage() for errors and closePage() at the end. The video view and the message
 * lie on the stage without a layout, so fitVideo() places both by hand on each resize. Without a
 * player the page still opens, with a message and disabled controls.
 */
#include "admin_module/video_player/view/video_player_full_screen.h"

#include "core/media/media_plugin.h"
#include "localization/app_localizations.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/theme/app_text_styles.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

namespace video {

namespace {

// Whole seconds, rounded down, and minutes that run on past an hour: 125999 ms gives "2:05" and
// 3725000 ms gives "62:05". A negative time gives "0:00".
QString clockText(qint64 ms)
{
    const qint64 seconds = std::max<qint64>(0, ms / 1000);
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

std::unique_ptr<media::VideoPlayer> pluginPlayer()
{
    const media::Plugin *plugin = media::plugin();
    if (!plugin || !plugin->makeVideoPlayer)
        return nullptr;
    return std::unique_ptr<media::VideoPlayer>(plugin->makeVideoPlayer());
}

}   // namespace

VideoPlayerFullScreen::VideoPlayerFullScreen(QUrl media, PlayerFactory makePlayer, QWidget *parent)
    : QWidget(parent), m_media(std::move(media))
{
    setObjectName(QStringLiteral("videoPlayerFullScreen"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::white);
    setPalette(black);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(12, 8, 12, 8);
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("closeVideoButton"));
    m_close->setText(QStringLiteral("\u2715"));
    m_close->setAutoRaise(true);
    AppTextStyles::semiBold(20, QColor(Qt::white)).applyTo(m_close);
    connect(m_close, &QToolButton::clicked, this, &VideoPlayerFullScreen::closePage);
    bar->addWidget(m_close);
    auto *title = new QLabel(l10n::tr("video_player_title"), this);
    AppTextStyles::semiBold(18, QColor(Qt::white)).applyTo(title);
    bar->addWidget(title, 1);
    column->addLayout(bar);

    m_stage = new QWidget(this);
    m_stage->setObjectName(QStringLiteral("videoStage"));
    column->addWidget(m_stage, 1);
    m_message = new QLabel(m_stage);
    m_message->setObjectName(QStringLiteral("videoMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    AppTextStyles::body(15, QColor(Qt::white)).applyTo(m_message);
    m_message->hide();

    auto *controls = new QHBoxLayout;
    controls->setContentsMargins(16, 8, 16, 16);
    controls->setSpacing(12);
    m_play = new QPushButton(this);
    m_play->setObjectName(QStringLiteral("playPauseButton"));
    m_play->setProperty("variant", QStringLiteral("primary"));
    m_play->setMinimumWidth(96);
    controls->addWidget(m_play);
    m_position = new QSlider(Qt::Horizontal, this);
    m_position->setObjectName(QStringLiteral("videoPosition"));
    controls->addWidget(m_position, 1);
    m_time = new QLabel(this);
    AppTextStyles::body(13, QColor(Qt::white)).applyTo(m_time);
    controls->addWidget(m_time);
    column->addLayout(controls);

    // Made only after the widgets, because sync() and showMessage() write to them.
    m_player = makePlayer ? makePlayer() : pluginPlayer();
    if (!m_player) {
        showMessage(l10n::tr("video_no_player_installed"));
        sync();
        return;
    }
    m_view = m_player->createView(m_stage);
    // The callbacks are in place before setSource(), so a state or an error reported while loading
    // starts is not missed.
    m_player->onStateChanged = [this] { sync(); };
    m_player->onError = [this](const QString &reason) { showMessage(l10n::tr("video_could_not_be_played") + reason); };
    // After the end the page goes, on a later turn (the player is inside
    // its own callback).
    m_player->onEnded = [this] { QTimer::singleShot(0, this, &VideoPlayerFullScreen::closePage); };
    connect(m_play, &QPushButton::clicked, this, [this] {
        if (m_player->isPlaying())
            m_player->pause();
        else
            m_player->play();
    });
    // sliderMoved comes from the user's drag and not from setValue(), so sync() moving the slider
    // does not seek.
    connect(m_position, &QSlider::sliderMoved, this, [this](int at) { m_player->setPosition(at); });
    m_player->setSource(m_media);
    sync();
}

VideoPlayerFullScreen::~VideoPlayerFullScreen()
{
    // The callbacks capture this; they are emptied so that the player cannot call into a
    // half-destroyed page while it is torn down.
    if (m_player) {
        m_player->onStateChanged = {};
        m_player->onEnded = {};
        m_player->onError = {};
    }
}

QString VideoPlayerFullScreen::message() const
{
    // isHidden() asks whether the label was hidden explicitly, so the text is returned even before
    // the page itself is on screen.
    return m_message->isHidden() ? QString() : m_message->text();
}

void VideoPlayerFullScreen::showMessage(const QString &text)
{
    m_message->setText(text);
    m_message->show();
    m_message->raise();
    if (m_view)
        m_view->hide();
    m_play->setEnabled(false);
    m_position->setEnabled(false);
    fitVideo();
}

void VideoPlayerFullScreen::sync()
{
    const bool playing = m_player && m_player->isPlaying();
    m_play->setText(playing ? l10n::tr("video_pause") : l10n::tr("video_play"));
    const qint64 duration = m_player ? m_player->duration() : 0;
    const qint64 position = m_player ? m_player->position() : 0;
    // Range before value, since QSlider clamps: a position set against the 0 to 0 range of an
    // unloaded video would stay 0.
    m_position->setRange(0, int(std::max<qint64>(0, duration)));
    // While the user holds the handle it must not be pulled back to the playing position.
    if (!m_position->isSliderDown())
        m_position->setValue(int(position));
    m_time->setText(clockText(position) + QStringLiteral(" / ") + clockText(duration));
}

void VideoPlayerFullScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitVideo();
}

void VideoPlayerFullScreen::fitVideo()
{
    const QRect area = m_stage->rect();
    m_message->setGeometry(area.adjusted(24, 0, -24, 0));
    if (!m_view)
        return;
    // 16:9, or upright 9:16 on phones, as large as the stage allows.
    const bool phone = Responsive::isMobile(this);
    // On an 800 x 600 stage 16:9 becomes 800 x 450, and on a 360 x 600 phone stage 9:16 becomes
    // 337 x 600.
    const QSize shape = phone ? QSize(9, 16) : QSize(16, 9);
    const QSize fitted = shape.scaled(area.size(), Qt::KeepAspectRatio);
    m_view->setGeometry(QRect(area.center() - QPoint(fitted.width() / 2, fitted.height() / 2), fitted));
}

void VideoPlayerFullScreen::closePage()
{
    // The close button and the end of the video can both ask; the second request is ignored, so
    // closed() is emitted once and a page underneath is not popped.
    if (m_closing)
        return;
    m_closing = true;
    if (m_player)
        m_player->pause();
    emit closed();
    if (navigatorKey().current() == this)
        navigatorKey().pop();
    else if (isWindow())
        close();
}

}   // namespace video
