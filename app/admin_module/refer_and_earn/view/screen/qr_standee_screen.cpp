/*
 * Builds the standee designer and keeps it in step with its controller. Edits to the texts, slider
 * and colour picker go straight to the controller, and its changed signal leads back to refresh,
 * which redraws the preview, slider, percentage, colour and busy buttons from the model. The text
 * fields are filled once, in the constructor, so the model has to be loaded before the screen is
 * built. Form and preview are two panels in one box layout, whose direction applyWidth switches
 * with the window's width.
 */
#include "admin_module/refer_and_earn/view/screen/qr_standee_screen.h"

#include "admin_module/refer_and_earn/controller/qr_standee_controller.h"
#include "admin_module/refer_and_earn/view/widget/qr_standee/qr_standee_widgets.h"
#include "admin_module/refer_and_earn/view/widget/refer_and_earn/refer_and_earn_widgets.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "shared/controls/busy_button.h"
#include "shared/responsive.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace referearn {

namespace {

// The scroll area takes ownership of the content through setWidget. Being resizable, it stretches
// the content to its own width, so scroll bars appear just when the content's minimum size does
// not fit.
QScrollArea *scrolling(QWidget *content, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

ReferAndEarnTextField *field(const QString &label, const QString &hint, QWidget *parent)
{
    return new ReferAndEarnTextField({label, hint, {}, {}, false}, parent);
}

}   // namespace

// The order matters here: the fields are filled before their signals are connected, and both
// panels and all controls exist before the closing applyWidth and refresh calls use them.
QrStandeeScreen::QrStandeeScreen(QrStandeeController &controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setAutoFillBackground(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    addReferAppBars(outer, this, l10n::tr("refer_and_earn_customize_qr_standee"), false);

    // The form: the texts, then the branding.
    m_formPanel = new QWidget;
    auto *form = new QVBoxLayout(m_formPanel);
    form->setContentsMargins(16, 16, 16, 16);
    form->setSpacing(16);
    auto *details = new ReferAndEarnSectionCard(m_formPanel);
    details->column()->addWidget(referLabel(l10n::tr("refer_and_earn_standee_details"), 15, true, details));
    // clang-format off
    m_name = field(l10n::tr("refer_and_earn_restaurant_name"), l10n::tr("refer_and_earn_spice_route_hint"), details);
    m_subTitle = field(l10n::tr("refer_and_earn_sub_title"), l10n::tr("refer_and_earn_title"), details);
    m_offer = field(l10n::tr("refer_and_earn_offer_text"), l10n::ReferAndEarnKeys().give150Get150Hint(), details);
    m_button = field(l10n::tr("refer_and_earn_label_text"), l10n::tr("refer_and_earn_scan_to_refer_a_friend_hint"), details);
    m_footer = field(l10n::tr("refer_and_earn_footer_text"), l10n::tr("refer_and_earn_powered_by_tablorix_hint"), details);
    // clang-format on
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    grid->addWidget(m_name, 0, 0);
    grid->addWidget(m_subTitle, 0, 1);
    grid->addWidget(m_offer, 1, 0);
    grid->addWidget(m_button, 1, 1);
    grid->addWidget(m_footer, 2, 0, 1, 2);
    details->column()->addLayout(grid);
    form->addWidget(details);
    // The texts are set before the connections below, so filling the form does not send the same
    // values back to the controller as if they had been typed.
    const QrStandeeModel &model = controller.model();
    m_name->setText(model.restaurantName);
    m_subTitle->setText(model.subTitle);
    m_offer->setText(model.offerText);
    m_button->setText(model.buttonText);
    m_footer->setText(model.footerText);
    connect(m_name, &ReferAndEarnTextField::textChanged, &controller, &QrStandeeController::setRestaurantName);
    connect(m_subTitle, &ReferAndEarnTextField::textChanged, &controller, &QrStandeeController::setSubTitle);
    connect(m_offer, &ReferAndEarnTextField::textChanged, &controller, &QrStandeeController::setOfferText);
    connect(m_button, &ReferAndEarnTextField::textChanged, &controller, &QrStandeeController::setButtonText);
    connect(m_footer, &ReferAndEarnTextField::textChanged, &controller, &QrStandeeController::setFooterText);

    auto *branding = new ReferAndEarnSectionCard(m_formPanel);
    branding->column()->addWidget(referLabel(l10n::tr("refer_and_earn_branding"), 15, true, branding));
    branding->column()->addWidget(referLabel(l10n::tr("refer_and_earn_logo_size"), 14, true, branding));
    auto *sliderRow = new QHBoxLayout;
    m_slider = new QSlider(Qt::Horizontal, branding);
    m_slider->setObjectName(QStringLiteral("logoSize"));
    // The handle can travel down to 0, but the handler below passes on no less than 10, so the
    // bottom tenth of the track stands for 10 percent.
    m_slider->setRange(0, 100);
    sliderRow->addWidget(m_slider, 1);
    m_sizeText = referLabel(QString(), 14, true, branding, QColor::fromRgba(theme::kBrandTeal));
    m_sizeText->setMinimumWidth(48);
    sliderRow->addWidget(m_sizeText);
    branding->column()->addLayout(sliderRow);
    // The model may hold a fraction while the slider holds whole numbers, so the two are compared
    // after rounding. With 42.4 in the model, slider value 42 writes nothing and the fraction
    // survives; value 43 is written. Dragging to 3 sends 10, because of the lower bound.
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        if (std::lround(m_controller.model().logoSizePercent) != value)
            m_controller.setLogoSizePercent(std::max(10, value));
    });
    branding->column()->addWidget(referLabel(l10n::tr("refer_and_earn_colour_theme"), 14, true, branding));
    branding->column()->addWidget(referLabel(l10n::tr("refer_and_earn_background_colour"), 12, false, branding,
                                             QColor::fromRgba(theme::kGrey500)));
    // The picker reports a choice through this callback. The chosen colour comes back to it by way
    // of the model, in refresh.
    m_colours = new QrStandeeColourPicker([this](QRgb colour) { m_controller.setBackgroundColor(colour); }, branding);
    branding->column()->addWidget(m_colours);
    form->addWidget(branding);
    form->addStretch();

