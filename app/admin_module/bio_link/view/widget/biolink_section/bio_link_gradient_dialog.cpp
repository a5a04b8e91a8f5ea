/*
 * Edits a background gradient as a list of colour stops, each with its own key, and hands the
 * result to a callback on saving. Adding, removing, moving and folding change m_stops or
 * m_expanded and then call rebuild(), which makes all the cards anew from those two. A colour
 * change from a picker goes through setColor() instead, which repaints only the bar and one
 * swatch, so the open picker survives. save() refuses repeated colours, waits for the callback and
 * then accepts the dialog.
 */
#include "admin_module/bio_link/view/widget/biolink_section/bio_link_gradient_dialog.h"

#include "localization/app_localizations.h"

#include "admin_module/bio_link/view/widget/biolink_section/bio_link_section_rules.h"
#include "shared/controls/busy_button.h"
#include "shared/controls/color_picker_control.h"
#include "shared/toast/custom_toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace biolink {

namespace {

// The disabled look uses the same colour at 35 percent opacity. HexArgb is needed there because
// plain name() would drop the alpha and the button would look enabled.
QPushButton *dashedButton(const QString &label, const QColor &colour, QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    button->setFixedHeight(36);
    QColor faded = colour;
    faded.setAlphaF(0.35);
    button->setStyleSheet(
        QStringLiteral("QPushButton{color:%1;border:1px dashed %1;border-radius:4px;background:white;}"
                       "QPushButton:disabled{color:%2;border-color:%2;}")
            .arg(colour.name(), faded.name(QColor::HexArgb)));
    return button;
}

}   // namespace

// The body is laid out from top to bottom: preview bar, remove button, add button, scrolling
// cards, footer. m_expanded starts empty, so the dialog opens with each card folded.
BioLinkGradientDialog::BioLinkGradientDialog(const QList<quint32> &initialColors, QWidget *parent)
    : BioLinkDialog(l10n::tr("bio_link_background_colour"), 380, parent)
{
    setObjectName(QStringLiteral("BioLinkGradientDialog"));
    setMaximumHeight(600);
    // Keys count up from 0, so three colours start with keys 0, 1 and 2.
    for (const QColor &color : initialStops(initialColors))
        m_stops.append({m_nextKey++, color});
    body()->addWidget(new QLabel(l10n::tr("bio_link_preview"), this));
    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("bioLinkGradientBar"));
    m_bar->setFixedHeight(44);
    body()->addWidget(m_bar);
    m_remove = dashedButton(l10n::tr("bio_link_remove_color"), kDeleteRed, this);
    m_remove->setObjectName(QStringLiteral("bioLinkRemoveColour"));
    connect(m_remove, &QPushButton::clicked, this, [this] { remove(); });
    body()->addWidget(m_remove);
    m_add = dashedButton(l10n::tr("bio_link_add_color"), kBrandTeal, this);
    m_add->setObjectName(QStringLiteral("bioLinkAddColour"));
    connect(m_add, &QPushButton::clicked, this, [this] { add(); });
    body()->addWidget(m_add);
    auto *scroller = new QScrollArea(this);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    m_rows = new BioLinkReorderColumn(scroller);
    m_rows->onMove([this](int from, int to) { reorder(from, to); });
    scroller->setWidget(m_rows);
    scroller->setMinimumHeight(200);
    body()->addWidget(scroller, 1);
    auto *footer = new QHBoxLayout;
    footer->addWidget(outlineButton(
                          l10n::tr("bio_link_cancel"), [this] { reject(); }, this),
                      1);
    m_saveButton = filledButton(
        l10n::tr("bio_link_save"), kBrandTeal,
        [this] {
            // A QCoro task starts at once and runs on after its handle is dropped, so the click
            // handler does not wait for the save.
            auto saving = save();
            Q_UNUSED(saving);
        },
        this);
    m_saveButton->setObjectName(QStringLiteral("bioLinkSaveColours"));
    footer->addWidget(m_saveButton, 1);
    body()->addLayout(footer);
    // Must come after the bar, both buttons and m_rows are made, since rebuild() uses all of them.
    rebuild();
}

QList<QColor> BioLinkGradientDialog::colors() const
{
    QList<QColor> colours;
    for (const Stop &stop : m_stops)
        colours.append(stop.color);
    return colours;
}

void BioLinkGradientDialog::add()
{
    if (m_stops.size() >= 3)
        return;
    // The new stop repeats the last colour, so save() answers with the duplicate message until one
    // of the two is changed.
    m_stops.append({m_nextKey++, m_stops.last().color});
    // Replaces the whole set, which folds the other cards and leaves only the new one open.
    m_expanded = {m_stops.last().key};
    rebuild();
}

void BioLinkGradientDialog::remove()
{
    if (m_stops.size() <= 2)
        return;
    // The last stop in the shown order goes, whichever key it has, and its key must leave the set
    // too. If no card is open after that, the new last one is opened.
    m_expanded.remove(m_stops.takeLast().key);
    if (m_expanded.isEmpty())
        m_expanded.insert(m_stops.last().key);
    rebuild();
}

