/*
 * Writes a laid-out Documento as HTML, plain text, JPEG images or an XLSX workbook, each reading
 * the same page items that painting uses, either through d.itens or through d.pintaPagina. HTML
 * and text stream page by page into one file through the local salva helper, which puts the file
 * in place only when the writer lambda returns true. JPEG keeps one pending file per page and puts
 * them all in place at the end. XLSX lets libxlsxwriter write to the pending file's temporary name
 * and puts it in place after workbook_close. Text and XLSX share linhas, which groups a page's
 * texts into rows by their top edge, and every writer calls progresso after each page and stops
 * when it returns false.
 */
#include "report/exportacao.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QStringConverter>
#include <algorithm>
#include <cmath>
#include <map>

#include "report/documento.h"
#include "ui/arquivos.h"

namespace relatorio {

namespace {

// The texts of a page grouped in lines (same top, within half a millimetre), left to right.
std::vector<std::vector<Item>> linhas(const Documento& d, int pagina) {
    std::vector<Item> textos;
    // Lines, pictures and texts that are blank after trimming are dropped here, so they never open
    // a line of their own.
    for (const Item& i : d.itens(pagina))
        if (i.tipo == Objeto::Tipo::Texto && !i.texto.trimmed().isEmpty())
            textos.push_back(i);
    std::stable_sort(textos.begin(), textos.end(), [](const Item& a, const Item& b) {
        return a.mm.top() < b.mm.top() - 0.5 ||
               (std::abs(a.mm.top() - b.mm.top()) <= 0.5 && a.mm.left() < b.mm.left());
    });
    std::vector<std::vector<Item>> out;
    for (const Item& i : textos) {
        // A line is compared against its first item, not the one before. With tops 20.0, 20.3 and
        // 20.6, the third starts a new line because it is 0.6 from 20.0, although it is only 0.3
        // from 20.3.
        if (out.empty() || std::abs(out.back().front().mm.top() - i.mm.top()) > 0.5)
            out.emplace_back();
        out.back().push_back(i);
    }
    // The grouping does not follow the sort's pairwise tolerance, so the order inside each line is
    // set again by the left edge alone.
    for (auto& l : out)
        std::sort(l.begin(), l.end(),
                  [](const Item& a, const Item& b) { return a.mm.left() < b.mm.left(); });
    return out;
}

// Sets the message only when the caller asked for one, and returns false so that callers can write
// return falha(...).
bool falha(QString* erro, const QString& texto) {
    if (erro)
        *erro = texto;
    return false;
}

// Runs `escreve` on a new owner-only file and puts it in place unless cancelled or failed.
template <class F>
bool salva(const QString& caminho, QString* erro, F&& escreve) {
    ui::ArquivoPrivado f(caminho);
    if (!f.abre())
        return falha(erro, f.erro());
    // A false from the writer returns without touching erro and without confirming, so the pending
    // file is never put under the chosen name; a writer that has a reason sets erro itself.
    if (!escreve(f.arquivo()))
        return false;
    if (!f.confirma())
        return falha(erro, f.erro());
    return true;
}

}  // namespace

// Page 0 keeps the chosen name. Page 2 of "/tmp/rel.jpg" becomes "/tmp/rel_3.jpg", and
// completeBaseName keeps inner dots, so page 1 of "a.b.jpg" becomes "a.b_2.jpg". With no suffix no
// dot is added.
QString nomeDaImagem(const QString& caminho, int pagina) {
    if (pagina == 0)
        return caminho;
    const QFileInfo fi(caminho);
    const QString sufixo = fi.suffix().isEmpty() ? QString() : u'.' + fi.suffix();
    return fi.dir().filePath(fi.completeBaseName() + QStringLiteral("_%1").arg(pagina + 1) +
                             sufixo);
}

bool escreveHtml(const Documento& d, const QString& caminho, const Progresso& progresso,
                 QString* erro) {
    return salva(caminho, erro, [&](QIODevice& f) {
        const auto mm = [](double v) { return QString::number(v, 'f', 2) + QStringLiteral("mm"); };
        // Class t keeps a text on one line, cut at its box edge, while w lets a wrapped text wrap.
        // A rule is a zero-height block drawn by its top border.
        QString html =
            QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") +
            d.titulo.toHtmlEscaped() +
            QStringLiteral(
                "</title>\n"
                "<style>.p{position:relative;width:%1;height:%2;margin-bottom:5mm;"
                "border:1px solid #999}\n.t{position:absolute;overflow:hidden;white-space:pre}\n"
                ".w{white-space:pre-wrap}\n.l{position:absolute;border-top:0.2mm solid black;"
                "height:0}</style></head><body>\n")
                .arg(mm(d.papel.width()), mm(d.papel.height()));
        // The head goes out first, so each page can be written as soon as it is built and never
        // held whole in memory.
        f.write(html.toUtf8());
        for (int p = 0; p < d.numeroDePaginas(); ++p) {
            html = QStringLiteral("<div class=\"p\">\n");
            for (const Item& i : d.itens(p)) {
                if (i.tipo == Objeto::Tipo::Linha) {
                    html += QStringLiteral(
                                "<div class=\"l\" style=\"left:%1;top:%2;width:%3\">"
                                "</div>\n")
                                .arg(mm(i.mm.left()), mm(i.mm.top()), mm(i.mm.width()));
                    continue;
                }
                if (i.tipo == Objeto::Tipo::Figura) {
                    const QRectF a = i.areaDaFigura();
                    // A picture whose print area is empty has nothing to show and is left out.
                    if (a.isEmpty())
                        continue;
                    html += QStringLiteral(
                                "<img style=\"position:absolute;left:%1;top:%2;"
                                "width:%3;height:%4\" alt=\"%5\" "
                                "src=\"data:image/png;base64,")
                                .arg(mm(a.left()), mm(a.top()), mm(a.width()), mm(a.height()),
                                     i.nome.toHtmlEscaped()) +
                            figuraEmBase64(i.figura) + QStringLiteral("\">\n");
                    continue;
                }
                if (i.texto.isEmpty())
                    continue;
                // Right wins over centre when both flags are set; any other horizontal alignment
                // prints left, and vertical flags are not carried over.
                const QString alinha = i.alinhamento & Qt::AlignRight     ? QStringLiteral("right")
                                       : i.alinhamento & Qt::AlignHCenter ? QStringLiteral("center")
                                                                          : QStringLiteral("left");
                html +=
                    QStringLiteral(
                        "<div class=\"t%1\" style=\"left:%2;top:%3;width:%4;"
                        "height:%5;font:%6 %7pt '%8';text-align:%9\">")
                        .arg(i.quebra ? QStringLiteral(" w") : QString(), mm(i.mm.left()),
                             mm(i.mm.top()), mm(i.mm.width()), mm(i.mm.height()),
                             i.fonte.negrito ? QStringLiteral("bold") : QStringLiteral("normal"),
                             QString::number(i.fonte.pontos), i.fonte.familia, alinha) +
                    i.texto.toHtmlEscaped() + QStringLiteral("</div>\n");
            }
            html += QStringLiteral("</div>\n");
            f.write(html.toUtf8());
            // Returning false from the lambda leaves salva without confirming, so a cancel leaves
            // no page under the chosen name.
            if (progresso && !progresso(p + 1, d.numeroDePaginas()))
                return false;
        }
        f.write("</body></html>\n");
        return true;
    });
}

bool escreveTexto(const Documento& d, const QString& caminho, const Progresso& progresso,
                  QString* erro) {
    // Encoding errors accumulate in the encoder and are checked only once every page is written.
    QStringEncoder codificador(QStringConverter::System);
    return salva(caminho, erro, [&](QIODevice& f) {
        constexpr double kMmPorColuna = 1.8;  // one character of an 8-point text
        for (int p = 0; p < d.numeroDePaginas(); ++p) {
            for (const auto& linha : linhas(d, p)) {
                QString texto;
                for (const Item& i : linha) {
                    const QString t = i.texto.trimmed();
                    // With the left margin at 10 mm, a text at 46 mm starts at column 20, and a
                    // width of 27 mm gives 15 columns. Right-aligned "12,50" then starts at 20 +
                    // 15 − 5 = 30. The max keeps a text longer than its box from starting left of
                    // the box.
                    const int largura = std::max(1, int(std::lround(i.mm.width() / kMmPorColuna)));
                    int inicio = std::max(
                        0, int(std::lround((i.mm.left() - d.margens.left()) / kMmPorColuna)));
                    if (i.alinhamento & Qt::AlignRight)
                        inicio = std::max(inicio, inicio + largura - int(t.size()));
                    else if (i.alinhamento & Qt::AlignHCenter)
                        inicio = std::max(inicio, inicio + (largura - int(t.size())) / 2);
                    // Never over the text before it.
                    if (!texto.isEmpty())
                        inicio = std::max(inicio, int(texto.size()) + 1);
                    // leftJustified pads up to the start column and does not cut a longer text.
                    texto = texto.leftJustified(inicio, u' ') + t;
                }
                f.write(codificador.encode(texto + u'\n'));
            }
            if (progresso && !progresso(p + 1, d.numeroDePaginas()))
                return false;
        }
        // A character that the locale cannot encode fails the whole export, and the file is not
        // confirmed.
        if (codificador.hasError()) {
            falha(erro, QStringLiteral("O texto tem caracteres que a codificação do sistema não "
                                       "representa."));
            return false;
        }
        return true;
    });
}

bool escreveJpeg(const Documento& d, const QString& caminho, int dpi, const Progresso& progresso,
                 QString* erro) {
    // Every page under a temporary name first; all of them renamed at the end.
    std::vector<std::unique_ptr<ui::ArquivoPrivado>> paginas;
    for (int p = 0; p < d.numeroDePaginas(); ++p) {
        // At 150 dpi there are 150 / 25.4 pixels per millimetre, so a 215.9 × 304.8 mm page
        // becomes 1275 × 1800 pixels.
        const double px = dpi / 25.4;
        QImage img(int(d.papel.width() * px), int(d.papel.height() * px), QImage::Format_RGB32);
        // Setting dots per metre makes the image's logical resolution its real one, which
        // pintaPagina needs for millimetres and points to come out true; 150 dpi gives 5905.
        img.setDotsPerMeterX(int(dpi / 0.0254));
        img.setDotsPerMeterY(int(dpi / 0.0254));
        img.fill(Qt::white);
        {
            // The painter ends at this brace, before the image is saved.
            QPainter painter(&img);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            d.pintaPagina(p, painter);
        }
        auto tmp = std::make_unique<ui::ArquivoPrivado>(nomeDaImagem(caminho, p));
        if (!tmp->abre())
            return falha(erro, tmp->erro());
        // Quality 90. A failure here returns before any page has been confirmed.
        if (!img.save(&tmp->arquivo(), "JPG", 90))
            return falha(erro, tmp->arquivo().errorString());
        paginas.push_back(std::move(tmp));
        if (progresso && !progresso(p + 1, d.numeroDePaginas()))
            return false;  // the temporary files go with their owners
    }
    // Pages are confirmed only after every one has been encoded, so a cancel or failure while
    // encoding leaves none of them under their final names.
    for (const auto& pagina : paginas)
        if (!pagina->confirma())
            return falha(erro, pagina->erro());
    return true;
}

bool escreveXlsx(const Documento& d, const QString& caminho, const Progresso& progresso,
                 QString* erro) {
    // The columns: every distinct left edge of a text, in millimetres.
    std::vector<std::vector<std::vector<Item>>> paginas;
    // Left edges are rounded to whole millimetres. With lefts 10.2, 45.0 and 44.6 the edges are
    // {10, 45}, and 44.6 goes to column 1.
    std::vector<double> bordas;
    for (int p = 0; p < d.numeroDePaginas(); ++p) {
        paginas.push_back(linhas(d, p));
        for (const auto& l : paginas.back())
            for (const Item& i : l)
                bordas.push_back(std::round(i.mm.left()));
    }
    std::sort(bordas.begin(), bordas.end());
    bordas.erase(std::unique(bordas.begin(), bordas.end()), bordas.end());
    const auto coluna = [&](double left) {
        return lxw_col_t(std::lower_bound(bordas.begin(), bordas.end(), std::round(left)) -
                         bordas.begin());
    };

    // The workbook writes the file by its name, over the owner-only one made for it.
    ui::ArquivoPrivado tmp(caminho);
    if (!tmp.abre())
        return falha(erro, tmp.erro());
    // encodeName gives the temporary name in the local file system's encoding.
    lxw_workbook* wb = workbook_new(QFile::encodeName(tmp.nomeTemporario()).constData());
    if (!wb)
        return falha(erro, QStringLiteral("Não foi possível criar a planilha."));
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Relatório");
    lxw_format* quantidade = workbook_add_format(wb);
    format_set_num_format(quantidade, "#,##0.000");
    lxw_format* data = workbook_add_format(wb);
    format_set_num_format(data, "dd/mm/yyyy");
    lxw_format* negrito = workbook_add_format(wb);
    format_set_bold(negrito);
    worksheet_set_margins(ws, d.margens.left() / 25.4, d.margens.right() / 25.4,
                          d.margens.top() / 25.4, d.margens.bottom() / 25.4);
    // Each column spans from its edge to the next one, or to the paper's right edge for the last,
    // divided by 1.9 and at least 2. Edges 10 and 45 give column 0 a width of about 18.4.
    for (size_t c = 0; c < bordas.size(); ++c) {
        const double fim = c + 1 < bordas.size() ? bordas[c + 1] : d.papel.width();
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::max(2.0, (fim - bordas[c]) / 1.9),
                             nullptr);
    }

