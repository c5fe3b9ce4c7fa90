#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QMimeData;

// How the framework's data types (four-character Mac types such as "RTF " and "styl", or longer
// names such as "dragSection") travel as MIME types, on the clipboard and in drags:
//   "TEXT"  text/plain (UTF-8)
//   "RTF "  text/rtf, also written as application/rtf and read from either
//   other   application/x-orvella-<type>, characters other than letters, digits, ".", "-" and "_"
//           written as %XX (UTF-8): "SCTN" -> application/x-orvella-SCTN,
//           "ab c" -> application/x-orvella-ab%20c
// Types compare exactly, as Mac types do.
namespace DataTypes {

// The MIME types written for a type, the first being the one read first.
QStringList mimeTypesFor(const QString &macType);
// The type a MIME type stands for; empty for MIME types that stand for none.
QString macTypeFor(const QString &mimeType);

bool has(const QMimeData &mime, const QString &macType);
QByteArray get(const QMimeData &mime, const QString &macType);
void put(QMimeData &mime, const QString &macType, const QByteArray &data);
// The types the data offers, in the MIME data's order.
QStringList typesIn(const QMimeData &mime);

} // namespace DataTypes
