#pragma once
// The 48-column text vouchers of the cash register on the raw receipt printer. Each voucher is a
// pure function from its values to the byte writes of one document (reset, print mode, one write per
// line ending in CR LF, cut and feed); ImprimirComprovante sends them and always makes the start-up
// printer current again.

#include "cash/funcoes_caixa.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

namespace UFuncoesCaixa {

using Escritas = std::vector<QByteArray>;

struct ConfigComprovante {
    QString porta;        // "01 - Normal", "02 - Compacta", "03 - Compacta Negrito"
    int linhasPular = 0;  // empty lines fed after the cut
};

struct EmpresaComprovante {
    QString nomeFantasia, logradouro, numero, telefone;
    static EmpresaComprovante Ler(QSqlDatabase db);  // the station's fiscal parameter row
};

// The difference between a withdrawal and a supply on paper.
struct TextosMovimento {
    QString titulo;       // "SANGRIA DE CAIXA"
    QString rotuloConta;  // "Despesa: "
};

struct ValoresMovimento {
    Currency valores[6];  // cash, good cheques, pre-dated cheques, card, PIX, others
    Currency total;
    QString historico, codigoConta, nomeConta, usuario;
};

// Pieces of the frame, shared by every voucher of the family.
QByteArray LinhaComprovante(const QString& texto);
QByteArray RotuloValor(const QString& rotulo20, const QString& valor);
QString FormataValor(Currency v);  // "#,##0.00"
Escritas InicioComprovante(const ConfigComprovante& cfg);

Escritas ComprovanteAbertura(const ConfigComprovante& cfg, const EmpresaComprovante& empresa, const QDateTime& agora,
                             int numero, const QDate& data, Currency aberturaTotal, const QString& usuario);
Escritas ComprovanteMovimento(const ConfigComprovante& cfg, const EmpresaComprovante& empresa,
                              const TextosMovimento& textos, const QDateTime& agora, const ValoresMovimento& v);
// linha: the register row (openings and totals).
Escritas ComprovanteFechamento(const ConfigComprovante& cfg, const EmpresaComprovante& empresa, const QDateTime& agora,
                               int numero, const QDate& data, const TotaisCaixa& linha, const QString& legendaOutros,
                               const QString& usuario);
Escritas ComprovanteFechamentoSimples(const ConfigComprovante& cfg, const EmpresaComprovante& empresa,
                                      const QDateTime& agora, int numero, const QDate& data, const TotaisCaixa& linha,
                                      Currency desconto);

// The voucher settings of a station's cash settings row.
struct ImpressoraCaixa {
    bool generica = false;  // the printer kind is "04": the cash vouchers are printed
    ConfigComprovante cfg;
    bool setaImpressora = false;
    QString outraImpressora;
    QString nome;  // the setting as chosen ("01 - Padrão Windows"); empty: none chosen
    static ImpressoraCaixa De(const LinhaParametros& parametros);
    // What the cashier is told when `oQue` ("O fechamento") is not printed because the chosen printer
    // prints no cash vouchers, or none has been chosen yet; empty when it prints them, or when none is
    // wanted ("00").
    QString SemImpressao(const QString& oQue) const;
};

// Prints the writes as one document titled titulo, after switching to outraImpressora when
// setaImpressora; false when the job failed (already reported). The start-up printer is current
// again on every path.
bool ImprimirComprovante(const QString& titulo, const Escritas& escritas, bool setaImpressora,
                         const QString& outraImpressora);

}  // namespace UFuncoesCaixa
