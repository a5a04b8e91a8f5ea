/*
 * Offers the ways to enter a real menu as cards and leads on to the screen of the chosen one.
 * showAddRealMenuChooser() puts the same AddRealMenuOptions widget either in a pushed page or in a
 * non-modal dialog, and only the dialog form gets a close callback. A click on a card goes to
 * openTarget(), which first asks to clear the sample data if there is any, then closes the dialog
 * form and pushes the target. An application-wide event filter, living as long as the dialog,
 * closes it on a press in the window beneath.
 */
#include "ordering_module/view/widgets/add_real_menu_options.h"

#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_theme.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *wayCard(QWidget *parent, const QString &name, const QPixmap &picture, const QString &title,
                     const QString &line, bool dashed)
{
    auto *card = new QToolButton(parent);
    card->setObjectName(name);
    card->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    card->setIcon(QIcon(picture));
    card->setIconSize(picture.size());
    // A tool button has a single text, so the title and the line below it are joined with a
    // newline.
    card->setText(title + QLatin1Char('\n') + line);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    card->setProperty("variant", "wayCard");
    card->setProperty("dashed", dashed);
    return card;
}

// Closes the chooser dialog on a press anywhere in the window beneath it.
class OutsideTapCloser : public QObject {
public:
    // The dialog is the parent, so the filter is destroyed with it and m_dialog needs no guard.
    // The widget beneath can go earlier, hence its QPointer.
    OutsideTapCloser(QDialog *dialog, QWidget *beneath) : QObject(dialog), m_dialog(dialog), m_beneath(beneath) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sees the events of the whole application, so each condition narrows them.
        // isWidgetType() must come before the cast, since other objects such as QWindow get mouse
        // presses too. A press inside the dialog has the dialog as its window() and does not
        // match. The visibility test lets presses through once the dialog is closed but not yet
        // deleted.
        if (event->type() == QEvent::MouseButtonPress && m_beneath && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == m_beneath->window() && m_dialog->isVisible()) {
            m_dialog->reject();
            // Swallows the press, so closing the dialog does not also trigger the control under
            // the pointer.
            return true;
        }
        return false;
    }

private:
    QDialog *m_dialog;
    QPointer<QWidget> m_beneath;
};

}   // namespace

AddRealMenuOptions::AddRealMenuOptions(Ways ways, bool dialogForm, std::function<void()> close, QWidget *parent)
    : QWidget(parent), m_ways(std::move(ways)), m_dialogForm(dialogForm), m_onClose(std::move(close))
{
    setObjectName(QStringLiteral("addRealMenuOptions"));
    auto *column = new QVBoxLayout(this);
    auto *titleRow = new QHBoxLayout;
    auto *title = new QLabel(l10n::tr("menu_screen_add_your_menu_in_seconds"), this);
    title->setProperty("role", "strong");
    title->setWordWrap(true);
    titleRow->addWidget(title, 1);
    if (m_dialogForm) {
        auto *closeButton = dialogparts::circleCloseButton(this);
        closeButton->setObjectName(QStringLiteral("chooserClose"));
        connect(closeButton, &QToolButton::clicked, this, [this] {
            if (m_onClose)
                m_onClose();
        });
        m_close = closeButton;
        titleRow->addWidget(closeButton);
    }
    column->addLayout(titleRow);
    auto *line = new QLabel(l10n::tr("menu_screen_upload_menu_ai_desc"), this);
    line->setWordWrap(true);
    column->addWidget(line);

    if (m_ways.aiUpload) {
        m_upload = wayCard(this, QStringLiteral("uploadMenuCard"),
                           svgPixmap(QStringLiteral("assets/authentication/upload_menu.svg"), QSize(64, 64)),
                           l10n::tr("menu_screen_upload_menu_pdf_image"),
                           l10n::tr("menu_screen_ai_converts_into_live_menu"), true);
        connect(m_upload, &QToolButton::clicked, this, [this] { openTarget(m_ways.aiUpload); });
        column->addWidget(m_upload);
    }
    // The "or" line makes sense only between two cards; with a single way it is left out.
    if (m_ways.aiUpload && m_ways.manualEntry) {
        auto *divider = new QHBoxLayout;
        divider->addWidget(dialogparts::divider(this), 1);
        auto *orLabel = new QLabel(l10n::tr("menu_screen_or"), this);
        orLabel->setObjectName(QStringLiteral("chooserOr"));
        divider->addWidget(orLabel);
        divider->addWidget(dialogparts::divider(this), 1);
        column->addLayout(divider);
    }
    if (m_ways.manualEntry) {
        const QPixmap icon = style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(48, 48);
        m_manual = wayCard(this, QStringLiteral("manualMenuCard"), icon, l10n::tr("menu_screen_add_menu_manually"),
                           l10n::tr("menu_screen_type_items_and_prices_yourself"), false);
        connect(m_manual, &QToolButton::clicked, this, [this] { openTarget(m_ways.manualEntry); });
        column->addWidget(m_manual);
    }
    column->addStretch();
}

void AddRealMenuOptions::openTarget(const std::function<QWidget *()> &make)
{
    // The answer may come long after this call returns, when the chooser may be gone. So the
    // lambda holds a guarded pointer and its own copy of `make`, not the reference into m_ways.
    const QPointer<AddRealMenuOptions> self(this);
    const auto leadOn = [self, make](bool ok) {
        if (!ok || !self)
            return;
        // The chooser's page stays beneath the target; its dialog goes.
        if (self->m_dialogForm && self->m_onClose)
            self->m_onClose();
        // The target is built only here, after a yes, so a cancelled question creates no screen.
        navigatorKey().push(make());
    };
    // Without sample data, or without a menu state to clear it through, there is nothing to ask
    // and the target opens at once.
    if (!AppPref::getIsDummyData() || !m_ways.menu) {
        leadOn(true);
        return;
    }
    ClearDummyDataDialog::ask(*m_ways.menu, m_ways.clear, this, leadOn);
}

QWidget *showAddRealMenuChooser(QWidget *context, AddRealMenuOptions::Ways ways)
{
    if (Responsive::isMobile(context)) {
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("addRealMenuScreen"));
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        MobileAppBarOptions bar;
        bar.title = l10n::tr("menu_screen_add_your_menu_title");
        column->addWidget(new CustomMobileAppBar(bar, {}, page));
        auto *scroll = new QScrollArea(page);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // The page form passes no close callback and has no close button of its own.
        scroll->setWidget(new AddRealMenuOptions(std::move(ways), false, {}, scroll));
        column->addWidget(scroll, 1);
        navigatorKey().push(page);
        return page;
    }
    auto *dialog = new QDialog(context);
    dialog->setObjectName(QStringLiteral("addRealMenuDialog"));
    // The dialog deletes itself after closing, so the returned pointer must not be kept beyond
    // that without a guard.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setMaximumWidth(480);
    auto *column = new QVBoxLayout(dialog);
    const QPointer<QDialog> guard(dialog);
    column->addWidget(new AddRealMenuOptions(
        std::move(ways), true,
        [guard] {
            if (guard)
                guard->reject();
        },
        dialog));
    // This relies on the dialog being non-modal: a modal one would block the window beneath, and
    // its presses would not reach the filter. `context` serves as both the dialog's parent and the
    // widget whose window is watched.
    qApp->installEventFilter(new OutsideTapCloser(dialog, context));
    dialog->setModal(false);
    dialog->show();
    return dialog;
}
