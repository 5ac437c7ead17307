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
                                        "COALESCE(estoque_baixado, 'N'), COALESCE(cancela, '') "
                                        "FROM nota1 WHERE numero = :pNumero")
                             + m_loja.Condicao() + QStringLiteral(" FOR UPDATE"),
                         m_loja.Com({{QStringLiteral(":pNumero"), numero}}));
        if (!q.next())
            throw UFuncoesProdutos::EEstoque(QStringLiteral("Nota %1 não encontrada.").arg(numero));
        const bool mesma = q.value(0).toString() == r.protocolo && q.value(1).toInt() == r.cStat;
        const bool baixado = q.value(2).toString() == QLatin1String("S");
        if (q.value(3).toString() == QLatin1String("S"))
            return;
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
            res.itensBaixados = MoverEstoque(numero, -1, QStringLiteral("Saída por NF-e %1").arg(numero));
            MarcarEstoque(numero, true);
            res.gravada = true;
        }
        if (AntesDeConfirmar)
            AntesDeConfirmar();
    });
    return res;
}

ResultadoGravacao GravacaoNFe::GravarCancelamento(int numero, const QString& protocolo, const QByteArray& evento)
{
    ResultadoGravacao res;
    funcoes::EmTransacao(m_db, [&] {
        res = ResultadoGravacao();
        QSqlQuery q(m_db);
        funcoes::Executa(q,
                         QStringLiteral("SELECT COALESCE(cancela, ''), COALESCE(estoque_baixado, 'N') FROM nota1 "
                                        "WHERE numero = :pNumero")
                             + m_loja.Condicao() + QStringLiteral(" FOR UPDATE"),
                         m_loja.Com({{QStringLiteral(":pNumero"), numero}}));
        if (!q.next())
            throw UFuncoesProdutos::EEstoque(QStringLiteral("Nota %1 não encontrada.").arg(numero));
        if (q.value(0).toString() == QLatin1String("S"))
            return;
        const bool baixado = q.value(1).toString() == QLatin1String("S");
        QSqlQuery u(m_db);
        funcoes::Executa(u,
                         QStringLiteral("UPDATE nota1 SET protocolo_cancelamento_nfe = :pCancela, cancela = 'S', "
                                        "arquivo_cancelado = :pxmlCanc, status = :pStatus WHERE numero = :pNumero")
                             + m_loja.Condicao(),
                         m_loja.Com({{QStringLiteral(":pCancela"), protocolo},
                                     {QStringLiteral(":pxmlCanc"), QString::fromUtf8(evento)},
                                     {QStringLiteral(":pStatus"), kStatusCancelada},
                                     {QStringLiteral(":pNumero"), numero}}));
        res.gravada = true;
        if (baixado) {
            res.itensBaixados = MoverEstoque(numero, +1, QStringLiteral("Cancelamento da NF-e %1").arg(numero));
            MarcarEstoque(numero, false);
        }
        if (AntesDeConfirmar)
            AntesDeConfirmar();
    });
    return res;
}

void GravacaoNFe::MarcarEstoque(int numero, bool baixado)
{
    QSqlQuery u(m_db);
    funcoes::Executa(u, QStringLiteral("UPDATE nota1 SET estoque_baixado = :pBaixado WHERE numero = :pNumero") + m_loja.Condicao(),
                     m_loja.Com({{QStringLiteral(":pBaixado"), baixado ? QStringLiteral("S") : QStringLiteral("N")},
                                 {QStringLiteral(":pNumero"), numero}}));
}

int GravacaoNFe::MoverEstoque(int numero, int sinal, const QString& motivo)
{
    UFuncoesProdutos::ServicoEstoque servico(m_db, m_sessao);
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
        m.variacao = sinal < 0 ? -qtd : qtd;
        m.motivo = motivo;
        m.cupom = numero;
        m.tipo = QStringLiteral("N");
        if (sinal < 0)
            m.ultimaSaida = QDate::currentDate();
        servico.Movimentar(m);
    }
    return static_cast<int>(itens.size());
}

}  // namespace nfedesk
