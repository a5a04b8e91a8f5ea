#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace print {
class PrintContentSettings;
}

namespace printcontent {

enum class TileKind { Switch, SwitchInput, Input, QrCode, ExtraIndicator, Nav };
// Who sees a tile; the others keep its stored value in force.
enum class TileShown { Always, CounterMode, Malaysia, Admin };

struct ContentTile {
    QString section;   // header key of the section this tile opens, else empty
    QString title;
    TileKind kind = TileKind::Switch;
    TileShown shown = TileShown::Always;
    std::function<bool()> value;
    std::function<void(print::PrintContentSettings &, bool)> toggle;
    QString hint;
    std::function<QString()> text;
    // Takes the typed text; false when the text is refused.
    std::function<bool(print::PrintContentSettings &, const QString &)> save;
};

// The tiles in screen order.
const QList<ContentTile> &contentTiles();

struct TileAudience {
    bool admin = false;
    bool malaysia = false;
    bool counterMode = false;
};
bool isShown(TileShown shown, const TileAudience &audience);

int itemsPerRow(double width);
double itemWidth(double width, int itemsPerRow);

// A printed logo or QR size: a number above 0, else none.
std::optional<double> parsePrintSize(const QString &text);

// The size as its field first shows it ("100.0").
QString sizeText(double value);

}   // namespace printcontent
