/*
 * Converts between the core's byte strings and QString. Captions and message texts pass through as
 * UTF-8. Name bytes are decoded as UTF-8 with a Shift_JIS fallback. Caption-table file filters are
 * rewritten into Qt's filter syntax.
 */
#include "ui/widgets/qt_text.h"

#include <QStringDecoder>
#include <QStringList>
#include <vector>

#include "core/base/captions.h"

namespace zqx {

QString Caption(int n) {
    return QString::fromStdString(LoadCaption(n));
}

QString UIText(int number, std::initializer_list<TextArg> args) {
    return QString::fromStdString(FormatUIText(number, args));
}

QString FromBytes(std::string_view bytes) {
    // A stateless decoder keeps no partial sequence between calls, so hasError covers exactly
    // these bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!utf8.hasError()) {
        return text;
    }
    // Invalid UTF-8 is decoded as Shift_JIS when the platform has that codec. Otherwise the UTF-8
    // result, with replacement characters, is returned.
    QStringDecoder sjis("Shift_JIS");
    if (sjis.isValid()) {
        return sjis(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
    return text;
}

std::string ToBytes(const QString& text) {
    return text.toStdString();
}

QString QtFileFilter(std::string_view filter) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    // Splits on every '|' and keeps empty fields; the `<=` lets an empty filter yield one empty
    // field. Example: "A|*.a||" gives "A", "*.a", "" and "".
    while (start <= filter.size()) {
        const std::size_t bar = filter.find('|', start);
        const std::size_t end = bar == std::string_view::npos ? filter.size() : bar;
        fields.push_back(filter.substr(start, end - start));
        if (bar == std::string_view::npos) {
            break;
        }
        start = bar + 1;
    }
    QStringList filters;
    // Fields are taken as description/pattern pairs; an odd last field is ignored.
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        if (fields[i].empty()) {
            break;  // "||" ends the list
        }
        QString description = QString::fromUtf8(fields[i].data(), fields[i].size());
        QString pattern = QString::fromUtf8(fields[i + 1].data(), fields[i + 1].size());
        // ';' between several patterns becomes a space, Qt's separator inside one filter.
        pattern.replace(';', ' ');
        const QString qtPattern = pattern == "*.*" ? QStringLiteral("*") : pattern;
        // An existing parenthesised part is replaced by the converted pattern, so "All files
        // (*.*)" with "*.*" becomes "All files (*)".
        const qsizetype open = description.lastIndexOf('(');
        if (open >= 0 && description.endsWith(')')) {
            description = description.left(open) + '(' + qtPattern + ')';
        } else {
            description += " (" + qtPattern + ')';
        }
        filters << description;
    }
    return filters.join(QStringLiteral(";;"));
}

}  // namespace zqx
