#pragma once

#include <QFileDevice>
#include <QString>
#include <QTemporaryFile>
#include <memory>

namespace ui {

// The mode of every file the program writes for the user (exports, prepared reports, the
// deployment folder's files, the update check's downloads): read and write for its owner only,
// like the database and the backups, whatever the umask. An installer adds the owner's execute.
inline constexpr QFileDevice::Permissions kSoDoDono =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Gives an open file exactly `modo`, through its descriptor (never by name).
bool defineModo(QFileDevice& arquivo, QFileDevice::Permissions modo = kSoDoDono);

// A file written under a hidden temporary name beside its own, owner-only from the moment it
// exists, and put in place by one rename when complete: a cancel or a failure leaves any older
// file of that name as it was, and nothing else behind. A name that is a symbolic link is
// written where the link points, as a save over it always was.
class ArquivoPrivado {
  public:
    explicit ArquivoPrivado(const QString& caminho);
    ~ArquivoPrivado();  // a file not confirmed is removed
    ArquivoPrivado(const ArquivoPrivado&) = delete;
    ArquivoPrivado& operator=(const ArquivoPrivado&) = delete;

    bool abre();
    // Where to write (and read back), until confirmed.
    QFileDevice& arquivo() { return *temporario_; }
    // For a writer that opens the file by its name itself.
    QString nomeTemporario() const { return temporario_->fileName(); }
    // Changes the mode that the file will have (kSoDoDono until then).
    bool defineModo(QFileDevice::Permissions modo) { return ui::defineModo(*temporario_, modo); }
    // Writes everything out, renames the file over its name and closes it. False on any write
    // error.
    bool confirma();
    // Removes the file now rather than at the end.
    void descarta() { temporario_.reset(); }
    // Why abre() or confirma() failed.
    QString erro() const { return erro_; }

  private:
    // Remembers a failed write, which a later one that succeeds would otherwise hide.
    class Temporario : public QTemporaryFile {
      public:
        using QTemporaryFile::QTemporaryFile;
        bool falhou = false;

      protected:
        qint64 writeData(const char* dados, qint64 n) override {
            const qint64 escritos = QTemporaryFile::writeData(dados, n);
            if (escritos != n)
                falhou = true;
            return escritos;
        }
    };

    QString destino_;
    // Only its end closes the file (its close() keeps it open), which a program to run needs.
    std::unique_ptr<Temporario> temporario_;
    QString erro_;
};

}  // namespace ui
