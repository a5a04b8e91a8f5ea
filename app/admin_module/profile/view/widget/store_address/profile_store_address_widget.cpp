/*
 * Lays out a form page for a restaurant's postal address: eight text fields, a small map and a
 * Save button. The field texts live in the widgets, found by record key in one hash, while the
 * chosen position lives in the provider. Two replies fill the fields: the stored address, and the
 * address looked up for a position picked on the map. Refreshing copies the provider's position to
 * the map preview, and saving gathers both halves into one model. Replies arrive asynchronously,
 * so their handlers hold a guarded pointer to the page.
 */
#include "admin_module/profile/view/widget/store_address/profile_store_address_widget.h"

#include "admin_module/delivery_zone/view/map/zone_tile_cache.h"
#include "admin_module/profile/utils/profile_form_controls.h"
#include "admin_module/profile/view/widget/store_address/location_picker_screen.h"
#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace profile {

namespace {

// The eight fields: key, label, required.
struct FieldSpec {
    // The same key serves the fields hash, the stored record and the address lookup, so a key
    // changed here must change in the constructor's rows, initializeData() and save() too.
    const char *key;
    QString label;
    bool required;
};

// Both address lines share one translated label, told apart by the appended 1 and 2; only the
// second may stay empty.
QList<FieldSpec> fieldSpecs()
{
    const QString line = l10n::tr("restaurant_profile_address_line");
    return {{"houseno", l10n::tr("restaurant_profile_apartment_building_houseno"), true},
            {"pincode", l10n::tr("restaurant_profile_pin_code"), true},
            {"address", line + QStringLiteral(" 1"), true},
            {"address1", line + QStringLiteral(" 2"), false},
            {"area", l10n::tr("restaurant_profile_area_subarea"), true},
            {"city", l10n::tr("restaurant_profile_city"), true},
            {"state", l10n::tr("restaurant_profile_state"), true},
            {"country", l10n::tr("restaurant_profile_country"), true}};
}

}   // namespace

ProfileStoreAddressWidget::ProfileStoreAddressWidget(ProfileProvider &provider, QWidget *parent)
    : ProfilePageFrame(provider, parent)
{
    setObjectName(QStringLiteral("ProfileStoreAddressWidget"));
    QBoxLayout *column = scrollingColumn(content(), 16, 16);
    // The fields start without a parent; Qt gives them one when the layout holding them belongs to
    // a widget.
    for (const FieldSpec &spec : fieldSpecs())
        m_fields.insert(QString::fromLatin1(spec.key), new ProfileCustomInputField(spec.label, spec.required));
    // Puts two fields side by side and remembers the layout, because narrowChanged() rearranges
    // exactly the layouts in m_rows. The keys must be among those inserted above, since value()
    // gives a null pointer for an unknown one.
    const auto row = [this, column](const char *left, const char *right) {
        auto *line = new QBoxLayout(QBoxLayout::LeftToRight);
        line->addWidget(m_fields.value(QString::fromLatin1(left)));
        line->addWidget(m_fields.value(QString::fromLatin1(right)));
        column->addLayout(line);
        m_rows.append(line);
    };
    row("houseno", "pincode");
    column->addWidget(m_fields.value(QStringLiteral("address")));
    column->addWidget(m_fields.value(QStringLiteral("address1")));
    row("area", "city");
    row("state", "country");

    auto *mapBox = new QWidget;
    mapBox->setObjectName(QStringLiteral("addressMapBox"));
    mapBox->setFixedHeight(200);
    // A plain QWidget paints the border from its style sheet only with this attribute set.
    mapBox->setAttribute(Qt::WA_StyledBackground);
    mapBox->setStyleSheet(QStringLiteral("#addressMapBox{border:1px solid #E0E0E0;border-radius:12px;}"));
    auto *mapColumn = new QVBoxLayout(mapBox);
    // The margin of one pixel keeps the map from covering the box's border of one pixel.
    mapColumn->setContentsMargins(1, 1, 1, 1);
    // The tile cache is optional. Without it a label takes the map's place and m_preview stays
    // null, which is why refresh tests the pointer.
    if (getIt().isRegistered<deliveryzone::ZoneTileCache>()) {
        m_preview = new ProfileLocationMap(getIt().get<deliveryzone::ZoneTileCache>(), mapBox);
        m_preview->setGesturesEnabled(false);
        connect(m_preview, &deliveryzone::TileMapView::tapped, this, [this] { openMap(); });
        mapColumn->addWidget(m_preview);
    } else {
        m_noMap = new QLabel(l10n::tr("restaurant_profile_location_not_set"), mapBox);
        mapColumn->addWidget(m_noMap);
    }
    column->addWidget(mapBox);

    m_save = new ProfileCustomButton(l10n::tr("restaurant_profile_save"));
    m_save->setObjectName(QStringLiteral("profileSaveButton"));
    connect(m_save, &QPushButton::clicked, this, &ProfileStoreAddressWidget::save);
    column->addWidget(m_save, 0, Qt::AlignLeft);
    column->addStretch(1);

    // Counts as loading during the address lookup as well as during the first read, since both
    // replies overwrite the fields.
    loading = [this] { return this->provider().isAddressLoading() || this->provider().isGeocodingLoading(); };
    refresh = [this] {
        m_save->setBusy(this->provider().isSaving());
        if (m_preview) {
            const std::optional<ProfileLatLng> &at = this->provider().selectedLatLng();
            const ProfileLatLng centre = at.value_or(kDefaultLocation);
            // The camera moves only when the position differs from the marker, so an unrelated
            // refresh leaves the map alone. When no position is chosen and the marker is empty
            // too, the comparison finds no difference; the "placed" property still forces the
            // first pass, which centres on kDefaultLocation and sets no marker.
            if (m_preview->marker() != at || !m_preview->property("placed").toBool()) {
                m_preview->setCamera({centre.latitude, centre.longitude}, 15);
                m_preview->setMarker(at);
                m_preview->setProperty("placed", true);
            }
        }
    };
    firstRead = [this] { initializeData(); };
}

