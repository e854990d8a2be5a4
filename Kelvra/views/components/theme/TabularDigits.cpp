/*
 * Reads a font's tables, renames a feature among its glyph substitutions, packs the tables into a
 * new font file in memory and registers that with Qt. The resulting family is remembered by weight
 * alone, so callers are expected to pass fonts of one family. Where a step yields nothing, the
 * original family is used.
 */
#include "Kelvra/views/components/theme/TabularDigits.h"

#include <QDataStream>
#include <QFontDatabase>
#include <QRawFont>
#include <QtEndian>

#include <map>

namespace kelvra {
namespace {

// Qt 6.4 cannot ask for an OpenType feature. So a copy of the font is registered, in memory and under another name, in
// which the feature for tabular figures bears the tag of one that text shaping always applies.

using Tables = std::map<QByteArray, QByteArray>;

bool enableTabularFigures(QByteArray& substitutions) {
    constexpr qsizetype recordSize = 6;
    // Reading past the end gives 0, so an empty or truncated table simply appears to have no
    // features.
    const auto numberAt = [&](qsizetype offset) -> qsizetype {
        return offset + 2 <= substitutions.size() ? qFromBigEndian<quint16>(substitutions.constData() + offset) : 0;
    };
    const qsizetype featureList = numberAt(6);
    bool isFound = false;
    for (qsizetype index = 0; index < numberAt(featureList); ++index) {
        const qsizetype record = featureList + 2 + index * recordSize;
        if (substitutions.mid(record, 4) == "tnum") {
            // The new tag is as long as the old one, so every offset in the table stays valid.
            substitutions.replace(record, 4, "rclt");
            isFound = true;
        }
    }
    return isFound;
}

QByteArray nameTable(const QString& family) {
    QByteArray table;
    QDataStream stream(&table, QIODevice::WriteOnly);
    // The header and one record: Windows, Unicode, English, the family's name.
    for (const int field : {0, 1, 18, 3, 1, 0x409, 1, static_cast<int>(family.size()) * 2, 0})
        stream << static_cast<quint16>(field);
    for (const QChar character : family)
        stream << character;
    return table;
}

QByteArray fontFile(const Tables& tables) {
    QByteArray directory;
    QByteArray contents;
    QDataStream stream(&directory, QIODevice::WriteOnly);
    stream.writeRawData(tables.contains("CFF ") ? "OTTO" : "\0\1\0\0", 4);
    stream << static_cast<quint16>(tables.size()) << quint16{} << quint16{} << quint16{};
    // The map yields the tags in sorted order, which the directory needs.
    for (const auto& [tag, table] : tables) {
        stream.writeRawData(tag.constData(), 4);
        // Offsets count from the start of the file: with 14 tables the first lies at 12 + 16 * 14
        // = 236.
        stream << quint32{} << static_cast<quint32>(12 + 16 * tables.size() + contents.size())
               << static_cast<quint32>(table.size());
        // Pads to a multiple of four: a table of 10 bytes gets -10 & 3 = 2 more. The directory
        // keeps the unpadded size.
        contents.append(table).append(-table.size() & 3, '\0');
    }
    return directory + contents;
}

QString registerTabularFamily(const QFont& font) {
    const QRawFont original = QRawFont::fromFont(font);
    Tables tables;
    for (const char* tag :
         {"CFF ", "GDEF", "GPOS", "GSUB", "OS/2", "cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "post"})
        if (const QByteArray table = original.fontTable(tag); !table.isEmpty())
            tables[tag] = table;
    if (!enableTabularFigures(tables["GSUB"]))
        return font.family();
    // The weight in the name keeps the registered copies apart.
    tables["name"] = nameTable(QString("Kelvra Tabular %1").arg(font.weight()));
    const int identifier = QFontDatabase::addApplicationFontFromData(fontFile(tables));
    // A failed registration lists no families, and the font's own name steps in.
    return QFontDatabase::applicationFontFamilies(identifier).value(0, font.family());
}

} // namespace

QFont withTabularDigits(QFont font) {
    static std::map<QFont::Weight, QString> families;
    QString& family = families[font.weight()];
    if (family.isEmpty())
        family = registerTabularFamily(font);
    font.setFamilies({family});
    return font;
}

} // namespace kelvra
