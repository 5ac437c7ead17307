#include "sales/fiscal/conversao_fiscal.h"

#include "cash/contexto_caixa.h"
#include "sales/posting/sql_venda.h"
#include "sales/posting/tabelas_venda.h"
#include "shell/funcoes_sql.h"

namespace VendaFiscal {

ResultadoConversaoFiscal GerarVendaFiscal(QSqlDatabase db, const UFuncoesVendas::FiscalEmitter* fiscal, int estacao,
                                          int numero, int ramoAtividade)
{
    using namespace UFuncoesVendas::sql;
    using UFuncoesVendas::DocumentoFiscal;
    ResultadoConversaoFiscal res;
    // The sale is fiscal-free and posted now, and again under its lock before it is written.
    const QString leitura = QStringLiteral("SELECT upper(trim(COALESCE(np, 'P'))), upper(trim(COALESCE(lancado, 'N'))) "
                                           "FROM vendas1 WHERE numero = $1::integer");
    const auto recusa = [&](const std::vector<std::vector<Valor>>& linhas) -> QString {
        if (linhas.empty()) return QStringLiteral("Venda de  nº %1 não foi localizada, verifique!").arg(numero);
        if (Txt(linhas[0][0]) != QLatin1String("P")) return QStringLiteral("Está Venda já é fiscal!");
        if (Txt(linhas[0][1]) != QLatin1String("S"))
            return QStringLiteral("Venda de  nº %1 está estornada, não pode ser fiscal!").arg(numero);
        return {};
    };
    try {
        res.mensagem = recusa(Q(db, leitura, {N(numero)}).linhas);
        if (!res.mensagem.isEmpty()) return res;
        // SAT when the station has it, as the posting's conversion chooses.
        const bool sat = fiscal && fiscal->SATAtivo();
        if (!sat && (!fiscal || !fiscal->NFCeAtiva())) {
            res.mensagem = QStringLiteral("Modo fiscal não está ativo, verifique!");
            return res;
        }
        UFuncoesVendas::PedidoDocumentoFiscal pd;
        pd.estacao = estacao;
        pd.numeroVenda = numero;
        pd.vendaLancada = true;
        pd.emissao = UFuncoesCaixa::RelogioNegocio::Agora();
        pd.ramoAtividade = ramoAtividade;
        pd.imprimirSenha = LerAjustes(db, estacao).senhaRetirada;
        const DocumentoFiscal d = sat ? fiscal->EmitirSAT(db, pd) : fiscal->EmitirNFCe(db, pd);
        if (d.situacao == DocumentoFiscal::Situacao::Recusado) {
            res.mensagem = d.mensagem;
            return res;
        }
        if (d.situacao != DocumentoFiscal::Situacao::Autorizado) {
            res.mensagem = QStringLiteral("A NFC-e nº %1 da venda nº %2 não teve resposta da SEFAZ; a venda continua não "
                                          "fiscal e a NFC-e será consultada e cancelada se tiver sido autorizada.")
                               .arg(d.numero)
                               .arg(numero);
            return res;
        }
        QString mudou;
        try {
            funcoes::EmTransacao(db, [&] {
                mudou = recusa(Q(db, leitura + QStringLiteral(" FOR UPDATE"), {N(numero)}).linhas);
                if (!mudou.isEmpty()) return;
                UFuncoesVendas::GravarDocumentoFiscal(db, numero, d, fiscal);
            });
        } catch (const std::exception& e) {
            mudou = QStringLiteral("Ocorreu um erro inesperado: ") + QString::fromUtf8(e.what());
        }
        if (!mudou.isEmpty()) {
            res.mensagem = mudou + QStringLiteral("\r") + fiscal->DocumentoSemVenda(db, d);
            return res;
        }
        fiscal->DocumentoGravado(db, d, numero);
        res.convertida = true;
        res.mensagem = (sat ? QStringLiteral("Venda de nº %1 transformada em venda fiscal, cupom SAT nº %2.")
                            : QStringLiteral("Venda de nº %1 transformada em venda fiscal, NFC-e nº %2."))
                           .arg(numero)
                           .arg(d.numero);
    } catch (const std::exception& e) {
        res.mensagem = QStringLiteral("Ocorreu um erro inesperado: ") + QString::fromUtf8(e.what());
    }
    return res;
}

}  // namespace VendaFiscal
