/*
 * Turns the bytes of an uploaded file into rows of plain text. The orcus loader for the given kind
 * fills a spreadsheet document in memory, and the cells of its first sheet are then read back
 * through the ixion model and turned into text by type. A file that cannot be parsed comes back as
 * an error text instead of an exception.
 */
#include "customer_sheet.h"

#include <ixion/address.hpp>
#include <ixion/model_context.hpp>
#include <orcus/orcus_csv.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/sheet.hpp>

#include <cmath>
#include <cstdio>
#include <exception>
#include <string_view>

namespace customersheet {

namespace {

// Phone numbers arrive as numbers from a spreadsheet: whole ones keep their digits.
std::string numberText(double value)
{
    char buffer[64];
    // %g keeps six significant digits, so 9876543210 would become "9.87654e+09"; %.0f gives
    // "9876543210". Below 1e15 a double holds whole numbers exactly. A fraction such as 2.5 takes
    // the other branch.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
    else
        std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

}   // namespace

Sheet read(const QByteArray &bytes, bool workbook)
{
    Sheet sheet;
    // Large enough for any customer list; the library sizes its columns by it.
    orcus::spreadsheet::document document{{1048576, 64}};
    orcus::spreadsheet::import_factory factory{document};
    try {
        const std::string_view stream(bytes.constData(), size_t(bytes.size()));
        if (workbook) {
            orcus::orcus_xlsx loader(&factory);
            loader.read_stream(stream);
        } else {
            orcus::orcus_csv loader(&factory);
            loader.read_stream(stream);
        }
    } catch (const std::exception &error) {
        sheet.error =
            std::string("the file is not a readable ") + (workbook ? "workbook" : "CSV file") + ": " + error.what();
        return sheet;
    }
    if (document.get_sheet_count() == 0) {
        sheet.error = "the file holds no sheet";
        return sheet;
    }
    const orcus::spreadsheet::sheet *first = document.get_sheet(0);
    const ixion::abs_range_t range = first->get_data_range();
    // Set before the range is checked: a sheet without data was read correctly and simply has no
    // rows.
    sheet.ok = true;
    if (!range.valid() || range.last.row < 0 || range.last.column < 0)
        return sheet;
    const ixion::model_context &cells = document.get_model_context();
    // Starts at row 0 rather than at the first filled row, so an index in rows stays the row's
    // place in the sheet.
    for (ixion::row_t row = 0; row <= range.last.row; ++row) {
        std::vector<std::string> values;
        for (ixion::col_t column = 0; column <= range.last.column; ++column) {
            const ixion::abs_address_t at(0, row, column);
            switch (cells.get_celltype(at)) {
            case ixion::celltype_t::string:
                values.emplace_back(cells.get_string_value(at));
                break;
            case ixion::celltype_t::numeric:
                values.push_back(numberText(cells.get_numeric_value(at)));
                break;
            case ixion::celltype_t::boolean:
                values.emplace_back(cells.get_numeric_value(at) != 0 ? "TRUE" : "FALSE");
                break;
            // Cells of other types, empty and formula cells among them, still add an empty text,
            // which keeps later values under their headings.
            default:
                values.emplace_back();
                break;
            }
        }
        sheet.rows.push_back(std::move(values));
    }
    return sheet;
}

}   // namespace customersheet
