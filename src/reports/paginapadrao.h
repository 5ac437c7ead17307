#pragma once
// The standard page of the business reports: the page header band (rules at top and bottom, the
// company, the title and the observation in Arial 12 bold, "Impresso Em: <date> Às: <time>" in
// Arial 10 bold, 5 mm apart), the column captions in bold on every page, the detail band, the body
// footer with the totals and "page/total" centred at the foot. A report declares its columns; the
// bands are built from them.

#include "platform/report/relatorio.h"

#include <QColor>
#include <QStringList>

#include <vector>

namespace relatorios {

struct ColunaRelatorio {
    ColunaRelatorio(QString legenda_, QString expressao_, double larguraMm_,
                    report::Alinhamento alinhamento_ = report::Alinhamento::Esquerda, QString mascara_ = {}, bool soma_ = false)
        : legenda(std::move(legenda_)), expressao(std::move(expressao_)), larguraMm(larguraMm_), alinhamento(alinhamento_),
          mascara(std::move(mascara_)), soma(soma_) {}
    QString legenda;
    QString expressao;          // a field or an expression
    double larguraMm = 30;
    report::Alinhamento alinhamento = report::Alinhamento::Esquerda;
    QString mascara;            // "#,##0.00"
    bool soma = false;          // summed in the body footer (and in group footers)
    report::Agregado agregado = report::Agregado::Soma;  // what the footers of a `soma` column print: the sum or the average
    QString mascaraTotal = QStringLiteral("#,##0.00");
    QColor cor;                 // the cells' colour (invalid: black)
    QColor corTotal;            // the sums' colour (invalid: the cells')
    bool corPeloSinal = false;  // the cells red below zero and blue otherwise
    QString campoVermelho;      // the cells red on the rows where this field is not empty
};

struct OpcoesPagina {
    report::Papel papel = report::Papel::personalizado(210, 280);
    bool variante = false;      // "Impresso Em: <date> Às <time>" of the older layouts
    QString campoGrupo;         // group by this field (header with its value, footer with the sums)
    QString legendaGrupo;       // "Grupo: "
    double alturaLinhaMm = 5;
    double fonteDetalhe = 9;
    QStringList linhasCabecalho;  // expressions printed under the company (Arial 9), one line each
};

// Builds the bands into the report (its data and parameters pEmpresa, pCabecalho, pObs declared).
void montarPaginaPadrao(report::Relatorio& r, const std::vector<ColunaRelatorio>& colunas, const OpcoesPagina& o = {});

}  // namespace relatorios
