/*
 * Writes a Documento to PDF by painting every page through pintaPaginas onto a QPdfWriter aimed at
 * an owner-only pending file. The file is confirmed only when painting was not cancelled.
 */
#include "report/pdf.h"

#include <QPageLayout>
#include <QPdfWriter>

#include "report/documento.h"
#include "ui/arquivos.h"

namespace relatorio {

bool escrevePdf(const Documento& d, const QString& caminho, const Progresso& progresso,
                QString* erro) {
    ui::ArquivoPrivado arquivo(caminho);
    if (!arquivo.abre()) {
        if (erro)
            *erro = arquivo.erro();
        return false;
    }
    bool cancelado = false;
    {
        // The writer lives only in this block, so it is gone before the file is confirmed.
        QPdfWriter pdf(&arquivo.arquivo());
        pdf.setCreator(QStringLiteral("Tarvenil"));
        pdf.setTitle(d.titulo);
        pdf.setResolution(1200);
        // Zero margins: items are already placed from the paper's top left corner, with the
        // report's own margins included.
        pdf.setPageLayout(QPageLayout(QPageSize(d.papel, QPageSize::Millimeter),
                                      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                      QPageLayout::Millimeter));
        cancelado = !d.pintaPaginas(pdf, 0, d.numeroDePaginas() - 1, [&](int feitas) {
            return !progresso || progresso(feitas, d.numeroDePaginas());
        });
    }
    if (cancelado)
        return false;
    if (!arquivo.confirma()) {
        if (erro)
            *erro = arquivo.erro();
        return false;
    }
    return true;
}

}  // namespace relatorio
