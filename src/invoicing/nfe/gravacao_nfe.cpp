#include "invoicing/nfe/gravacao_nfe.h"

#include "invoicing/nfe/diario_operacoes.h"
#include "invoicing/nfe/situacao_nota.h"
#include "platform/pg/pgdireto.h"
#include "shell/bancodados.h"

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
    funcoes::EmTransacaoConferida(m_db, [&] {
        res = ResultadoGravacao();
        // one statement: the request's journal row closed (whatever path brought the answer), the
        // row read under its lock, and the items that take stock, in code order as every posting
        // locks products
        const pgdireto::Resultado q = pgdireto::ExecutaNomeado(
            m_db,
            QStringLiteral("WITH fechada AS (UPDATE nfe_operacoes SET aberta = NULL, estado = :pEstado, fechada_em = CURRENT_TIMESTAMP "
                           "WHERE loja = :pLojaNova AND modelo = 55 AND numero = :pNumero AND tipo = :pTipo AND aberta = 'S' RETURNING 1) "
                           "SELECT COALESCE(n.protocolo_nfe, ''), COALESCE(n.cstat, 0), COALESCE(n.estoque_baixado, 'N'), "
                           "COALESCE(n.cancela, ''), (SELECT string_agg(i.codigo_produto || ' ' || i.qtd::text, ',' "
                           "ORDER BY i.codigo_produto, i.pk) FROM nota2 i WHERE i.numero = n.numero")
                + (m_loja.loja ? QStringLiteral(" AND i.loja = n.loja") : QString())
                + QStringLiteral(" AND i.codigo_produto IS NOT NULL AND i.cfop IN (SELECT cfop FROM cfop WHERE baixar_estoque_nfe = true)), "
                                 "(SELECT count(*) FROM fechada) FROM nota1 n WHERE n.numero = :pNumero")
                + m_loja.Condicao().replace(QStringLiteral(" loja "), QStringLiteral(" n.loja ")) + QStringLiteral(" FOR UPDATE OF n"),
            m_loja.Com({{QStringLiteral(":pNumero"), numero},
                        {QStringLiteral(":pEstado"), kOperacaoGravada},
                        {QStringLiteral(":pLojaNova"), m_loja.LojaNova()},
                        {QStringLiteral(":pTipo"), TextoOperacao(TipoOperacao::Autorizacao)}}));
        if (q.vazio())
            throw UFuncoesProdutos::EEstoque(QStringLiteral("Nota %1 não encontrada.").arg(numero));
        const std::vector<pgdireto::Valor>& l = q.linhas.front();
        const bool mesma = l[0].value_or(QString()) == r.protocolo && l[1].value_or(QString()).toInt() == r.cStat;
        const bool baixado = l[2].value_or(QString()) == QLatin1String("S");
        if (l[3].value_or(QString()) == QLatin1String("S"))
            return;
        std::vector<std::pair<qint64, Decimal>> itens;
        if (autorizada && !baixado)
            for (const QString& x : l[4].value_or(QString()).split(QLatin1Char(','), Qt::SkipEmptyParts))
                itens.emplace_back(x.section(QLatin1Char(' '), 0, 0).toLongLong(), Decimal::fromString(x.section(QLatin1Char(' '), 1, 1)));
        // the mark says stock was taken: a note none of whose CFOPs moves stock is not marked, so
        // the mark never claims a movement that did not happen
        const bool baixar = !itens.empty();
        if (!mesma || baixar) {
            QStringList sets;
            funcoes::Parametros p{{QStringLiteral(":pNumero"), numero}};
            if (!mesma) {
                sets << QStringLiteral("chave_nfe = :pChave, protocolo_nfe = :pProtocolo, recibo_nfe = COALESCE(NULLIF(:pRecibo, ''), recibo_nfe), "
                                       "status = :pStatus, cstat = :pcStat, arquivo_transmitido = :pXML, "
                                       "nome_arquivo = COALESCE(NULLIF(:pNome, ''), nome_arquivo)");
                p.insert(p.end(), {{QStringLiteral(":pChave"), r.chave},
                                   {QStringLiteral(":pProtocolo"), r.protocolo},
                                   {QStringLiteral(":pRecibo"), r.recibo},
                                   {QStringLiteral(":pStatus"), r.xMotivo},
                                   {QStringLiteral(":pcStat"), r.cStat},
                                   {QStringLiteral(":pXML"), QString::fromUtf8(r.xml)},
                                   {QStringLiteral(":pNome"), r.nomeArquivo}});
            }
            // marked with the stock it takes below, in the same transaction
            if (baixar)
                sets << QStringLiteral("estoque_baixado = 'S'");
            pgdireto::ExecutaNomeado(m_db, QStringLiteral("UPDATE nota1 SET ") + sets.join(QStringLiteral(", "))
                                               + QStringLiteral(" WHERE numero = :pNumero") + m_loja.Condicao(),
                                     m_loja.Com(p));
            res.gravada = true;
        }
        if (baixar) {
            res.itensBaixados = Movimentar(itens, numero, -1, QStringLiteral("Saída por NF-e %1").arg(numero));
        }
        if (AntesDeConfirmar)
            AntesDeConfirmar();
    }, [&] {
        // the commit's answer lost: the note recorded with this protocol says it was done
        return Confirmada(QStringLiteral("protocolo_nfe = :pProtocolo AND cstat = :pcStat"),
                          {{QStringLiteral(":pNumero"), numero},
                           {QStringLiteral(":pProtocolo"), r.protocolo},
                           {QStringLiteral(":pcStat"), r.cStat}});
    });
    return res;
}

