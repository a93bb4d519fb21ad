/*
 * Fills a newly created database with a synthetic office: clients, providers, materials, services
 * and works, then material and service entries, payments and stages. Each batch is one server-side
 * EXECUTE BLOCK loop, so a single statement inserts many rows. tamanhoPedido reads a scale from
 * the environment that shrinks the counts of entries and payments, while registers and works keep
 * their sizes. The inserts name items and works by the ids 1 to n in the order they were inserted,
 * which is why preenche expects the empty tables the header describes.
 */
#include "bench/preenche.h"

#include <algorithm>

#include "bench/bruto.h"
#include "db/connection.h"

namespace preenche {

// Only a scale strictly between 0 and 1 is used. A missing, unparsable, zero, negative or larger
// value leaves the full size. Each count keeps at least 1: a scale of 0.01 makes grande 1000,
// demais 19 and pagamentos 10.
Tamanho tamanhoPedido() {
    Tamanho t;
    bool ok = false;
    const double e = qEnvironmentVariable("TARVENIL_BENCH_SCALE").toDouble(&ok);
    if (!ok || e <= 0 || e >= 1)
        return t;
    t.escala = e;
    for (int* n : {&t.grande, &t.media, &t.pequena, &t.demais, &t.pagamentos})
        *n = std::max(1, int(*n * e));
    return t;
}

namespace {

// `linhas` entries of work `idobra` in one list, one a day over ten years from 2015, each with
// one of the register's items (and, for services, one of the providers or none).
void lancamentos(db::Connection& c, bool servicos, int idobra, int linhas, const Tamanho& t) {
    // %1 and %2 are the row count and the work. The three-string arg fills %3 to %5 (table, item
    // column, provider column), then %6 gets the item count and %7 the provider expression. Dates
    // cycle through 3650 days from 2015. Item ids run over 1 to n. Quantities start at 1.25 for i
    // = 0. Provider ids run over 0 to prestadores.
    bruto::executa(
        c,
        QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < %1) DO BEGIN "
                       "INSERT INTO %3 (idobra, data, %4, quant, valor, obs%5) VALUES "
                       "(%2, DATEADD(MOD(:i, 3650) DAY TO DATE '2015-01-01'), MOD(:i, %6) + 1, "
                       "(MOD(:i, 97) + 1) * 1.25, (MOD(:i, 1000) + 1) * 0.37, 'ENTREGA ' || :i%7); "
                       "i = i + 1; END END")
            .arg(linhas)
            .arg(idobra)
            .arg(servicos ? QStringLiteral("servicosobras") : QStringLiteral("materiaisobras"),
                 servicos ? QStringLiteral("idservico") : QStringLiteral("idmaterial"),
                 servicos ? QStringLiteral(", idprestador") : QString())
            .arg(servicos ? t.servicos : t.materiais)
            .arg(servicos ? QStringLiteral(", MOD(:i, %1)").arg(t.prestadores + 1) : QString()));
}

// Clients and providers share their columns.
void pessoas(db::Connection& c, const QString& tabela, const QString& nome, int quantos) {
    // Codes are i padded with zeros to 6 digits (42 becomes 000042). The phone ends in MOD(i,
    // 10000) padded to 4 digits. Every tenth person is 'I' in ai, the others 'A'. Registration
    // dates cycle over 4000 days from 2012.
    bruto::executa(
        c, QStringLiteral(
               "EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= %1) DO BEGIN "
               "INSERT INTO %2 (codigo, nome, fanta, dcad, cnpj, ender, numero, bairro, cid, uf, "
               "cep, fone1, email, ai, mi) VALUES (LPAD(:i, 6, '0'), '%3 ' || :i, "
               "'FANTASIA ' || :i, DATEADD(MOD(:i, 4000) DAY TO DATE '2012-01-01'), "
               "LPAD(:i, 14, '0'), 'RUA DAS PALMEIRAS', MOD(:i, 900) + 1, 'CENTRO', "
               "'SAO PAULO', 'SP', '01000-000', '(11) 5555-' || LPAD(MOD(:i, 10000), 4, '0'), "
               "'contato' || :i || '@exemplo.com.br', IIF(MOD(:i, 10) = 0, 'I', 'A'), ''); "
               "i = i + 1; END END")
               .arg(quantos)
               .arg(tabela, nome));
}

// Materials (codes of 15 characters, right-aligned) and services (six digits).
void itens(db::Connection& c, bool materiais, int quantos) {
    // Material codes are padded with spaces to 15 characters, service codes with zeros to 6 (7
    // becomes 000007). Every twentieth item is 'I', and its value is i × 1.5.
    bruto::executa(
        c, QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= %1) DO BEGIN "
                          "INSERT INTO %2 (codigo, descricao, unidade, valor, ai, mi) VALUES "
                          "(LPAD(:i, %3, '%4'), 'ITEM DE CONSTRUCAO ' || :i, 'UN', :i * 1.5, "
                          "IIF(MOD(:i, 20) = 0, 'I', 'A'), ''); i = i + 1; END END")
               .arg(quantos)
               .arg(materiais ? QStringLiteral("materiais") : QStringLiteral("servicos"))
               .arg(materiais ? 15 : 6)
               .arg(materiais ? QChar(u' ') : QChar(u'0')));
}

}  // namespace

