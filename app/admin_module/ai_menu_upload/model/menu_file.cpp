/*
 * Builds a file reference from a picked path by string work alone, without touching the disk.
 */
#include "admin_module/ai_menu_upload/model/menu_file.h"

#include <QFileInfo>

namespace aimenu {

MenuFileRef MenuFileRef::fromPath(const QString &path)
{
    return MenuFileRef{path, QFileInfo(path).fileName()};
}

}   // namespace aimenu
