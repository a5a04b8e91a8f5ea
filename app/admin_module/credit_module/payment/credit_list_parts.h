#pragma once

#include "admin_module/credit_module/model/credit_models.h"

#include <QString>

#include <functional>
#include <optional>
#include <span>

class CustomSearchField;
class QLabel;
class QPushButton;
class QStackedLayout;
class QTimer;
class QWidget;

// The parts that the credit lists (customers, receive payment) are built of
// alike: their load states, their search and their captions.
namespace credit {

// The pages of a credit list's load state: the loader, the error view with
// its reason and "Retry", then the content, which the screen adds.
struct LoadPages {
    QStackedLayout *pages = nullptr;
    QWidget *error = nullptr;
    QLabel *errorText = nullptr;
    QPushButton *retry = nullptr;
};

// The loader and the error view (named `errorName`) on `screen`; "Retry"
// runs `retryLoad`.
LoadPages loadPages(QWidget *screen, const QString &errorName, std::function<void()> retryLoad);
// The centred error state of a credit list: the crossed-out Wi-Fi, the
// reason and "Retry"; `text` and `retry` receive the label and button.
QWidget *loadErrorView(QWidget *parent, QLabel **text, QPushButton **retry);
// Shows the page of `state`: the error view with `message` or the
// failed-load text.
void showLoadState(const LoadPages &load, LoadState state, const std::optional<QString> &message);

// The search by name or phone, which calls `search` with the text a pause
// after the last keystroke (300 ms until the screen sets it on `debounce`).
CustomSearchField *debouncedSearch(QWidget *screen, QWidget *parent, std::function<void(const QString &)> search,
                                   QTimer **debounce);

// The caption band of a wide list: the translated `keys` at their `parts`
// of the width, the first to the left, the rest centred.
QWidget *captionHeader(std::span<const char *const> keys, std::span<const int> parts, QWidget *parent);

// The grey line that stands where a search or filter leaves no row.
QLabel *noRowsLabel(const QString &text, QWidget *parent);

}   // namespace credit
