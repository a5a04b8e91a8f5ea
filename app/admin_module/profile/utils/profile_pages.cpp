/*
 * Holds the table that ties each page of the profile editor to its title key, icon and maker
 * function. Reading the table creates no widgets: a page comes into being only when its entry's
 * `make` is called with the provider and a parent.
 */
#include "admin_module/profile/utils/profile_pages.h"

#include "admin_module/profile/view/widget/fssai_license/profile_fssai_license_widget.h"
#include "admin_module/profile/view/widget/personl_infomation/profile_person_information_widget.h"
#include "admin_module/profile/view/widget/store_address/profile_store_address_widget.h"
#include "admin_module/profile/view/widget/store_cover/profile_store_cover_widget.h"
#include "admin_module/profile/view/widget/store_facility/profile_store_facility_widget.h"
#include "admin_module/profile/view/widget/store_image/profile_store_image_widget.h"
#include "admin_module/profile/view/widget/store_infomation/profile_store_info_mation_widget.h"
#include "admin_module/profile/view/widget/store_timing/profile_store_timing_widget.h"
#include "admin_module/profile/view/widget/upload_story/profile_upload_story_widget.h"

namespace profile {

namespace {

// Gives the different page classes one common signature, so that a pointer to each instance fits
// the `make` field. A page class must derive from QWidget and take the provider and the parent in
// its constructor. The parent owns the new page.
template<typename Page>
QWidget *make(ProfileProvider &provider, QWidget *parent)
{
    return new Page(provider, parent);
}

}   // namespace

const std::vector<ProfilePage> &profileWidgets()
{
    // Built on the first call and kept until the program ends, so references to it stay valid.
    // Inserting an entry shifts the index of those after it: the store address is at 2 now. Titles
    // are kept as keys, not as translated text.
    static const std::vector<ProfilePage> pages{
        {"restaurant_profile_personal_information", "assets/profile/personal_information.svg",
         &make<ProfilePersonInformationWidget>},
        {"restaurant_profile_store_information", "assets/profile/store_information.svg",
         &make<ProfileStoreInfoMationWidget>},
        {"restaurant_profile_store_address", "assets/profile/store_address.svg", &make<ProfileStoreAddressWidget>},
        {"restaurant_profile_store_facility", "assets/profile/store_facility.svg", &make<ProfileStoreFacilityWidget>},
        {"restaurant_profile_store_timing", "assets/profile/store_timing.svg", &make<ProfileStoreTimingWidget>},
        {"restaurant_profile_store_cover_image", "assets/profile/store_cover_image.svg",
         &make<ProfileStoreCoverWidget>},
        {"restaurant_profile_store_image", "assets/profile/store_images.svg", &make<ProfileStoreImageWidget>},
        {"restaurant_profile_upload_store_story_video", "assets/profile/upload_story_video.svg",
         &make<ProfileUploadStoryWidget>},
        {"restaurant_profile_fssai_license", "assets/profile/fssai_license.svg", &make<ProfileFssaiLicenseWidget>},
    };
    return pages;
}

}   // namespace profile
