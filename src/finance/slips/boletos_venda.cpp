/*
 * Prints and mails the slips of one sale. LotesDaVenda groups the sale's rows by account, and
 * ImprimirBoletosVenda takes the groups through the shared slip component twice, first to print
 * and then to mail. The component's list is shared state: it is emptied after each group so that
 * titles of one account do not stay for the next.
 */
#include "finance/slips/boletos_venda.h"

#include "banking/print/boletofcfortes.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace Boletos {

namespace {

// The mail's three answers; nullopt when the address was cancelled.
struct RespostasEmail {
    QString para, assunto, mensagem;
};

// Only cancelling the address gives up the mail; cancelling the subject or the message falls back
// to the proposal.
std::optional<RespostasEmail> perguntarEmail(QSqlDatabase db, const EmailBoletosVenda& e, int primeiroBoleto)
{
    const auto para = e.entrada(QStringLiteral("Email de destino"), EmailDoBoleto(db, primeiroBoleto));
    if (!para) return std::nullopt;
    const QString proposta = AssuntoPadraoEmail(db, e.estacao);
    RespostasEmail r;
    r.para = *para;
    r.assunto = e.entrada(QStringLiteral("Assunto do Email"), proposta).value_or(proposta);
    // Proposes the same default text as the subject box, not the subject just typed.
    r.mensagem = e.entrada(QStringLiteral("Mensagem do Email"), proposta).value_or(proposta);
    return r;
}

}  // namespace

std::vector<LoteConta> LotesDaVenda(QSqlDatabase db, int numeroVenda)
{
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT lancamento FROM boletos WHERE excluido = FALSE AND codigo_conta > 0 AND "
                                       "numero_venda = :pNumeroVenda ORDER BY lancamento"),
                     {{QStringLiteral(":pNumeroVenda"), numeroVenda}});
    std::vector<int> boletos;
    while (q.next()) boletos.push_back(q.value(0).toInt());
    // With no rows, LerLotes is not called with an empty list of slips.
    if (boletos.empty()) return {};
    return LerLotes(db, ModoLeitura::Avulsa, 0, boletos);
}

bool ImprimirBoletosVenda(QSqlDatabase db, int numeroVenda, ComponenteBoletoVenda& componente,
                          const PedidoBoletosVenda& pedido, platform::Interlocutor& quem)
{
    MontadorBoleto& montador = componente.Montador();
    RIDOzBoleto& boleto = montador.Componente();
    try {
        const std::vector<LoteConta> lotes = LotesDaVenda(db, numeroVenda);
        if (pedido.imprimir)
            for (const LoteConta& lote : lotes) {
                // The returned engine stays in a named variable so that it lives until Imprimir
                // has finished.
                const auto motor = MontarImpressaoLote(montador, lote, pedido.agora);
                boleto.Imprimir(-1);
                boleto.ListadeBoletos().Clear();
            }
        if (pedido.email && !lotes.empty()) {
            // Questions are asked once, after printing, and the answers serve all accounts. A
            // cancelled address therefore returns false even though the paper slips were already
            // printed.
            const auto email = perguntarEmail(db, *pedido.email, lotes.front().boletos.front());
            if (!email) return false;
            for (const LoteConta& lote : lotes) {
                const auto motor = MontarImpressaoLote(montador, lote, pedido.agora);
                // One send per account: sale 1520 with two accounts makes two sends, both with the
                // attachment boleto_venda_1520.pdf.
                EnviarTitulosPorEmail(boleto, *motor, QStringLiteral("boleto_venda_%1.pdf").arg(numeroVenda), email->para,
                                      email->assunto, email->mensagem, *pedido.email->servico);
                boleto.ListadeBoletos().Clear();
            }
        }
        boleto.ListadeBoletos().Clear();
        return true;
    } catch (const std::exception& e) {
        boleto.ListadeBoletos().Clear();
        quem.alerta(QStringLiteral("Ocorreu um erro no momento de efetuar a impressão dos boletos. \rErro: ") +
                    funcoes::MensagemErroUsuario(e));
        // Rethrows the same exception after the alert, keeping its type. Slips printed or mailed
        // before the error are not undone.
        throw;
    }
}

}  // namespace Boletos
