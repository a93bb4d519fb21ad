#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// A table as a Brazilian spreadsheet opens it, safely and as shown: UTF-8 with a byte-order
// mark, ";" between fields, CRLF after each row, a title row, then the rows.
//
// A cell is written by its type:
// - a db::Numeric or an integer is a number: "," for decimals, no thousands points, a minus
//   sign when negative (-1234,50 stays a number, never a formula);
// - a QDate is a date, dd/mm/yyyy;
// - an invalid QVariant is an empty field;
// - anything else is a text, written without the blanks around it (the padding of fixed-width
//   codes), and always opened as text:
//   - one that a spreadsheet would take for a number, a date, a time, a fraction or a truth
//     value ("000002", "123", "1/2", "(11) 3333-4444", "12E3", "MAR/24") is written as the
//     formula of its text, ="000002", which shows exactly that text and computes nothing;
//   - one that starts as a formula would (=, +, -, @, a tab, a line break) and is not such a
//     text gets a single quote before it ('=1+1 ANA, '-SALDO, '@SUM(A1)), as every spreadsheet
//     understands it: it is never run;
//   - a field with ";", quotes or line breaks is quoted ("..."), its quotes doubled.
namespace relatorio {

// The field of one cell as written between the separators.
QString campoCsv(const QVariant& celula);

// Writes `titulos` and `linhas` (cells as above) to `caminho`, owner-only and whole or not at
// all. False, with `erro`, when it cannot be written.
bool escreveCsv(const QStringList& titulos, const QList<QVariantList>& linhas,
                const QString& caminho, QString* erro = nullptr);

}  // namespace relatorio
