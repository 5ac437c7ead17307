/*
 * Prints a sale's SAT coupon, its further copies and its cancellation receipt through an extract
 * component that the emitter creates once and keeps. The coupon is rebuilt from its XML text,
 * printed with one retry on the default printer, and then the sale settings choose between an
 * optical order, another copy or nothing.
 */
#include "sales/fiscal/extrato_venda.h"

#include "invoicing/config/estacao/configurador.h"
#include "fiscal/print/sat/configuracao.h"
#include "fiscal/print/sat/extrato.h"
#include "sales/fiscal/emissor_fiscal.h"
#include "sales/print/impressos_extras.h"
#include "sales/print/tickets.h"
#include "shell/mensagens.h"

namespace VendaFiscal {

RIDOzSATExtrato& EmissorFiscalEstacao::ExtratoSAT() const
{
    const auto c = fiscalconfig::ConfiguracaoAtual();
    if (!extrato_) extrato_ = std::shared_ptr<RIDOzSATExtrato>(CriarExtratoSAT());
    // Settings are applied again only when the configuration object has changed; with none loaded,
    // the component stays as it was.
    if (c && c != configExtrato_) {
        fiscalconfig::ConfigurarReciboSAT(*extrato_);
        configExtrato_ = c;
    }
    return *extrato_;
}

void ImprimirExtratoVenda(QSqlDatabase db, int numero, const QString& cupom, bool resumo, RIDOzSATExtrato& e,
                          const std::function<bool(const QString&)>& pergunta)
{
    const UFuncoesVendas::AjustesImpressao a = UFuncoesVendas::AjustesImpressao::Ler(db);
    pcnCFe::TCFe cfe;
    cfe.SetXMLString(cupom.toUtf8());
    // Shared by the first attempt and the retry, so a retry runs the whole sequence again, kitchen
    // tickets included when the extract is the full one.
    const auto imprimir = [&] {
        if (resumo) {
            e.ImprimirExtratoResumido(&cfe);
        } else {
            e.ImprimirExtrato(&cfe);
            UFuncoesVendas::ImprimirCozinha(db, numero, a);
        }
    };
    try {
        imprimir();
    } catch (const std::exception&) {
        // The printer failed: the default printer, with the preview.
        const QString impressora = e.Impressora;
        // The component outlives this call, so the printer's name is put back on both ways out; a
        // second failure then goes on to the caller.
        e.Impressora.clear();
        e.MostraPreview = true;
        try {
            imprimir();
        } catch (...) {
            e.MostraPreview = false;
            e.Impressora = impressora;
            throw;
        }
        e.MostraPreview = false;
        e.Impressora = impressora;
    }
    if (!a.venda.Logico(QStringLiteral("pergunta_imprimir_segunda_via")))
        return;
    // The order takes the place of the coupon's second copy: with this setting on and a
    // ramoAtividade other than 2, nothing more is printed.
    if (a.venda.Logico(QStringLiteral("segunda_via_pedido"))) {
        if (a.ramoAtividade != 2)
            return;
        try {
            UFuncoesVendas::ImpressaoOtica(db, numero, 2, a, pergunta);
        } catch (const std::exception&) {
            UFuncoesMensagens::Alerta(QStringLiteral("Não Foi Possível efetuar a impressão !\r\nVá em Manutenção vendas e "
                                                     "imprima  novamente!"));
        }
        return;
    }
    // The copy repeats the form of the first print, short or full, but not the kitchen tickets.
    if (!e.MostraPreview && pergunta(QStringLiteral("Deseja imprimir outra via?")))
        resumo ? e.ImprimirExtratoResumido(&cfe) : e.ImprimirExtrato(&cfe);
}

void ImprimirCancelamentoSAT(RIDOzSATExtrato& extrato, pcnCFe::TCFe& cupom, TCFeCanc& cancelamento)
{
    extrato.ImprimirExtratoCancelamento(&cupom, &cancelamento);
}

}  // namespace VendaFiscal
