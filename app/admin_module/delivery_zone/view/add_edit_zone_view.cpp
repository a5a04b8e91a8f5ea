/*
 * Builds the add/edit page: a map canvas and a details form that both work on the controller's
 * single draft zone. Typing goes straight into the controller through field callbacks, while the
 * text fields are filled from it only when a form is built, so text being typed isn't overwritten.
 * The page listens to changed(), replaces the whole form when formVersion() moves, and shows the
 * loading flag on its buttons. Saving runs the validators first, then the controller's coroutine,
 * and closes the page on success unless another zone is to be added.
 */
#include "admin_module/delivery_zone/view/add_edit_zone_view.h"

#include "admin_module/delivery_zone/state/delivery_zone_controller.h"
#include "admin_module/delivery_zone/view/delivery_zone_app_strings.h"
#include "admin_module/delivery_zone/view/map/zone_map_canvas.h"
#include "admin_module/delivery_zone/view/zone_controls.h"
#include "core/di/service_registry.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace deliveryzone {

using l10n::tr;

namespace {

std::optional<double> finiteNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// The amount as stored: empty for 0 (the hint shows), else its exact
// shortest text, so a fee of 12.5 reads 12.5.
QString amountText(double amount)
{
    if (amount == 0)
        return QString();
    // Drops a trailing ".0", so 12.0 reads 12, while 12.05 is left whole because the pattern is
    // tied to the end.
    return textform::textOf(jsonutil::Json(amount))
        .value_or(QString())
        .remove(QRegularExpression(QStringLiteral("\\.0$")));
}

}   // namespace

// Gives the error text to show, or nothing when the field is fine; the other validators follow the
// same pattern. Spaces alone count as empty.
std::optional<QString> validateRequired(const QString &text, const QString &label)
{
    if (text.trimmed().isEmpty())
        return label + QLatin1Char(' ') + DeliveryZoneAppStrings::isRequired();
    return std::nullopt;
}

// Zero passes: "0" is accepted, "-1" and "abc" get the positive-number message, and an empty field
// gets the required message.
std::optional<QString> validateNumeric(const QString &text, const QString &label)
{
    if (text.trimmed().isEmpty())
        return label + QLatin1Char(' ') + DeliveryZoneAppStrings::isRequired();
    const std::optional<double> value = finiteNumber(text);
    if (!value || *value < 0)
        return DeliveryZoneAppStrings::enterValidPositiveNumberFor() + QLatin1Char(' ') + label;
    return std::nullopt;
}

// The tests run from empty to unreadable to too low, so the message names the first thing to put
// right. With a minimum order of 20, a threshold of 20 is refused and 20.5 passes.
std::optional<QString> validateFreeDeliveryMinOrder(const QString &text, double minOrderAmount)
{
    if (text.trimmed().isEmpty())
        return DeliveryZoneAppStrings::freeDeliveryAmountIsRequired();
    const std::optional<double> value = finiteNumber(text);
    if (!value || *value <= 0)
        return DeliveryZoneAppStrings::enterValidAmount();
    if (*value <= minOrderAmount)
        return DeliveryZoneAppStrings::shouldBeHigherThanMinimumOrderAmount();
    return std::nullopt;
}

// ---------------------------------------------------------------------------

