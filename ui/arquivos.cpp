/*
 * Writes files that only their owner can read and write. modoUnix() turns Qt permission flags into
 * a POSIX mode, and fchmod applies it through the open descriptor. ArquivoPrivado writes into a
 * temporary beside the destination, after following any links, then flush, fsync and rename make
 * the file appear whole. The calls must go abre(), then writes through arquivo(), then confirma().
 * Until confirma() succeeds, destruction or descarta() removes the temporary.
 */
#include "ui/arquivos.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace ui {

namespace {

// Maps only the nine Owner/Group/Other flags, so Qt's separate User flags add nothing;
// ReadOwner|WriteOwner gives S_IRUSR|S_IWUSR, that is 0600.
mode_t modoUnix(QFileDevice::Permissions modo) {
    static const std::pair<QFileDevice::Permission, mode_t> bits[] = {
        {QFileDevice::ReadOwner, S_IRUSR},  {QFileDevice::WriteOwner, S_IWUSR},
        {QFileDevice::ExeOwner, S_IXUSR},   {QFileDevice::ReadGroup, S_IRGRP},
        {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
        {QFileDevice::ReadOther, S_IROTH},  {QFileDevice::WriteOther, S_IWOTH},
        {QFileDevice::ExeOther, S_IXOTH},
    };
    mode_t m = 0;
    for (const auto& [permissao, bit] : bits)
        if (modo & permissao)
            m |= bit;
    return m;
}

// Where a save over `caminho` lands: the end of its chain of links, if it is one.
QString destinoFinal(const QString& caminho) {
    QFileInfo fi(caminho);
    // Stops after 32 hops, so a loop of links ends; a name still a link then is used as given. For
    // a→b→c with c a file, the result is c's absolute path.
    for (int i = 0; i < 32 && fi.isSymLink(); ++i)
        fi.setFile(fi.symLinkTarget());
    return fi.isSymLink() ? caminho : fi.absoluteFilePath();
}

QString textoDoSistema(int codigo) {
    // strerror's text is in the locale's encoding, hence fromLocal8Bit.
    return QString::fromLocal8Bit(std::strerror(codigo));
}

}  // namespace

bool defineModo(QFileDevice& arquivo, QFileDevice::Permissions modo) {
    // A closed file has handle -1, so this yields false without calling fchmod.
    return arquivo.handle() >= 0 && ::fchmod(arquivo.handle(), modoUnix(modo)) == 0;
}

// For /home/u/rel.pdf the temporary is /home/u/.rel.pdf.XXXXXX, with the X's filled in by Qt;
// keeping it in the same directory keeps the rename on one filesystem.
ArquivoPrivado::ArquivoPrivado(const QString& caminho)
    : destino_(destinoFinal(caminho)),
      temporario_(std::make_unique<Temporario>(QFileInfo(destino_).dir().filePath(
          QStringLiteral(".") + QFileInfo(destino_).fileName() + QStringLiteral(".XXXXXX")))) {}

ArquivoPrivado::~ArquivoPrivado() = default;  // QTemporaryFile removes what was not confirmed

bool ArquivoPrivado::abre() {
    // QTemporaryFile makes the file 0600 less the umask; the mode is then set exactly.
    if (!temporario_->open()) {
        erro_ = temporario_->errorString();
        return false;
    }
    if (!defineModo(kSoDoDono)) {
        erro_ = textoDoSistema(errno);
        // Removing it on failure leaves no file behind with the wrong mode.
        temporario_->remove();
        return false;
    }
    return true;
}

bool ArquivoPrivado::confirma() {
    if (!temporario_ || !temporario_->isOpen()) {
        erro_ = QStringLiteral("O arquivo não está aberto.");
        return false;
    }
    // flush only reports its own buffer, so falhou is checked too for an earlier short write.
    if (!temporario_->flush() || temporario_->falhou) {
        erro_ = temporario_->errorString();
        return false;
    }
    // Data reaches the disk before the name points to it, so a crash cannot leave the name with
    // empty contents.
    if (::fsync(temporario_->handle()) != 0) {
        erro_ = textoDoSistema(errno);
        return false;
    }
    // rename replaces any existing file in one step, so readers see either the old file or the new
    // one.
    if (std::rename(QFile::encodeName(temporario_->fileName()).constData(),
                    QFile::encodeName(destino_).constData()) != 0) {
        erro_ = textoDoSistema(errno);
        return false;
    }
    // The temporary name no longer exists, so automatic removal is turned off; the reset then
    // closes the descriptor, and a second confirma() fails as not open.
    temporario_->setAutoRemove(false);
    temporario_.reset();
    return true;
}

}  // namespace ui
