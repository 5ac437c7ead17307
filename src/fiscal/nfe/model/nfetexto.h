#pragma once
// Decoding of stored NF-e texts (documents, answers, TXT files).

#include <QByteArray>
#include <QString>

#include <optional>

// The text of bytes that start with a byte-order mark (UTF-8, UTF-16 or UTF-32), the mark dropped;
// nothing when there is no mark.
std::optional<QString> TextoPelaMarca(const QByteArray &bytes);
