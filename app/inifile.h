#pragma once

#include <QString>

namespace app {

// The INI files of the program, read and written the way Windows' own INI routines do: section
// and key names case-insensitive, values taken verbatim (a backslash is just a backslash) but
// for surrounding quotes, which are dropped, other lines of the file left as they are. A file
// that is not valid UTF-8 was written on Windows and is read as Windows-1252.
class IniFile {
  public:
    explicit IniFile(QString path) : path_(std::move(path)) {}

    QString readString(const QString& section, const QString& key,
                       const QString& fallback = {}) const;
    // Creates the file (and the section) when needed. Returns false when the file can't be written.
    bool writeString(const QString& section, const QString& key, const QString& value) const;

    const QString& path() const { return path_; }
    static QString decode(const QByteArray& bytes);

  private:
    QString path_;
};

}  // namespace app
