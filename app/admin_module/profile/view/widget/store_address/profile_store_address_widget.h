#pragma once

#include "admin_module/profile/controller/profile_provider.h"
#include "admin_module/profile/view/widget/page_frame.h"

#include <QHash>
#include <QList>

class QBoxLayout;

namespace profile {

class ProfileCustomButton;
class ProfileCustomInputField;
class ProfileLocationMap;

// The postal address in eight fields and the position on a map: a tap on
// the map opens the picker, whose position fills the fields by the address
// service; Save sends the eleven keys.
class ProfileStoreAddressWidget : public ProfilePageFrame {
    Q_OBJECT

public:
    ProfileStoreAddressWidget(ProfileProvider &provider, QWidget *parent = nullptr);

    // By the address record's key ("houseno", "pincode", "address", ...).
    ProfileCustomInputField *field(const QString &key) const { return m_fields.value(key); }
    ProfileLocationMap *preview() const { return m_preview; }
    ProfileCustomButton *saveButton() const { return m_save; }
    void openMap();
    // Fills the fields from the address at `location`.
    void fetchAddressFromCoordinates(ProfileLatLng location);
    void save();

protected:
    void narrowChanged(bool narrow) override;

private:
    void initializeData();

    QHash<QString, ProfileCustomInputField *> m_fields;
    ProfileLocationMap *m_preview = nullptr;
    QWidget *m_noMap = nullptr;
    ProfileCustomButton *m_save;
    QList<QBoxLayout *> m_rows;
};

}   // namespace profile
