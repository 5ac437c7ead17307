#pragma once
// Workbooks of the reports (.xlsx through libxlsxwriter): the plain export (row 1 the labels, one
// row per record, every value as text, each column as wide as its longest text, since the writer
// has no autofit) and the richer sheets some reports describe (bold, fill, borders, number formats
// in the file's invariant grammar "#,##0.00", SUM formulas).

#include "platform/report/relatorio.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QVariant>

#include <memory>

class QAbstractItemModel;

namespace relatorios {

struct FormatoCelula {
    bool negrito = false;
    QColor fundo;               // invalid: none
    bool borda = false;
    QString formatoNumero;      // "#,##0.00", "0", "dd/mm/yyyy"
    bool centralizado = false;
};

class Planilha {
public:
    explicit Planilha(const QString& arquivo, const QString& nomeAba = QStringLiteral("Plan1"));
    ~Planilha();
    Planilha(const Planilha&) = delete;
    Planilha& operator=(const Planilha&) = delete;

    void texto(int linha, int coluna, const QString& valor, const FormatoCelula& f = {});
    // A number from its exact decimal text ("1234.50"); it is kept as the workbook's number.
    void numero(int linha, int coluna, const QString& valorDecimal, const FormatoCelula& f = {});
    // A formula in the file's grammar ("SUM(B4:B7)"); `resultado`, an exact decimal text, is kept as
    // its value for readers that do not recalculate.
    void formula(int linha, int coluna, const QString& formula, const FormatoCelula& f = {}, const QString& resultado = {});
    // The cells from (l1, c1) to (l2, c2) as one, holding `valor`.
    void mesclar(int l1, int c1, int l2, int c2, const QString& valor, const FormatoCelula& f = {});
    void largura(int coluna, double caracteres);
    void altura(int linha, double pontos);
    // Widths from the longest text written in each column so far (as autofit would).
    void ajustarLarguras();
    // Writes the file; false with the writer's message.
    bool salvar(QString* erro = nullptr);

    // "A1" style references (0-based).
    static QString celula(int linha, int coluna);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// A date as the workbook's day number (its epoch 30/12/1899), shown by the cell's date format.
QString DiaPlanilha(const QDate& d);
// An amount of a row as the workbook's number (exact, two places); a null or non-number value
// leaves the cell blank, written with its format when `vazioFormatado`.
void valorPlanilha(Planilha& p, int linha, int coluna, const QVariant& v, const FormatoCelula& f, bool vazioFormatado = true);
// Writes the file: empty on success, else the message the reports show for it.
QString salvarPlanilha(Planilha& p, const QString& caminho);
// A workbook that others read is written aside and put in place whole. The name beside `arquivo`
// is this run's own, so that another station writing the same file meanwhile writes its own.
QString ArquivoAoLado(const QString& arquivo);
// Puts the file written aside in the place of `arquivo` in one step, replacing the one there.
bool PorNoLugar(const QString& aoLado, const QString& arquivo);
// The title cells the reports' own sheets share (C1 to C4: the title, the store, its phone, its city
// and state from the emitter's parameters), bold, bordered and centred; that format is returned.
FormatoCelula TituloPlanilhaEmitente(Planilha& p, const QString& titulo);

// The plain export of rows.
bool exportarLinhas(const report::VisaoDados& dados, const QStringList& rotulos, const QString& arquivo);
// The plain export of a grid's model (captions from its header; amounts, the EditRole values that are
// exact decimals, as numbers).
bool exportarModelo(const QAbstractItemModel& modelo, const QString& arquivo, QString* erro = nullptr);

}  // namespace relatorios
