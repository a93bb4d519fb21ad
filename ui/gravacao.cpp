#include "ui/gravacao.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "ui/messages.h"

namespace ui {

// The warning text: `mensagem`, a line break, "Mensagem de erro:  " and the error's text.
static QString mensagemDeErro(const QString& mensagem, const QString& erro) {
    return mensagem + QStringLiteral("\rMensagem de erro:  ") + erro;
}

bool grava(db::Connection& connection, const QString& mensagem,
           const std::function<void()>& write) {
    QString erro;
    try {
        db::Transaction t(connection);
        write();
        t.commit();
        return true;
    } catch (const db::DbError& e) {
        erro = e.message();
    } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
    }
    // The transaction guard has rolled back by now.
    aviso(mensagemDeErro(mensagem, erro));
    return false;
}

const QString& mudouEmOutraEstacao() {
    static const QString texto = QStringLiteral(
        "O registro foi alterado por outra estação depois de aberto aqui, e nada foi gravado. A "
        "tela mostra agora o que está gravado: confira e faça a alteração novamente.");
    return texto;
}

}  // namespace ui
