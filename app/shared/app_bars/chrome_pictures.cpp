/*
 * Turns picture names into labels, icons and pixmaps, opens screens through the shared navigator
 * and builds the new-order entry. Both setPicture() and picturePixmap() take the file path from
 * pictureAsset(), so a name means the same file in either.
 */
#include "shared/app_bars/chrome_pictures.h"

#include "core/sound/sound_player.h"
#include "localization/app_localizations.h"
#include "shared/status/holder_status.h"
#include "shared/controls/blinking_new_order_icon.h"
#include "shared/navigation/navigator.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace chrome {

QString pictureAsset(const QString &name)
{
    return QStringLiteral("assets/chrome/") + name + QStringLiteral(".svg");
}

QLabel *pictureLabel(const QString &name, int size, std::optional<QColor> tint, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(size, size);
    // Lets a click through to the button that the label sits on.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setPicture(label, name, size, tint);
    return label;
}

void setPicture(QLabel *label, const QString &name, int size, std::optional<QColor> tint)
{
    // Taken from the label at the moment of the call, so the picture is drawn for the screen the
    // label is on then.
    const qreal ratio = label->devicePixelRatioF();
    label->setPixmap(svgPixmap(pictureAsset(name), QSize(size, size), tint, ratio));
}

QIcon pictureIcon(const QString &name, int size, std::optional<QColor> tint)
{
    return QIcon(picturePixmap(name, size, tint));
}

QPixmap picturePixmap(const QString &name, int size, std::optional<QColor> tint)
{
    // There is no widget to ask for its pixel ratio here, so a fixed one is used.
    return svgPixmap(pictureAsset(name), QSize(size, size), tint, 2.0);
}

void applyPrimaryLook(QPushButton *button)
{
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("variant", "barAction");
}

void openOnTop(QWidget *screen)
{
    if (screen)
        navigatorKey().push(screen);
}

void openAlone(QWidget *screen)
{
    if (screen)
        navigatorKey().pushAndRemoveAll(screen);
}

void openOnTop(const std::function<QWidget *()> &make)
{
    // An empty function opens nothing, so callers need no check of their own.
    if (make)
        navigatorKey().push(make);
}

void openAlone(const std::function<QWidget *()> &make)
{
    if (make)
        navigatorKey().pushAndRemoveAll(make);
}

// The entry is the parent of the icon, so the pointer written to `icon` is valid no longer than
// the entry. `orders` may be null, and a tap then only silences the sounds; otherwise it must
// outlive the entry.
QWidget *newOrderEntry(OnlineOrderStatus *orders, int size, BlinkingNewOrderIcon *&icon, QWidget *parent)
{
    auto *entry = new QWidget(parent);
    entry->setObjectName(QStringLiteral("newOrderButton"));
    entry->setToolTip(l10n::tr("order_detail_new_order"));
    auto *layout = new QHBoxLayout(entry);
    layout->setContentsMargins(0, 0, 0, 0);
    icon = new BlinkingNewOrderIcon(
        [orders] {
            SoundManager::stopAllSounds();
            if (orders)
                orders->setNewOrderAlert(false);
        },
        entry);
    icon->setFixedSize(size, size);
    layout->addWidget(icon);
    return entry;
}

}   // namespace chrome
