#include "ui/arquivos.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ui {

namespace {

mode_t modoUnix(QFileDevice::Permissions modo) {
    mode_t m = 0;
    if (modo & QFileDevice::ReadOwner)
        m |= S_IRUSR;
    if (modo & QFileDevice::WriteOwner)
        m |= S_IWUSR;
    if (modo & QFileDevice::ExeOwner)
        m |= S_IXUSR;
    if (modo & QFileDevice::ReadGroup)
        m |= S_IRGRP;
    if (modo & QFileDevice::WriteGroup)
        m |= S_IWGRP;
    if (modo & QFileDevice::ExeGroup)
        m |= S_IXGRP;
    if (modo & QFileDevice::ReadOther)
        m |= S_IROTH;
    if (modo & QFileDevice::WriteOther)
        m |= S_IWOTH;
    if (modo & QFileDevice::ExeOther)
        m |= S_IXOTH;
    return m;
}

// Where a save over `caminho` lands: the end of its chain of links, if it is one.
QString destinoFinal(const QString& caminho) {
    QFileInfo fi(caminho);
    for (int i = 0; i < 32 && fi.isSymLink(); ++i)
        fi.setFile(fi.symLinkTarget());
    return fi.isSymLink() ? caminho : fi.absoluteFilePath();
}

QString textoDoSistema(int codigo) {
    return QString::fromLocal8Bit(std::strerror(codigo));
}

}  // namespace

bool defineModo(QFileDevice& arquivo, QFileDevice::Permissions modo) {
    return arquivo.handle() >= 0 && ::fchmod(arquivo.handle(), modoUnix(modo)) == 0;
}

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
    if (!temporario_->flush() || temporario_->falhou) {
        erro_ = temporario_->errorString();
        return false;
    }
    if (::fsync(temporario_->handle()) != 0) {
        erro_ = textoDoSistema(errno);
        return false;
    }
    if (std::rename(QFile::encodeName(temporario_->fileName()).constData(),
                    QFile::encodeName(destino_).constData()) != 0) {
        erro_ = textoDoSistema(errno);
        return false;
    }
    temporario_->setAutoRemove(false);
    temporario_.reset();
    return true;
}

}  // namespace ui