    // Money with a label before it ("Valor total de materiais: R$ 1.234,56") is still a number:
    // the label goes into the cell's format, so the cell shows what the page prints.
    std::map<std::pair<QString, bool>, lxw_format*> formatosDeDinheiro;
    const auto dinheiro = [&](const QString& rotulo, bool negrito) {
        // Each distinct pair of label and bold gets one format, added to the workbook once.
        lxw_format*& f = formatosDeDinheiro[{rotulo, negrito}];
        if (!f) {
            f = workbook_add_format(wb);
            // A quote inside the label closes the literal, is written escaped, and reopens it.
            const QString r = QString(rotulo).replace(u'"', QStringLiteral("\"\\\"\""));
            // For the label "Total: " the format is "Total: R$ "#,##0.00;"Total: -R$ "#,##0.00.
            // The second section is what negative amounts show.
            const QString formato = u'"' + r + QStringLiteral("R$ \"#,##0.00;\"") + r +
                                    QStringLiteral("-R$ \"#,##0.00");
            format_set_num_format(f, formato.toUtf8().constData());
            if (negrito)
                format_set_bold(f);
        }
        return f;
    };
    // These are the rows where each page after the first begins. The list is kept to at most 1023
    // entries before the closing 0.
    std::vector<lxw_row_t> quebras;
    lxw_row_t linha = 0;
    bool ok = true;
    for (int p = 0; p < int(paginas.size()) && ok; ++p) {
        if (p > 0 && quebras.size() < 1023)
            quebras.push_back(linha);
        for (const auto& l : paginas[size_t(p)]) {
            for (const Item& i : l) {
                const lxw_col_t c = coluna(i.mm.left());
                const Valor& v = i.valor;
                switch (v.tipo) {
                    case Valor::Tipo::Dinheiro:
                        worksheet_write_number(ws, linha, c, v.numero.toDouble(),
                                               dinheiro(v.rotulo, i.fonte.negrito));
                        // A continue inside the switch moves to the next item, so values never
                        // also get written as a string.
                        continue;
                    case Valor::Tipo::Quantidade:
                        worksheet_write_number(ws, linha, c, v.numero.toDouble(), quantidade);
                        continue;
                    case Valor::Tipo::Data: {
                        // Dates are written with a time of midnight.
                        lxw_datetime x{v.data.year(), v.data.month(), v.data.day(), 0, 0, 0};
                        worksheet_write_datetime(ws, linha, c, &x, data);
                        continue;
                    }
                    case Valor::Tipo::Texto:
                        break;
                }
                worksheet_write_string(ws, linha, c, i.texto.trimmed().toUtf8().constData(),
                                       i.fonte.negrito ? negrito : nullptr);
            }
            // Every grouped line takes one row, across all pages in turn.
            ++linha;
        }
        if (progresso && !progresso(p + 1, d.numeroDePaginas()))
            ok = false;
    }
    // libxlsxwriter reads the page break list up to this 0.
    quebras.push_back(0);
    if (quebras.size() > 1)
        worksheet_set_h_pagebreaks(ws, quebras.data());
    if (!ok) {
        // The workbook is still closed so its memory is released. The pending file is not
        // confirmed, so a cancel leaves nothing under the chosen name.
        workbook_close(wb);
        return false;
    }
    if (const lxw_error e = workbook_close(wb); e != LXW_NO_ERROR)
        return falha(erro, QString::fromUtf8(lxw_strerror(e)));
    if (!tmp.confirma())
        return falha(erro, tmp.erro());
    return true;
}

}  // namespace relatorio
