#pragma once

#include <QString>
#include <QUrl>

namespace managecategory {

// The address of a category picture on the admin API: its image folder and
// the file name as one path segment.
QUrl categoryImageUrl(const QString &fileName);

}   // namespace managecategory
