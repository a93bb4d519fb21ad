/*
 * Keeps the open work's state in step with the data module's two lists. abre and recarrega reload
 * the lists while a Recarga is held, so any reset a list signals meanwhile is ignored, and then
 * call listaRecarregada once to recompute the totals and emit recarregada and mudou. filtra and
 * desfiltra change one list's filter and then go through recarrega. defineRecebido emits mudou
 * only when the paid figure changes.
 */
#include "entries/obraaberta.h"

#include "entries/tdmlancamentosobras.h"
#include "ui/ptbr.h"

namespace lancamentos {

Totais totaisDe(const db::SomaExata& materiais, const db::SomaExata& servicos) {
    Totais t;
    t.materiais = materiais.arredondada(2);
    t.servicos = servicos.arredondada(2);
    t.total = t.materiais + t.servicos;
    return t;
}

QString textoRecebido(const db::Numeric& total) {
    return QStringLiteral("Valor recebido do cliente: ") + ptbr::formatCurrency(total);
}

ObraAberta::ObraAberta(TdmLancamentosObras& dm, QObject* parent) : QObject(parent), dm_(dm) {
    for (Tipo t : {Tipo::Materiais, Tipo::Servicos})
        connect(&dm_.lista(t), &db::DataSet::reset, this, [this] { listaRecarregada(); });
}

void ObraAberta::abre(qint64 id) {
    {
        const Recarga recarga(*this);
        // An id that matches no work yields an empty Obra. Its id of 0 then loads empty lists and
        // no stages.
        obra_ = id != 0 ? dm_.obraPorId(id).value_or(Obra{}) : Obra{};
        filtroMateriais_ = Filtro{};
        filtroServicos_ = Filtro{};
        dm_.cdsMateriais.clearFilter();
        dm_.cdsServicos.clearFilter();
        dm_.abreLancamentos(obra_.id);
        etapas_ = obra_.id != 0 ? dm_.etapas().daObra(obra_.id) : QList<Etapa>{};
    }
    listaRecarregada();
}

const Etapa* ObraAberta::etapa(qint64 id) const {
    for (const Etapa& e : etapas_)
        if (e.id == id)
            return &e;
    return nullptr;
}

void ObraAberta::recarrega() {
    {
        const Recarga recarga(*this);
        dm_.atualizaListas();
        etapas_ = obra_.id != 0 ? dm_.etapas().daObra(obra_.id) : QList<Etapa>{};
    }
    listaRecarregada();
}

void ObraAberta::filtra(Tipo tipo, const Filtro& criterios) {
    Filtro& f = tipo == Tipo::Materiais ? filtroMateriais_ : filtroServicos_;
    f = criterios;
    f.ativo = true;
    dm_.lista(tipo).setFilter(f.condicao(), db::DataSet::NaProximaCarga);  // applied by the reload
    recarrega();
}

void ObraAberta::desfiltra(Tipo tipo) {
    (tipo == Tipo::Materiais ? filtroMateriais_ : filtroServicos_) = Filtro{};
    {
        // Guarded so that a reset from clearing the filter does not emit the signals here and then
        // again in recarrega.
        const Recarga recarga(*this);
        dm_.lista(tipo).clearFilter();
    }
    recarrega();
}

void ObraAberta::defineRecebido(const db::Numeric& total) {
    // Setting the same figure after a reload emits nothing.
    if (total == recebido_)
        return;
    recebido_ = total;
    emit mudou();
}

// Whoever reloaded a list, what the client paid is read again with it (another station may have
// recorded a payment meanwhile), then the figures are shown anew.
void ObraAberta::listaRecarregada() {
    // While a Recarga is held, a list's reset is dropped. Whoever holds it calls this once after
    // the guard ends.
    if (recarregando_ > 0)
        return;
    totais_ = totaisDe(dm_.total(Tipo::Materiais), dm_.total(Tipo::Servicos));
    emit recarregada();
    emit mudou();
}

}  // namespace lancamentos