DeliveryTimePicker::DeliveryTimePicker(DeliveryZoneController &zones, QWidget *parent)
    : QWidget(parent), m_zones(zones), m_box(new QPushButton(this)), m_panel(new QFrame(this, Qt::Popup)),
      m_entry(new QLineEdit(m_panel)), m_options(nullptr)
{
    // The box stays in the form; the panel is a popup window of its own, so opening it doesn't
    // disturb the form's layout. Both reflect the controller, which holds the chosen time and the
    // options.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(DeliveryZoneAppStrings::deliveryTimeLabel(), this);
    caption->setStyleSheet(QStringLiteral("font-weight:600;color:#424242;"));
    column->addWidget(caption);
    column->addSpacing(8);
    m_box->setObjectName(QStringLiteral("deliveryTimeBox"));
    m_box->setStyleSheet(QStringLiteral("QPushButton{text-align:left;border:1px solid #E0E0E0;border-radius:6px;"
                                        "padding:8px 10px;background:white;}"));
    column->addWidget(m_box);
    connect(m_box, &QPushButton::clicked, this, &DeliveryTimePicker::togglePanel);

    m_panel->setObjectName(QStringLiteral("deliveryTimePanel"));
    m_panel->setStyleSheet(
        QStringLiteral("#deliveryTimePanel{background:white;border:1px solid #E0E0E0;border-radius:8px;}"));
    auto *panelColumn = new QVBoxLayout(m_panel);
    auto *entryRow = new QHBoxLayout;
    m_entry->setPlaceholderText(DeliveryZoneAppStrings::enterDeliveryTime());
    // Digits only, because the controller appends " Minutes" to what is typed here.
    m_entry->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_entry));
    m_entry->setInputMethodHints(Qt::ImhDigitsOnly);
    entryRow->addWidget(m_entry, 1);
    auto *add = new ZoneCustomButton(
        l10n::tr("add"), [this] { addCustom(); }, false, std::nullopt, std::nullopt, m_panel);
    entryRow->addWidget(add);
    connect(m_entry, &QLineEdit::returnPressed, this, &DeliveryTimePicker::addCustom);
    panelColumn->addLayout(entryRow);
    panelColumn->addSpacing(12);
    auto *scroller = new QScrollArea(m_panel);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget(scroller);
    m_options = new QVBoxLayout(list);
    m_options->setSpacing(8);
    scroller->setWidget(list);
    panelColumn->addWidget(scroller, 1);
    m_panel->setMaximumHeight(360);
    connect(&m_zones, &DeliveryZoneController::changed, this, &DeliveryTimePicker::refresh);
    // Fills the box and the rows once, since changed() may not come until something is edited.
    refresh();
}

void DeliveryTimePicker::togglePanel()
{
    if (m_panel->isVisible()) {
        m_panel->hide();
        return;
    }
    const int width = m_box->width() > 0 ? m_box->width() : 320;
    m_panel->setFixedWidth(width);
    m_panel->resize(width, 360);
    // A popup is placed in screen coordinates, so the box's lower edge is mapped first; 4 pixels
    // are left between them.
    m_panel->move(m_box->mapToGlobal(QPoint(0, m_box->height() + 4)));
    m_panel->show();
}

void DeliveryTimePicker::addCustom()
{
    const QString text = m_entry->text().trimmed();
    // The validator lets an empty entry through, so it's stopped here; otherwise the controller
    // would store a time with no number.
    if (text.isEmpty())
        return;
    m_zones.addCustomDeliveryTime(text);
    m_entry->clear();
    m_panel->hide();
}

void DeliveryTimePicker::refresh()
{
    m_box->setText(m_zones.deliveryTime() + QStringLiteral("   ▾"));
    // takeAt() hands over the layout item, and deleting that item doesn't delete its widget, so
    // both are deleted; the loop ends when the layout is empty.
    while (QLayoutItem *item = m_options->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString &option : m_zones.deliveryTimeOptions()) {
        auto *row = new QPushButton(option, m_options->parentWidget());
        // Compared by exact text: a time loaded from a zone that isn't among the options shows in
        // the box but highlights no row.
        const bool selected = option == m_zones.deliveryTime();
        row->setStyleSheet(selected
                               ? QStringLiteral("QPushButton{text-align:left;padding:8px;border:1px solid #0AA89E;"
                                                "border-radius:6px;background:#E0F4F2;color:#0AA89E;font-weight:bold;}")
                               : QStringLiteral("QPushButton{text-align:left;padding:8px;border:1px solid #EEEEEE;"
                                                "border-radius:6px;background:white;}"));
        connect(row, &QPushButton::clicked, this, [this, option] {
            m_panel->hide();
            m_zones.setDeliveryTime(option);
        });
        m_options->addWidget(row);
    }
}

// ---------------------------------------------------------------------------

