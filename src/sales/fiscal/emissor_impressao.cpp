// The fiscal receipt of a posted sale, printed after its commit: the NFC-e receipt from the authorised
// document, or the SAT extract (extrato_venda.cpp).

#include "sales/fiscal/emissor_fiscal.h"

#include "fiscal/nfe/component/vira_nfe.h"
#include "invoicing/config/estacao/configurador.h"
#include "fiscal/print/nfce/danfcefortes.h"
#include "fiscal/print/vinculo/configuracao.h"
#include "fiscal/print/vinculo/impressaodanfe.h"
#include "sales/fiscal/extrato_venda.h"
#include "sales/posting/sql_venda.h"
#include "shell/mensagens.h"

namespace VendaFiscal {

// The receipt component is created once and kept, so later calls return the same object,
// configured again only when the configuration in force is another object than the one last
// applied.
RIDOzNFeDANFCeFortes& EmissorFiscalEstacao::ReciboNFCe() const
{
    const auto c = fiscalconfig::ConfiguracaoAtual();
    if (!danfce_) danfce_ = std::shared_ptr<RIDOzNFeDANFCeFortes>(CriarDANFCe());
    // The pointers are compared, not the contents: a configuration loaded again with equal values
    // is applied again, and with none loaded the receipt is returned as it stands.
    if (c && c != configRecibo_) {
        fiscalconfig::ConfigurarReciboNFCe(*danfce_);
        configRecibo_ = c;
    }
    return *danfce_;
}

void EmissorFiscalEstacao::ImprimirDocumento(QSqlDatabase db, int numero,
                                             const std::function<bool(const QString&)>& perguntaDada) const
{
    using namespace UFuncoesVendas::sql;
    const auto pergunta = perguntaDada ? perguntaDada : [](const QString& t) { return UFuncoesMensagens::Pergunta(t); };
    // A null np reads as P, which prints nothing, and " n " reads as N; a station without a
    // parameter row in this store gets false for the summary.
    const auto r = Q(db,
                     QStringLiteral("SELECT upper(trim(COALESCE(np, 'P'))), COALESCE(xml_transmitido, ''), "
                                    "COALESCE((SELECT p.sat_imprimir_resumo FROM parametros_nota p "
                                    "WHERE p.estacao = v.estacao AND p.loja = $2::integer), false) FROM vendas1 v "
                                    "WHERE numero = $1::integer"),
                     {N(numero), N(Loja())});
    if (r.vazio())
        return;
    const QString np = Txt(r.linhas[0][0]);
    const QString xml = Txt(r.linhas[0][1]).trimmed();
    if (xml.isEmpty())
        return;
    if (np == QLatin1String("N")) {
        RIDOzNFe& nfe = NFCe();
        TImpressaoDANFe vinculo(nfe, ReciboNFCe());
        // This is the component sales are emitted with, and its list may still hold the document
        // Gerar built; it is emptied before the stored XML is loaded.
        nfe.NotasFiscais().Clear();
        nfe.NotasFiscais().LoadFromString(xml.toUtf8());
        nfe.NotasFiscais().Imprimir();
        nfe.NotasFiscais().Clear();
        return;
    }
    if (np != QLatin1String("S"))
        return;
    // The summary flag arrives as PostgreSQL's text for a boolean, "t" or "f".
    ImprimirExtratoVenda(db, numero, xml, Txt(r.linhas[0][2]) == QLatin1String("t"), ExtratoSAT(), pergunta);
}

}  // namespace VendaFiscal