// Here `to` is the final position: moving 0 to 2 turns A, B, C into B, C, A. The keys travel with
// their stops, so an open card stays open in its new place.
void BioLinkGradientDialog::reorder(int from, int to)
{
    const int count = int(m_stops.size());
    if (from < 0 || to < 0 || from >= count || to >= count || from == to)
        return;
    m_stops.move(from, to);
    rebuild();
}

// Stores the colour and redraws the bar and that stop's swatch without a rebuild. Stops are spread
// evenly: three give 0, 0.5 and 1, two give 0 and 1. The division needs at least two stops, which
// initialStops() and the limit in remove() keep.
void BioLinkGradientDialog::setColor(int index, const QColor &color)
{
    if (index < 0 || index >= m_stops.size())
        return;
    m_stops[index].color = color;
    QStringList stops;
    for (int i = 0; i < m_stops.size(); ++i)
        stops.append(
            QStringLiteral("stop:%1 %2").arg(double(i) / double(m_stops.size() - 1)).arg(m_stops[i].color.name()));
    m_bar->setStyleSheet(QStringLiteral("#bioLinkGradientBar{border-radius:6px;background:qlineargradient(x1:0,y1:0,"
                                        "x2:1,y2:0,%1);}")
                             .arg(stops.join(QLatin1Char(','))));
    if (QWidget *swatch = findChild<QWidget *>(QStringLiteral("bioLinkSwatch%1").arg(m_stops[index].key)))
        swatch->setStyleSheet(QStringLiteral("background:%1;border-radius:4px;").arg(color.name()));
}

// Cards fold independently, so several can be open at once. The index is not checked; it comes
// from a button that rebuild() made for the current order.
void BioLinkGradientDialog::toggle(int index)
{
    const int key = m_stops[index].key;
    if (m_expanded.contains(key))
        m_expanded.remove(key);
    else
        m_expanded.insert(key);
    rebuild();
}

void BioLinkGradientDialog::rebuild()
{
    // The same limits as in add() and remove(): with two stops only adding is enabled, with three
    // only removing.
    m_add->setEnabled(m_stops.size() <= 2);
    m_remove->setEnabled(m_stops.size() >= 3);
    QList<QWidget *> rows;
    QList<QWidget *> handles;
    for (int i = 0; i < m_stops.size(); ++i) {
        const Stop stop = m_stops[i];
        auto *card = new QFrame(m_rows);
        card->setObjectName(QStringLiteral("bioLinkColourRow"));
        card->setStyleSheet(QStringLiteral("#bioLinkColourRow{background:white;border:1px solid #EEEEEE;"
                                           "border-radius:8px;}"));
        auto *column = new QVBoxLayout(card);
        auto *header = new QHBoxLayout;
        auto *handle = new QLabel(QStringLiteral("☰"), card);
        header->addWidget(handle);
        auto *swatch = new QWidget(card);
        // Named by key and not by position, which is how setColor() finds the swatch.
        swatch->setObjectName(QStringLiteral("bioLinkSwatch%1").arg(stop.key));
        swatch->setFixedSize(24, 24);
        swatch->setStyleSheet(QStringLiteral("background:%1;border-radius:4px;").arg(stop.color.name()));
        header->addWidget(swatch);
        const bool open = m_expanded.contains(stop.key);
        auto *toggleButton = new QPushButton(
            l10n::tr("bio_link_color_1").arg(i + 1) + (open ? QStringLiteral("  ▾") : QStringLiteral("  ▸")), card);
        toggleButton->setFlat(true);
        toggleButton->setStyleSheet(QStringLiteral("text-align:left;font-weight:600;border:none;"));
        connect(toggleButton, &QPushButton::clicked, this, [this, i] { toggle(i); });
        header->addWidget(toggleButton, 1);
        column->addLayout(header);
        if (open) {
            auto *picker = new ColorPickerControl(stop.color, card);
            // The picker is tied to its stop by key, and the position is looked up when the colour
            // arrives. Alpha is forced to 255 because the stops are kept opaque.
            connect(picker, &ColorPickerControl::colorChanged, this, [this, key = stop.key](const QColor &color) {
                for (int j = 0; j < m_stops.size(); ++j)
                    if (m_stops[j].key == key) {
                        QColor opaque = color;
                        opaque.setAlpha(255);
                        setColor(j, opaque);
                    }
            });
            column->addWidget(picker);
        }
        rows.append(card);
        handles.append(handle);
    }
    m_rows->setRows(rows, handles);
    // Sets the first stop to the colour it already has, just to paint the bar for the new list.
    setColor(0, m_stops[0].color);
}

QCoro::Task<> BioLinkGradientDialog::save()
{
    // A second call while the first still waits for the callback ends here, so the colours are not
    // sent twice.
    if (m_saving)
        co_return;
    const QList<QColor> colours = colors();
    if (firstDuplicate(colours)) {
        CustomToast::showCustomToast(l10n::tr("bio_link_duplicate_colors_are_not_allowed"));
        co_return;
    }
    m_saving = true;
    m_saveButton->setBusy(true);
    // The dialog may be destroyed while the callback is awaited, so it is touched afterwards only
    // through this pointer.
    const QPointer<BioLinkGradientDialog> alive(this);
    if (m_save) {
        auto saving = m_save(colours);
        co_await std::move(saving);
    }
    if (alive)
        alive->accept();
}

}   // namespace biolink