ZoneFormFields::ZoneFormFields(DeliveryZoneController &zones, QWidget *parent) : QWidget(parent), m_zones(zones)
{
    // Lays out the fields in three titled sections and fills them from the controller once. Later
    // changes made elsewhere reach only the title and the time picker, so new content for the text
    // fields needs a new form.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_title = new QLabel(this);
    m_title->setStyleSheet(QStringLiteral("font-weight:600;font-size:16px;"));
    column->addWidget(m_title);
    auto *subtitle = new QLabel(DeliveryZoneAppStrings::setZoneDetailsSubtitle(), this);
    subtitle->setStyleSheet(QStringLiteral("color:#757575;"));
    column->addWidget(subtitle);

    const QString nameLabel = DeliveryZoneAppStrings::zoneNameLabel();
    m_name = new ZoneCustomTextField(
        nameLabel, DeliveryZoneAppStrings::zoneNameHint(), [&zones](const QString &text) { zones.setZoneName(text); },
        [nameLabel](const QString &text) { return validateRequired(text, nameLabel); }, false, this);
    m_name->edit()->setText(zones.zoneName());
    m_time = new DeliveryTimePicker(zones, this);
    // The fields' callbacks hold the controller, not this form: a field can
    // report its text while the form is being taken down.
    const auto amountField = [this, &zones](const QString &label, const QString &hint,
                                            void (DeliveryZoneController::*set)(double)) {
        // Text that isn't a number is stored as 0, so the controller's amount doesn't show whether
        // the input was good; validate() reads the text for that.
        return new ZoneCustomTextField(
            label, hint, [&zones, set](const QString &text) { (zones.*set)(finiteNumber(text).value_or(0)); },
            [label](const QString &text) { return validateNumeric(text, label); }, true, this);
    };
    m_minOrder = amountField(DeliveryZoneAppStrings::minOrderAmountLabel(),
                             DeliveryZoneAppStrings::minOrderAmountHint(), &DeliveryZoneController::setMinOrderAmount);
    m_fee = amountField(DeliveryZoneAppStrings::deliveryFeeLabel(), DeliveryZoneAppStrings::deliveryFeeHint(),
                        &DeliveryZoneController::setDeliveryFee);
    // Its validator reads the minimum order from the controller when it runs, so it compares
    // against the amount last entered, not the one present when the form was built.
    m_freeDelivery = new ZoneCustomTextField(
        DeliveryZoneAppStrings::minOrderAmountFreeDeliveryLabel(),
        DeliveryZoneAppStrings::minOrderAmountFreeDeliveryHint(),
        [&zones](const QString &text) { zones.setFreeDeliveryMinOrderAmount(finiteNumber(text).value_or(0)); },
        [&zones](const QString &text) { return validateFreeDeliveryMinOrder(text, zones.minOrderAmount()); }, true,
        this);
    // Set before the change actions could store a rounded copy.
    const QSignalBlocker b1(m_minOrder->edit()), b2(m_fee->edit()), b3(m_freeDelivery->edit());
    m_minOrder->edit()->setText(amountText(zones.minOrderAmount()));
    m_fee->edit()->setText(amountText(zones.deliveryFee()));
    m_freeDelivery->edit()->setText(amountText(zones.freeDeliveryMinOrderAmount()));

    // The section order matters: arrange() takes the last group to be free delivery, with the
    // empty spacer widget second in it.
    const QList<std::pair<QString, QList<QWidget *>>> sections{
        {DeliveryZoneAppStrings::basicInfoSection(), {m_name, m_time}},
        {DeliveryZoneAppStrings::pricingSection(), {m_minOrder, m_fee}},
        {DeliveryZoneAppStrings::freeDeliverySection(), {m_freeDelivery, new QWidget(this)}}};
    for (const auto &[title, fields] : sections) {
        auto *caption = new QLabel(title, this);
        caption->setStyleSheet(QStringLiteral("font-weight:600;color:#212121;"));
        column->addWidget(caption);
        // The direction isn't fixed: arrange() turns the row into a column on narrow windows.
        auto *group = new QBoxLayout(QBoxLayout::LeftToRight);
        group->setSpacing(16);
        for (QWidget *field : fields)
            group->addWidget(field, 1, Qt::AlignTop);
        column->addLayout(group);
        m_groups.append(group);
    }
    connect(&m_zones, &DeliveryZoneController::changed, this, [this] {
        m_title->setText(m_zones.editingZoneId() ? DeliveryZoneAppStrings::editZoneDetailsTitle()
                                                 : DeliveryZoneAppStrings::setZoneDetailsTitle());
    });
    m_title->setText(m_zones.editingZoneId() ? DeliveryZoneAppStrings::editZoneDetailsTitle()
                                             : DeliveryZoneAppStrings::setZoneDetailsTitle());
    arrange();
}

