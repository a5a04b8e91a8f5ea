// Test executables link the app's code themselves, so the plug-ins it loads
// on first use are not beside them: they are in the build's data folder.
#include "core/plugins/plugin_loader.h"

#include <QtGlobal>

namespace {

void pointAtTheBuildsPlugins()
{
    plugins::setFolder(QStringLiteral(TABLORIX_TEST_PLUGIN_DIR));
}

}   // namespace

Q_CONSTRUCTOR_FUNCTION(pointAtTheBuildsPlugins)
