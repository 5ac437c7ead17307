#include "finance/receivables/recibo_lancamento.h"

#include "cash/comprovantes.h"

namespace ContasReceber {

const QString kImpressaoEnviada = QStringLiteral("Impressão Enviada Com Sucesso!");
const QString kLancamentoNaoAchado = QStringLiteral("Número Do Lançamento não encontrado!");

ResultadoRecibo ImprimirReciboLancamento(QSqlDatabase db, int lancamento, const QString& titulo, const QDateTime& agora)
{
    const RecebimentoConta::DadosRecibo dados = RecebimentoConta::DadosRecibo::Ler(db, lancamento);
    if (dados.linhas.empty()) return {false, kLancamentoNaoAchado};
    const auto par = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_caixa"), db);
    const QString impressora = par.Texto(QStringLiteral("impressora"));
    if (impressora.left(2) != QLatin1String("04"))
        return {false, QStringLiteral("Nenhum recibo foi impresso: a impressora de recibo desta estação (\"%1\") não "
                                      "imprime o recibo em texto. Altere a impressora nos parâmetros do caixa.")
                           .arg(impressora.trimmed())};
    const auto e = RecebimentoConta::ComprovanteRecibo(RecebimentoConta::ConfigRecibo::De(par),
                                                       RecebimentoConta::EmpresaRecibo::Ler(db), dados, {}, Currency(),
                                                       agora, RecebimentoConta::ModeloRecibo::Lancamento);
    if (!UFuncoesCaixa::ImprimirComprovante(titulo, e, true, par.Texto(QStringLiteral("outra_impressora"))))
        return {false, QString()};
    return {true, kImpressaoEnviada};
}

}  // namespace ContasReceber
