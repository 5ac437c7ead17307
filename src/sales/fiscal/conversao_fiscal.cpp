/*
 * Turns a posted non-fiscal sale into a fiscal one by issuing a SAT or NFC-e document for it and
 * then writing that document into the sale. The sale is checked, the document is issued outside
 * any transaction opened here, and the sale is checked again under a row lock before the write.
 * From the moment the document is authorized, each way out has to account for it: recorded in the
 * sale, handed over as a document without a sale, or reported as uncertain.
 */
#include "sales/fiscal/conversao_fiscal.h"

#include "cash/contexto_caixa.h"
#include "sales/posting/sql_venda.h"
#include "sales/posting/tabelas_venda.h"
#include "shell/funcoes_sql.h"

namespace VendaFiscal {

namespace {

// Whether the sale's row holds the document (its key where the sale keeps it).
bool DocumentoNaVenda(QSqlDatabase db, int numero, const UFuncoesVendas::DocumentoFiscal& d)
{
    using namespace UFuncoesVendas::sql;
    const auto r = Q(db, QStringLiteral("SELECT COALESCE(chave_cfe, ''), COALESCE(chave_nfce, '') FROM vendas1 WHERE numero = "
                                        "$1::integer"),
                     {N(numero)});
    // The key is compared in the column of its own kind, chave_cfe for SAT and chave_nfce for
    // NFC-e. An empty key counts as not held, because it would otherwise equal the blank column of
    // a sale with no document.
    return !r.vazio() && !d.chave.isEmpty() && Txt(r.linhas[0][d.sat ? 0 : 1]) == d.chave;
}

}  // namespace

ResultadoConversaoFiscal GerarVendaFiscal(QSqlDatabase db, const UFuncoesVendas::FiscalEmitter* fiscal, int estacao,
                                          int numero, int ramoAtividade)
{
    using namespace UFuncoesVendas::sql;
    using UFuncoesVendas::DocumentoFiscal;
    ResultadoConversaoFiscal res;
    // The sale is fiscal-free and posted now, and again under its lock before it is written.
    const QString leitura = QStringLiteral("SELECT upper(trim(COALESCE(np, 'P'))), upper(trim(COALESCE(lancado, 'N'))) "
                                           "FROM vendas1 WHERE numero = $1::integer");
    // Gives the reason the sale cannot be converted, or an empty string when it can. Both reads of
    // the sale go through it, so the two checks cannot drift apart. A NULL np counts as 'P' and
    // passes, while a NULL lancado counts as 'N' and is refused.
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
        // Past this test fiscal is not null, which the later calls through it rely on.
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
        // Issued before the transaction begins, so the sale's row is not kept locked during the
        // wait for an answer. The sale may change meanwhile, which is why it is read again
        // afterwards.
        const DocumentoFiscal d = sat ? fiscal->EmitirSAT(db, pd) : fiscal->EmitirNFCe(db, pd);
        if (d.situacao == DocumentoFiscal::Situacao::Recusado) {
            res.mensagem = d.mensagem;
            return res;
        }
        // Neither refused nor authorized: the outcome is open, so nothing is written to the sale
        // and the message says what happens to the document.
        if (d.situacao != DocumentoFiscal::Situacao::Autorizado) {
            res.mensagem = QStringLiteral("A NFC-e nº %1 da venda nº %2 não teve resposta da SEFAZ; a venda continua não "
                                          "fiscal e a NFC-e será consultada e cancelada se tiver sido autorizada.")
                               .arg(d.numero)
                               .arg(numero);
            return res;
        }
        // Declared outside the inner try because both the refusal under the lock and a caught
        // error leave their reason here for the test after it.
        QString mudou;
        try {
            // its COMMIT's answer may be lost: the sale then read back by the document's key
            funcoes::EmTransacaoConferida(
                db,
                [&] {
                    // FOR UPDATE holds the row until the transaction ends, so no other session can
                    // change the sale between this check and the write.
                    mudou = recusa(Q(db, leitura + QStringLiteral(" FOR UPDATE"), {N(numero)}).linhas);
                    // Leaves the transaction with nothing written; the reason in mudou carries the
                    // refusal out.
                    if (!mudou.isEmpty()) return;
                    UFuncoesVendas::GravarDocumentoFiscal(db, numero, d, fiscal);
                },
                [&] { return DocumentoNaVenda(db, numero, d); });
        } catch (const std::exception& e) {
            mudou = QStringLiteral("Ocorreu um erro inesperado: ") + QString::fromUtf8(e.what());
            // The sale that cannot be read may hold it: the station's next document settles it by
            // the sale's row. Never told failed: converted again before the sale is looked at, a
            // second document would be issued for a sale that may hold the first.
            if (funcoes::DesfechoIncerto(e) || !funcoes::ConexaoDeVolta(db)) {
                // Returns before the handover below: DocumentoSemVenda is for a document the sale
                // surely does not hold, and here that is not known.
                res.incerta = true;
                res.mensagem =
                    funcoes::MensagemDesfechoIncerto(
                        {QStringLiteral("a venda nº %1 era transformada em venda fiscal").arg(numero),
                         (sat ? QStringLiteral("ela ficou com o cupom SAT nº %1") : QStringLiteral("ela ficou com a NFC-e nº %1"))
                             .arg(d.numero),
                         QStringLiteral("a venda nº %1 na lista de vendas (se já é fiscal)").arg(numero),
                         QStringLiteral("transformá-la de novo"),
                         (sat ? QStringLiteral("O cupom SAT nº %1 foi emitido; se a venda não ficou com ele, será conferido na "
                                               "próxima venda SAT desta estação.")
                              : QStringLiteral("A NFC-e nº %1 foi autorizada; se a venda não ficou com ela, será conferida pelo "
                                               "reenvio automático."))
                             .arg(d.numero)}) +
                    QStringLiteral("\r") + funcoes::MensagemErroUsuario(e);
                return res;
            }
        }
        // A reason here means the document was authorized but the sale did not take it. The
        // document goes to DocumentoSemVenda, and the text that returns is shown under the reason.
        if (!mudou.isEmpty()) {
            res.mensagem = mudou + QStringLiteral("\r") + fiscal->DocumentoSemVenda(db, d);
            return res;
        }
        // Reached only once the sale holds the document, whether the commit was confirmed or the
        // sale was read back by its key.
        fiscal->DocumentoGravado(db, d, numero);
        res.convertida = true;
        res.mensagem = (sat ? QStringLiteral("Venda de nº %1 transformada em venda fiscal, cupom SAT nº %2.")
                            : QStringLiteral("Venda de nº %1 transformada em venda fiscal, NFC-e nº %2."))
                           .arg(numero)
                           .arg(d.numero);
    } catch (const std::exception& e) {
        // Catches what is thrown outside the inner try, such as by the first read or the issuing,
        // so the caller gets a message instead of an exception.
        res.mensagem = QStringLiteral("Ocorreu um erro inesperado: ") + QString::fromUtf8(e.what());
    }
    return res;
}

}  // namespace VendaFiscal
