#include "report/pdf.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "report/documento.h"

namespace relatorio {

bool escrevePdf(const Documento& d, const QString& caminho, const Progresso& progresso,
                QString* erro) {
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly)) {
        if (erro)
            *erro = arquivo.errorString();
        return false;
    }
    bool cancelado = false;
    {
        QPdfWriter pdf(&arquivo);
        pdf.setCreator(QStringLiteral("Tarvenil"));
        pdf.setTitle(QStringLiteral("Lançamentos de Obra"));
        pdf.setResolution(1200);
        pdf.setPageLayout(QPageLayout(QPageSize(d.papel, QPageSize::Millimeter),
                                      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                      QPageLayout::Millimeter));
        QPainter p(&pdf);
        for (int i = 0; i < d.numeroDePaginas(); ++i) {
            if (i > 0)
                pdf.newPage();
            d.pintaPagina(i, p);
            if (progresso && !progresso(i + 1, d.numeroDePaginas())) {
                cancelado = true;
                break;
            }
        }
        p.end();
    }
    if (cancelado) {
        arquivo.cancelWriting();
        return false;
    }
    if (!arquivo.commit()) {
        if (erro)
            *erro = arquivo.errorString();
        return false;
    }
    return true;
}

}  // namespace relatorio
