#pragma once

#include "core/network/api_client.h"

#include <QByteArray>
#include <QString>

// A field or file name as a form part's disposition quotes it: no quote,
// backslash or line break inside (each becomes "_").
QByteArray quotedFormName(const QString &text);

// A multipart/form-data body for ApiRequest::rawBody: text fields and files
// read whole from disk, in the order added.
class FormBody {
public:
    FormBody();

    void addText(const QString &field, const QString &value);
    // The file under the last segment of its path, with the content type its
    // name tells; false, and nothing added, when it cannot be read.
    bool addFile(const QString &field, const QString &path);
    // Bytes held in memory as a file part under `fileName`; an empty
    // `contentType` leaves the part without a type of its own.
    void addFileBytes(const QString &field, const QString &fileName, const QByteArray &contentType,
                      const QByteArray &content);

    ApiRequest::RawBody finish() const;

private:
    QByteArray m_boundary;
    QByteArray m_bytes;
};