bool ZoneFormFields::validate()
{
    bool valid = true;
    // The call stands left of &&, so each of the four fields is checked even after one has failed;
    // the other way round, the first failure would skip the rest.
    for (ZoneCustomTextField *field : {m_name, m_minOrder, m_fee, m_freeDelivery})
        valid = field->validate() && valid;
    return valid;
}

void ZoneFormFields::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

// Needs the groups in place, as last() must not be called on an empty list; the constructor calls
// it after they're built.
void ZoneFormFields::arrange()
{
    const QWidget *top = window();
    const bool narrow = (top ? top->width() : width()) < kZoneNarrowBelow;
    for (QBoxLayout *group : m_groups)
        group->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // The lone free-delivery field's partner only keeps its half of the row.
    m_groups.last()->itemAt(1)->widget()->setVisible(!narrow);
}

// ---------------------------------------------------------------------------

void openAddEditZone(const ZoneScreenContext &context, bool edit)
{
    // The edit flag only selects texts and buttons. The controller's draft has to be prepared
    // beforehand with startAddZone() or startEditZone(), since saveZone() goes by the editing id
    // there and not by this flag.
    navigatorKey().push(new AddEditZoneView(context, edit));
}

AddEditZoneView::AddEditZoneView(ZoneScreenContext context, bool edit, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("AddEditZoneView"));
    // A QWidget subclass paints a style-sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#AddEditZoneView{background:#FAFAFA;}"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QString title = edit ? l10n::tr("editZoneHeader") : l10n::tr("addZone");
    auto *adminBar = new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, title, zoneChrome(), this);
    auto *mobileBar = new CustomMobileAppBar(mobileBarOptions(title), {}, this);
    column->addWidget(adminBar);
    column->addWidget(mobileBar);

    auto *scroller = new QScrollArea(this);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget(scroller);
    auto *pageColumn = new QVBoxLayout(page);
    pageColumn->setSpacing(20);

    auto *steps = new QWidget(page);
    auto *stepRow = new QHBoxLayout(steps);
    stepRow->setContentsMargins(0, 0, 0, 0);
    const auto pill = [steps](const QString &number, const QString &text) {
        // The label shows rich text, so the step text is escaped before it goes into the markup.
        auto *made = new QLabel(QStringLiteral("<span style='background:white;border-radius:9px;'>&nbsp;%1&nbsp;</span>"
                                               "&nbsp;&nbsp;%2")
                                    .arg(number, text.toHtmlEscaped()),
                                steps);
        made->setStyleSheet(QStringLiteral("background:#D7F1EE;color:#0A7F78;border-radius:14px;padding:6px 14px;"
                                           "font-weight:600;"));
        return made;
    };
    stepRow->addWidget(pill(QStringLiteral("1"), DeliveryZoneAppStrings::step1DrawZone()));
    auto *dashes = new QLabel(QStringLiteral("----------"), steps);
    dashes->setStyleSheet(QStringLiteral("color:#0AA89E;"));
    stepRow->addWidget(dashes);
    stepRow->addWidget(pill(QStringLiteral("2"), DeliveryZoneAppStrings::step2SetDetails()));
    stepRow->addStretch(1);
    pageColumn->addWidget(steps);

    pageColumn->addWidget(new ZoneMapCanvas(*context.zones, *context.tiles, true, false, page));

    auto *banner = new QLabel(page);
    banner->setObjectName(QStringLiteral("zoneInfoBanner"));
    banner->setText(QStringLiteral("<b>%1</b><br><b>%2</b>")
                        .arg(DeliveryZoneAppStrings::infoInsideZone().toHtmlEscaped(),
                             DeliveryZoneAppStrings::infoOutsideZone().toHtmlEscaped()));
    banner->setStyleSheet(QStringLiteral("#zoneInfoBanner{background:#E0F4F2;border-radius:8px;padding:12px;}"));
    pageColumn->addWidget(banner);

    auto *panel = new QFrame(page);
    panel->setObjectName(QStringLiteral("zoneDetailsPanel"));
    panel->setStyleSheet(
        QStringLiteral("#zoneDetailsPanel{background:white;border:1px solid #E0E0E0;border-radius:10px;}"));
    // Holds only the buttons at first; rebuildForm() puts the form above them at index 0.
    m_panelColumn = new QVBoxLayout(panel);
    m_panelColumn->setContentsMargins(16, 16, 16, 16);
    m_panelColumn->setSpacing(16);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    // m_addAnother is created only for a new zone, which is why refresh() tests it before use.
    if (!edit) {
        m_addAnother = new ZoneCustomButton(
            DeliveryZoneAppStrings::btnSaveAndAddAnother(), [this] { save(true); }, true, std::nullopt, std::nullopt,
            panel);
        buttons->addWidget(m_addAnother);
    }
    m_primary = new ZoneCustomButton(
        edit ? DeliveryZoneAppStrings::btnUpdateZone() : DeliveryZoneAppStrings::btnSaveZone(), [this] { save(false); },
        false, std::nullopt, std::nullopt, panel);
    m_primary->setObjectName(QStringLiteral("saveZone"));
    buttons->addWidget(m_primary);
    m_panelColumn->addLayout(buttons);
    pageColumn->addWidget(panel);
    pageColumn->addStretch(1);
    scroller->setWidget(page);
    column->addWidget(scroller, 1);

    // The phone layout swaps the app bars, hides the step row and uses margins of 16 instead of
    // 24.
    Responsive::followWindow(this, [this, adminBar, mobileBar, steps, pageColumn] {
        const bool phone = Responsive::isMobile(this);
        adminBar->setVisible(!phone);
        mobileBar->setVisible(phone);
        steps->setVisible(!phone);
        const int margin = phone ? 16 : 24;
        pageColumn->setContentsMargins(margin, margin, margin, margin);
    });
    connect(m_context.zones, &DeliveryZoneController::changed, this, &AddEditZoneView::refresh);
    refresh();
}