// Reads the stored address and copies it into the fields. With no address in the provider the
// fields keep what they hold; with one, a missing part empties its field.
void ProfileStoreAddressWidget::initializeData()
{
    // The page can be destroyed before the reply comes; the QPointer is null by then and the
    // handler returns.
    const QPointer<ProfileStoreAddressWidget> self(this);
    QCoro::connect(provider().fetchRestaurantAddress(), this, [self] {
        if (!self)
            return;
        const std::optional<ProfileAddressModel> &address = self->provider().restaurantAddress();
        if (!address)
            return;
        const QList<std::pair<const char *, std::optional<QString>>> values{
            {"houseno", address->houseno},   {"pincode", address->pincode}, {"address", address->address},
            {"address1", address->address1}, {"area", address->area},       {"city", address->city},
            {"state", address->state},       {"country", address->country}};
        for (const auto &[key, value] : values)
            self->m_fields.value(QString::fromLatin1(key))->setText(value.value_or(QString()));
        // A position needs both coordinates; a record with only one of them leaves the provider's
        // selection as it was.
        if (address->latitude && address->longitude)
            self->provider().setSelectedLatLng({*address->latitude, *address->longitude});
    });
}

void ProfileStoreAddressWidget::narrowChanged(bool narrow)
{
    for (QBoxLayout *row : m_rows)
        placeResponsiveRow(row, narrow);
    fitSaveButton(m_save, narrow, 0.15);
}

// Opens the picker at the current position, if there is one. The registration is tested again
// because this method is public and can be called without a tap on the preview.
void ProfileStoreAddressWidget::openMap()
{
    if (!getIt().isRegistered<deliveryzone::ZoneTileCache>())
        return;
    const QPointer<ProfileStoreAddressWidget> self(this);
    navigatorKey().push(new LocationPickerScreen(getIt().get<deliveryzone::ZoneTileCache>(),
                                                 provider().selectedLatLng(), [self](ProfileLatLng picked) {
                                                     if (!self)
                                                         return;
                                                     // The position is stored before the lookup starts,
                                                     // so it stays chosen even if no address is found for
                                                     // it.
                                                     self->provider().setSelectedLatLng(picked);
                                                     self->fetchAddressFromCoordinates(picked);
                                                 }));
}

// Overwrites only the fields whose keys the lookup returns. A reply with city and state alone
// leaves the house number as typed, a key without a field is skipped, and an empty reply changes
// nothing.
void ProfileStoreAddressWidget::fetchAddressFromCoordinates(ProfileLatLng location)
{
    const QPointer<ProfileStoreAddressWidget> self(this);
    QCoro::connect(provider().fetchAddressFromCoordinates(location), this,
                   [self](const std::optional<AddressFields> &fields) {
                       if (!self || !fields)
                           return;
                       for (auto it = fields->begin(); it != fields->end(); ++it)
                           if (ProfileCustomInputField *field = self->m_fields.value(it.key()))
                               field->setText(it.value());
                   });
}

void ProfileStoreAddressWidget::save()
{
    bool valid = true;
    // validate() stands to the left of && so that it runs for each field. The other way round, the
    // first failure would short-circuit the rest and they would go unchecked.
    for (ProfileCustomInputField *field : std::as_const(m_fields))
        valid = !field->validate().has_value() && valid;
    if (!valid)
        return;
    const auto text = [this](const char *key) { return m_fields.value(QString::fromLatin1(key))->text().trimmed(); };
    ProfileAddressModel model;
    // The id of the record read earlier goes back with the new values; without such a record the
    // model keeps its default id.
    if (provider().restaurantAddress())
        model.id = provider().restaurantAddress()->id;
    model.houseno = text("houseno");
    model.pincode = text("pincode");
    model.address = text("address");
    model.address1 = text("address1");
    model.area = text("area");
    model.city = text("city");
    model.state = text("state");
    model.country = text("country");
    // With no position chosen the coordinates stay at the model's defaults, and the address is
    // sent all the same.
    if (const std::optional<ProfileLatLng> &at = provider().selectedLatLng()) {
        model.latitude = at->latitude;
        model.longitude = at->longitude;
    }
    const QPointer<ProfileStoreAddressWidget> self(this);
    QCoro::connect(provider().updateRestaurantAddress(model), this, [self](bool saved) {
        if (self && saved)
            CustomToast::showCustomToast(l10n::tr("restaurant_profile_address_updated_successfully"));
    });
}

}   // namespace profile
