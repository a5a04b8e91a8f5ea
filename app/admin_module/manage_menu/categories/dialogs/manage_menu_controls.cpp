/*
 * Provides the picture address and the small drawn controls used around categories: line icons,
 * buttons and a delete question. The icons are painted in code by menuIcon, and the button and
 * dialog builders call it with their own size and tint. The builders only create and style
 * widgets; connecting signals and showing them is left to the caller, with the given parent as
 * owner.
 */
#include "admin_module/manage_menu/categories/dialogs/manage_menu_controls.h"

#include "core/network/api_client.h"
#include "localization/app_localizations.h"
#include "shared/controls/busy_button.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/theme/app_theme.h"

#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace managecategory {

// With a base path of "/api", the name " a b.png" gives "/api/CategoryImages/a%20b.png", and a
// slash inside a name becomes "%2F". StrictMode is needed because the name is already encoded: the
// default mode would take the percent sign literally and encode it again as "%2520".
QUrl categoryImageUrl(const QString &fileName)
{
    // Read on each call, so the address follows the settings in force at that moment.
    QUrl url = ApiClient::shared().settings().baseUrl(ApiEndpoint::Admin);
    QString base = url.path();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    // One segment: a slash or ".." in a server's name cannot leave the folder.
    url.setPath(base + QStringLiteral("CategoryImages/")
                    + QString::fromLatin1(QUrl::toPercentEncoding(fileName.trimmed())),
                QUrl::StrictMode);
    return url;
}

namespace detail {

// Coordinates are fractions of the side length, so one drawing serves each size.
QPixmap menuIcon(MenuIcon kind, const QColor &color, int size)
{
    // Twice the pixels for sharp lines on dense screens: size 20 makes a 40 by 40 pixmap. With the
    // ratio set before the painter starts, drawing still uses coordinates from 0 to 20.
    const qreal ratio = 2.0;
    QPixmap pixmap(int(size * ratio), int(size * ratio));
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap holds undefined content, so it has to be filled before painting.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // The stroke grows with the icon but not below 1.5: size 40 gives about 3.3, while size 16
    // would give 1.33 and is raised to 1.5.
    p.setPen(QPen(color, qMax(1.5, s / 12.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case MenuIcon::plus:
        p.drawLine(QPointF(s * 0.5, s * 0.2), QPointF(s * 0.5, s * 0.8));
        p.drawLine(QPointF(s * 0.2, s * 0.5), QPointF(s * 0.8, s * 0.5));
        break;
    // The braces are required: without them the later cases would jump past the initialisation of
    // pencil, which C++ forbids.
    case MenuIcon::edit: {
        // A pencil across the square with a line under it.
        const QPolygonF pencil({QPointF(s * 0.22, s * 0.70), QPointF(s * 0.62, s * 0.30), QPointF(s * 0.74, s * 0.42),
                                QPointF(s * 0.34, s * 0.82), QPointF(s * 0.20, s * 0.84)});
        p.drawPolygon(pencil);
        p.drawLine(QPointF(s * 0.54, s * 0.38), QPointF(s * 0.66, s * 0.50));
        break;
    }
    case MenuIcon::bin:
        // Lid, handle, body and two ribs; the body's top edge shares the lid's height of 0.28, so
        // they meet.
        p.drawLine(QPointF(s * 0.2, s * 0.28), QPointF(s * 0.8, s * 0.28));
        p.drawLine(QPointF(s * 0.4, s * 0.18), QPointF(s * 0.6, s * 0.18));
        p.drawRoundedRect(QRectF(s * 0.28, s * 0.28, s * 0.44, s * 0.56), s * 0.06, s * 0.06);
        p.drawLine(QPointF(s * 0.43, s * 0.42), QPointF(s * 0.43, s * 0.72));
        p.drawLine(QPointF(s * 0.57, s * 0.42), QPointF(s * 0.57, s * 0.72));
        break;
    case MenuIcon::picture:
        p.drawRoundedRect(QRectF(s * 0.14, s * 0.2, s * 0.72, s * 0.6), s * 0.08, s * 0.08);
        p.drawEllipse(QPointF(s * 0.36, s * 0.38), s * 0.06, s * 0.06);
        p.drawPolyline(QPolygonF({QPointF(s * 0.18, s * 0.74), QPointF(s * 0.42, s * 0.52), QPointF(s * 0.56, s * 0.64),
                                  QPointF(s * 0.66, s * 0.56), QPointF(s * 0.84, s * 0.72)}));
        break;
    }
    return pixmap;
}

// The height is a minimum, so the layout may still make the button taller. The plus is white on
// the primary look and teal on the outlined one.
BusyButton *manageMenuButton(const QString &label, QWidget *parent, int height, bool withPlus, bool outlined)
{
    auto *button = new BusyButton(label, outlined ? QStringLiteral("outlined") : QStringLiteral("primary"), parent);
    button->setMinimumHeight(height);
    button->setCursor(Qt::PointingHandCursor);
    if (withPlus) {
        const QColor tint = outlined ? QColor(theme::kBrandTeal) : QColor(Qt::white);
        button->setIcon(QIcon(menuIcon(MenuIcon::plus, tint, 16)));
    }
    return button;
}

namespace {

// The icon is drawn at 20 to match the icon size, which leaves 6 on each side of the 32 square.
QToolButton *squareButton(const char *name, const char *variant, MenuIcon icon, const QColor &tint, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty("variant", QString::fromLatin1(variant));
    button->setFixedSize(32, 32);
    button->setIconSize(QSize(20, 20));
    button->setIcon(QIcon(menuIcon(icon, tint, 20)));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}   // namespace

QToolButton *manageMenuEditButton(QWidget *parent)
{
    QToolButton *button = squareButton("editButton", "softSquare", MenuIcon::edit, Qt::black, parent);
    button->setToolTip(l10n::tr("managemenu_edit_category"));
    return button;
}

// Not built with squareButton, as this one is a QPushButton, but it keeps the same 32 and 20 sizes
// so the two line up in a row.
QPushButton *manageMenuDeleteButton(QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("deleteButton"));
    button->setProperty("variant", QStringLiteral("filledDanger"));
    button->setFixedSize(32, 32);
    button->setIconSize(QSize(20, 20));
    button->setIcon(QIcon(menuIcon(MenuIcon::bin, Qt::white, 20)));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Returns the dialog unshown and does not set it to delete itself on closing; the caller decides
// both.
QDialog *deleteConfirmDialog(const QString &title, const QString &message, bool busy, QWidget *parent)
{
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("deleteConfirmDialog"));
    dialog->setFixedWidth(400);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    auto *icon = new QLabel(dialog);
    icon->setPixmap(menuIcon(MenuIcon::bin, QColor(theme::kFailureRed), 40));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto *heading = new QLabel(title, dialog);
    heading->setProperty("role", QStringLiteral("dialogTitleBold"));
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    auto *text = new QLabel(message, dialog);
    text->setObjectName(QStringLiteral("deleteMessage"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    const dialogparts::AnswerButtons answers = dialogparts::addAnswerButtons(
        dialog, column, l10n::tr("cancel"), l10n::tr("delete"), QStringLiteral("confirmButton"), "danger");
    // busy is read once, here: a request that starts or ends while the dialog is open does not
    // change the button unless the caller does so.
    answers.accept->setEnabled(!busy);
    return dialog;
}

}   // namespace detail
}   // namespace managecategory
