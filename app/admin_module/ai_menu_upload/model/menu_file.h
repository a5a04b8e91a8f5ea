#pragma once

#include <QString>

namespace aimenu {

// A menu file picked for a scan: its full path and the name shown for it.
struct MenuFileRef {
    QString path;
    QString name;

    // The name is the path's last segment.
    static MenuFileRef fromPath(const QString &path);
    friend bool operator==(const MenuFileRef &, const MenuFileRef &) = default;
};

}   // namespace aimenu
