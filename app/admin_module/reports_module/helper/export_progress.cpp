/*
 * Turns row counts into a whole percentage and signals a change of it, with an empty export
 * counting as complete.
 */
#include "admin_module/reports_module/helper/export_progress.h"

#include <algorithm>

namespace reports {

void ExportProgress::report(qint64 done, qint64 total)
{
    // 5 of 200 rows give 2, as the division drops the rest.
    const int percent = total > 0 ? int(std::clamp<qint64>(done * 100 / total, 0, 100)) : 100;
    if (m_percent.exchange(percent) != percent)
        emit progressed(done, total);
}

}   // namespace reports
