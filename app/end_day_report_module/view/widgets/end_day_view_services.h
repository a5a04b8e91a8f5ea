#pragma once

namespace endday {

class EndDayReportProvider;
class EndDaySummaryPrinter;

// What the end-of-day views work with: the program's from the registry, a
// test's of its own. A missing holder leaves out what depends on it.
struct EndDayViewServices {
    EndDayReportProvider *provider = nullptr;
    EndDaySummaryPrinter *printer = nullptr;   // none: nothing prints

    static EndDayViewServices fromRegistry();
};

}   // namespace endday
