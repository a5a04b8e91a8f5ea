#include "ordering_module/ordering/view/widgets/active_orders/kot_card_lines.h"

#include "localization/app_localizations.h"

#include <QPainter>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace ordering {

namespace {

constexpr int kSide = 8;      // left and right margin of a line
constexpr int kLinePad = 2;   // above and below a line
constexpr int kQuantityWidth = 32;
constexpr int kGap = 6;   // between the columns
constexpr int kButton = 26;
constexpr int kDetailGap = 1;   // between the texts of one line
constexpr int kBlockPad = 4;    // above the first line and below the last
constexpr int kDetailPixels = 12;
const QColor kDetailInk(0x61, 0x61, 0x61);

QFont detailFont(const QFont &base)
{
    QFont font = base;
    font.setPixelSize(kDetailPixels);
    return font;
}

}   // namespace

struct KotCardLines::Laid {
    int width = -1;
    int height = 0;
    // Per line: its top and one wrapped text per text; the notes' top.
    QList<int> tops;
    std::vector<std::vector<std::shared_ptr<const cardtext::Wrapped>>> texts;
    int notesTop = 0;
};

KotCardLines::KotCardLines(QList<Line> lines, const QString &notes, QWidget *parent)
    : QWidget(parent), m_lines(std::move(lines))
{
    if (!notes.isEmpty())
        setNotes(l10n::tr("order_detail_notes") + QStringLiteral(": ") + notes);
    setObjectName(QStringLiteral("kotLines"));
    // A scroll area that holds the lines sizes them by their height for its width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (int i = 0; i < m_lines.size(); ++i) {
        auto *button = new QToolButton(this);
        button->setObjectName(QStringLiteral("kotDelete"));
        button->setFixedSize(kButton, kButton);
        m_buttons.append(button);
    }
}

KotCardLines::~KotCardLines() = default;

void KotCardLines::setNotes(const QString &text)
{
    m_notes.emplace(text, font(), QColor(), KotCardText::Wrapped, QMargins(8, 4, 8, 4));
    m_notes->setIndented();
}

QStringList KotCardLines::textsOf(int line) const
{
    const Line &l = m_lines.at(line);
    return QStringList{l.name} + l.details;
}

const KotCardLines::Laid &KotCardLines::laidOut(int width) const
{
    for (const std::unique_ptr<Laid> &kept : m_laid)
        if (kept->width == width)
            return *kept;
    auto laid = std::make_unique<Laid>();
    laid->width = width;
    const int textWidth = std::max(1, width - 2 * kSide - kQuantityWidth - kButton - 2 * kGap);
    const QFont nameFont = font();
    const QFont smallFont = detailFont(font());
    int top = kBlockPad;
    for (const Line &line : m_lines) {
        laid->tops.append(top);
        std::vector<std::shared_ptr<const cardtext::Wrapped>> texts;
        int y = 0;
        const QStringList all = QStringList{line.name} + line.details;
        for (int t = 0; t < all.size(); ++t) {
            if (t > 0)
                y += kDetailGap;
            texts.push_back(cardtext::wrapped(t == 0 ? nameFont : smallFont, all.at(t), textWidth));
            y += texts.back()->height;
        }
        const int height = std::max(y, kButton) + 2 * kLinePad;
        laid->texts.push_back(std::move(texts));
        top += height + kGap;
    }
    laid->height = m_lines.isEmpty() ? 2 * kBlockPad : top - kGap + kBlockPad;
    laid->notesTop = laid->height;
    if (m_notes)
        laid->height += m_notes->heightForWidth(width);
    constexpr std::size_t kKept = 3;
    if (m_laid.size() == kKept)
        m_laid.erase(m_laid.begin());
    m_laid.push_back(std::move(laid));
    return *m_laid.back();
}

int KotCardLines::heightForWidth(int width) const
{
    return laidOut(width).height;
}

QSize KotCardLines::sizeHint() const
{
    // Any width laid out already serves; a card is as wide as its column.
    const int width = m_laid.empty() ? 300 : m_laid.back()->width;
    return {width, heightForWidth(width)};
}

QSize KotCardLines::minimumSizeHint() const
{
    return {2 * kSide + kQuantityWidth + kButton + 2 * kGap + 40, 0};
}

void KotCardLines::placeButtons()
{
    const Laid &laid = laidOut(width());
    // The buttons end the lines: at the left when the card is mirrored.
    const int x = isRightToLeft() ? kSide : width() - kSide - kButton;
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->move(x, laid.tops.at(i) + kLinePad);
}

void KotCardLines::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) {
        placeButtons();
        update();
    }
    if (event->type() == QEvent::FontChange) {
        if (m_notes)
            setNotes(m_notes->text());
        m_laid.clear();
        updateGeometry();
    }
}

void KotCardLines::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeButtons();
}

void KotCardLines::paintEvent(QPaintEvent *)
{
    const Laid &laid = laidOut(width());
    QPainter painter(this);
    const QColor ink = palette().color(QPalette::WindowText);
    const QPen detailPen(kDetailInk);
    // Mirrored, the quantity column stands at the right and the texts end
    // at it.
    const bool mirrored = isRightToLeft();
    const int textWidth = std::max(1, width() - 2 * kSide - kQuantityWidth - kButton - 2 * kGap);
    const int textLeft = mirrored ? width() - kSide - kQuantityWidth - kGap - textWidth : kSide + kQuantityWidth + kGap;
    const QRect quantityRoom(mirrored ? width() - kSide - kQuantityWidth : kSide, 0, kQuantityWidth, kButton);
    const int quantityAlignment = Qt::AlignTop | (mirrored ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    for (int i = 0; i < m_lines.size(); ++i) {
        const int top = laid.tops.at(i) + kLinePad;
        painter.setPen(ink);
        painter.setFont(font());
        painter.drawText(quantityRoom.translated(0, top), quantityAlignment, QString::number(m_lines.at(i).quantity));
        const auto &texts = laid.texts.at(std::size_t(i));
        int y = top;
        for (std::size_t t = 0; t < texts.size(); ++t) {
            if (t > 0)
                y += kDetailGap;
            painter.setPen(t == 0 ? QPen(ink) : detailPen);
            texts.at(t)->layout.draw(&painter, QPointF(textLeft, y));
            y += texts.at(t)->height;
        }
    }
    if (m_notes) {
        m_notes->setGeometry(QRect(0, laid.notesTop, width(), laid.height - laid.notesTop));
        m_notes->paint(painter, ink);
    }
}

}   // namespace ordering
