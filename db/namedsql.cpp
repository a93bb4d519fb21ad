/*
 * Rewrites named parameters into positional ones in a single left-to-right scan, copying every
 * other character unchanged. Quoted text, quoted identifiers and comments are copied whole, so a
 * colon inside them is not taken as a parameter. Example: "where a = :x and b = ':y' or c = :x"
 * becomes "where a = ? and b = ':y' or c = ?" with positions [x, x].
 */
#include "db/namedsql.h"

namespace db {

namespace {
bool isNameStart(QChar c) {
    return c.isLetter() || c == u'_';
}
bool isNamePart(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}
}  // namespace

NamedSql NamedSql::parse(const QString& sql) {
    NamedSql out;
    // The output is never longer than the input, since each name shrinks to a single "?".
    out.positional.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"') {  // literal or quoted identifier; doubled quote escapes
            qsizetype j = i + 1;
            // An unterminated quote runs to the end of the text. Then j equals n, mid clips to the
            // available characters, and i passes n, ending the scan.
            while (j < n) {
                if (sql.at(j) == c) {
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out.positional += sql.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            // A line comment stops before its newline, which the next pass copies as ordinary
            // text.
            const qsizetype end = sql.indexOf(u'\n', i);
            const qsizetype stop = end < 0 ? n : end;
            out.positional += sql.mid(i, stop - i);
            i = stop;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            // An unclosed block comment takes the rest of the text.
            const qsizetype stop = end < 0 ? n : end + 2;
            out.positional += sql.mid(i, stop - i);
            i = stop;
        } else if (c == u':' && i + 1 < n && isNameStart(sql.at(i + 1))) {
            // Only a letter or underscore may follow the colon, so ":1" or ": x" is copied as is.
            // After that, digits and "$" also belong to the name.
            qsizetype j = i + 1;
            while (j < n && isNamePart(sql.at(j)))
                ++j;
            out.positions << sql.mid(i + 1, j - i - 1);
            out.positional += u'?';
            i = j;
        } else {
            out.positional += c;
            ++i;
        }
    }
    return out;
}

}  // namespace db
