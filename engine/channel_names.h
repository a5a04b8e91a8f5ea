#pragma once

// Names of the platform channels, shared by the host's services and the app's
// callers so that neither spells one twice.
namespace engine::channels {

inline constexpr auto kWindowManager = "pos/window_manager";
inline constexpr auto kWindowSize = "pos/window_size";
inline constexpr auto kSingleInstance = "pos/single_instance";
inline constexpr auto kUrlLauncher = "pos/url_launcher";
inline constexpr auto kFileSelector = "pos/file_selector";
inline constexpr auto kScreenRetriever = "pos/screen_retriever";
inline constexpr auto kCustomerDisplay = "pos/customer_display";
inline constexpr auto kDisplayManager = "pos/display_manager";

}   // namespace engine::channels

namespace engine {

// Class name of the host's main window; a second start that cannot find the
// window by its title looks for this class.
inline constexpr auto kHostWindowClassName = L"TABLORIX_POS_HOST_WINDOW";
// The customer display's window has a class of its own, so that a second
// start never takes it for the main window.
inline constexpr auto kDisplayWindowClassName = L"TABLORIX_POS_DISPLAY_WINDOW";

}   // namespace engine
