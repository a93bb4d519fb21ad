/*
 * Reads and writes single keys in INI files, matching section and key names without regard to
 * case. Every call rereads the whole file, so nothing is cached between calls. Reading accepts
 * UTF-8 or Windows-1252 text. writeString rebuilds the lines and writes them all back as UTF-8
 * with CRLF endings through ArquivoPrivado.
 */
#include "app/inifile.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringList>

#include "db/win1252.h"
#include "ui/arquivos.h"

namespace app {

namespace {

// A missing or unreadable file reads as no lines, so readString returns its fallback and
// writeString starts a new file. The empty piece after a final newline is dropped, so rewriting
// adds no blank line each time.
QStringList readLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = IniFile::decode(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Any trimmed line in brackets is a header, and its name is trimmed too, so '[ PASTA ]' names
// section PASTA.
bool isSection(const QString& line, QString* name) {
    const QString t = line.trimmed();
    if (!t.startsWith(u'[') || !t.endsWith(u']'))
        return false;
    *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

// Only the first '=' splits the line, so a value may itself contain '='.
bool isKey(const QString& line, const QString& key, QString* value) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0 || line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
        return false;
    *value = line.mid(eq + 1).trimmed();
    // A value in quotes is read without them, as Windows' INI routines do.
    if (value->size() >= 2 && (value->front() == u'"' || value->front() == u'\'') &&
        value->back() == value->front())
        *value = value->mid(1, value->size() - 2);
    return true;
}

}  // namespace

// Bytes that decode as UTF-8 without error are kept as UTF-8; anything else is decoded again as
// 1252.
QString IniFile::decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // A file written on Windows is in its ANSI code page, which for this program is 1252.
    if (utf8.hasError())
        text = db::win1252::decode(bytes.constData(), int(bytes.size()));
    return text;
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& fallback) const {
    // Lines before the first header belong to no section and never match. When a section appears
    // twice, the first matching key in either copy is returned.
    bool inSection = false;
    for (const QString& line : readLines(path_)) {
        QString name, value;
        if (isSection(line, &name))
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
        else if (inSection && isKey(line, key, &value))
            return value;
    }
    return fallback;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) const {
    QStringList lines = readLines(path_);
    const QString entry = key + u'=' + value;
    bool inSection = false;
    // sectionEnd is the line after the section's last non-blank line, so a new key lands there
    // rather than after trailing blank lines.
    qsizetype sectionEnd = -1;
    bool done = false;
    for (qsizetype i = 0; i < lines.size() && !done; ++i) {
        QString name, old;
        if (isSection(lines[i], &name)) {
            // The next header ends the search, so a later repeat of the same section is never
            // looked at.
            if (inSection)
                break;
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            if (inSection)
                sectionEnd = i + 1;
        } else if (inSection) {
            if (isKey(lines[i], key, &old)) {
                // The key keeps the spelling it already has in the file.
                lines[i] = lines[i].left(lines[i].indexOf(u'=')).trimmed() + u'=' + value;
                done = true;
            } else if (!lines[i].trimmed().isEmpty()) {
                sectionEnd = i + 1;
            }
        }
    }
    if (!done) {
        if (sectionEnd < 0) {
            // A missing section is appended at the end of the file, with the new key right after
            // it.
            lines << u'[' + section + u']';
            sectionEnd = lines.size();
        }
        lines.insert(sectionEnd, entry);
    }
    // The whole text goes through ArquivoPrivado, and the result is whatever confirma reports.
    ui::ArquivoPrivado f(path_);
    if (!f.abre())
        return false;
    f.arquivo().write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    return f.confirma();
}

}  // namespace app
