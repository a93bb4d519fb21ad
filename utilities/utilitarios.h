#pragma once

#include <memory>

#include "utilities/fatualizacoes.h"
#include "utilities/fbackup.h"
#include "utilities/fcabec.h"
#include "utilities/tdmconfig.h"

namespace db {
class Connection;
}

namespace utilitarios {

// The utilities: the report header settings, backup and restore of the database in `pasta`
// (the deployment folder), the settings kept in the database and the update check, made from
// one connection.
struct Utilitarios {
    Utilitarios(db::Connection& c, const QString& pasta, ConfigAtualizacao atualizacao);
    ~Utilitarios();

    std::unique_ptr<TdmCabec> dmCabec;
    std::unique_ptr<TdmConfig> dmConfig;
    std::unique_ptr<TfCabec> fCabec;
    std::unique_ptr<TfBackup> fBackup;
    std::unique_ptr<TfRestauraBackup> fRestauraBackup;
    std::unique_ptr<TfAtualizacoes> fAtualizacoes;
};

}  // namespace utilitarios
