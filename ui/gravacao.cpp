#include "ui/gravacao.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "ui/messages.h"
#include "ui/silentabort.h"

namespace ui {

// The warning text: `mensagem`, a line break, "Mensagem de erro:  " and the error's text.
static QString mensagemDeErro(const QString& mensagem, const QString& erro) {
    return mensagem + QStringLiteral("\rMensagem de erro:  ") + erro;
}

bool tenta(const QString& mensagem, const std::function<void()>& acao) {
    QString erro;
    try {
        acao();
        return true;
    } catch (const SilentAbort&) {
        throw;
    } catch (const db::DbError& e) {
        erro = e.message();
    } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
    }
    aviso(mensagemDeErro(mensagem, erro));
    return false;
}

bool grava(db::Connection& connection, const QString& mensagem,
           const std::function<void()>& write) {
    // On an error the transaction guard rolls back before the warning shows.
    return tenta(mensagem, [&] {
        db::Transaction t(connection);
        write();
        t.commit();
    });
}

const QString& mudouEmOutraEstacao() {
    static const QString texto = QStringLiteral(
        "O registro foi alterado por outra estação depois de aberto aqui, e nada foi gravado. A "
        "tela mostra agora o que está gravado: confira e faça a alteração novamente.");
    return texto;
}

}  // namespace ui
