/*
 * Builds the pieces the tax screens share: the coloured column, the two app bars and the add
 * buttons. A screen calls shellColumn() first and passes its column to addBars(), then calls
 * Bars::show() at each layout pass and, on phones, placeFloating().
 */
#include "admin_module/tax_module/screens/tax_screen_parts.h"

#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/navigation/app_registry.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace tax::screenparts {

namespace {
constexpr int kFloatingMargin = 16;
}   // namespace

void Bars::show(bool phoneWidth) const
{
    wide->setVisible(!phoneWidth);
    phone->setVisible(phoneWidth);
}

QVBoxLayout *shellColumn(QWidget *screen)
{
    // Without this flag Qt would not paint the palette's Window colour for a child widget.
    screen->setAutoFillBackground(true);
    QPalette ground = screen->palette();
    ground.setColor(QPalette::Window, theme::color(theme::kShellBackground));
    screen->setPalette(ground);
    auto *column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

Bars addBars(QVBoxLayout *column, int wideBackMode, const QString &wideTitle, const QString &phoneTitle,
             QWidget *screen)
{
    Bars bars;
    ChromeContext chrome;
    // With no context registered, the default-made one is used.
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    // Both bars take a place in the column, so the caller has to run show() to hide one.
    bars.wide = new CustomAdminAppbar(wideBackMode, wideTitle, chrome, screen);
    column->addWidget(bars.wide);
    MobileAppBarOptions options;
    options.title = phoneTitle;
    options.showHelpVideo = true;
    options.helpVideoKey = l10n::tr("tax_settings");
    bars.phone = new CustomMobileAppBar(options, nav::registry().get<nav::Id::VideoHelp>(), screen);
    column->addWidget(bars.phone);
    return bars;
}

QPushButton *addButton(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setProperty("variant", "primary");
    // Keeps Enter in a surrounding dialog from pressing this button.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(42);
    // Reads the pixel ratio from the parent, which therefore must not be null.
    button->setIcon(QIcon(svgPixmap(QStringLiteral("assets/tax/add.svg"), QSize(18, 18), theme::color(theme::kWhite),
                                    parent->devicePixelRatioF())));
    button->setIconSize(QSize(18, 18));
    AppTextStyles::semiBold(14, theme::color(theme::kWhite)).applyTo(button);
    return button;
}

QPushButton *floatingAddButton(const QString &text, const QString &objectName, QWidget *screen)
{
    QPushButton *button = addButton(text, objectName, screen);
    // Bold is set on the font addButton() left, so its size stays.
    QFont bold = button->font();
    bold.setWeight(QFont::Bold);
    button->setFont(bold);
    button->setMinimumHeight(48);
    button->raise();
    return button;
}

void placeFloating(QPushButton *button, const QWidget *screen)
{
    // The height is at least 48. A hint of 150 by 40 becomes 150 by 48, and on a screen of 400 by
    // 800 the button goes to x 234, y 736.
    const QSize size = button->sizeHint().expandedTo(QSize(0, 48));
    button->setGeometry(screen->width() - kFloatingMargin - size.width(),
                        screen->height() - kFloatingMargin - size.height(), size.width(), size.height());
    button->raise();
}

}   // namespace tax::screenparts
