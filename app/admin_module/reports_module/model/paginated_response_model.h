#pragma once

#include "admin_module/reports_module/model/report_json.h"

#include <QList>

#include <functional>

namespace reports {

// The paging figures of one page object, each read leniently: a whole number
// as it is, a text read as one (0 when it does not read), a real cut toward
// zero; the amount as a real. Missing or any other kind gives 0.
struct PageFigures {
    int totalRecords = 0;
    int totalPages = 0;
    int currentPage = 0;
    double totalAmount = 0;

    static PageFigures fromJson(const Json &page);
};

// Hands each row object of a page object to `takeRow`, in reply order: the
// first non-null of "Items", "items", "orders", "Orders". A value that is not
// a list holds no rows; a row that is not an object throws
// textform::MapFormError.
void forEachPageRow(const Json &page, const std::function<void(const Json &row)> &takeRow);

// One page of rows of one row type, as the paged report queries answer it.
// The page size that a reply states is not kept: the caller knows the size
// it asked for.
template<typename Row>
struct PaginatedResponseModel {
    QList<Row> items;
    int totalRecords = 0;
    int totalPages = 0;
    int currentPage = 0;
    double totalAmount = 0;

    // No rows, current page 1.
    static PaginatedResponseModel empty()
    {
        PaginatedResponseModel page;
        page.currentPage = 1;
        return page;
    }

    // `parseRow` reads one row object (a record's fromJson); what it throws
    // fails the page.
    static PaginatedResponseModel fromJson(const Json &data, const std::function<Row(const Json &)> &parseRow)
    {
        PaginatedResponseModel page;
        forEachPageRow(data, [&](const Json &row) { page.items.append(parseRow(row)); });
        const PageFigures figures = PageFigures::fromJson(data);
        page.totalRecords = figures.totalRecords;
        page.totalPages = figures.totalPages;
        page.currentPage = figures.currentPage;
        page.totalAmount = figures.totalAmount;
        return page;
    }
};

}   // namespace reports
