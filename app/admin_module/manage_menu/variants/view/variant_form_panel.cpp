/*
 * Edits one variant name in a mode that m_variant alone decides: empty adds, set renames. The
 * owner switches modes through setVariant(), which refills the field and updates the captions.
 * Enter and the button both lead to submit(), which validates the trimmed text and then awaits the
 * provider, while refreshBusy() copies the provider's saving state to the button. The panel does
 * not change the selection itself; it goes back to adding when the owner passes an empty variant.
 */
#include "admin_module/manage_menu/variants/view/variant_form_panel.h"

#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_text_field.h"
#include "admin_module/manage_menu/variants/state/manage_variant_provider.h"
#include "localization/app_localizations.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace managevariant {

namespace {

// The panel's title band: the accent at 30 % over the white box.
class TitleBand : public QLabel {
public:
    explicit TitleBand(QWidget *parent) : QLabel(parent)
    {
        setFixedHeight(50);
        setAlignment(Qt::AlignCenter);
        AppTextStyles::semiBold(16, theme::color(theme::kBlack)).applyTo(this);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        {
            // The inner block destroys this painter before QLabel opens its own, as a widget can
            // have only one active painter. The tint goes first so the text lands on top.
            QPainter painter(this);
            QColor tint = theme::color(theme::kBrandTeal);
            tint.setAlphaF(0.3);
            painter.fillRect(rect(), tint);
        }
        QLabel::paintEvent(event);
    }
};

// As tall as its content where there is room, scrolling where there is not.
class FittedScrollArea : public QScrollArea {
public:
    explicit FittedScrollArea(QWidget *parent) : QScrollArea(parent) {}

    // QScrollArea limits its own hint by the font size, which could cut the form short; the
    // content's full hint is used once a widget is set.
    QSize sizeHint() const override { return widget() ? widget()->sizeHint() : QScrollArea::sizeHint(); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // An error line shown under the field asks for more height.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        // QScrollArea follows its widget's resizing through this same filter, so the base class
        // must still see the event.
        return QScrollArea::eventFilter(watched, event);
    }
};

}   // namespace

VariantFormPanel::VariantFormPanel(ManageVariantProvider &provider, QWidget *parent)
    : QFrame(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("variantFormPanel"));
    setProperty("role", "panel");
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    m_title = new TitleBand(this);
    m_title->setObjectName(QStringLiteral("variantFormTitle"));
    column->addWidget(m_title);

    auto *scroll = new FittedScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("variantFormContent"));
    auto *fields = new QVBoxLayout(content);
    fields->setContentsMargins(16, 16, 16, 16);
    fields->setSpacing(8);
    m_name = new managemenu::ManageMenuTextField(l10n::tr("managemenu_variant_name"), content);
    m_name->setObjectName(QStringLiteral("variantFormName"));
    fields->addWidget(m_name);
    // Created without a caption; showMode() fills it in below, once for each mode.
    m_submit = new managemenu::ManageMenuButton(QString(), {}, {}, content);
    m_submit->setObjectName(QStringLiteral("variantFormSubmit"));
    m_submit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    fields->addWidget(m_submit);
    fields->addStretch(1);
    scroll->setWidget(content);
    content->installEventFilter(scroll);
    column->addWidget(scroll, 1);

    // Typing takes the error away at once.
    connect(m_name->lineEdit(), &QLineEdit::textEdited, this, [this] {
        // textEdited fires for user input only, so a setText() from code does not come through
        // here.
        if (m_name->error())
            m_name->setError(std::nullopt);
    });
    const auto submitting = [this] { QCoro::connect(submit(this), this, [] {}); };
    connect(m_name->lineEdit(), &QLineEdit::returnPressed, this, submitting);
    connect(m_submit, &QPushButton::clicked, this, submitting);
    connect(&m_provider, &ManageVariantProvider::changed, this, &VariantFormPanel::refreshBusy);
    showMode();
    // A save may already be running when the panel is built, and no change signal would report
    // that.
    refreshBusy();
}

QString VariantFormPanel::title() const
{
    return m_title->text();
}

void VariantFormPanel::showMode()
{
    const bool edit = m_variant.has_value();
    m_title->setText(l10n::tr(edit ? "managemenu_edit_variant" : "managemenu_add_variant"));
    m_submit->setText(l10n::tr(edit ? "managemenu_update" : "managemenu_add_variant"));
}

void VariantFormPanel::refreshBusy()
{
    m_submit->setBusy(m_provider.isSaving());
}

// Called on every provider change, so only a different id counts. With 7 shown and 7 wanted it
// returns and keeps the typed text, as it does with none and none; from none to 7 it loads that
// name.
void VariantFormPanel::setVariant(const std::optional<ManageVariantModel> &variant)
{
    const std::optional<int> wanted = variant ? std::optional<int>(variant->sizeId) : std::nullopt;
    const std::optional<int> shown = m_variant ? std::optional<int>(m_variant->sizeId) : std::nullopt;
    if (wanted == shown)
        return;
    // Assigned before showMode(), which reads it to choose the captions.
    m_variant = variant;
    m_name->setText(variant ? variant->sizeName : QString());
    m_name->setError(std::nullopt);
    showMode();
    if (variant)
        m_name->lineEdit()->setFocus(Qt::OtherFocusReason);
}

// Expects a name already trimmed, so that blanks alone count as empty. Returns the message to
// show, or nothing when the name can be saved.
std::optional<QString> VariantFormPanel::validate(const QString &name) const
{
    if (name.isEmpty())
        return l10n::tr("managemenu_enter_valid_variant_name");
    // A renamed variant is left out of the comparison, otherwise its own current name would count
    // as a duplicate.
    const std::optional<int> exclude = m_variant ? std::optional<int>(m_variant->sizeId) : std::nullopt;
    if (m_provider.isDuplicateVariantName(name, exclude))
        return l10n::tr("managemenu_variant_name_already_exists");
    return std::nullopt;
}

QCoro::Task<> VariantFormPanel::submit(QPointer<VariantFormPanel> panel)
{
    // Enter reaches this without passing the button, so the busy state of the button alone would
    // not stop a second save.
    if (!panel || panel->m_provider.isSaving())
        co_return;
    const QString name = panel->m_name->text().trimmed();
    if (const std::optional<QString> error = panel->validate(name)) {
        panel->m_name->setError(error);
        co_return;
    }
    panel->m_name->setError(std::nullopt);
    ManageVariantProvider &provider = panel->m_provider;
    // Stays false after a failed save, which leaves the typed name in the field. The panel is
    // tested again after the wait because it may be gone by then.
    bool saved = false;
    if (panel->m_variant) {
        auto renaming = provider.updateVariant(name, *panel->m_variant);
        saved = co_await std::move(renaming);
    } else {
        auto adding = provider.addVariant(name);
        saved = co_await std::move(adding);
    }
    // The cleared selection has already turned the panel back to adding.
    if (saved && panel)
        panel->m_name->setText(QString());
}

}   // namespace managevariant
