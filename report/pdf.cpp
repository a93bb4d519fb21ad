#include "report/pdf.h"

#include <QPageLayout>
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
        pdf.setTitle(d.titulo);
        pdf.setResolution(1200);
        pdf.setPageLayout(QPageLayout(QPageSize(d.papel, QPageSize::Millimeter),
                                      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                      QPageLayout::Millimeter));
        cancelado = !d.pintaPaginas(pdf, 0, d.numeroDePaginas() - 1, [&](int feitas) {
            return !progresso || progresso(feitas, d.numeroDePaginas());
        });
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
