#pragma once

// The registry's file opener in tests: the saved-file dialogs open through
// it. Each test says what opening answers, or leaves it to a desktop opener.
#include "core/di/service_registry.h"
#include "shared/dialogs/saved_file.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace testsupport {

class TestFileOpener final : public savedfile::FileOpener {
public:
    // What opening answers at once (false: no application for the file);
    // empty: `desktop` opens it.
    std::function<bool(const QUrl &)> answer;
    std::unique_ptr<savedfile::FileOpener> desktop = std::make_unique<savedfile::DesktopFileOpener>();

    void open(const QString &path, savedfile::OpenDone done) override
    {
        if (!answer) {
            desktop->open(path, std::move(done));
            return;
        }
        if (answer(QUrl::fromLocalFile(path)))
            done(std::nullopt);
        else
            done(savedfile::OpenFailure{});
    }
};

// The registered test opener; the first call registers it.
inline TestFileOpener &fileOpener()
{
    if (auto *registered = dynamic_cast<TestFileOpener *>(getIt().find<savedfile::FileOpener>()))
        return *registered;
    return static_cast<TestFileOpener &>(
        getIt().registerInstance<savedfile::FileOpener>(std::make_unique<TestFileOpener>()));
}

}   // namespace testsupport