bool GravacaoNFe::Confirmada(const QString& condicao, const funcoes::Parametros& p)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT 1 FROM nota1 WHERE numero = :pNumero") + m_loja.Condicao()
                                 + QStringLiteral(" AND ") + condicao,
                             m_loja.Com(p), m_db)
        .isValid();
}

ResultadoGravacao GravacaoNFe::GravarCancelamento(int numero, const QString& protocolo, const QByteArray& evento)
{
    ResultadoGravacao res;
    funcoes::EmTransacaoConferida(m_db, [&] {
        res = ResultadoGravacao();
        QSqlQuery q(m_db);
        funcoes::Executa(q,
                         QStringLiteral("SELECT COALESCE(cancela, ''), COALESCE(estoque_baixado, 'N') FROM nota1 "
                                        "WHERE numero = :pNumero")
                             + m_loja.Condicao() + QStringLiteral(" FOR UPDATE"),
                         m_loja.Com({{QStringLiteral(":pNumero"), numero}}));
        if (!q.next())
            throw UFuncoesProdutos::EEstoque(QStringLiteral("Nota %1 não encontrada.").arg(numero));
        DiarioOperacoes::Fechar(m_db, m_loja.LojaNova(), numero, TipoOperacao::Cancelamento, kOperacaoGravada);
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
    }, [&] {
        return Confirmada(QStringLiteral("cancela = 'S' AND protocolo_cancelamento_nfe = :pCancela"),
                          {{QStringLiteral(":pNumero"), numero}, {QStringLiteral(":pCancela"), protocolo}});
    });
    return res;
}

ResultadoGravacao GravacaoNFe::GravarInutilizacao(int inicial, int final, const QString& protocolo,
                                                  const QString& status)
{
    ResultadoGravacao res;
    funcoes::EmTransacaoConferida(m_db, [&] {
        res = ResultadoGravacao();
        // the series' lock: no station takes a number of the range while it is recorded
        TBancoDados::GeraSequencia(m_db, QStringLiteral("nota1"), QStringLiteral("numero"), m_loja.LojaNova());
        const funcoes::Parametros faixa = m_loja.Com({{QStringLiteral(":DE"), inicial}, {QStringLiteral(":ATE"), final}});
        QSqlQuery t(m_db);
        funcoes::Executa(t,
                         QStringLiteral("SELECT numero FROM nota1 WHERE numero BETWEEN :DE AND :ATE") + m_loja.Condicao()
                             + QStringLiteral(" ORDER BY numero FOR UPDATE"),
                         faixa);
        funcoes::Parametros p = faixa;
        p.emplace_back(QStringLiteral(":PI"), protocolo);
        p.emplace_back(QStringLiteral(":ST"), status);
        QSqlQuery u(m_db);
        // a note transmitted meanwhile keeps what it has: only unused numbers are marked
        funcoes::Executa(u,
                         QStringLiteral("UPDATE nota1 SET inutilizado = 'S', protocolo_inutilizado = :PI, status = :ST "
                                        "WHERE numero BETWEEN :DE AND :ATE AND COALESCE(protocolo_nfe, '') = '' "
                                        "AND COALESCE(inutilizado, 'N') <> 'S'")
                             + m_loja.Condicao(),
                         p);
        res.notas = u.numRowsAffected();
        // A number of the range with no row yet gets one, voided: the authority never takes it again,
        // so the numbering (the highest row + 1) must step past it, and the desk lists it.
        funcoes::Parametros n = p;
        n.emplace_back(QStringLiteral(":pLoja"), m_loja.LojaNova());
        QSqlQuery i(m_db);
        funcoes::Executa(i,
                         QStringLiteral("INSERT INTO nota1 (numero, loja, emissao, status, cancela, inutilizado, "
                                        "protocolo_inutilizado) SELECT g, :pLoja, CURRENT_DATE, left(:ST, 60), 'N', 'S', :PI "
                                        "FROM generate_series(CAST(:DE AS integer), CAST(:ATE AS integer)) g WHERE NOT EXISTS "
                                        "(SELECT 1 FROM nota1 x WHERE x.numero = g AND x.loja = :pLoja)"),
                         n);
        res.notas += i.numRowsAffected();
        res.gravada = res.notas > 0;
        DiarioOperacoes::Fechar(m_db, m_loja.LojaNova(), inicial, TipoOperacao::Inutilizacao, kOperacaoGravada);
        if (AntesDeConfirmar)
            AntesDeConfirmar();
    }, [&] {
        funcoes::Parametros p = m_loja.Com({{QStringLiteral(":DE"), inicial}, {QStringLiteral(":ATE"), final}});
        p.emplace_back(QStringLiteral(":PI"), protocolo);
        return funcoes::ValorSQL(QStringLiteral("SELECT 1 FROM nota1 WHERE numero BETWEEN :DE AND :ATE") + m_loja.Condicao()
                                     + QStringLiteral(" AND inutilizado = 'S' AND protocolo_inutilizado = :PI LIMIT 1"),
                                 p, m_db)
            .isValid();
    });
    return res;
}

