#include "admin_module/manage_menu/categories/dialogs/manage_menu_controls.h"

#include "core/network/api_client.h"
#include "localization/app_localizations.h"
#include "shared/controls/busy_button.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/theme/app_theme.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace managecategory {

QUrl categoryImageUrl(const QString &fileName)
{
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

BusyButton *manageMenuButton(const QString &label, QWidget *parent, int height, bool withPlus, bool outlined)
{
    auto *button = new BusyButton(label, outlined ? QStringLiteral("outlined") : QStringLiteral("primary"), parent);
    button->setMinimumHeight(height);
    button->setCursor(Qt::PointingHandCursor);
    if (withPlus) {
        const QColor tint = outlined ? QColor(theme::kBrandTeal) : QColor(Qt::white);
        button->setIcon(QIcon(dialogparts::tintedIcon(button->style(), QStyle::SP_FileDialogNewFolder, tint, 16)));
    }
    return button;
}

namespace {

QToolButton *squareButton(const char *name, const char *variant, QStyle::StandardPixmap icon, const QColor &tint,
                          QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty("variant", QString::fromLatin1(variant));
    button->setFixedSize(32, 32);
    button->setIconSize(QSize(20, 20));
    button->setIcon(QIcon(dialogparts::tintedIcon(button->style(), icon, tint, 20)));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}   // namespace

QToolButton *manageMenuEditButton(QWidget *parent)
{
    QToolButton *button =
        squareButton("editButton", "softSquare", QStyle::SP_FileDialogDetailedView, Qt::black, parent);
    button->setToolTip(l10n::tr("managemenu_edit_category"));
    return button;
}

QToolButton *manageMenuDeleteButton(QWidget *parent)
{
    return squareButton("deleteButton", "filledDanger", QStyle::SP_TrashIcon, Qt::white, parent);
}

QDialog *deleteConfirmDialog(const QString &title, const QString &message, bool busy, QWidget *parent)
{
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("deleteConfirmDialog"));
    dialog->setFixedWidth(400);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    auto *icon = new QLabel(dialog);
    icon->setPixmap(dialogparts::tintedIcon(dialog->style(), QStyle::SP_TrashIcon, QColor(theme::kFailureRed), 40));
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
    answers.accept->setEnabled(!busy);
    return dialog;
}

}   // namespace detail
}   // namespace managecategory
