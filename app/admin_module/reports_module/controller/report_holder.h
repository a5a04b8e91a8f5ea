#pragma once

#include <QList>
#include <QObject>

namespace reports {

// The change notice every report state holder gives its screens.
class ReportHolder : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void changed();
};

// What one report holds: the loaded page and its figures, and whether a
// fetch of it is under way. Figures a report does not have stay at their
// initial values.
template<typename Row>
struct ReportState {
    QList<Row> rows;
    int currentPage = 1;
    int totalPages = 1;
    int totalRecords = 0;
    double totalAmount = 0;
    bool isLoading = false;
    // The last load of this period failed: what is held is not its figures.
    bool failed = false;
    // A load of this period succeeded since its last reset.
    bool loaded = false;

    // The figures are those of the period asked for: loaded, not loading,
    // not failed. A summary or an export is offered only then.
    bool hasFigures() const { return loaded && !failed && !isLoading; }

    // A new period starts at its first page with no figures: a page or a
    // total of the period before would not be this period's.
    void clear() { *this = ReportState(); }
};

}   // namespace reports
