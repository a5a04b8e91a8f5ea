/*
 * Builds the sign-up page where menu files are gathered and a scan is started, or skipped in
 * favour of the template. The provider holds the file list and this page only mirrors it: drops
 * and removals go to the provider, and its changed signal brings refresh(), which rebuilds the
 * rows and enables the scan button. Starting a scan opens the progress dialog first and then
 * launches the scan. Within this page only the template link calls the finish callback.
 */
#include "admin_module/ai_menu_upload/view/menu_upload_step.h"

#include "admin_module/ai_menu_upload/controller/ai_menu_provider.h"
#include "admin_module/ai_menu_upload/view/menu_drop_zone.h"
#include "admin_module/ai_menu_upload/view/upload_process_dialog.h"
#include "authentication/onboarding/view/onboarding_step_parts.h"
#include "localization/app_localizations.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace aimenu {

namespace {

// The drop zone's content: the upload picture and its two lines.
class StepDropZone : public MenuDropZone {
public:
    StepDropZone(AIMenuProvider &menu, QWidget *parent) : MenuDropZone(menu, parent)
    {
        setObjectName(QStringLiteral("signupDropZone"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(8);
        auto *picture = new QLabel(this);
        picture->setPixmap(svgPixmap(QStringLiteral("assets/authentication/upload_menu.svg"), QSize(64, 64)));
        auto *line = new QLabel(l10n::tr("signup_upload_menu_pdf_image"), this);
        AppTextStyles::semiBold(15, theme::color(theme::kTextPrimary)).applyTo(line);
        auto *hint = new QLabel(l10n::tr("signup_drag_drop_or_browse"), this);
        AppTextStyles::body(12, theme::color(theme::kGrey500)).applyTo(hint);
        for (QLabel *label : {picture, line, hint}) {
            label->setAlignment(Qt::AlignCenter);
            label->setWordWrap(true);
            // The labels cover most of the button, so they let the mouse through and a click on
            // the picture or text still counts as a click on the zone.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            column->addWidget(label);
        }
    }

    // The layout decides the height: two 24 px margins and two 8 px gaps add 64 px to the heights
    // of the three labels.
    QSize sizeHint() const override { return layout()->sizeHint(); }
};

}   // namespace

// Keeps a reference to the provider, which must outlive this page because the destructor still
// calls it. The back callback is handed on to the title and not stored.
MenuUploadStep::MenuUploadStep(AIMenuProvider &menu, std::function<void()> onFinish, std::function<void()> onBack,
                               QWidget *parent)
    : QWidget(parent), m_menu(menu), m_onFinish(std::move(onFinish))
{
    setObjectName(QStringLiteral("menuUploadStep"));
    const onboarding::stepui::PageColumn page = onboarding::stepui::pageColumn(this);
    page.layout->addWidget(
        new onboarding::OnboardingStepTitle(l10n::tr("signup_add_your_menu_in_seconds"), onBack, page.content));
    page.layout->addWidget(onboarding::stepui::subtitle(l10n::tr("signup_menu_upload_subtitle"), page.content));
    m_dropZone = new StepDropZone(m_menu, page.content);
    // The picker runs as a coroutine, so the click returns at once. Nothing is read from its
    // outcome here; the list is redrawn only through the provider's changed signal.
    connect(m_dropZone, &QAbstractButton::clicked, this,
            [this] { QCoro::connect(pickMenuUploadSource(), this, [] {}); });
    page.layout->addWidget(m_dropZone);
    m_list = new QWidget(page.content);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(6);
    page.layout->addWidget(m_list);
    m_scan = onboarding::stepui::primaryButton(l10n::tr("signup_scan_menu"), page.content);
    m_scan->setObjectName(QStringLiteral("scanMenu"));
    connect(m_scan, &QPushButton::clicked, this, [this] { handleScanMenu(); });
    page.layout->addWidget(m_scan);
    auto *templateRow = new QHBoxLayout;
    templateRow->addStretch(1);
    auto *noMenu = new QLabel(l10n::tr("signup_no_menu_yet"), page.content);
    AppTextStyles::body(13, theme::color(theme::kGrey500)).applyTo(noMenu);
    templateRow->addWidget(noMenu);
    m_template = onboarding::stepui::linkButton(l10n::tr("signup_start_from_template"), page.content);
    m_template->setObjectName(QStringLiteral("startFromTemplate"));
    connect(m_template, &QPushButton::clicked, this, [this] {
        if (m_onFinish)
            m_onFinish();
    });
    templateRow->addWidget(m_template);
    templateRow->addStretch(1);
    page.layout->addLayout(templateRow);
    page.layout->addStretch(1);
    connect(&m_menu, &AIMenuProvider::changed, this, [this] { refresh(); });
    // The signal reports later changes only, so this first call shows files the provider already
    // holds and sets the scan button's starting state.
    refresh();
}

MenuUploadStep::~MenuUploadStep()
{
    m_menu.resetState();
}

void MenuUploadStep::handleDrop(const QList<QUrl> &urls)
{
    m_dropZone->takeDrop(urls);
}

void MenuUploadStep::refresh()
{
    const QList<MenuFileRef> files = m_menu.pickedFiles();
    // Rows are deleted later, not at once, because a refresh can be set off by the remove button
    // inside one of them, whose click handler is then still running.
    for (QWidget *row : std::as_const(m_rows))
        row->deleteLater();
    m_rows.clear();
    for (int index = 0; index < files.size(); ++index) {
        auto *row = new QFrame(m_list);
        row->setObjectName(QStringLiteral("menuFileRow"));
        AppStyle::setLook(row, "role", QStringLiteral("signupCard"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(10, 6, 6, 6);
        auto *icon = new QLabel(QStringLiteral("📄"), row);
        line->addWidget(icon);
        auto *name = new QLabel(row);
        // A name wider than 260 px is cut at its end with an ellipsis, so the tooltip carries the
        // whole name.
        name->setText(name->fontMetrics().elidedText(files[index].name, Qt::ElideRight, 260));
        name->setToolTip(files[index].name);
        line->addWidget(name, 1);
        auto *remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("removeMenuFile"));
        remove->setText(QStringLiteral("✕"));
        remove->setFixedSize(24, 24);
        AppStyle::setLook(remove, "variant", QStringLiteral("signupRemove"));
        // The captured index is a position in the provider's list, not an identity. It holds
        // because every change rebuilds all rows: when three files become two, the last row is
        // made anew with index 1.
        connect(remove, &QToolButton::clicked, this, [this, index] { m_menu.removeFile(index); });
        line->addWidget(remove);
        m_listLayout->addWidget(row);
        m_rows.append(row);
    }
    m_list->setVisible(!files.isEmpty());
    m_scan->setEnabled(!files.isEmpty());
}

void MenuUploadStep::handleScanMenu()
{
    // The button is disabled while the list is empty; this check keeps the same rule for the
    // handler itself.
    if (!m_menu.hasFiles())
        return;
    // The dialog follows the scan on its own; nothing waits for it here.
    QCoro::connect(UploadProcessDialog::show(this, m_menu, AiMenuEntryPoint::onboarding), this, [] {});
    // Started after the dialog is built and connected, so the dialog sees the status changes from
    // the first one on. The continuation is tied to the provider and not to this page, which may
    // be gone before the scan ends.
    QCoro::connect(m_menu.getScannedMenu(), &m_menu, [] {});
}

}   // namespace aimenu
