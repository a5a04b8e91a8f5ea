#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <memory>

// The first page of a PDF as a reader sees it: its text, its lines, and
// where a piece of text sits on the page (in points, from the top left).
class PdfWords {
public:
    explicit PdfWords(const QByteArray &pdf) : m_bytes(pdf)
    {
        m_buffer.setBuffer(&m_bytes);
        m_buffer.open(QIODevice::ReadOnly);
        m_doc.load(&m_buffer);
        m_text = m_doc.getAllText(0).text();
    }

    const QString &text() const { return m_text; }
    QStringList lines() const
    {
        QStringList out;
        for (const QString &line : m_text.split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts))
            if (!line.trimmed().isEmpty())
                out << line.trimmed();
        return out;
    }
    // The box of the first occurrence of `piece` from `from` on; a null box
    // when absent.
    QRectF boxOf(const QString &piece, qsizetype from = 0) const
    {
        const qsizetype at = m_text.indexOf(piece, from);
        if (at < 0)
            return {};
        return m_doc.getSelectionAtIndex(0, int(at), int(piece.size())).boundingRectangle();
    }

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    mutable QPdfDocument m_doc;
    QString m_text;
};
