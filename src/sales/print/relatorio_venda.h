#pragma once
// The sale's report print (receipt printers "01" and "03", and every copy of the preview) and the
// sale label, on the report engine. The report reads the sale once (a sale on credit as the cash
// receipt of its entry, else its own row with the credit it generated), its items, services,
// instalments (numbered in entry order, a received one marked), the customer and, when asked, the
// products' locations; the settings choose its bands: the promissory notes of the instalments not
// yet received, the short item band when no name passes 52 characters, the vehicle, the signature,
// the half page. The label shows the customer, the total, the day and the protocol as EAN-13 over
// the sale's items and services, kept in the connection's own table "tmp_<station>".

#include "platform/report/relatorio.h"
#include "sales/print/dados_venda.h"
#include "shell/informacoes_cabecalho.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>

namespace UFuncoesVendas {

struct OpcoesRelatorioVenda {
    bool promissoria = false;  // the promissory-note band (the settings and the answer of this copy)
    QString caminhoLogo;       // the store's logo file; empty or missing: none
    QString infSistema;        // the software line at the foot of the page
};

// The emitter's header values (the station's parametros_nota) and a customer's (an empty record,
// code 0, when it does not exist; `dados` gets "CPF.: ..." or "CNPJ.: ..." by the person's kind), as
// the A4 prints of sales and budgets show them.
UFuncoesGerais::EmpresaCabecalho LerEmpresaCabecalho(QSqlDatabase db);
UFuncoesGerais::ClienteCabecalho LerClienteCabecalho(QSqlDatabase db, qint64 codigo, QString* dados = nullptr);

// The report of the sale; nullptr when it does not exist.
std::unique_ptr<report::Relatorio> MontarRelatorioVenda(QSqlDatabase db, int numero, const AjustesImpressao& a,
                                                        const OpcoesRelatorioVenda& o);

// Whether a copy of a sale on credit carries its promissory notes: IMPRIMIR_PROMISSORIA 'S', and the
// answer to "Deseja imprimir a nota promissória?" when PERGUNTAR_GERAR_NOTA_PROMISSORIA is set.
bool PromissoriaDaCopia(const Registro& venda, const AjustesImpressao& a, const Pergunta& pergunta);

// One copy of the report: the preview with `previa`, else the current printer (its dialog first
// with SELECIONA_IMPRESSORA_VENDA). Errors raise.
void ImprimirRelatorioVenda(QSqlDatabase db, int numero, const AjustesImpressao& a, bool previa,
                            const Pergunta& pergunta, const QString& caminhoLogo);

// The sale label's table "tmp_<estacao>" made again on this connection (a temporary table: each
// station's connection has its own), with the sale's items then its services.
void PrepararTabelaEtiqueta(QSqlDatabase db, int estacao, int numero);
// The label of the sale over that table; nullptr when the sale does not exist.
std::unique_ptr<report::Relatorio> MontarEtiquetaVenda(QSqlDatabase db, int estacao, int numero, const QDateTime& agora);
// The label printed on `impressora` (the current printer when empty). Errors raise.
void ImprimirEtiquetaVenda(QSqlDatabase db, int estacao, int numero, const QString& impressora);

}  // namespace UFuncoesVendas
