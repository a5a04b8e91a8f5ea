/*
 * Ties interfaces and navigation ids to the widget classes that serve them. The service registry
 * and the navigation registry each receive factories, so registering constructs no dialog or
 * screen. Those factories call getIt() or nav::registry() when they run, not while setup() runs.
 * What they look up therefore has to be registered before the first use, not before this function.
 */
#include "shared/shared_setup.h"

#include "core/di/service_registry.h"
#include "localization/language_provider.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/caller_id/caller_id_popup.h"
#include "shared/image_dialogs/app_image_provider.h"
#include "shared/image_dialogs/toast_picture_refusal.h"
#include "shared/dialogs/saved_file.h"
#include "shared/language/language_picker_button.h"
#include "shared/language/language_selection_screen.h"
#include "shared/navigation/app_registry.h"
#include "shared/sync_dialogs/sync_dialog.h"
#include "shared/update_dialogs/update_dialog_presenter.h"

#include <memory>

namespace shared {

void setup()
{
    // The popup, dialogs and toast that the core's caller id, update check and
    // picture services open.
    di::ServiceRegistry &services = getIt();
    // The interface is the template argument, so it is the type to ask the registry for; the
    // concrete popup is named only inside the factory.
    services.registerLazySingleton<CallerIdPopup>(
        [] { return std::unique_ptr<CallerIdPopup>(std::make_unique<DialogCallerIdPopup>()); });
    services.registerLazySingleton<UpdateOfferPresenter>(
        [] { return std::unique_ptr<UpdateOfferPresenter>(std::make_unique<UpdateDialogPresenter>()); });
    services.registerLazySingleton<PictureRefusalNotice>(
        [] { return std::unique_ptr<PictureRefusalNotice>(std::make_unique<ToastPictureRefusal>()); });
    // The picture state of the image dialogs and the menu forms.
    services.registerLazySingleton<AppImageProvider>(
        [] { return std::make_unique<AppImageProvider>(getIt().get<PixabayRepository>()); });
    // The saved-file dialogs open their files the desktop's way.
    services.registerLazySingleton<savedfile::FileOpener>(
        [] { return std::unique_ptr<savedfile::FileOpener>(std::make_unique<savedfile::DesktopFileOpener>()); });
    nav::Registry &registry = nav::registry();
    registry.provide<nav::Id::SyncDialog>([](QWidget *parent) { SyncDialog::present(parent); });
    // Two ids share one screen class and differ only in the first constructor argument, so a
    // change to the screen reaches both routes.
    registry.provide<nav::Id::LanguageSelection>(
        [] { return new LanguageSelectionScreen(false, getIt().get<ChromeContext>()); });
    registry.provide<nav::Id::LanguageSelectionAfterDemo>(
        [] { return new LanguageSelectionScreen(true, getIt().get<ChromeContext>()); });
    // The landing page is fetched through its id inside the inner lambda, so it is looked up when
    // the button calls for it rather than when the button is built.
    registry.provide<nav::Id::LanguagePickerButton>([](QWidget *parent) {
        return new LanguagePickerButton(
            &getIt().get<LanguageProvider>(), [] { return nav::registry().call<nav::Id::LandingPage>(); }, parent);
    });
}

}   // namespace shared
