#pragma once

#include "cfd/views/widgets/cfd_look.h"
#include "core/utils/interval_timer.h"

#include <QWidget>

class LanguageProvider;

namespace cfd {

class CustomerDisplayProvider;
class CustomerDisplayScreen;

// The display window's root: its type and light theme, and the shell,
// built again when the translations of the language state change.
class CustomerDisplayApp : public QWidget {
public:
    CustomerDisplayApp(const CustomerDisplayProvider &display, CfdLinks links, IntervalTimerFactory timers = {},
                       QWidget *parent = nullptr);

    // Loads the language's translations now and at each change of it, and
    // shows the screens in them, right to left for a language written so.
    void followLanguage(LanguageProvider &language);

    CustomerDisplayScreen &shell() const { return *m_shell; }

private:
    CustomerDisplayScreen *m_shell;
};

}   // namespace cfd