ResultadoGravacao GravacaoNFe::GravarCartaCorrecao(int numero, const CartaCCe& carta)
{
    ResultadoGravacao res;
    const int loja = m_loja.LojaNova();
    funcoes::EmTransacaoConferida(m_db, [&] {
        res = ResultadoGravacao();
        // the store's keys are taken one station at a time
        const int pk = TBancoDados::GeraSequencia(m_db, QStringLiteral("correcao_nfe"), QStringLiteral("pk"), loja);
        DiarioOperacoes::Fechar(m_db, loja, numero, TipoOperacao::CartaCorrecao, kOperacaoGravada);
        const funcoes::Parametros chave = {{QStringLiteral(":pNota"), numero},
                                           {QStringLiteral(":pLoja"), loja},
                                           {QStringLiteral(":pSeq"), carta.seq}};
        if (funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM correcao_nfe WHERE numero_nota = :pNota AND loja = :pLoja "
                                             "AND seq_evento = :pSeq"),
                              chave, m_db)
                .toInt()
            > 0)
            return;
        const QString documento =
            funcoes::ValorSQL(QStringLiteral("SELECT CASE WHEN c.pessoa = 'F' THEN c.cpf ELSE c.cnpj END FROM nota1 n "
                                             "JOIN clientes c ON c.codigo = n.codigo_cliente WHERE n.numero = :pNota "
                                             "AND n.loja = :pLoja"),
                              {{QStringLiteral(":pNota"), numero}, {QStringLiteral(":pLoja"), loja}}, m_db)
                .toString();
        funcoes::Parametros p = chave;
        p.emplace_back(QStringLiteral(":pChave"), carta.chave.trimmed());
        p.emplace_back(QStringLiteral(":pDoc"), documento);
        p.emplace_back(QStringLiteral(":pEmissao"), carta.emissao.isValid() ? carta.emissao : QDate::currentDate());
        p.emplace_back(QStringLiteral(":pProtocolo"), carta.protocolo);
        p.emplace_back(QStringLiteral(":pDescricao"), carta.descricao);
        p.emplace_back(QStringLiteral(":pArquivo"), QStringLiteral("110110%1%2-procEventoNFe.xml")
                                                       .arg(carta.chave.trimmed())
                                                       .arg(carta.seq, 2, 10, QLatin1Char('0')));
        p.emplace_back(QStringLiteral(":pXML"), QString::fromUtf8(carta.xml));
        p.emplace_back(QStringLiteral(":pPk"), pk);
        funcoes::ExecuteSQL(
            QStringLiteral("INSERT INTO correcao_nfe (pk, loja, numero_nota, seq_evento, chave_nfe, cpf_cnpj, emissao, "
                           "protocolo_cce, status, descricao, nome_arquivo_cce, arquivo_transmitido) "
                           "VALUES (:pPk, :pLoja, :pNota, :pSeq, :pChave, :pDoc, :pEmissao, :pProtocolo, "
                           "'Autorizado o uso da CC-e', :pDescricao, :pArquivo, :pXML)"),
            p, m_db);
        res.gravada = true;
        if (AntesDeConfirmar)
            AntesDeConfirmar();
    }, [&] {
        // the commit's answer lost: the letter of this sequence under this protocol says it was done
        return funcoes::ValorSQL(QStringLiteral("SELECT 1 FROM correcao_nfe WHERE numero_nota = :pNota AND loja = :pLoja AND "
                                                "seq_evento = :pSeq AND protocolo_cce = :pProtocolo"),
                                 {{QStringLiteral(":pNota"), numero},
                                  {QStringLiteral(":pLoja"), loja},
                                  {QStringLiteral(":pSeq"), carta.seq},
                                  {QStringLiteral(":pProtocolo"), carta.protocolo}},
                                 m_db)
            .isValid();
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
    return Movimentar(itens, numero, sinal, motivo);
}

int GravacaoNFe::Movimentar(const std::vector<std::pair<qint64, Decimal>>& itens, int numero, int sinal, const QString& motivo)
{
    UFuncoesProdutos::ServicoEstoque servico(m_db, m_sessao);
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