    // The preview and its two buttons.
    m_previewPanel = new QWidget;
    auto *previewColumn = new QVBoxLayout(m_previewPanel);
    previewColumn->setContentsMargins(16, 16, 16, 16);
    auto *previewCard = new ReferAndEarnSectionCard(m_previewPanel);
    previewCard->column()->addWidget(referLabel(l10n::tr("refer_and_earn_live_preview"), 15, true, previewCard));
    m_preview = new QrStandeePreviewCard(previewCard);
    previewCard->column()->addWidget(m_preview, 0, Qt::AlignHCenter);
    m_save =
        referPrimaryButton(l10n::tr("refer_and_earn_save_details"), QStringLiteral("assets/download.svg"), previewCard);
    m_save->setObjectName(QStringLiteral("saveStandee"));
    // The helper was given an icon path, and this empties the icon again, so the save button shows
    // its text alone.
    m_save->setIcon(QIcon());
    m_download = referPrimaryButton(l10n::tr("refer_and_earn_download_qr_code"), QStringLiteral("assets/download.svg"),
                                    previewCard);
    m_download->setObjectName(QStringLiteral("downloadStandee"));
    previewCard->column()->addWidget(m_save);
    previewCard->column()->addWidget(m_download);
    previewColumn->addWidget(previewCard);
    previewColumn->addStretch();
    // A click during a running save is dropped here, so the guard does not depend on how the busy
    // button treats clicks.
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (m_controller.isSaving())
            return;
        // The QCoro task starts at the call and runs on after its handle goes out of scope, so the
        // handler returns at once. Progress shows through isSaving, which refresh reads.
        auto saving = m_controller.saveQrDetails();
        Q_UNUSED(saving);
    });
    connect(m_download, &QPushButton::clicked, this, [this] {
        if (m_controller.isDownloading())
            return;
        auto writing = m_controller.downloadStandee();
        Q_UNUSED(writing);
    });
    // The controller gets the live preview widget itself, not a copy of it. This has to follow its
    // creation above.
    controller.setPreview(m_preview);

    auto *panels = new QWidget(this);
    m_panels = new QBoxLayout(QBoxLayout::LeftToRight, panels);
    m_panels->setContentsMargins(0, 0, 0, 0);
    // Both panels share this one scroll area, so form and preview scroll together in the wide
    // layout too.
    outer->addWidget(scrolling(panels, this), 1);
    connect(&controller, &QrStandeeController::changed, this, &QrStandeeScreen::refresh);
    Responsive::followWindow(this, [this] { applyWidth(); });
    applyWidth();
    refresh();
}

// Runs once from the constructor and again whenever the window is followed. It empties the row and
// adds the same two panels anew, so their contents and the user's input stay as they are.
void QrStandeeScreen::applyWidth()
{
    // Narrow: one column that scrolls as a whole; wide: the form three fifths, the preview two.
    const bool mobile = Responsive::isMobile(this);
    while (m_panels->count() > 0)
        m_panels->takeAt(0);
    m_panels->setDirection(mobile ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // The stretch factors divide the width 3 to 2: of 1000 pixels the form gets 600 and the
    // preview 400, minimum sizes permitting. In the column the factor is 0, so the panels keep
    // their natural heights.
    m_panels->addWidget(m_formPanel, mobile ? 0 : 3);
    m_panels->addWidget(m_previewPanel, mobile ? 0 : 2);
    // The panels were created without a parent and belong to the row's widget from here on. The
    // show calls matter because a widget joining a parent that is already on screen stays hidden
    // until it is shown.
    m_formPanel->setParent(m_panels->parentWidget());
    m_previewPanel->setParent(m_panels->parentWidget());
    m_formPanel->show();
    m_previewPanel->show();
}

void QrStandeeScreen::refresh()
{
    const QrStandeeModel &model = m_controller.model();
    m_preview->setModel(model);
    // Without the blocker, setValue would run the slider's handler and write the clamped value
    // into the model. A stored 5 would put the slider at 10, the handler would see 5 against 10,
    // and merely displaying the model would change it.
    const QSignalBlocker quiet(m_slider);
    // Clamped first, then rounded: 37.6 gives 38 and 4.0 gives 10. The label below rounds the
    // model's value without the clamp.
    m_slider->setValue(int(std::lround(std::clamp(model.logoSizePercent, 10.0, 100.0))));
    m_sizeText->setText(QString::number(std::lround(model.logoSizePercent)) + QLatin1Char('%'));
    m_colours->setColour(model.backgroundColor);
    m_save->setBusy(m_controller.isSaving());
    m_download->setBusy(m_controller.isDownloading());
}

}   // namespace referearn
