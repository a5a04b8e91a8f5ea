#pragma once

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QWidget>

#include <optional>

// Text properties laid over the default item-name style; unset ones keep the
// default.
struct MultiLangTextStyle {
    std::optional<QString> family;
    std::optional<int> weight;   // 100 to 900
    std::optional<QColor> color;
    std::optional<double> fontSize;   // logical pixels
};

// An item name written in two scripts: its printable ASCII characters on the
// first line, every other character on the second, both centred and bold.
class MultiLangText : public QWidget {
    Q_OBJECT
public:
    struct ResolvedStyle {
        QFont font;
        QColor color;
    };

    // `maxLines` limits the lines shown; the last one then ends in an
    // ellipsis where the text is cut.
    MultiLangText(const QString &text, std::optional<int> maxLines = std::nullopt, const MultiLangTextStyle &style = {},
                  QWidget *parent = nullptr);

    // The display text: one line when the name has one script, else the
    // ASCII part, a line feed and the rest. Cached by name.
    static QString format(const QString &text);
    // The ASCII part and the rest, each trimmed; empty ones left out.
    static QStringList split(const QString &text);

    // Bold Poppins in #27374D at `fontSize`; cached by colour and size.
    static ResolvedStyle defaultStyle(double fontSize);
    static ResolvedStyle resolve(const ResolvedStyle &base, const MultiLangTextStyle &over);

    QString displayText() const { return m_display; }
    const ResolvedStyle &style() const { return m_style; }
    std::optional<int> maxLines() const { return m_maxLines; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Line {
        QString text;
        double width;
    };
    QList<Line> layoutLines(int width) const;

    QString m_display;
    std::optional<int> m_maxLines;
    ResolvedStyle m_style;
};
