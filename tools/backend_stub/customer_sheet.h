#pragma once

#include <QByteArray>

#include <string>
#include <vector>

// The cells of an uploaded customer file, read with the spreadsheet library:
// the first sheet of an .xlsx workbook, or a CSV text.
namespace customersheet {

struct Sheet {
    bool ok = false;
    std::string error;                            // why the file could not be read
    std::vector<std::vector<std::string>> rows;   // from the first row; a number without a fraction as its digits
};

Sheet read(const QByteArray &bytes, bool workbook);

}   // namespace customersheet
