#pragma once

#include "cfd/views/widgets/cfd_look.h"
#include "core/utils/interval_timer.h"

#include <QWidget>

class LanguageProvider;

namespace cfd {

class CustomerDisplayProvider;
class CustomerDisplayScreen;

// The display window's root: its type and light theme, the translations of
// the language state, and the shell, built again when the language changes.
class CustomerDisplayApp : public QWidget {
public:
    // `language` may be none: the texts stay in the language loaded.
    CustomerDisplayApp(const CustomerDisplayProvider &display, LanguageProvider *language, CfdLinks links,
                       IntervalTimerFactory timers = {}, QWidget *parent = nullptr);

    CustomerDisplayScreen &shell() const { return *m_shell; }

private:
    CustomerDisplayScreen *m_shell;
};

}   // namespace cfd
