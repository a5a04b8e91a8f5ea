/*
 * Reads the paging figures and the rows of a page object whose keys may come in more than one
 * spelling. Both readers pick their value through firstPresentOf, and PaginatedResponseModel
 * combines them into one typed page.
 */
#include "admin_module/reports_module/model/paginated_response_model.h"

#include "core/utils/text_form.h"

#include <cmath>
#include <limits>

namespace reports {

namespace {

// The result refers into `page`, so it must not outlive it. The static null gives the "nothing
// found" case something lasting to refer to.
const Json &firstPresentOf(const Json &page, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const Json &value = textform::at(page, key);
        if (!value.is_null())
            return value;
    }
    static const Json none;
    return none;
}

int pageFigure(const Json &page, const char *upper, const char *lower)
{
    const Json &value = firstPresentOf(page, {upper, lower});
    if (value.is_number_float()) {
        // Cutting comes before the range check, so 2.9 gives 2. Converting a double outside the
        // int range is undefined, hence 0 for those, NaN and infinity.
        const double cut = std::trunc(value.get<double>());
        const bool fits =
            std::isfinite(cut) && cut >= std::numeric_limits<int>::min() && cut <= std::numeric_limits<int>::max();
        return fits ? int(cut) : 0;
    }
    if (value.is_number_integer() || value.is_string())
        return textform::intOf(value).value_or(0);
    return 0;
}

}   // namespace

PageFigures PageFigures::fromJson(const Json &page)
{
    PageFigures figures;
    figures.totalRecords = pageFigure(page, "TotalRecords", "totalRecords");
    figures.totalPages = pageFigure(page, "TotalPages", "totalPages");
    figures.currentPage = pageFigure(page, "CurrentPage", "currentPage");
    const Json &amount = firstPresentOf(page, {"TotalAmount", "totalAmount"});
    if (amount.is_number() || amount.is_string())
        figures.totalAmount = textform::realOf(amount).value_or(0);
    return figures;
}

void forEachPageRow(const Json &page, const std::function<void(const Json &row)> &takeRow)
{
    const Json &rows = firstPresentOf(page, {"Items", "items", "orders", "Orders"});
    if (!rows.is_array())
        return;
    // Rows before a bad one have already reached `takeRow` when this throws.
    for (const Json &row : rows) {
        if (!row.is_object())
            throw textform::MapFormError("a row of the page is not an object");
        takeRow(row);
    }
}

}   // namespace reports
