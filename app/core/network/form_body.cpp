/*
 * Builds a multipart/form-data body in memory. Each successful add call appends one complete part
 * to a single buffer, and finish() returns that buffer with the closing boundary and the content
 * type that names the same boundary.
 */
#include "core/network/form_body.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUuid>

// Keeps a name from ending the quoted string or the header line early: a"b becomes "a_b". Working
// on bytes is sound because these four never occur inside a multi-byte UTF-8 character.
QByteArray quotedFormName(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    for (char &c : bytes)
        if (c == '"' || c == '\r' || c == '\n' || c == '\\')
            c = '_';
    return '"' + bytes + '"';
}

// The contents are not searched for the boundary; its random 32 hex digits make a clash unlikely.
FormBody::FormBody() : m_boundary("----tablorix" + QUuid::createUuid().toByteArray(QUuid::Id128)) {}

void FormBody::addText(const QString &field, const QString &value)
{
    m_bytes += "--" + m_boundary + "\r\nContent-Disposition: form-data; name=" + quotedFormName(field) + "\r\n\r\n"
               + value.toUtf8() + "\r\n";
}

bool FormBody::addFile(const QString &field, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = file.readAll();
    // Goes by the file name alone, not the content; an unknown extension gives
    // application/octet-stream.
    const QByteArray type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toUtf8();
    m_bytes += "--" + m_boundary + "\r\nContent-Disposition: form-data; name=" + quotedFormName(field)
               + "; filename=" + quotedFormName(QFileInfo(path).fileName()) + "\r\nContent-Type: " + type + "\r\n\r\n"
               + content + "\r\n";
    return true;
}

void FormBody::addFileBytes(const QString &field, const QString &fileName, const QByteArray &contentType,
                            const QByteArray &content)
{
    m_bytes += "--" + m_boundary + "\r\nContent-Disposition: form-data; name=" + quotedFormName(field)
               + "; filename=" + quotedFormName(fileName) + "\r\n";
    if (!contentType.isEmpty())
        m_bytes += "Content-Type: " + contentType + "\r\n";
    // The blank line ends the part's headers, with or without a content type.
    m_bytes += "\r\n" + content + "\r\n";
}

ApiRequest::RawBody FormBody::finish() const
{
    return {"multipart/form-data; boundary=" + m_boundary, m_bytes + "--" + m_boundary + "--\r\n"};
}
