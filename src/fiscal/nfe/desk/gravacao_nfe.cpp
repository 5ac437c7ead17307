#include "fiscal/nfe/desk/gravacao_nfe.h"

#include "fiscal/nfe/desk/situacao_nota.h"

#include <QSqlQuery>

#include <stdexcept>
#include <utility>
#include <vector>

namespace nfedesk {

GravacaoNFe::GravacaoNFe(QSqlDatabase db, LojaNFe loja, UFuncoesProdutos::Sessao sessao)
    : m_db(std::move(db)), m_loja(loja), m_sessao(std::move(sessao))
{
    // the audit copy's table cannot be made inside the recording's transaction
    if (funcoes::ProfundidadeTransacao(m_db) == 0)
        UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(m_db);
}

ResultadoGravacao GravacaoNFe::Gravar(int numero, const RespostaNFe& r)
{
    const bool autorizada = CstatAutorizada(r.cStat);
    if (!autorizada && !CstatDenegada(r.cStat))
        throw std::invalid_argument("resposta sem protocolo de autorizacao ou denegacao");
    ResultadoGravacao res;
    funcoes::EmTransacao(m_db, [&] {
        res = ResultadoGravacao();
        QSqlQuery q(m_db);
        funcoes::Executa(q,
                         QStringLiteral("SELECT COALESCE(protocolo_nfe, ''), COALESCE(cstat, 0), "
                                        "COALESCE(estoque_baixado, 'N') FROM nota1 WHERE numero = :pNumero")
                             + m_loja.Condicao() + QStringLiteral(" FOR UPDATE"),
                         m_loja.Com({{QStringLiteral(":pNumero"), numero}}));
        if (!q.next())
            throw UFuncoesProdutos::EEstoque(QStringLiteral("Nota %1 não encontrada.").arg(numero));
        const bool mesma = q.value(0).toString() == r.protocolo && q.value(1).toInt() == r.cStat;
        const bool baixado = q.value(2).toString() == QLatin1String("S");
        if (!mesma) {
            QSqlQuery u(m_db);
            funcoes::Executa(
                u,
                QStringLiteral("UPDATE nota1 SET chave_nfe = :pChave, protocolo_nfe = :pProtocolo, "
                               "recibo_nfe = COALESCE(NULLIF(:pRecibo, ''), recibo_nfe), status = :pStatus, "
                               "cstat = :pcStat, arquivo_transmitido = :pXML, "
                               "nome_arquivo = COALESCE(NULLIF(:pNome, ''), nome_arquivo) WHERE numero = :pNumero")
                    + m_loja.Condicao(),
                m_loja.Com({{QStringLiteral(":pChave"), r.chave},
                            {QStringLiteral(":pProtocolo"), r.protocolo},
                            {QStringLiteral(":pRecibo"), r.recibo},
                            {QStringLiteral(":pStatus"), r.xMotivo},
                            {QStringLiteral(":pcStat"), r.cStat},
                            {QStringLiteral(":pXML"), QString::fromUtf8(r.xml)},
                            {QStringLiteral(":pNome"), r.nomeArquivo},
                            {QStringLiteral(":pNumero"), numero}}));
            res.gravada = true;
        }
        if (autorizada && !baixado) {
            UFuncoesProdutos::ServicoEstoque servico(m_db, m_sessao);
            res.itensBaixados = BaixarEstoque(numero, servico);
            QSqlQuery u(m_db);
            funcoes::Executa(u,
                             QStringLiteral("UPDATE nota1 SET estoque_baixado = 'S' WHERE numero = :pNumero")
                                 + m_loja.Condicao(),
                             m_loja.Com({{QStringLiteral(":pNumero"), numero}}));
            res.gravada = true;
        }
        if (AntesDeConfirmar)
            AntesDeConfirmar();
    });
    return res;
}

int GravacaoNFe::BaixarEstoque(int numero, UFuncoesProdutos::ServicoEstoque& servico)
{
    QSqlQuery q(m_db);
    // product rows are locked in code order, as every posting does
    funcoes::Executa(q,
                     QStringLiteral("SELECT codigo_produto, qtd::text FROM nota2 WHERE numero = :pNumero")
                         + m_loja.Condicao()
                         + QStringLiteral(" AND cfop IN (SELECT cfop FROM cfop WHERE baixar_estoque_nfe = true) "
                                          "ORDER BY codigo_produto, pk"),
                     m_loja.Com({{QStringLiteral(":pNumero"), numero}}));
    std::vector<std::pair<qint64, Decimal>> itens;
    while (q.next())
        itens.emplace_back(q.value(0).toLongLong(), Decimal::fromString(q.value(1).toString()));
    for (const auto& [codigo, qtd] : itens) {
        UFuncoesProdutos::Movimento m;
        m.codigo = codigo;
        m.variacao = -qtd;
        m.motivo = QStringLiteral("Saída por NF-e %1").arg(numero);
        m.cupom = numero;
        m.tipo = QStringLiteral("N");
        m.ultimaSaida = QDate::currentDate();
        servico.Movimentar(m);
    }
    return static_cast<int>(itens.size());
}

}  // namespace nfedesk
