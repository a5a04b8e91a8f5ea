/*
 * Builds a fixed-height title bar whose back button closes whatever page contains it. A click runs
 * goBack, which pops the navigator when the bar sits in its top screen and otherwise accepts the
 * enclosing dialog. Only then is the title sent out through the closed signal, and only if the bar
 * still exists.
 */
#include "shared/app_bars/custom_app_bar.h"

#include "shared/app_bars/chrome_pictures.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/navigation/navigator.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_style.h"
#include "shared/icons.h"

#include <QDialog>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

namespace {
constexpr int kPlainBarHeight = 80;
constexpr int kBackSquare = 40;
}   // namespace

CustomAppBar::CustomAppBar(QString title, QWidget *parent) : QFrame(parent), m_title(std::move(title))
{
    setObjectName(QStringLiteral("customAppBar"));
    setFixedHeight(kPlainBarHeight);
    AppStyle::paintWhite(this);
    // Elevation 1: a thin black shadow under the bar.
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 60));
    shadow->setBlurRadius(3);
    shadow->setOffset(0, 1);
    setGraphicsEffect(shadow);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(16);
    m_back = new QToolButton(this);
    m_back->setObjectName(QStringLiteral("customAppBarBack"));
    m_back->setProperty("variant", "softSquare");
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setFixedSize(kBackSquare, kBackSquare);
    showBackArrowIcon(m_back, chrome::picturePixmap(QStringLiteral("back_arrow"), 22, QColor(Qt::black)));
    m_back->setIconSize(QSize(22, 22));
    connect(m_back, &QToolButton::clicked, this, &CustomAppBar::goBack);
    row->addWidget(m_back);
    m_titleLabel = new QLabel(m_title, this);
    m_titleLabel->setObjectName(QStringLiteral("customAppBarTitle"));
    // The Ignored policy drops the label's width hint, so a long title is cut off inside the
    // stretch it gets and cannot widen the page.
    m_titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    AppTextStyles::poppins(QColor(Qt::black), 22, QFont::Normal).applyTo(m_titleLabel);
    row->addWidget(m_titleLabel, 1);
}

void CustomAppBar::goBack()
{
    // Closing the page may destroy this bar, so the guard is set up first and checked before the
    // signal is emitted. The copied title stays valid even if a slot deletes the bar.
    QPointer<CustomAppBar> self(this);
    const QString result = m_title;
    // The page is the top screen of the stack, or a dialog of its own.
    if (topScreenHolding(this))
        navigatorKey().pop();
    else if (auto *dialog = qobject_cast<QDialog *>(window()))
        dialog->accept();
    if (self)
        emit closed(result);
}