void AddEditZoneView::refresh()
{
    // The form is rebuilt only when the version moved; on other changes the text fields stay, so
    // typing keeps its cursor and text.
    if (m_context.zones->formVersion() != m_formVersion)
        rebuildForm();
    const bool busy = m_context.zones->isLoading();
    m_primary->setBusy(busy);
    if (m_addAnother)
        m_addAnother->setBusy(busy);
}

void AddEditZoneView::rebuildForm()
{
    // Stored before the form is built, so a changed() sent meanwhile finds equal versions and
    // doesn't start a second rebuild.
    m_formVersion = m_context.zones->formVersion();
    if (m_form) {
        m_panelColumn->removeWidget(m_form);
        // Deferred, because this can run inside a changed() signal that the old form is also
        // connected to.
        m_form->deleteLater();
    }
    m_form = new ZoneFormFields(*m_context.zones, m_panelColumn->parentWidget());
    m_panelColumn->insertWidget(0, m_form);
}

// With addAnother, a successful save makes the controller reset the draft and raise formVersion(),
// which brings in a fresh form through refresh(). After a failed save the page stays open with the
// input kept.
void AddEditZoneView::save(bool addAnother)
{
    if (!m_form->validate())
        return;
    QPointer<AddEditZoneView> self(this);
    // The answer arrives later, when the page may be gone; the guarded pointer is tested first so
    // that pop() doesn't close some other screen.
    QCoro::connect(m_context.zones->saveZone(addAnother), this, [self, addAnother](bool saved) {
        if (self && saved && !addAnother)
            navigatorKey().pop();
    });
}

}   // namespace deliveryzone