// Registers come before works, since works name a client. Works come before their entries, and
// stages before the stage update. The last block gives works 21 to obras demais entries of each
// kind per work, dated from 2020-01-01 plus i × 7 + j days (work 21 starts 147 days in). It also
// gives each such work one payment of i × 10.
void preenche(db::Connection& c, const Tamanho& t) {
    pessoas(c, QStringLiteral("clientes"), QStringLiteral("CLIENTE NUMERO"), t.clientes);
    pessoas(c, QStringLiteral("prestadores"), QStringLiteral("PRESTADOR"), t.prestadores);
    itens(c, true, t.materiais);
    itens(c, false, t.servicos);
    // Works 1 to 20 without a budget (but the first), 21 to 200 with one and a fee; every work
    // has a client.
    bruto::executa(
        c, QStringLiteral(
               "EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= %1) DO BEGIN "
               "INSERT INTO obras (codigo, nome, idcli, responsavel, fone, cidade, uf, "
               "orcamento, taxaadm) VALUES (LPAD(:i, 6, '0'), 'OBRA ' || :i, "
               "MOD(:i * 97, %2) + 1, 'ENGENHEIRO ' || :i, '(11) 4444-0000', 'SAO PAULO', 'SP', "
               "IIF(:i > 20, :i * 1000, NULL), IIF(:i > 20, MOD(:i, 15), NULL)); "
               "i = i + 1; END END")
               .arg(t.obras)
               .arg(t.clientes));
    // The block above left work 1 with no budget or fee, since 1 ≤ 20. It gets both here.
    c.execute(QStringLiteral("UPDATE obras SET taxaadm = 12.5, orcamento = 30000000 WHERE id = 1"));
    // Material entries first, then service entries, for works 1, 2 and 4. Work 3 gets none.
    for (bool servicos : {false, true}) {
        lancamentos(c, servicos, 1, t.grande, t);
        lancamentos(c, servicos, 2, t.media, t);
        lancamentos(c, servicos, 4, t.pequena, t);
    }
    // Payments of work 1, one every three days from 2015-01-10, each of 25000. A thousand of them
    // span 2997 days.
    bruto::executa(c, QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < %1) "
                                     "DO BEGIN INSERT INTO pagamentos (idobra, data, valor, obs) "
                                     "VALUES (1, DATEADD(:i * 3 DAY TO DATE '2015-01-10'), 25000, "
                                     "'PARCELA ' || :i); i = i + 1; END END")
                          .arg(t.pagamentos));
    // Nine stages of the large work, a year each; a tenth of its entries without one.
    bruto::executa(c, QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= 9) "
                                     "DO BEGIN INSERT INTO etapas (idobra, ordem, nome, orcamento, "
                                     "inicio, fim) VALUES (1, :i, 'ETAPA ' || :i, :i * 1000000, "
                                     "DATEADD((:i - 1) * 12 MONTH TO DATE '2015-01-01'), "
                                     "DATEADD(:i * 12 - 1 MONTH TO DATE '2015-01-01')); "
                                     "i = i + 1; END END"));
    // An entry of work 1 takes the stage whose order is its id mod 10. Stage orders run 1 to 9, so
    // ids ending in 0 find none and get NULL: id 23 takes stage 3, id 30 takes none.
    for (const char* tabela : {"materiaisobras", "servicosobras"})
        c.execute(QStringLiteral("UPDATE %1 l SET idetapa = (SELECT e.id FROM etapas e WHERE "
                                 "e.idobra = 1 AND e.ordem = MOD(l.id, 10)) WHERE l.idobra = 1")
                      .arg(QLatin1String(tabela)));
    // Works 21 to 200: each with its entries over a few years from 2020, and one payment.
    bruto::executa(
        c, QStringLiteral(
               "EXECUTE BLOCK AS DECLARE i INTEGER = 21; DECLARE j INTEGER; "
               "BEGIN WHILE (i <= %1) DO BEGIN j = 0; WHILE (j < %2) DO BEGIN "
               "INSERT INTO materiaisobras (idobra, data, idmaterial, quant, valor, obs) VALUES "
               "(:i, DATEADD(:i * 7 + :j DAY TO DATE '2020-01-01'), MOD(:i * :j, %3) + 1, "
               "(MOD(:j, 9) + 1) * 0.333, (MOD(:i * :j, 1000) + 1) * 0.37, 'ENTREGA'); "
               "INSERT INTO servicosobras (idobra, data, idservico, quant, valor, obs, "
               "idprestador) VALUES (:i, DATEADD(:i * 7 + :j DAY TO DATE '2020-01-01'), "
               "MOD(:i + :j, %4) + 1, (MOD(:j, 7) + 1) * 0.5, (MOD(:i + :j, 500) + 1) * 1.11, "
               "'SERVICO', MOD(:j, %5)); j = j + 1; END "
               "INSERT INTO pagamentos (idobra, data, valor, obs) VALUES (:i, "
               "DATEADD(:i DAY TO DATE '2021-01-01'), :i * 10, 'PARCELA'); i = i + 1; END END")
               .arg(t.obras)
               .arg(t.demais)
               .arg(t.materiais)
               .arg(t.servicos)
               .arg(t.prestadores + 1));
}

}  // namespace preenche
